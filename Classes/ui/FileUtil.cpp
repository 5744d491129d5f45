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
    return S_ISDIR(info.st_mode);
  }
  const mode_t previous = ::umask(0);
  const int result = ::mkdir(path.c_str(), 0777);
  const int error = errno;
  ::umask(previous);
  return result == 0 || error == EEXIST;
}
