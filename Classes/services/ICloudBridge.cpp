#include "services/ICloudBridge.h"

#include "data/SaveLog.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameControllerColumns.h"
#include "ui/LocalString.h"

#include "cocos2d.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void()>& beforeFileStep()
{
  static std::function<void()> step;
  return step;
}

void fileStep()
{
  if (beforeFileStep()) beforeFileStep()();
}

bool writeAll(int fd, const char* bytes, size_t size)
{
  size_t done = 0;
  while (done < size) {
    fileStep();
    const ssize_t wrote = ::write(fd, bytes + done, size - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Copies a file piece by piece (never whole in memory) and syncs the copy; false for an empty
// source, one past the limit, or any failed read or write.
bool copySynced(const std::string& from, const std::string& to, long long limit)
{
  struct stat info {};
  if (::stat(from.c_str(), &info) != 0 || info.st_size == 0) return false;
  if (info.st_size > limit) {
    cocos2d::log("cloud backup: %s is %lld bytes, more than a save can be; refused", from.c_str(),
                 static_cast<long long>(info.st_size));
    return false;
  }
  const int in = ::open(from.c_str(), O_RDONLY);
  if (in < 0) return false;
  fileStep();
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[64 * 1024];
  long long total = 0;
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) break;
    total += got;
    if (got < 0 || total > limit || !writeAll(out, buffer, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  if (ok) fileStep();
  ok = ok && ::fsync(out) == 0;
  return ::close(out) == 0 && ok;
}

// The backup place is there or can be made: nothing but a folder stands at its path.
bool isUsableFolder(std::string folder)
{
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info {};
  return ::stat(folder.c_str(), &info) != 0 || S_ISDIR(info.st_mode);
}

// Null tells success; a text id is shown in the player's language.
void tell(iCloudListener* listener, void (iCloudListener::*callback)(const char*), const char* textId)
{
  if (!listener) return;
  const std::string text = textId ? LocalString::getLocalString(textId) : std::string();
  (listener->*callback)(textId ? text.c_str() : nullptr);
}

}  // namespace

void ICloudBridge::setBeforeFileStep(std::function<void()> step) { beforeFileStep() = std::move(step); }

ICloudBridge* ICloudBridge::getInstance()
{
  static ICloudBridge bridge;
  return &bridge;
}

std::string ICloudBridge::folderPath() { return DataController::getWritableFilePath(kFolderName); }
std::string ICloudBridge::backupPath() { return folderPath() + kSaveDatabaseName; }
std::string ICloudBridge::downloadPath() { return DataController::getWritableFilePath(kDownloadName); }

bool ICloudBridge::isWholeSave(const std::string& path)
{
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) return false;
  const bool whole = DBUtil::initDBForReading(path) == DBUtil::OK && DBUtil::pagesAreWhole() &&
                     DBUtil::tableIsExist(GameColumns::TABLE_ROOT) && DBUtil::tableIsExist(GameColumns::TABLE_GAME_CONTROLLER);
  DBUtil::closeAll();
  return whole;
}

bool ICloudBridge::copyVerified(const std::string& from, const std::string& to)
{
  // Nothing of the source may be in an open connection's cache while its bytes are read.
  DBUtil::closeAll();
  const std::string partial = to + ".part";
  SaveLog::removeSideFiles(partial);
  // Only the file's bytes are copied: a log a killed process left beside it goes into it first.
  const bool copied = SaveLog::settleFile(from) && copySynced(from, partial, kMaxSaveBytes) && isWholeSave(partial);
  if (copied) fileStep();
  if (!copied || !DBUtil::replaceFile(partial, to)) {
    std::remove(partial.c_str());
    SaveLog::removeSideFiles(partial);
    return false;
  }
  return true;
}

void ICloudBridge::saveToICloud(iCloudListener* listener)
{
  const std::string folder = folderPath();
  if (!isUsableFolder(folder)) {
    cocos2d::log("cloud backup: %s is taken by a file; there is no backup place", folder.c_str());
    return tell(listener, &iCloudListener::saveToiCloudCallback, kUnavailableText);
  }
  cocos2d::log("iCloud path = %s", folder.c_str());
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    cocos2d::log("iCloud Documents directory does not exist");
    ::mkdir(folder.c_str(), 0700);
  } else {
    cocos2d::log("iCloud Documents directory exists");
  }
  cocos2d::log("Full ubiquity path = %s", backupPath().c_str());
  const bool saved = copyVerified(DataController::getSavePath(), backupPath());
  if (!saved) cocos2d::log("cloud backup: the save could not be copied to %s", backupPath().c_str());
  tell(listener, &iCloudListener::saveToiCloudCallback, saved ? nullptr : kUploadFailedText);
  cocos2d::log(saved ? "Saved to cloud for overwriting" : "Not saved to cloud for overwriting");
}

void ICloudBridge::loadFromICloud(iCloudListener* listener)
{
  if (!isUsableFolder(folderPath())) {
    cocos2d::log("cloud backup: %s is taken by a file; there is no backup place", folderPath().c_str());
    return tell(listener, &iCloudListener::loadFromiCloudCallback, kUnavailableText);
  }
  cocos2d::log("starting query");
  // None, one that is no whole save, or a whole one that could not be copied out: each is said as
  // it is. One bigger than any save is refused unread.
  const char* failure = nullptr;
  struct stat info {};
  if (::stat(backupPath().c_str(), &info) != 0) {
    cocos2d::log("File does not exist in cloud");
    failure = kNoCloudSaveText;
  } else {
    cocos2d::log("File exists in cloud");
    if (info.st_size > kMaxSaveBytes || !copyVerified(backupPath(), downloadPath())) {
      const bool damaged = info.st_size > kMaxSaveBytes || !isWholeSave(backupPath());
      cocos2d::log("cloud backup: the backup at %s %s", backupPath().c_str(),
                   damaged ? "is damaged" : "could not be copied out");
      cocos2d::log("Not get cloud doc");
      failure = damaged ? kDamagedCloudSaveText : kCopyFailedText;
    } else {
      cocos2d::log("get cloud doc");
    }
  }
  tell(listener, &iCloudListener::loadFromiCloudCallback, failure);
}

bool ICloudBridge::replaceSaveWithDownload()
{
  if (!isWholeSave(downloadPath())) return false;
  fileStep();
  return DBUtil::replaceFile(downloadPath(), DataController::getSavePath());
}
