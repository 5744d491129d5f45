#pragma once

#include "cocos2d/base/Macros.h"

#include <string>
#include <string_view>
#include <vector>

NS_CC_BEGIN

// Standard base64 (RFC 4648 alphabet, '=' padding).
std::string base64Encode(const unsigned char* bytes, size_t size);
// Whitespace is skipped; returns false on any other character outside the alphabet.
bool base64Decode(std::string_view text, std::vector<unsigned char>& out);

NS_CC_END
