#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Code points of a UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(uint32_t codePoint);

}  // namespace tools
