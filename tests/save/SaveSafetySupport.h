// Kill points, sync counts and the save work of a launch, for the save-safety tests.
#pragma once

#include "data/SaveWriteWatch.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace savesafety {

// A file size limit that lets the save's log take its header and a few pages, not a change of
// several kilobytes: the disk is full for the next commit.
constexpr long kFullLogBytes = 4096;

// Records what the save says it could not write.
struct WatchRecord : SaveWriteWatch {
  void saveCannotBeWritten(Problem problem) override { problems.push_back(problem); }
  std::vector<Problem> problems;
};

// The writable folder moved to memory for a test's life (and back after): a process kill leaves a
// file there as it leaves it on a disk, and the syncs cost nothing.
class MemoryFolder {
 public:
  explicit MemoryFolder(const std::string& name);
  ~MemoryFolder();
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

 private:
  std::string _previous;
  std::string _folder;
};

// Counts the library's file writes (write, pwrite, truncate, unlink) from now on; once armed with
// n > 0, the process kills itself with SIGKILL just before its n-th write.
void installWriteCounter();
void killAtWrite(long n);
// Counts every rename and every libc remove too (a file written aside, then moved over its name,
// and the side files removed before), until turned off.
void countRenames(bool on);

// fsync and fdatasync calls of the whole process since the last reset.
void resetSyncCount();
long syncCount();

// Runs body in a child process armed to die at its n-th write. True when the child was killed
// there, false when body finished first (the child exits with 0 after it); fails the test on
// any other end.
bool runKilledAtWrite(long n, const std::function<void()>& body);

// Runs body killed at each of its writes in turn, reopening the save with its key after each;
// check answers whether the save holds the change whole. Both outcomes must occur.
void killAtEachWrite(const std::function<void()>& body, const std::function<bool()>& check);

// The save work of one launch in the game's order: the keying step before any other access, the
// old-save migration's version read, the root table, the loading screen's first-game tables and
// the upgrade. False when the keying step found the save unreadable.
bool runLaunch();

// Everything stored in the save (schema and rows, table by table), through the game's key.
std::string saveContents();
// One value through the game's keyed connection; "" when there is none or the read failed.
std::string queryValue(const std::string& sql);

// Removes the save, its journal, its keying copy and the settings file.
void removeSaveFiles();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The save as it stands now (connections closed), and the way back to it after each killed run.
std::function<void()> keepSave();

// Process kills, not power cuts: the file contents a kill leaves are the same on a memory file
// system, where the launch's syncs cost nothing and every write point runs in the time limit.
class KillPointTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    installWriteCounter();
    _previous = cocos2d::FileUtils::getInstance()->getWritablePath();
    _folder = std::filesystem::exists("/dev/shm") ? "/dev/shm/vorn-kill-" + std::to_string(getpid()) + "/"
                                                  : _previous + "kill/";
    std::filesystem::create_directories(_folder);
    cocos2d::FileUtils::getInstance()->setWritablePath(_folder);
  }
  void TearDown() override
  {
    countRenames(false);
    removeSaveFiles();
    cocos2d::FileUtils::getInstance()->setWritablePath(_previous);
    std::filesystem::remove_all(_folder);
  }

 private:
  std::string _previous;
  std::string _folder;
};

} // namespace savesafety
