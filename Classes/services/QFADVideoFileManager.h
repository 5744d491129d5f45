#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The module's folders under the data folder: "advertconfig", "tmp" and "video" (one cached video
// per address, named by the MD5 text of the address). An instance is the in-memory image of the
// temporary file "tmp/VideoTemp.mp4", filled range by range while a video streams.
class QFADVideoFileManager {
 public:
  static std::string documents();
  static std::string folder(const std::string& name);
  // The cache file name of a video address: its MD5 text and ".mp4".
  static std::string cacheName(const std::string& videoUrl);
  static std::string cachePath(const std::string& videoUrl);
  static std::string tempPath();  // "tmp/VideoTemp.mp4"

  static bool isExistFile(const std::string& path);
  static bool createPath(const std::string& path);
  // Deletes a file, or a folder with its content.
  static bool removeFile(const std::string& path);
  // Every entry goes through removeFile, failures ignored; always true. The folder stays.
  static bool removeAllFilesUnderPath(const std::string& path);
  // Entries of "video"; 0 without the folder.
  static int getVideoCount();
  // Copies the temporary file to "video/<name>" (the folder made when missing, an older copy deleted first).
  static bool cacheTempFileWithFileName(const std::string& name);
  // With a name, deletes that cached copy; without, the "video" folder and then (only when that
  // went) the "tmp" folder.
  static bool clearCache(const std::optional<std::string>& name);
  // The path of a cached copy of the address, or nothing.
  static std::optional<std::string> cacheFileExistWithUrl(const std::string& videoUrl);

  // --- The in-memory image ---
  // The largest image made.
  static constexpr std::uint64_t kMaxImageBytes = 64ULL * 1024 * 1024;
  struct Range {
    std::uint64_t location = 0;
    std::uint64_t length = 0;
  };
  // Takes up a temporary file of exactly the length, else writes zeros of that length to it.
  bool createFile(std::uint64_t length);
  static std::uint64_t fileSizeAtPath(const std::string& path);
  // Replaces the range of the image when the image covers it; always true.
  bool writeFile(const std::string& path, const unsigned char* bytes, Range range);
  bool saveFileToPath(const std::string& path) const;
  const std::vector<unsigned char>& data() const { return _data; }

 private:
  std::vector<unsigned char> _data;
};
