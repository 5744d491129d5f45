#pragma once

#include <string>
#include <vector>

// Small file helpers of the download folders.
class FileUtil {
 public:
  // Replaces the file with the bytes; false when it could not be opened.
  static bool writeFile(const std::string& path, const std::vector<char>& bytes);
  // For the player alone: a downloaded picture is found before the game's own of that name.
  static constexpr unsigned kMode = 0700;
  // Makes the last component of the path, or closes an existing one to others; true when the
  // directory exists afterwards.
  static bool createDirectory(const std::string& path);
};
