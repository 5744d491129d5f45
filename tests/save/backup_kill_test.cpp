// The backup folder under kills and hostile files: a backup killed at any write leaves the last
// good copy or the new one, a restore killed anywhere leaves the save as it was or the backup
// whole, and a restore never puts a file that is not a whole save in the save's place.
#include "SaveSafetySupport.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "services/ICloudBridge.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <unistd.h>

using namespace savesafety;

namespace {

using BackupKill = KillPointTest;

// Runs body in a child that dies at its n-th file step of the backup bridge or its n-th write of
// the save library, whichever comes first. True when the child was killed, false when body ended.
bool killedAtStep(long n, const std::function<void()>& body)
{
  return runKilledAtWrite(n, [n, &body] {
    long steps = 0;
    ICloudBridge::setBeforeFileStep([n, &steps] {
      if (++steps == n) ::kill(::getpid(), SIGKILL);
    });
    body();
  });
}

struct Told : iCloudListener {
  void saveToiCloudCallback(const char* error) override { saved = error ? error : "ok"; }
  void loadFromiCloudCallback(const char* error) override { loaded = error ? error : "ok"; }
  std::string saved;
  std::string loaded;
};

// A launched save with the given gold, closed so its bytes are final; returns the bytes.
std::string saveWithGold(int gold)
{
  GameController* game = GameController::getInstance();
  game->addGold(1, gold - game->getGold(1));
  DBUtil::closeAll();
  return readFile(DataController::getSavePath());
}

TEST_F(BackupKill, ABackupKilledAnywhereKeepsTheLastGoodCopyOrTheNewOne)
{
  removeSaveFiles();
  std::filesystem::remove_all(ICloudBridge::folderPath());
  ASSERT_TRUE(runLaunch());
  saveWithGold(100);
  ICloudBridge::getInstance()->saveToICloud(nullptr);
  const std::string lastGood = readFile(ICloudBridge::backupPath());
  ASSERT_TRUE(ICloudBridge::isWholeSave(ICloudBridge::backupPath()));
  const std::string newer = saveWithGold(250);
  ASSERT_NE(newer, lastGood);

  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    writeFile(ICloudBridge::backupPath(), lastGood);
    writeFile(DataController::getSavePath(), newer);
    if (!killedAtStep(write, [] { ICloudBridge::getInstance()->saveToICloud(nullptr); })) break;
    const std::string backup = readFile(ICloudBridge::backupPath());
    EXPECT_TRUE(backup == lastGood || backup == newer) << "the backup is the old copy or the new one";
    EXPECT_EQ(readFile(DataController::getSavePath()), newer) << "a backup never touches the save";
  }
  EXPECT_GE(write, 3);
  EXPECT_EQ(readFile(ICloudBridge::backupPath()), newer);
}

TEST_F(BackupKill, ARestoreKilledAnywhereLeavesTheSaveAsItWasOrTheBackupWhole)
{
  removeSaveFiles();
  std::filesystem::remove_all(ICloudBridge::folderPath());
  ASSERT_TRUE(runLaunch());
  saveWithGold(100);
  ICloudBridge::getInstance()->saveToICloud(nullptr);
  const std::string backup = readFile(ICloudBridge::backupPath());
  const std::string current = saveWithGold(700);

  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    std::filesystem::remove(ICloudBridge::downloadPath());
    writeFile(DataController::getSavePath(), current);
    if (!killedAtStep(write, [] {
          ICloudBridge::getInstance()->loadFromICloud(nullptr);
          if (!ICloudBridge::replaceSaveWithDownload()) std::_Exit(3);
        })) {
      break;
    }
    const std::string save = readFile(DataController::getSavePath());
    EXPECT_TRUE(save == current || save == backup) << "the save is whole, old or restored";
    EXPECT_EQ(readFile(ICloudBridge::backupPath()), backup) << "the backup is only read";
  }
  EXPECT_GE(write, 3);
  EXPECT_EQ(readFile(DataController::getSavePath()), backup);
  EXPECT_EQ(GameController::getInstance()->getGold(1), 100);
}

TEST_F(BackupKill, HostileBackupsNeverReachTheSave)
{
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  saveWithGold(100);
  std::filesystem::remove_all(ICloudBridge::folderPath());
  ICloudBridge::getInstance()->saveToICloud(nullptr);
  const std::string whole = readFile(ICloudBridge::backupPath());
  const std::string current = saveWithGold(300);

  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::string backup = ICloudBridge::backupPath();
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(backup); }},
      {"empty", [&] { writeFile(backup, ""); }},
      {"text", [&] { writeFile(backup, "SQLite format 3\nnot really"); }},
      {"cut in half", [&] { writeFile(backup, whole.substr(0, whole.size() / 2)); }},
      {"a folder", [&] {
         std::filesystem::remove(backup);
         std::filesystem::create_directories(backup);
       }},
      {"a link to an endless device", [&] {
         std::filesystem::remove(backup);
         std::filesystem::create_symlink("/dev/zero", backup);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(backup);
    std::filesystem::remove(ICloudBridge::downloadPath());
    c.make();
    Told told;
    ICloudBridge::getInstance()->loadFromICloud(&told);
    EXPECT_NE(told.loaded, "ok");
    EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
    EXPECT_FALSE(ICloudBridge::replaceSaveWithDownload());
    EXPECT_EQ(readFile(DataController::getSavePath()), current);
  }
  std::filesystem::remove_all(backup);
}

}  // namespace
