#include "data/SaveWriteWatch.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

SaveWriteWatch::Problem SaveWriteWatch::diagnose(const std::string& path)
{
  struct stat link {};
  struct stat target {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target) != 0) {
    return Problem::Unreachable;
  }
  // A save reached through a link is judged where the link leads.
  std::string leadsTo = path;
  if (S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      leadsTo = real;
      std::free(real);
    }
  }
  const size_t slash = leadsTo.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : leadsTo.substr(0, slash + 1);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Problem::MissingFolder;
  }
  // The log and the journal are made beside the save, so the folder must take new files too; a
  // folder that takes none (a read-only mount) is said before the file in it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Problem::ReadOnlyFolder;
  }
  const bool fileExists = ::stat(leadsTo.c_str(), &info) == 0;
  if (fileExists && ::access(leadsTo.c_str(), W_OK) != 0) {
    return Problem::ReadOnlyFile;
  }
  struct statvfs room {};
  if (::statvfs(folder.c_str(), &room) == 0 && (room.f_bavail == 0 || (room.f_files > 0 && room.f_favail == 0))) {
    return Problem::DiskFull;
  }
  return Problem::None;
}
