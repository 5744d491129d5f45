// One player action is one durable commit: the writes of every owner inside it join one
// transaction, a kill at any write keeps all of it or none, and a commit that fails keeps none
// and is told as any failed write is.
#include "SaveSafetySupport.h"
#include "cocos2d/testing/LogGuard.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "data/SaveDatabaseSession.h"
#include "state/GameController.h"

#include "../support/LogCapture.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace savesafety;

namespace {

GameController* game()
{
  return GameController::getInstance();
}


int gold()
{
  return game()->getGold(1);
}

std::string rows()
{
  std::string text;
  DBUtil::closeAll();
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    for (const auto& row : DBUtil::searchData({"select id, v from action_rows order by rowid", {}})) {
      text += row.at("id") + ":" + row.at("v") + " ";
    }
  }
  DBUtil::closeDB();
  return text;
}

// Writes as three owners make them: a currency change, a batch of its own transaction, and one
// statement on a connection of its own.
void threeOwnersWrite(long long tag)
{
  game()->addGold(1, 5);
  EXPECT_TRUE(DataController::excSqlVec({{"insert into action_rows values(?, 'batch')", {tag}},
                                         {"insert into action_rows values(?, 'batch')", {tag + 1}}}));
  SaveDatabaseSession session;
  EXPECT_EQ(DBUtil::insertData({"insert into action_rows values(?, 'single')", {tag}}), DBUtil::OK);
}

// A memory folder, as the kill tests use: a kill leaves there what it leaves on a disk.
class SaveActionTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    installWriteCounter();
    removeSaveFiles();
    ASSERT_TRUE(runLaunch());
    ASSERT_TRUE(DataController::excSqlVec({{"create table action_rows(id integer, v text)", {}}}));
    game()->addGold(1, 100);  // the connection's first change also syncs the folder of its journal
    _gold = gold();
    DBUtil::closeAll();
  }
  MemoryFolder _folder{"action"};
  int _gold = 0;
};

TEST_F(SaveActionTest, WritesOfSeveralOwnersAreOneCommit)
{
  game()->addGold(1, 1);  // the kept connection is open again, its journal's folder synced
  _gold += 1;
  const long commits = DBUtil::commitCount();
  resetSyncCount();
  {
    SaveAction action;
    threeOwnersWrite(1);
    // Another file read in between sets the action's connection aside and gives it back.
    EXPECT_TRUE(DataController::selectExc({"select 1", {}}, "action_other.db").size() == 1);
    EXPECT_EQ(DBUtil::commitCount(), commits) << "nothing is committed before the action ends";
    EXPECT_TRUE(action.commit());
  }
  EXPECT_EQ(DBUtil::commitCount(), commits + 1);
  EXPECT_EQ(syncCount(), 0) << "one commit, appended to the log";
  EXPECT_EQ(gold(), _gold + 5);
  EXPECT_EQ(rows(), "1:batch 2:batch 1:single ");
}

TEST_F(SaveActionTest, AnInnerActionLeavesTheCommitToTheOuter)
{
  const long commits = DBUtil::commitCount();
  SaveAction outer;
  {
    SaveAction inner;
    game()->addGold(1, 3);
    EXPECT_TRUE(inner.commit());
  }
  EXPECT_EQ(DBUtil::commitCount(), commits);
  game()->addGold(1, 4);
  EXPECT_TRUE(outer.commit());
  EXPECT_EQ(DBUtil::commitCount(), commits + 1);
  EXPECT_EQ(gold(), _gold + 7);
}

// A batch that fails inside an action undoes its own statements only; the rest of the action stays.
TEST_F(SaveActionTest, AFailedBatchUndoesOnlyItself)
{
  SaveAction action;
  game()->addGold(1, 5);
  const cocos2d::testing::LogAllowance failedBatch("no such table: missing_table");
  EXPECT_FALSE(DataController::excSqlVec({{"insert into action_rows values(1, 'lost')", {}},
                                          {"insert into missing_table values(1)", {}}}));
  EXPECT_TRUE(DataController::excSqlVec({{"insert into action_rows values(2, 'kept')", {}}}));
  EXPECT_TRUE(action.commit());
  EXPECT_EQ(gold(), _gold + 5);
  EXPECT_EQ(rows(), "2:kept ");
}

// When the library itself ends the transaction (as it does after some failures), the action's
// later writes must not commit one by one: none of the action is kept.
TEST_F(SaveActionTest, ALostTransactionKeepsNoneOfTheAction)
{
  test_support::LogCapture log;
  SaveAction action;
  game()->addGold(1, 5);
  {
    SaveDatabaseSession session;
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(DBUtil::excSql({"ROLLBACK", {}}));
  }
  game()->addGold(1, 7);
  EXPECT_TRUE(DataController::excSqlVec({{"insert into action_rows values(3, 'after')", {}}}));
  EXPECT_FALSE(action.commit());
  EXPECT_TRUE(log.contains("none of them is kept"));
  EXPECT_EQ(gold(), _gold);
  EXPECT_EQ(rows(), "");
}

// A commit the disk cannot take: false, the watch told, the save as before the action.
TEST_F(SaveActionTest, ACommitThatFailsKeepsNoneAndTellsTheWatch)
{
  DBUtil::closeAll();  // the child's log starts empty; a few pages of it fill the disk
  const rlim_t limit = kFullLogBytes;
  const int before = _gold;
  EXPECT_EQ(runKilledAtWrite(0, [limit, before] {
              signal(SIGXFSZ, SIG_IGN);
              const rlimit size{limit, limit};
              ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &size), 0);
              WatchRecord watch;
              DBUtil::setWriteWatch(&watch);
              SaveAction action;
              game()->addGold(1, 5);
              EXPECT_TRUE(DataController::excSqlVec({{"insert into action_rows values(4, ?)", {std::string(16384, 'x')}}}));
              EXPECT_FALSE(action.commit());
              DBUtil::setWriteWatch(nullptr);
              EXPECT_FALSE(watch.problems.empty());
              EXPECT_EQ(gold(), before);
              if (::testing::Test::HasFailure()) _exit(1);
            }),
            false);
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(gold(), _gold);
  EXPECT_EQ(rows(), "");
}

// closeAll (a backup, the application's end) keeps what an open action holds; a process that
// ends without either keeps nothing of it.
TEST_F(SaveActionTest, CloseAllKeepsWhatAnOpenActionHolds)
{
  for (const bool closeAll : {true, false}) {
    const int before = gold();
    DBUtil::closeAll();
    EXPECT_FALSE(runKilledAtWrite(0, [closeAll] {
      auto* open = new SaveAction;  // never ended
      (void)open;
      game()->addGold(1, 5);
      if (closeAll) DBUtil::closeAll();
      _exit(0);
    }));
    EXPECT_EQ(gold(), closeAll ? before + 5 : before) << closeAll;
    DBUtil::closeAll();
  }
}

// Killed at each of its writes, the action leaves the save exactly as before it or as after it.
TEST_F(SaveActionTest, KilledAtAnyWriteKeepsAllOrNone)
{
  const std::string saved = readFile(DataController::getSavePath());
  const std::string before = saveContents();
  const auto body = [] {
    SaveAction action;
    threeOwnersWrite(10);
    game()->addGold(1, 2);
    (void)action.commit();
  };
  const auto restore = [&saved] {
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
  };
  restore();
  EXPECT_FALSE(runKilledAtWrite(0, body));
  const std::string after = saveContents();
  ASSERT_NE(after, before);
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    if (!runKilledAtWrite(write, body)) break;
    ASSERT_NE(DBUtil::inspectFile(DataController::getSavePath()), DBUtil::FileKind::Unreadable);
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    const std::string found = saveContents();
    EXPECT_TRUE(found == before || found == after) << found;
  }
  EXPECT_GE(write, 3) << "the action writes the journal and the file";
}

}  // namespace
