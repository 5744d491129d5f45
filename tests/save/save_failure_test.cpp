// A save that cannot be written (read-only, file system full) logs the failure and keeps the
// last good state; one change, and one list of goods, makes two syncs.
#include "SaveSafetySupport.h"

#include "data/SaveLog.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAtLaunch.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "state/GameController.h"

#include "../support/LogCapture.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace savesafety;

namespace {

GameController* game()
{
  return GameController::getInstance();
}


// Root ignores file modes; without its capabilities the modes hold for it too.
void dropCapabilities()
{
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

// Runs checks in a child process (limits and dropped rights stay there); true when none failed.
bool inChild(const std::function<void()>& checks)
{
  const pid_t child = fork();
  if (child == 0) {
    checks();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override
  {
    removeSaveFiles();
    ASSERT_TRUE(runLaunch());
    game()->addGold(1, 400);
    _gold = game()->getGold(1);
    DBUtil::closeAll();
  }
  void TearDown() override
  {
    chmod(DataController::getSavePath().c_str(), 0600);
    removeSaveFiles();
  }

  int _gold = 0;
};

TEST_F(SaveFailure, ReadOnlySaveLogsAndKeepsTheLastGoodState)
{
  ASSERT_EQ(chmod(DataController::getSavePath().c_str(), 0400), 0);
  const int gold = _gold;
  EXPECT_TRUE(inChild([gold] {
    dropCapabilities();
    // The launch check sees it first; each failed change then tells the watch why.
    EXPECT_TRUE(SaveAtLaunch::setUp());
    EXPECT_EQ(SaveAtLaunch::writeProblem(), SaveWriteWatch::Problem::ReadOnlyFile);
    WatchRecord watch;
    DBUtil::setWriteWatch(&watch);
    test_support::LogCapture log;
    game()->addGold(1, 25);
    ASSERT_FALSE(watch.problems.empty());
    EXPECT_EQ(watch.problems.front(), SaveWriteWatch::Problem::ReadOnlyFile);
    DBUtil::setWriteWatch(nullptr);
    EXPECT_TRUE(log.contains("readonly")) << "the failure is logged";
    EXPECT_FALSE(log.contains(VORN_DB_PASSPHRASE));
    EXPECT_EQ(game()->getGold(1), gold);
    EXPECT_FALSE(DataController::excSqlVec({{"update table_GameController set _gold = ?", {1LL}}}));
    EXPECT_EQ(game()->getGold(1), gold);
  }));
  chmod(DataController::getSavePath().c_str(), 0600);
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(game()->getGold(1), _gold);
}

TEST_F(SaveFailure, FullFileSystemLogsAndKeepsTheLastGoodState)
{
  // Commits grow the log, which starts empty in the child: a few pages of it fill the disk.
  DBUtil::closeAll();
  const rlim_t limit = kFullLogBytes;
  const int gold = _gold;
  EXPECT_TRUE(inChild([limit, gold] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit size{limit, limit};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &size), 0);
    test_support::LogCapture log;
    WatchRecord watch;
    DBUtil::setWriteWatch(&watch);
    // A batch that must grow the file: all of it fails, nothing of it stays.
    const std::string page(8192, 'x');
    EXPECT_FALSE(DataController::excSqlVec({{"create table filler(t text)", {}},
                                            {"insert into filler values(?)", {page}},
                                            {"update table_GameController set _gold = ?", {1LL}}}));
    DBUtil::setWriteWatch(nullptr);
    ASSERT_FALSE(watch.problems.empty());
    for (SaveWriteWatch::Problem problem : watch.problems) {
      EXPECT_TRUE(problem == SaveWriteWatch::Problem::DiskFull || problem == SaveWriteWatch::Problem::Other);
    }
    EXPECT_TRUE(log.contains("full") || log.contains("disk I/O")) << "the failure is logged";
    EXPECT_EQ(game()->getGold(1), gold);
    EXPECT_FALSE(DBUtil::tableIsExist("filler"));
  }));
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(queryValue("select count(*) from sqlite_master where name = 'filler'"), "0");
  EXPECT_EQ(game()->getGold(1), _gold);
  game()->addGold(1, 1);
  EXPECT_EQ(game()->getGold(1), _gold + 1) << "the save still takes changes";
}

// A folder that cannot hold a save is said as what it is; nothing is kept aside, since nothing
// was there. The checks run in a child so that the writable folder and the dropped rights stay
// there.
TEST(SaveFolders, AFolderThatCannotHoldASaveIsSaidAsSuch)
{
  removeSaveFiles();
  const std::string base = cocos2d::FileUtils::getInstance()->getWritablePath();
  writeFile(base + "not_a_folder", "x");
  std::filesystem::create_directories(base + "read_only/");
  ASSERT_EQ(chmod((base + "read_only").c_str(), 0500), 0);
  struct Case {
    std::string folder;
    SaveWriteWatch::Problem problem;
  };
  const Case cases[] = {
      {base + "not_a_folder/sub/", SaveWriteWatch::Problem::MissingFolder},
      {base + "read_only/", SaveWriteWatch::Problem::ReadOnlyFolder},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(inChild([c] {
      dropCapabilities();
      cocos2d::FileUtils::getInstance()->setWritablePath(c.folder);
      EXPECT_FALSE(SaveAtLaunch::setUp());
      EXPECT_TRUE(SaveAtLaunch::cannotPlay());
      EXPECT_EQ(SaveAtLaunch::writeProblem(), c.problem);
      std::string keptAs;
      EXPECT_FALSE(SaveAtLaunch::setAsideAndStartNew(&keptAs));
      EXPECT_EQ(keptAs, "");
    })) << c.folder;
  }
  chmod((base + "read_only").c_str(), 0700);
  std::filesystem::remove_all(base + "read_only");
  std::filesystem::remove(base + "not_a_folder");
}

// A change is appended to the log without a sync; the checkpoint syncs the log once and the file once.
TEST_F(SaveFailure, OneGoldChangeIsLoggedWithoutASync)
{
  game()->addGold(1, 1);  // the connection's first change also syncs the folder of its new log
  resetSyncCount();
  game()->addGold(1, 1);
  EXPECT_EQ(syncCount(), 0);
  EXPECT_TRUE(SaveLog::checkpoint());
  EXPECT_EQ(syncCount(), 2);
  EXPECT_EQ(game()->getGold(1), _gold + 2);
}

// A list of goods goes in with one commit, the highest have id inside it.
TEST_F(SaveFailure, AListOfGoodsIsOneUnsyncedCommit)
{
  auto* goods = EquipmentManager::getInstance();
  ASSERT_TRUE(goods->createTables());
  goods->updateData(1, false);
  cocos2d::Vector<GoodsData*> list;
  for (int id : {goods::kStartWeaponId, goods::kStartArmourId, goods::kStartWeaponId}) {
    GoodsData* piece = goods->createGoodsData(1, id, true, false);
    ASSERT_NE(piece, nullptr);
    list.pushBack(piece);
  }
  const size_t before = goods->getGoodsVec(0).size();
  resetSyncCount();
  const long commits = DBUtil::commitCount();
  ASSERT_TRUE(goods->addGoodsList(1, list, true));
  EXPECT_EQ(DBUtil::commitCount(), commits + 1);
  EXPECT_EQ(syncCount(), 0);
  EXPECT_EQ(goods->getGoodsVec(0).size(), before + 3);
  EXPECT_EQ(game()->getMaxHaveIdFromDb(), game()->getMaxHaveId());
}

} // namespace

namespace {

// Another running copy of the game holds the save: this launch neither reads, writes nor moves it.
TEST_F(SaveFailure, ASaveHeldByAnotherCopyOfTheGameIsLeftAlone)
{
  int ready[2];
  int finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t other = fork();
  if (other == 0) {
    game()->addGold(1, 1);  // holds the file from its first change on
    char byte = 'r';
    if (write(ready[1], &byte, 1) != 1 || read(finish[0], &byte, 1) != 1) {
      _exit(2);
    }
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const std::string before = readFile(DataController::getSavePath());

  EXPECT_FALSE(SaveAtLaunch::setUp());
  EXPECT_TRUE(SaveAtLaunch::isInUse());
  EXPECT_FALSE(SaveAtLaunch::setAsideAndStartNew());
  EXPECT_EQ(readFile(DataController::getSavePath()), before);
  EXPECT_FALSE(std::filesystem::exists(DataController::getSavePath() + ".unreadable"));

  ASSERT_EQ(write(finish[1], &byte, 1), 1);
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(SaveAtLaunch::setUp());
  EXPECT_EQ(game()->getGold(1), _gold + 1);
}

} // namespace

namespace {

// A value read while the save could not be read (the fallback) is never written over good data.
TEST_F(SaveFailure, AValueThatFailedToReadIsNotWrittenBack)
{
  const int floor = game()->getCurrentFloor();
  ASSERT_GT(floor, 0);
  DBUtil::closeAll();
  int ready[2];
  int finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t other = fork();
  if (other == 0) {
    game()->addGold(1, 1);
    char byte = 'r';
    if (write(ready[1], &byte, 1) != 1 || read(finish[0], &byte, 1) != 1) {
      _exit(2);
    }
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const int unread = game()->getCurrentFloor();  // fails: the other process holds the file
  EXPECT_EQ(unread, 0);
  ASSERT_EQ(write(finish[1], &byte, 1), 1);
  int status = 0;
  waitpid(other, &status, 0);

  test_support::LogCapture log;
  game()->setCurrentFloor(unread + 1);
  EXPECT_TRUE(log.contains("its last read failed"));
  EXPECT_EQ(game()->getCurrentFloor(), floor) << "the fallback was written over the stored floor";
  game()->setCurrentFloor(floor + 1);
  EXPECT_EQ(game()->getCurrentFloor(), floor + 1) << "after a good read the column takes writes again";
}

} // namespace
