/*
 * Counts the write, pwrite, truncate and unlink calls that SQLite makes through its unix VFS, and
 * kills the process just before a chosen one, so a test can see what a save looks like after a
 * sudden death. The counters are plain globals: a forked child gets its own copy, is armed there
 * and dies there, while the parent waits and then inspects the files. installWriteCounter must
 * have run before the fork, or the child's database writes go uncounted. The remaining helpers
 * build, read, compare and put back the save between such runs.
 */
#include "SaveSafetySupport.h"

#include "../support/ChildWait.h"
#include "../support/SyncCounter.h"

#include "app/SaveUpgrade.h"
#include "data/SaveLog.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAtLaunch.h"
#include "quests/NotesTaskManager.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long writes = 0;
// Zero means count without killing. runKilledAtWrite arms the child's copy after the fork, so the
// parent's own cleanup and checks can raise the count and still not die.
long killAt = 0;
bool renamesCount = false;

void countWrite()
{
  ++writes;
  if (killAt > 0 && writes >= killAt) {
    // SIGKILL cannot be caught, so no destructor, rollback or buffer flush runs. With killAt at 3,
    // two writes have reached the file and the third has not.
    raise(SIGKILL);
  }
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Fn = ssize_t (*)(int, const void*, size_t, off64_t);
using TruncateFn = int (*)(int, off_t);
using UnlinkFn = int (*)(const char*);

WriteFn realWrite = nullptr;
PwriteFn realPwrite = nullptr;
Pwrite64Fn realPwrite64 = nullptr;
TruncateFn realTruncate = nullptr;
UnlinkFn realUnlink = nullptr;

ssize_t countedWrite(int fd, const void* data, size_t size)
{
  countWrite();
  return realWrite(fd, data, size);
}

ssize_t countedPwrite(int fd, const void* data, size_t size, off_t offset)
{
  countWrite();
  return realPwrite(fd, data, size, offset);
}

ssize_t countedPwrite64(int fd, const void* data, size_t size, off64_t offset)
{
  countWrite();
  return realPwrite64(fd, data, size, offset);
}

int countedTruncate(int fd, off_t size)
{
  countWrite();
  return realTruncate(fd, size);
}

int countedUnlink(const char* path)
{
  countWrite();
  return realUnlink(path);
}

template <typename Fn>
void wrap(sqlite3_vfs* vfs, const char* name, Fn* real, Fn counted)
{
  // A null result means this SQLite build has no call of that name, and it is skipped. The
  // original is stored before the override goes in, since the counted version calls through it.
  if (auto original = vfs->xGetSystemCall(vfs, name)) {
    *real = reinterpret_cast<Fn>(original);
    vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(counted));
  }
}

} // namespace

// A file replaced whole is a kill point just before its rename, when asked for.
extern "C" int rename(const char* from, const char* to) noexcept
{
  // RTLD_NEXT finds the definition after this one, in libc; a plain call to rename here would call
  // itself again.
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  if (renamesCount) {
    countWrite();
  }
  return real(from, to);
}

// So is a file removed beside it (a side file, the old copy), with the renames.
extern "C" int remove(const char* path) noexcept
{
  static const auto real = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "remove"));
  if (renamesCount) {
    countWrite();
  }
  return real(path);
}

namespace savesafety {

void countRenames(bool on)
{
  renamesCount = on;
}

MemoryFolder::MemoryFolder(const std::string& name)
    : _previous(cocos2d::FileUtils::getInstance()->getWritablePath())
{
  // The process id keeps test processes running side by side out of each other's folder under
  // /dev/shm.
  _folder = std::filesystem::exists("/dev/shm") ? "/dev/shm/vorn-" + name + "-" + std::to_string(getpid()) + "/"
                                                : _previous + name + "/";
  std::filesystem::create_directories(_folder);
  cocos2d::FileUtils::getInstance()->setWritablePath(_folder);
}

MemoryFolder::~MemoryFolder()
{
  removeSaveFiles();
  cocos2d::FileUtils::getInstance()->setWritablePath(_previous);
  std::filesystem::remove_all(_folder);
}

void installWriteCounter()
{
  // The static initializer runs once per process. A second wrap would fetch the counted function
  // as the original, and the first write would then recurse without end.
  static const bool installed = [] {
    sqlite3_initialize();
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    if (!unix || !unix->xSetSystemCall) {
      return false;
    }
    wrap<WriteFn>(unix, "write", &realWrite, countedWrite);
    wrap<PwriteFn>(unix, "pwrite", &realPwrite, countedPwrite);
    wrap<Pwrite64Fn>(unix, "pwrite64", &realPwrite64, countedPwrite64);
    wrap<TruncateFn>(unix, "ftruncate", &realTruncate, countedTruncate);
    wrap<UnlinkFn>(unix, "unlink", &realUnlink, countedUnlink);
    return true;
  }();
  ASSERT_TRUE(installed);
}

void killAtWrite(long n)
{
  // Counting restarts here, so n is relative to this call and not to writes made earlier in the
  // process.
  writes = 0;
  killAt = n;
}

void resetSyncCount()
{
  synccounter::reset();
}

long syncCount()
{
  return synccounter::count();
}

bool runKilledAtWrite(long n, const std::function<void()>& body)
{
  const pid_t child = fork();
  if (child == 0) {
    killAtWrite(n);
    body();
    // _exit skips static destructors and exit handlers inherited from the parent, which could
    // otherwise write files or print test results a second time.
    _exit(0);
  }
  const int status = childwait::waitChild(child);
  if (status < 0) {
    return false;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
    return true;
  }
  // An exit with another status or signal fails the test, yet returns false like a finished body,
  // so loops over the write number end.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
  return false;
}

// A body with four writes is run five times: killed at writes 1 to 4, then left to finish. The
// check also runs after that last round, which is why the loop breaks after it and not before.
void killAtEachWrite(const std::function<void()>& body, const std::function<bool()>& check)
{
  installWriteCounter();
  const auto restore = keepSave();
  int absent = 0;
  int whole = 0;
  for (long write = 1;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    const bool killed = runKilledAtWrite(write, body);
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    (check() ? whole : absent) += 1;
    if (!killed) break;
  }
  EXPECT_GT(absent, 0);
  EXPECT_GT(whole, 0);
  restore();
  DBUtil::closeAll();
  ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
}

// The value only has to be the same in each launch.
constexpr uint64_t kLaunchSeed = 20270103;

bool runLaunch()
{
  if (!SaveAtLaunch::setUp()) {
    return false;
  }
  GameController* game = GameController::getInstance();
  (void)game->getVersion(kSaveDatabaseName);
  game->initRootTable();
  if (SaveUpgrade::isFirstGame()) {
    for (int step = 1; step <= 3; ++step) {
      // The first game's tasks drawn the same, so two launches leave the same save.
      NotesTaskManager::getInstance()->seedDraws(kLaunchSeed);
      SaveUpgrade::createFirstGameTables(step);
    }
  }
  SaveUpgrade::upgradeFloorTilesBeforeReset("9.0.0");
  SaveUpgrade::upgradeSave("9.0.0");
  return true;
}

// Takes the first row's first entry in the map's own order, so the query should select a single
// column.
std::string queryValue(const std::string& sql)
{
  std::vector<SqlRow> rows;
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    rows = DBUtil::searchData({sql, {}});
  }
  DBUtil::closeDB();
  return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
}

// Tables are ordered by name and rows by rowid, so equal saves give equal strings. The "name:
// schema" line is also what tests search to see whether a table exists.
std::string saveContents()
{
  std::string text;
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) {
    DBUtil::closeDB();
    return "unreadable";
  }
  int rc = DBUtil::OK;
  const auto tables =
      DBUtil::searchData({"select name, sql from sqlite_master where type = 'table' order by name", {}}, &rc);
  for (const auto& table : tables) {
    text += table.at("name") + ": " + table.at("sql") + "\n";
    for (const auto& row : DBUtil::searchData({"select * from " + table.at("name") + " order by rowid", {}}, &rc)) {
      for (const auto& [column, value] : row) {
        text += column + "=" + value + " ";
      }
      text += "\n";
    }
  }
  DBUtil::closeDB();
  return rc == DBUtil::OK ? text : "unreadable";
}

// Works when some or all of the files are missing, as std::filesystem::remove just returns false
// then; tests call it to start from nothing.
void removeSaveFiles()
{
  DBUtil::closeAll();
  const std::string save = DataController::getSavePath();
  for (const std::string& path : {save, DBUtil::keyingCopyPath(save)}) {
    std::filesystem::remove(path);
    SaveLog::removeSideFiles(path);
  }
  // Drops the settings held in memory, which would otherwise outlive their file.
  cocos2d::UserDefault::destroyInstance();
  std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath());
}

std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// They bypass SQLite's calls and are not counted.
void writeFile(const std::string& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::function<void()> keepSave()
{
  DBUtil::closeAll();
  const std::string path = DataController::getSavePath();
  const std::string saved = readFile(path);
  // Path and bytes are captured by value, so the function returned can be called again and again,
  // and still targets the same file if the writable folder changes.
  return [path, saved] {
    DBUtil::closeAll();
    SaveLog::removeSideFiles(path);  // a killed run's journal or log belongs to what it wrote
    writeFile(path, saved);
  };
}

} // namespace savesafety
