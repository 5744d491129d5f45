#pragma once

#include <string>

// The module's folders under the data folder: "advertconfig", "tmp" and "video" (one cached video
// per address, named by the MD5 text of the address).
class QFADVideoFileManager {
 public:
  static std::string documents();
  static std::string folder(const std::string& name);
  static std::string cachePath(const std::string& videoUrl);
  static std::string tempPath();  // "tmp/VideoTemp.mp4"

  static bool isExistFile(const std::string& path);
  static bool createPath(const std::string& path);
  static bool removeFile(const std::string& path);
  static bool removeAllFilesUnderPath(const std::string& path);
  static int getVideoCount();
};
