// The save's write-ahead log: a commit reaches it without a sync, a checkpoint writes it into the
// file with one sync of each, its pages are encrypted as the file's are, a kill at any write of
// commits and their checkpoint keeps every finished commit, and a file replaced takes its own log
// along and never meets the target's.
#include "SaveSafetySupport.h"

#include "data/SaveLog.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace savesafety;

namespace {

GameController* game()
{
  return GameController::getInstance();
}

long long sizeOf(const std::string& path)
{
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long long>(size);
}

class SaveLogTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    installWriteCounter();
    removeSaveFiles();
    ASSERT_TRUE(runLaunch());
    game()->addGold(1, 1);  // the connection's first change also syncs the folder of its new log
  }
  MemoryFolder _folder{"log"};
  const std::string _save = DataController::getSavePath();
};

TEST_F(SaveLogTest, ACommitIsLoggedWithoutASyncAndACheckpointSyncsTwice)
{
  const int gold = game()->getGold(1);
  resetSyncCount();
  game()->addGold(1, 2);
  EXPECT_EQ(syncCount(), 0) << "the commit is appended to the log";
  EXPECT_GT(sizeOf(_save + "-wal"), 0);
  EXPECT_FALSE(std::filesystem::exists(_save + "-shm")) << "one exclusive connection indexes its log in memory";

  resetSyncCount();
  EXPECT_TRUE(SaveLog::checkpoint());
  EXPECT_EQ(syncCount(), 2) << "the log once, the file once";
  resetSyncCount();
  EXPECT_TRUE(SaveLog::checkpoint());
  EXPECT_EQ(syncCount(), 0) << "nothing new in the log";

  {
    SaveAction action;
    game()->addGold(1, 3);
    EXPECT_FALSE(SaveLog::checkpoint()) << "never inside an action";
    EXPECT_TRUE(action.commit());
  }
  DBUtil::closeAll();
  EXPECT_FALSE(std::filesystem::exists(_save + "-wal")) << "a close writes the log into the file";
  EXPECT_EQ(game()->getGold(1), gold + 5);
}

TEST_F(SaveLogTest, TheLogIsEncryptedAsTheFileIs)
{
  const std::string marker = "plain-words-of-the-log";
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create table log_rows(v text)", {}}, {"insert into log_rows values(?)", {marker}}}));
  const std::string log = readFile(_save + "-wal");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.find(marker), std::string::npos);
  EXPECT_EQ(log.find("log_rows"), std::string::npos);
  EXPECT_TRUE(SaveLog::checkpoint());
  EXPECT_EQ(readFile(_save).find(marker), std::string::npos);
  EXPECT_EQ(queryValue("select v from log_rows"), marker);
}

// Killed at each write of three commits and the checkpoint after them, the save opens with its key,
// whole, holding every commit that had returned and none that had not begun.
TEST_F(SaveLogTest, KilledAtAnyWriteOfCommitsAndTheirCheckpointKeepsEveryFinishedCommit)
{
  const int before = game()->getGold(1);
  const auto restore = keepSave();
  const std::string progress = DataController::getWritableFilePath("log-progress");
  const auto body = [&progress] {
    for (int done = 1; done <= 3; ++done) {
      game()->addGold(1, 1);
      std::ofstream(progress, std::ios::trunc) << done;
    }
    (void)SaveLog::checkpoint();
    std::ofstream(progress, std::ios::trunc) << 4;
  };
  int killsInCheckpoint = 0;
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    std::filesystem::remove(progress);
    if (!runKilledAtWrite(write, body)) break;
    int done = 0;
    std::ifstream(progress) >> done;
    ASSERT_NE(DBUtil::inspectFile(_save), DBUtil::FileKind::Unreadable);
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    const int gold = game()->getGold(1);
    EXPECT_GE(gold, before + std::min(done, 3));
    EXPECT_LE(gold, before + std::min(done + 1, 3));
    killsInCheckpoint += done == 3 ? 1 : 0;
  }
  EXPECT_GT(killsInCheckpoint, 0) << "the checkpoint's own writes were killed too";
  EXPECT_EQ(game()->getGold(1), before + 3);
}

// A source's log left by a killed process goes into the file before the rename; the target's log
// (another file's pages) is removed, so it is never read as the new file's.
TEST_F(SaveLogTest, AReplacedFileTakesItsLogAndDropsTheTargets)
{
  const std::string incoming = _save + ".incoming";
  const auto leaveALog = [](const std::string& path, const std::string& sql) {
    EXPECT_FALSE(runKilledAtWrite(0, [&] {
      EXPECT_EQ(DBUtil::initDB(path), DBUtil::OK);
      EXPECT_TRUE(DBUtil::excSql({sql, {}}));
      DBUtil::closeDB();  // kept open: the process ends with its log beside the file
    }));
  };
  leaveALog(incoming, "create table incoming_rows(v text)");  // a new file: its next connection logs
  leaveALog(incoming, "insert into incoming_rows values('new')");
  leaveALog(_save, "create table old_rows(v text)");
  ASSERT_GT(sizeOf(incoming + "-wal"), 0);
  ASSERT_GT(sizeOf(_save + "-wal"), 0);

  ASSERT_TRUE(DBUtil::replaceFile(incoming, _save));
  for (const std::string& gone : {incoming, incoming + "-wal", _save + "-wal", _save + "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  }
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(queryValue("select v from incoming_rows"), "new");
  EXPECT_EQ(queryValue("select count(*) from sqlite_master where name = 'old_rows'"), "0");
}

}  // namespace
