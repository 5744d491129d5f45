#pragma once

#include <string>

namespace tools {

bool readTextFile(const std::string& path, std::string& contents);
// Writes the file whole; false (on stderr) when it cannot.
bool writeTextFile(const std::string& path, const std::string& contents);

}  // namespace tools
