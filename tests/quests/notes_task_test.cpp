// The notes tasks' save table: built from the mission file with its two markers, three tasks of
// the current block kept active, the run's copy, the rebuild of a damaged table and kills at any write.
#include "../state/StateTestSupport.h"
#include "../support/KillChild.h"

#include "app/TaskWiring.h"
#include "data/RandomSource.h"
#include "quests/NotesTaskManager.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Ids = std::vector<int>;

constexpr const char* kMain = NotesTaskManager::kTable;
constexpr const char* kCopy = "table_Task_temp";
// The fixture file: block 1 holds 9, 10, 11 and 12, block 2 holds 20 and 21; 30 lacks its count
// and 31's description is no number, so both are left out.
const Ids kBlockOne = {9, 10, 11, 12};
const Ids kFileOrder = {9, 10, 11, 12, 20, 21, NotesTaskManager::kCurrentBlockMarker, NotesTaskManager::kLastBlockMarker};

NotesTaskManager* notes() { return NotesTaskManager::getInstance(); }

std::vector<SqlRow> rows(const std::string& table, const std::string& where = "1")
{
  return DataController::selectExc({"select * from " + table + " where " + where + " order by rowid", {}}, "VornMaster.db");
}

Ids idsOf(const std::vector<SqlRow>& list)
{
  Ids ids;
  for (const SqlRow& row : list) ids.push_back(std::stoi(row.at("_taskId")));
  return ids;
}

Ids ids(const std::string& table) { return idsOf(rows(table)); }
// The active missions, markers left out.
Ids active(const std::string& table) { return idsOf(rows(table, "_taskStatus = 0 and _taskId < 100000")); }

int value(const std::string& table, int id, const std::string& column)
{
  const auto found = rows(table, "_taskId = " + std::to_string(id));
  return found.empty() ? -999 : std::stoi(found.front().at(column));
}

void activate(const std::string& table, const Ids& which)
{
  std::string list = "0";
  for (int id : which) list += "," + std::to_string(id);
  ASSERT_TRUE(DataController::excSqlVec({{"update " + table + " set _taskStatus = -1 where _taskId < 100000", {}},
                                         {"update " + table + " set _taskStatus = 0 where _taskId in (" + list + ")", {}}}));
}

bool within(const Ids& some, const Ids& all)
{
  return std::all_of(some.begin(), some.end(), [&all](int id) { return std::find(all.begin(), all.end(), id) != all.end(); });
}

bool distinct(const Ids& list) { return std::set<int>(list.begin(), list.end()).size() == list.size(); }

class NotesTasks : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    statetest::useFixtureFolder("notes_tasks");
    makeFreshSave();
    notes()->seedDraws(63);
    notes()->setUseTempTable(false);
    notes()->resetProcessState();
    ASSERT_TRUE(notes()->dropTables());
  }
  void TearDown() override { notes()->setUseTempTable(false); }
};

TEST_F(NotesTasks, AFreshSaveHoldsEveryMissionThenBothMarkersAndThreeActiveTasksOfTheFirstBlock)
{
  ASSERT_TRUE(notes()->initDatabase());
  EXPECT_EQ(ids(kMain), kFileOrder);
  EXPECT_EQ(ids(kCopy), kFileOrder);
  EXPECT_EQ(value(kMain, 20, "_taskBlockId"), 2);
  EXPECT_EQ(value(kMain, 20, "_taskMAXNUM"), 20);
  EXPECT_EQ(value(kMain, 20, "_taskRewardCoins"), 200);
  EXPECT_EQ(value(kMain, 20, "_taskDesName"), 5214251);
  // Markers: the current block 1, the last block 2, their other columns at the defaults.
  EXPECT_EQ(value(kMain, NotesTaskManager::kCurrentBlockMarker, "_taskDes"), 1);
  EXPECT_EQ(value(kMain, NotesTaskManager::kCurrentBlockMarker, "_taskStatus"), -1);
  EXPECT_EQ(value(kMain, NotesTaskManager::kLastBlockMarker, "_taskTarget"), 2);
  EXPECT_EQ(value(kCopy, NotesTaskManager::kLastBlockMarker, "_taskTarget"), 2);
  EXPECT_EQ(value(kMain, NotesTaskManager::kLastBlockMarker, "_taskDes"), 0);

  const Ids drawn = active(kMain);
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(within(drawn, kBlockOne));
  EXPECT_TRUE(active(kCopy).empty()) << "the activation goes to the main table only";

  // The records: the markers as read, then the three drawn, each shown active.
  const std::vector<NotesTaskEntity>& records = notes()->taskEntities();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]._taskId, NotesTaskManager::kCurrentBlockMarker);
  EXPECT_EQ(records[0]._taskDes, 1);
  EXPECT_EQ(records[1]._taskId, NotesTaskManager::kLastBlockMarker);
  Ids recorded;
  for (size_t i = 2; i < 5; ++i) {
    recorded.push_back(records[i]._taskId);
    EXPECT_EQ(records[i]._taskStatus, 0);
  }
  std::sort(recorded.begin(), recorded.end());
  EXPECT_EQ(recorded, drawn);

  // Built once: a second start keeps the rows and draws nothing more.
  ASSERT_TRUE(notes()->initDatabase());
  EXPECT_EQ(ids(kMain), kFileOrder);
  EXPECT_EQ(active(kMain), drawn);
}

TEST_F(NotesTasks, ARefreshTopsTheActiveTasksUpToThreeAndRebuildsATableWithTooManyOnce)
{
  ASSERT_TRUE(notes()->initDatabase());
  // Two markers and n active tasks: 5 - (n + 2) draws of distinct positions, which may hit an
  // active task; four active rebuild the table.
  struct Case {
    Ids before;
    size_t fewest, most;
    bool rebuilds;
  };
  for (const Case& c : std::vector<Case>{{{}, 3, 3, false}, {{9, 12}, 2, 3, false}, {{10, 11, 12}, 3, 3, false},
                                         {{9, 10, 11, 12}, 3, 3, true}}) {
    SCOPED_TRACE(c.before.size());
    notes()->resetProcessState();
    activate(kMain, c.before);
    ASSERT_TRUE(notes()->refreshTasks());
    const Ids after = active(kMain);
    EXPECT_TRUE(within(after, kBlockOne));
    EXPECT_EQ(ids(kMain), kFileOrder) << "no row is added or lost";
    EXPECT_GE(after.size(), c.fewest);
    EXPECT_LE(after.size(), c.most);
    if (!c.rebuilds) {
      EXPECT_TRUE(within(c.before, after)) << "nothing is deactivated";
    }
  }
  // Four active again in the same process: the one rebuild is spent, nothing changes.
  activate(kMain, kBlockOne);
  ASSERT_TRUE(notes()->refreshTasks());
  EXPECT_EQ(active(kMain), kBlockOne);
}

TEST_F(NotesTasks, ATableThatLostAMarkerIsBuiltAgainFromTheFile)
{
  ASSERT_TRUE(notes()->initDatabase());
  activate(kMain, {});
  ASSERT_TRUE(DataController::excSqlVec({{"delete from table_Task where _taskId = 100002", {}},
                                         {"update table_Task set _taskMAXNUM = 77 where _taskId = 9", {}}}));
  notes()->resetProcessState();
  ASSERT_TRUE(notes()->refreshTasks());
  EXPECT_EQ(ids(kMain), kFileOrder);
  EXPECT_EQ(value(kMain, 9, "_taskMAXNUM"), 9) << "the rows come from the file again";
  EXPECT_EQ(active(kMain).size(), 3u);
}

TEST_F(NotesTasks, InARunTheCopyIsReadWhileTheActivationIsWrittenToTheMainTable)
{
  ASSERT_TRUE(notes()->initDatabase());
  activate(kMain, {});
  // The copy holds two active tasks and names block 2 as the current one: the draw takes one
  // task (four rows in the copy) of the main table's block 1.
  activate(kCopy, {9, 10});
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Task_temp set _taskDes = 2 where _taskId = 100001", {}}}));
  notes()->setUseTempTable(true);
  ASSERT_TRUE(notes()->refreshTasks());
  const Ids drawn = active(kMain);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(within(drawn, kBlockOne));
  EXPECT_EQ(active(kCopy), (Ids{9, 10}));
}

TEST_F(NotesTasks, TheRunCopyIsTakenAfreshUnlessAKilledRunLeftOne)
{
  ASSERT_TRUE(notes()->initDatabase());
  const Ids mainActive = active(kMain);
  activate(kCopy, {21});
  DataController::setIsCrash(true);
  ASSERT_TRUE(notes()->copyTableToTemp());
  EXPECT_TRUE(notes()->usesTempTable());
  EXPECT_EQ(active(kCopy), (Ids{21})) << "a resumed run goes on with its copy";
  notes()->setUseTempTable(false);
  DataController::setIsCrash(false);
  ASSERT_TRUE(notes()->copyTableToTemp());
  EXPECT_TRUE(notes()->usesTempTable());
  EXPECT_EQ(ids(kCopy), kFileOrder);
  EXPECT_EQ(active(kCopy), mainActive);
}

TEST_F(NotesTasks, TheImportSkipsAMissionTheMainTableHoldsWhateverTheCopyHolds)
{
  NotesTaskEntity nine;
  nine._taskId = 9;
  nine._taskBlockId = 1;
  const auto count = [](const std::string& table) {
    const Ids all = ids(table);
    return std::count(all.begin(), all.end(), 9);
  };
  ASSERT_TRUE(DataController::excSqlVec(NotesTaskManager::buildBatch({nine})));
  // A copy left behind without its main table receives the mission a second time.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table table_Task", {}}}));
  ASSERT_TRUE(DataController::excSqlVec(NotesTaskManager::buildBatch({nine})));
  EXPECT_EQ(count(kMain), 1);
  EXPECT_EQ(count(kCopy), 2);
  ASSERT_TRUE(DataController::excSqlVec(NotesTaskManager::buildBatch({nine})));
  EXPECT_EQ(count(kMain), 1) << "held by the main table: inserted nowhere";
  EXPECT_EQ(count(kCopy), 2);
}

TEST_F(NotesTasks, TheDrawsLeaveTheGamesSeededStreamAsItWas)
{
  RandomSource* game = RandomSource::getInstance();
  game->seed(23);
  const uint32_t next = game->nextUInt32();
  game->seed(23);
  ASSERT_TRUE(notes()->initDatabase());
  ASSERT_EQ(active(kMain).size(), 3u);
  EXPECT_EQ(game->nextUInt32(), next) << "a seeded game plays the same floors with or without the notes tasks";
}

TEST(NotesTaskDraws, PositionsAreDistinctAndWithinTheBlock)
{
  RandomSource random(5);
  struct Case {
    int count, maxIndex;
    size_t size;
  };
  for (const Case& c : std::vector<Case>{{1, 3, 1}, {3, 3, 3}, {4, 3, 4}, {5, 2, 3}, {2, -1, 0}, {0, 4, 0}}) {
    for (int round = 0; round < 20; ++round) {
      const Ids picked = NotesTaskManager::pickRandomIndices(c.count, c.maxIndex, random);
      ASSERT_EQ(picked.size(), c.size) << c.count << " of 0.." << c.maxIndex;
      EXPECT_TRUE(distinct(picked));
      for (int position : picked) EXPECT_TRUE(position >= 0 && position <= c.maxIndex) << position;
    }
  }
  // Every position of the block can be drawn first.
  std::set<int> first;
  for (int round = 0; round < 200; ++round) first.insert(NotesTaskManager::pickRandomIndices(3, 3, random).front());
  EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(NotesTasks, AStartKilledAtAnyWriteLeavesBothTablesWholeOrNeitherAndTheNextStartBuildsThem)
{
  // The build and the first activation are one commit.
  const long commits = DBUtil::commitCount();
  ASSERT_TRUE(notes()->initDatabase());
  EXPECT_EQ(DBUtil::commitCount() - commits, 1);
  ASSERT_TRUE(notes()->dropTables());
  const std::string path = DataController::getSavePath();
  for (int delay : {0, 1, 3, 7, 15}) {
    SCOPED_TRACE(delay);
    DBUtil::closeAll();
    const bool killed = killWriterAfter(delay, [](int readyFd) {
      if (write(readyFd, "r", 1) != 1) _exit(5);
      for (;;) {
        if (!notes()->dropTables()) _exit(2);
        notes()->resetProcessState();
        if (!notes()->initDatabase()) _exit(3);
      }
    });
    ASSERT_TRUE(killed);
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    const bool built = DataController::tableIsExist(kMain);
    EXPECT_EQ(DataController::tableIsExist(kCopy), built);
    if (built) {
      EXPECT_EQ(ids(kMain), kFileOrder);
      EXPECT_EQ(ids(kCopy), kFileOrder);
      EXPECT_EQ(active(kMain).size(), 3u);
    }
    // The next start's table step builds what a kill left missing.
    TaskWiring::setUpTable();
    EXPECT_EQ(ids(kMain), kFileOrder);
    EXPECT_EQ(active(kMain).size(), 3u);
  }
}

}  // namespace
