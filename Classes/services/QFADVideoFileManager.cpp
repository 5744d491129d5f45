#include "services/QFADVideoFileManager.h"

#include "services/QFADHTTPRequest.h"

#include "cocos2d/io/FileUtils.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::string QFADVideoFileManager::documents() { return cocos2d::FileUtils::getInstance()->getWritablePath(); }

std::string QFADVideoFileManager::folder(const std::string& name) { return (fs::path(documents()) / name).string(); }

std::string QFADVideoFileManager::cachePath(const std::string& videoUrl)
{
  return (fs::path(folder("video")) / (encryptUseMDfive(videoUrl) + ".mp4")).string();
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
  if (fs::is_directory(path, error)) return true;
  return fs::create_directories(path, error);
}

bool QFADVideoFileManager::removeFile(const std::string& path)
{
  std::error_code error;
  return fs::remove(path, error);
}

bool QFADVideoFileManager::removeAllFilesUnderPath(const std::string& path)
{
  std::error_code error;
  if (!fs::is_directory(path, error)) return false;
  // Every entry is tried; true only when none is left.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) entries.push_back(it->path());
  bool removed = !error;
  for (const fs::path& entry : entries) {
    fs::remove_all(entry, error);
    removed = removed && !error;
  }
  return removed;
}

int QFADVideoFileManager::getVideoCount()
{
  std::error_code error;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder("video"), error)) {
    if (entry.is_regular_file(error)) ++count;
  }
  return count;
}
