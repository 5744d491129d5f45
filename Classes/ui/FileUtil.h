#pragma once

#include <string>
#include <vector>

// Small file helpers of the download folders.
class FileUtil {
 public:
  // Replaces the file with the bytes; false when it could not be opened.
  static bool writeFile(const std::string& path, const std::vector<char>& bytes);
  // Makes the last component of the path (mode 0777 without the creation mask); true when the
  // directory exists afterwards.
  static bool createDirectory(const std::string& path);
};
