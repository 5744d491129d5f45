/*
 * Reads and writes whole files in binary, so line endings pass through unchanged, and reports
 * failures on stderr.
 */
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools {

bool readTextFile(const std::string& path, std::string& contents)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  contents = buffer.str();
  return true;
}

bool writeTextFile(const std::string& path, const std::string& contents)
{
  std::error_code error;
  // The error is not looked at here: if the folder is missing, opening the file fails and is
  // reported below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  // Closing flushes the buffer, so the check after it also catches a failed last write.
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace tools
