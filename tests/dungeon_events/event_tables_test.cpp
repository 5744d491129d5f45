// The player's event lists in "table_Vorn_Event" and its "_temp" copy: one row, duplicates of a
// chain removed on load, copies in one transaction that a kill cannot split.
#include "EventTestSupport.h"

#include "../support/KillChild.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cstdlib>

using namespace eventtest;
using statetest::queryValue;

namespace {

// Checks how the manager keeps its four lists (chain keys, chain values, conditions and option
// triggers) in the main table and the run copy. setUseDlTable picks the copy that saveToTable
// writes, while loadEventTable is told by its argument which one to read. Tests fill the lists
// with setLists, save them, then read them back through the manager or query the table directly.
// Entering a run merges both copies; leaveRun ends it by carrying the run copy over or dropping
// it.
class EventTables : public EventTest {};

// The manager brings the comic pages' sheet along: its frames are there once it exists.
TEST_F(EventTables, TheManagerLoadsTheComicSheet)
{
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  // The frame cache is shared and may hold the sheet already. Dropping the manager and the frames
  // first proves that the frame found later came with the new manager.
  VornEventManager::destroyInstance();
  frames->removeSpriteFramesFromFile("comic.plist");
  ASSERT_EQ(frames->getSpriteFrameByName("comic_bg.png"), nullptr);
  (void)VornEventManager::getInstance();
  EXPECT_NE(frames->getSpriteFrameByName("comic_bg.png"), nullptr);
}

TEST_F(EventTables, ListsRoundTripThroughTheirTextColumns)
{
  const std::pair<std::vector<int>, std::string> cases[] = {{{}, ""}, {{7}, "7"}, {{5, -1, 2000004}, "5,-1,2000004"}};
  // Each pair is checked both ways: what joinList writes, splitList has to read back unchanged.
  for (const auto& [list, text] : cases) {
    EXPECT_EQ(VornEventManager::joinList(list), text);
    EXPECT_EQ(VornEventManager::splitList(text), list);
  }
  // The bad piece keeps its place. Chain keys and values pair up by position, so dropping it would
  // shift the pieces after it onto the wrong partners.
  EXPECT_EQ(VornEventManager::splitList("3,x,4"), (std::vector<int>{3, 0, 4})) << "an unparsable piece reads 0";
}

TEST_F(EventTables, ASavedTableHoldsOneRowAndLoadingDropsRepeatedChains)
{
  events()->setLists({5, 7}, {9, 8}, {11}, {21, 22});
  ASSERT_TRUE(events()->saveToTable(1));
  // The second save has to replace the first row, not add one.
  ASSERT_TRUE(events()->saveToTable(1));
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event"), "1");
  // A row written by an older game may repeat a chain: the first occurrence wins.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Vorn_Event set chain_map_key = ?, chain_map_value = ?", {"5,7,5", "9,8,3"}}}));
  // A new manager starts without the lists set above, so what it holds next was read from the
  // table.
  VornEventManager::destroyInstance();
  events()->loadEventTable(1, false);
  // The second 5 goes together with its value 3, which leaves 5 with 9 and 7 with 8. Dropping the
  // key alone would leave the two lists unequal in length.
  EXPECT_EQ(events()->getChainKeys(), (std::vector<int>{5, 7}));
  EXPECT_EQ(events()->getChainValues(), (std::vector<int>{9, 8}));
  EXPECT_EQ(events()->getEventConditions(), (std::vector<int>{11}));
  EXPECT_EQ(events()->getOptionTriggers(), (std::vector<int>{21, 22}));
}

TEST_F(EventTables, OnlyTheMainModeReadsTheTable)
{
  events()->setLists({1}, {2}, {3}, {4});
  ASSERT_TRUE(events()->saveToTable(1));
  // The table still holds key 1, so a load that read it for mode 2 would show.
  events()->setLists({}, {}, {}, {});
  events()->loadEventTable(2, false);
  EXPECT_TRUE(events()->getChainKeys().empty());
  events()->loadEventTable(1, false);
  EXPECT_EQ(events()->getChainKeys(), std::vector<int>{1});
  // The flag given as an integer names the copy the same way.
  events()->setUseDlTable(true);
  events()->setLists({2}, {3}, {}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  // With the manager back on the main copy, only the argument can lead the next load to the run
  // copy and its key 2.
  events()->setUseDlTable(false);
  events()->loadEventTable(1, 1);
  EXPECT_EQ(events()->getChainKeys(), std::vector<int>{2});
  events()->loadEventTable(1, 0);
  EXPECT_EQ(events()->getChainKeys(), std::vector<int>{1});
}

TEST_F(EventTables, EnteringTheDungeonMergesTheRunCopyAfterTheMainOne)
{
  events()->setLists({1}, {10}, {3}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  events()->setUseDlTable(true);
  // Key 1 is in both copies. The main one is read first, so 1 keeps its 10 and the run's 0 is
  // dropped, while 2 with 20 is added behind it.
  events()->setLists({2, 1}, {20, 0}, {}, {8});
  ASSERT_TRUE(events()->saveToTable(1));
  events()->loadFromTable(1, false);
  EXPECT_EQ(events()->getChainKeys(), (std::vector<int>{1, 2}));
  EXPECT_EQ(events()->getChainValues(), (std::vector<int>{10, 20}));
  EXPECT_EQ(events()->getEventConditions(), std::vector<int>{3});
  EXPECT_EQ(events()->getOptionTriggers(), std::vector<int>{8});
}

TEST_F(EventTables, CopiesNeedTwoDifferentCopiesAndOnlyTheMainModeCopies)
{
  // The last two arguments name the source and the target, true being the run copy. The same copy
  // on both sides is refused.
  EXPECT_FALSE(events()->copyEventTable(1, true, true));
  EXPECT_FALSE(events()->copyEventTable(1, false, false));
  events()->setUseDlTable(true);
  events()->setLists({4}, {40}, {}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  // True means that nothing failed, not that a row was copied.
  EXPECT_TRUE(events()->copyEventTable(2, true, false));
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event"), "0") << "mode 2 runs no statement";
  EXPECT_TRUE(events()->copyEventTable(1, true, false));
  EXPECT_EQ(queryValue("select chain_map_key from table_Vorn_Event"), "4");
  ASSERT_TRUE(events()->clearEventTable(2));
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event_temp"), "0") << "clearing ignores the mode";
}

TEST_F(EventTables, LeavingARunKeepsOrDropsItsLists)
{
  events()->setLists({1}, {10}, {}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  events()->setUseDlTable(true);
  events()->setLists({1, 2}, {11, 20}, {5}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  // Here the run's values win, unlike in the merge on entering: the main row becomes the run's, so
  // key 1 goes from 10 to 11. The run copy is then emptied and the manager returns to the main
  // one.
  ASSERT_TRUE(events()->leaveRun(1, true));
  EXPECT_EQ(queryValue("select chain_map_key || '/' || chain_map_value || '/' || event_condition from table_Vorn_Event"), "1,2/11,20/5");
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event_temp"), "0");
  EXPECT_FALSE(events()->getUseDlTable());

  // leaveRun switched this off; without setting it again the save would overwrite the main copy.
  events()->setUseDlTable(true);
  events()->setLists({9}, {90}, {}, {});
  ASSERT_TRUE(events()->saveToTable(1));
  ASSERT_TRUE(events()->leaveRun(1, false));
  EXPECT_EQ(queryValue("select chain_map_key from table_Vorn_Event"), "1,2") << "a lost run leaves the main copy alone";
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event_temp"), "0");
}

// Child: writes ever longer lists into the run copy and copies them back, until killed.
[[noreturn]] void copyForever(int readyPipe)
{
  VornEventManager* events = VornEventManager::getInstance();
  std::vector<int> keys;
  for (int round = 1;; ++round) {
    // Round n writes the keys 1 to n, each with the value 7, so a whole row can be told from its
    // last key and its length alone.
    keys.push_back(round);
    events->setUseDlTable(true);
    events->setLists(keys, std::vector<int>(keys.size(), 7), {}, {});
    // _exit ends the child at once, without exit handlers or static destructors; the codes tell a
    // database failure (2) from a pipe failure (3).
    if (!events->saveToTable(1) || !events->copyEventTable(1, true, false)) _exit(2);
    // The parent hears of the child only after one full copy, so the main table already has a row
    // that a kill must not lose.
    if (round == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(EventTables, AKilledCopyLeavesAWholeMainCopy)
{
  // Different delays let the kill land at different points of the write loop.
  for (const int delayMs : {2, 11, 30}) {
    SCOPED_TRACE(delayMs);
    // An open SQLite connection must not be carried into a child process, so the parent closes its
    // own first.
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, copyForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    ASSERT_EQ(queryValue("select count(*) from table_Vorn_Event"), "1") << "the main copy is never left empty";
    VornEventManager::destroyInstance();
    events()->loadEventTable(1, false);
    const auto& keys = events()->getChainKeys();
    ASSERT_FALSE(keys.empty());
    // If the last whole copy was round 40, the last key is 40, there are 40 keys and 40 sevens; a
    // mix of two rounds would break one of these checks.
    EXPECT_EQ(keys.back(), static_cast<int>(keys.size()));
    EXPECT_EQ(events()->getChainValues(), std::vector<int>(keys.size(), 7));
  }
}

}  // namespace
