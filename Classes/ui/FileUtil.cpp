#include "ui/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

bool FileUtil::writeFile(const std::string& path, const std::vector<char>& bytes)
{
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    return false;
  }
  if (!bytes.empty()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
  }
  std::fclose(file);
  return true;
}

bool FileUtil::createDirectory(const std::string& path)
{
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) return false;
    // An older version left its folders open to everyone; they are searched before the game's files.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) ::chmod(path.c_str(), kMode);
    return true;
  }
  return ::mkdir(path.c_str(), kMode) == 0 || errno == EEXIST;
}
