/*
 * Manages the video cache on disk and the memory image of the video being downloaded. An image is
 * sized by createFile, filled by writeFile and reaches the disk only through saveFileToPath;
 * cacheTempFileWithFileName copies the temporary file, so the image must be saved there first. The
 * filesystem calls take an error code, so a missing or locked file shows up in the result and not
 * as an exception.
 */
#include "services/QFADVideoFileManager.h"

#include "services/QFADHTTPRequest.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

std::string QFADVideoFileManager::documents() { return cocos2d::FileUtils::getInstance()->getWritablePath(); }

std::string QFADVideoFileManager::folder(const std::string& name) { return (fs::path(documents()) / name).string(); }

// The whole address is hashed, query included, so the same path with another query is a separate
// cache entry.
std::string QFADVideoFileManager::cacheName(const std::string& videoUrl) { return encryptUseMDfive(videoUrl) + ".mp4"; }

std::string QFADVideoFileManager::cachePath(const std::string& videoUrl)
{
  return (fs::path(folder("video")) / cacheName(videoUrl)).string();
}

std::string QFADVideoFileManager::tempPath() { return (fs::path(folder("tmp")) / "VideoTemp.mp4").string(); }

bool QFADVideoFileManager::isExistFile(const std::string& path)
{
  std::error_code error;
  return fs::exists(path, error);
}

bool QFADVideoFileManager::createPath(const std::string& path)
{
  std::error_code error;
  // create_directories answers false when it had nothing to create, so an existing folder has to
  // be accepted first.
  if (fs::is_directory(path, error)) return true;
  return fs::create_directories(path, error);
}

bool QFADVideoFileManager::removeFile(const std::string& path)
{
  std::error_code error;
  const auto removed = fs::remove_all(path, error);
  // remove_all reports how many entries went: 0 for a missing path, which counts as false here,
  // and the largest value on an error.
  return !error && removed != 0 && removed != static_cast<std::uintmax_t>(-1);
}

bool QFADVideoFileManager::removeAllFilesUnderPath(const std::string& path)
{
  std::error_code error;
  // Always done: entries that cannot go stay, and a missing folder has nothing to empty.
  std::vector<fs::path> entries;
  // Paths are gathered before deleting, because whether a running directory iterator notices
  // removed entries is unspecified.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) entries.push_back(it->path());
  for (const fs::path& entry : entries) removeFile(entry.string());
  return true;
}

int QFADVideoFileManager::getVideoCount()
{
  std::error_code error;
  int count = 0;
  // Counts every entry, whatever its type or ending.
  for (fs::directory_iterator it(folder("video"), error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

bool QFADVideoFileManager::cacheTempFileWithFileName(const std::string& name)
{
  const std::string video = folder("video");
  if (!isExistFile(video)) createPath(video);
  const std::string target = (fs::path(video) / name).string();
  // copy_file without an overwrite option fails on an existing target.
  if (isExistFile(target)) removeFile(target);
  std::error_code error;
  return fs::copy_file(tempPath(), target, error) && !error;
}

bool QFADVideoFileManager::clearCache(const std::optional<std::string>& name)
{
  if (name) return removeFile((fs::path(folder("video")) / *name).string());
  // A missing "video" folder also gives false, and "tmp" is then left alone.
  if (!removeFile(folder("video"))) return false;
  return removeFile(folder("tmp"));
}

std::optional<std::string> QFADVideoFileManager::cacheFileExistWithUrl(const std::string& videoUrl)
{
  // Looked up under the cache's own name rule.
  const std::string path = cachePath(videoUrl);
  if (!isExistFile(path)) return std::nullopt;
  return path;
}

bool QFADVideoFileManager::createFile(std::uint64_t length)
{
  const std::string temp = tempPath();
  if (isExistFile(temp)) {
    // The size is the sole test for taking the file up; which video the bytes belong to is not
    // known here.
    if (fileSizeAtPath(temp) == length) {
      std::ifstream in(temp, std::ios::binary);
      std::vector<unsigned char> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A failed or short read leaves the image as it was.
      if (in.bad() || kept.size() != length) return false;
      _data = std::move(kept);
      return true;
    }
    removeFile(temp);
  }
  _data.assign(static_cast<std::size_t>(length), 0);
  // Opening a file creates no folders, so this fails unless "tmp" exists.
  return saveFileToPath(temp);
}

std::uint64_t QFADVideoFileManager::fileSizeAtPath(const std::string& path)
{
  std::error_code error;
  // A missing file and an empty one both give 0.
  if (!fs::exists(path, error)) return 0;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

bool QFADVideoFileManager::writeFile(const std::string& /*path*/, const unsigned char* bytes, Range range)
{
  // Only a range the image already covers is written.
  if (bytes && range.length != 0 && range.location <= _data.size() && range.length <= _data.size() - range.location) {
    std::copy(bytes, bytes + range.length, _data.begin() + static_cast<std::ptrdiff_t>(range.location));
  }
  return true;
}

bool QFADVideoFileManager::saveFileToPath(const std::string& path) const
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(_data.data()), static_cast<std::streamsize>(_data.size()));
  // Flushed before answering, so that a write error still in the buffer shows in the result.
  return static_cast<bool>(out.flush());
}
