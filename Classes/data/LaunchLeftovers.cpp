/*
 * Walks the data folder, deletes regular files whose names match a known temporary pattern and
 * whose last change is old enough, and counts the deletions. The name test is separate from the
 * walk, which adds the tests of file type and age. An entry that cannot be examined or deleted is
 * passed over and the walk goes on.
 */
#include "data/LaunchLeftovers.h"

#include "cocos2d/base/Log.h"

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kAtomicMark = ".tmp-";
constexpr size_t kAtomicSuffixLength = 6;  // mkstemp's XXXXXX
constexpr const char* kRestoreCopy = "VornMaster.db.restore";
// A downloaded backup whose restore question went unanswered (the game quit or was killed).
constexpr const char* kRestoreDownload = "VornMaster_temp.db";

bool endsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool LaunchLeftovers::isLeftover(const std::string& name)
{
  // Something must stand before the mark and exactly six characters after it: "a.tmp-Ab12Cd" has
  // the mark at 1 and a length of 1 + 5 + 6 = 12, so it matches, while ".tmp-Ab12Cd" does not.
  const size_t mark = name.rfind(kAtomicMark);
  if (mark != std::string::npos && mark > 0 && name.size() == mark + std::char_traits<char>::length(kAtomicMark) + kAtomicSuffixLength) {
    return true;
  }
  for (const char* side : {"", "-journal", "-wal", "-shm"}) {
    if (name == std::string(kRestoreCopy) + side || name == std::string(kRestoreDownload) + side) {
      return true;
    }
    if (endsWith(name, std::string(".part") + side)) {
      // A bare ".part" names no file that was being copied, so it does not match.
      return name.size() > std::char_traits<char>::length(".part") + std::char_traits<char>::length(side);
    }
  }
  return false;
}

namespace {

// The data folder and the folders in it (downloads, caches), but no link's target.
constexpr int kFolderDepth = 4;

int removeIn(const std::string& folder, const std::string& shown, int depth, time_t now)
{
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    return 0;
  }
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int removed = 0;
  // Subfolders are gathered here and entered after closedir, so that one directory handle is open
  // at a time however deep the walk goes.
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    const std::string path = base + name;
    struct stat info {};
    // lstat describes a link itself, so a link is neither entered as a folder nor deleted as a
    // regular file.
    if (::lstat(path.c_str(), &info) != 0) {
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      folders.push_back(name);
      continue;
    }
    // A modification time in the future gives a negative age, so such a file stays.
    if (!LaunchLeftovers::isLeftover(name) || !S_ISREG(info.st_mode) || now - info.st_mtime < LaunchLeftovers::kMinAgeSeconds) {
      continue;
    }
    if (std::remove(path.c_str()) == 0) {
      ++removed;
      cocos2d::log("launch: removed %s%s, left by an interrupted write", shown.c_str(), name.c_str());
    }
  }
  ::closedir(dir);
  // The starting folder has depth 0, so folders up to four levels below it are read.
  if (depth < kFolderDepth) {
    for (const std::string& name : folders) {
      removed += removeIn(base + name, shown + name + "/", depth + 1, now);
    }
  }
  return removed;
}

}  // namespace

int LaunchLeftovers::remove(const std::string& folder)
{
  return removeIn(folder, "", 0, std::time(nullptr));
}
