// Currencies, their events and the run copy between the main table and its "_temp" twin.
#include "StateTestSupport.h"

#include "dungeon/runtime/GameLogic.h"
#include "hero/NagaSkillManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"

#include <map>

using namespace statetest;

namespace {

class RunCopy : public SaveTest {
 protected:
  void SetUp() override
  {
    SaveTest::SetUp();
    makeFreshSave();
    // The run's save writes the naga's skills too: their tables are part of every save.
    ASSERT_TRUE(NagaSkillManager::getInstance()->createTables());
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"SET_GOLD_EVENT", "SET_DIAMOND_EVENT", "SET_SOUL_CURRENCY", "CHANGE_MODE_EVENT",
                             "SET_DREAMSCORE_EVENT", "SET_ENDLESSSCORE_EVENT"}) {
      _listeners.push_back(dispatcher->addCustomEventListener(name, [this](cocos2d::EventCustom* event) {
        _announced[event->getEventName()] = *static_cast<int*>(event->getUserData());
      }));
    }
  }

  void TearDown() override
  {
    for (auto* listener : _listeners) {
      cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
  }

  static int stored(const char* column, bool temp = false)
  {
    return std::atoi(queryValue(std::string("select ") + column + " from table_GameController" +
                                (temp ? "_temp" : ""))
                         .c_str());
  }

  // What the dungeon does around a run: caches from the main table, flags, then the twin.
  void prepareRun(int mode)
  {
    game()->setChooseVornMode(mode);
    game()->loadCachedValues(mode, false);
    game()->setWhriteToDb(false);
    game()->setUseTempTable(true);
    ASSERT_TRUE(game()->copyValuesToTemp(mode));
  }

  void playAndSave(int mode)
  {
    game()->addGold(mode, 50);
    game()->addSoulCurrency(mode, 7);
    game()->setCurrentFloor(2005);
    game()->setMaxFloor(mode, 5, 1);
    ASSERT_TRUE(game()->saveCachedValues(mode));
  }

  void leaveDungeon()
  {
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
  }

  std::map<std::string, int> _announced;
  std::vector<cocos2d::EventListenerCustom*> _listeners;
};

TEST_F(RunCopy, SavePointsWriteOnlyTheTwin)
{
  prepareRun(1);
  playAndSave(1);
  EXPECT_EQ(_announced["SET_GOLD_EVENT"], 150);
  EXPECT_EQ(stored("_gold", true), 150);
  EXPECT_EQ(stored("_currentFloor", true), 2005);
  EXPECT_EQ(stored("_maxFloor_diffculty1", true), 5);
  EXPECT_EQ(stored("COL_NAME_SOUL_CURRENCY", true), 7);
  EXPECT_EQ(stored("_gold"), 100);
  EXPECT_EQ(stored("_currentFloor"), 2001);
  EXPECT_EQ(stored("COL_NAME_SOUL_CURRENCY"), 0);
}

// The dungeon's save of the whole run writes the cached values of a run that caches, and leaves
// a game state that writes through alone: its caches may be stale.
TEST_F(RunCopy, TheRunSaveWritesCachesOnlyWhileTheyHoldTheValues)
{
  prepareRun(1);
  game()->addGold(1, 50);
  game()->setCurrentFloor(2003);
  EXPECT_EQ(stored("_gold", true), 100);
  ASSERT_TRUE(GameLogic::getInstance()->commitAllDataToDb(1));
  EXPECT_EQ(stored("_gold", true), 150);
  EXPECT_EQ(stored("_currentFloor", true), 2003);
  EXPECT_EQ(stored("_gold"), 100);

  leaveDungeon();
  ASSERT_TRUE(DataController::excSqlVec({{"update table_GameController set _gold = 999", {}}}));
  ASSERT_TRUE(GameLogic::getInstance()->commitAllDataToDb(1));
  EXPECT_EQ(stored("_gold"), 999) << "a stale cache overwrote the save";
}

TEST_F(RunCopy, FinishedRunCopiesBack)
{
  prepareRun(1);
  playAndSave(1);
  leaveDungeon();
  // The twin's unlocked and finished difficulties of both modes come back, whatever the run's mode.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_GameController_temp set COL_NAME_UNLOCK_DIFFICULTY_DREAM = 2, "
                                          "COL_NAME_FINISH_DIFFICULTY_DREAM = 1, _unlock_difficulty = 3", {}}}));
  ASSERT_TRUE(game()->copyValuesFromTemp(1));
  EXPECT_EQ(stored("COL_NAME_UNLOCK_DIFFICULTY_DREAM"), 2);
  EXPECT_EQ(stored("COL_NAME_FINISH_DIFFICULTY_DREAM"), 1);
  EXPECT_EQ(stored("_unlock_difficulty"), 3);
  EXPECT_EQ(game()->getGold(1), 150);
  EXPECT_EQ(game()->getCurrentFloor(), 2005);
  EXPECT_EQ(game()->getMaxFloor(1, 1), 5);
  EXPECT_EQ(game()->getSoulCurrency(1), 7) << "every currency earned in the run is kept";
}

TEST_F(RunCopy, LostRunKeepsTheMainTable)
{
  prepareRun(1);
  playAndSave(1);
  leaveDungeon();
  game()->loadCachedValues(1, false);
  EXPECT_EQ(game()->getGold(1), 100);
  EXPECT_EQ(game()->getCurrentFloor(), 2001);
  EXPECT_EQ(game()->getSoulCurrency(1), 0);

  // The next run starts from the main table again, not from the lost run's twin.
  prepareRun(1);
  EXPECT_EQ(stored("_gold", true), 100);
  EXPECT_EQ(stored("COL_NAME_SOUL_CURRENCY", true), 0);
}

TEST_F(RunCopy, InterruptedRunResumesFromTheTwin)
{
  prepareRun(1);
  playAndSave(1);
  game()->addGold(1, 1000);  // after the last save point: lost with the process
  game()->loadCachedValues(1, true);
  EXPECT_EQ(game()->getGold(1), 150);
  EXPECT_EQ(game()->getCurrentFloor(), 2005);
}

TEST_F(RunCopy, DreamCurrenciesLiveInTheTwinOnly)
{
  game()->addGold(2, 50);
  EXPECT_EQ(_announced["SET_GOLD_EVENT"], 350);
  EXPECT_EQ(stored("COL_NAME_GOLD_DREAM"), 300) << "town writes of the dream mode go nowhere";

  prepareRun(2);
  playAndSave(2);
  EXPECT_EQ(stored("COL_NAME_GOLD_DREAM", true), 350);
  leaveDungeon();
  ASSERT_TRUE(game()->copyValuesFromTemp(2));
  EXPECT_EQ(stored("COL_NAME_GOLD_DREAM"), 300);
  EXPECT_EQ(stored("COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY1"), 5) << "floors still come back";
}

TEST_F(RunCopy, CurrenciesClampAtZeroAndAnnounceIt)
{
  game()->addGold(1, 100);
  game()->addGold(1, -500);
  EXPECT_EQ(game()->getGold(1), 0);
  EXPECT_EQ(_announced["SET_GOLD_EVENT"], 0);

  game()->setGems(3);
  game()->addDiamond(-10);
  EXPECT_EQ(game()->getDiamond("VornMaster.db"), 0);
  EXPECT_EQ(_announced["SET_DIAMOND_EVENT"], 0);

  game()->setWhriteToDb(false);
  game()->addDiamond(4);
  EXPECT_EQ(game()->getDiamond("VornMaster.db"), 4) << "diamonds ignore the run flags";

  // The caches alone clamp the same way: 0 + 30 - 50 stays at 0.
  game()->addGold(1, 30);
  game()->addGold(1, -50);
  EXPECT_EQ(game()->getGold(1), 0);
  EXPECT_EQ(_announced["SET_GOLD_EVENT"], 0);
}

TEST_F(RunCopy, ScoresAndCountersFollowTheirFlags)
{
  game()->addDreamScore(3);
  game()->addDreamScore(-5);
  EXPECT_EQ(game()->getDreamScore(), 0);
  EXPECT_EQ(_announced["SET_DREAMSCORE_EVENT"], 0);
  game()->addEndlessScore(10);
  game()->addEndlessScore(-30);
  EXPECT_EQ(_announced["SET_ENDLESSSCORE_EVENT"], 0);

  game()->addSoulCurrency(2, 5);
  EXPECT_EQ(_announced["SET_SOUL_CURRENCY"], 5);
  EXPECT_EQ(game()->getSoulCurrency(2), 0) << "mode 2 writes only the twin";

  game()->setWhriteToDb(false);
  game()->addSoulCurrency(1, 7);
  EXPECT_EQ(_announced["SET_SOUL_CURRENCY"], 12);
  EXPECT_EQ(game()->getSoulCurrency(1), 12);
  EXPECT_EQ(stored("COL_NAME_SOUL_CURRENCY"), 0);

  game()->setWhriteToDb(true);
  game()->setUseTempTable(true);
  game()->addPetBook(3, 4);
  EXPECT_EQ(stored("COL_NAME_PET_BOOK", true), 4);
  EXPECT_EQ(stored("COL_NAME_PET_BOOK"), 0);
}

TEST_F(RunCopy, ModeChangesAreAnnouncedOnlyWhenWritten)
{
  game()->setChooseVornMode(2);
  EXPECT_EQ(_announced["CHANGE_MODE_EVENT"], 2);
  EXPECT_EQ(game()->getChooseVornMode(), 2);
  _announced.clear();
  game()->setWhriteToDb(false);
  game()->setChooseVornMode(1);
  EXPECT_EQ(_announced.count("CHANGE_MODE_EVENT"), 0u);
  EXPECT_EQ(game()->getChooseVornMode(), 1);
  EXPECT_EQ(stored("COL_NAME_CHOOSE_VORN_MODE"), 2);
}

// The mode argument a dungeon screen passes: the chosen mode in the dungeon, else mode 1.
TEST_F(RunCopy, ChosenModePicksTheGoldOfEachPhase)
{
  game()->setLocation(2);
  const auto shownGold = [] {
    return game()->getGold(game()->getLocation() == 2 ? game()->getChooseVornMode() : 1);
  };
  game()->setChooseVornMode(2);
  EXPECT_EQ(shownGold(), 300) << "database writes on: the dream column of the main table";
  game()->setChooseVornMode(1);
  EXPECT_EQ(shownGold(), 100);

  prepareRun(2);
  EXPECT_EQ(shownGold(), 300) << "the run's cache holds the loaded mode's gold";
  game()->addGold(2, 50);
  ASSERT_TRUE(game()->saveCachedValues(2));
  game()->setWhriteToDb(true);
  EXPECT_EQ(shownGold(), 350) << "with the temp flag the twin's dream column is read";
  game()->setWhriteToDb(false);

  // The single gold cache follows loadCachedValues, not a later mode choice.
  game()->loadCachedValues(1, true);
  game()->setChooseVornMode(2);
  EXPECT_EQ(game()->getChooseVornMode(), 2);
  EXPECT_EQ(shownGold(), 100);
  game()->loadCachedValues(2, true);
  EXPECT_EQ(shownGold(), 350);
  game()->setLocation(3);
}

// The chosen mode's column comes from the upgrade steps; the builders alone lack it.
class GameModeColumn : public SaveTest {};

// A new table is made at the current layout: the mode columns the upgrade gives an old one are
// there at once, with the upgrade's defaults.
TEST_F(GameModeColumn, ANewTableHasTheUpgradedModeColumns)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  game()->initRootTable();
  game()->createDefaultTable();
  EXPECT_EQ(game()->getChooseVornMode(), 1);
  EXPECT_EQ(game()->getGold(2), 300);
  game()->setChooseVornMode(2);
  EXPECT_EQ(game()->getChooseVornMode(), 2);

  ASSERT_TRUE(game()->updateTable());
  EXPECT_EQ(game()->getChooseVornMode(), 2);
  EXPECT_EQ(game()->getGold(2), 300);
}

TEST_F(RunCopy, FloorRulesPerMode)
{
  game()->setChooseDifficulty(2, 2);
  game()->setChooseDifficulty(1, 3);
  for (const bool writes : {true, false}) {
    game()->setWhriteToDb(writes);
    for (int mode = 3; mode <= 5; ++mode) EXPECT_EQ(game()->getChooseDifficulty(mode), 1) << mode << " " << writes;
  }
  game()->setWhriteToDb(true);
  game()->setChooseDifficulty(1, 1);
  for (int mode = 3; mode <= 5; ++mode) game()->setFinishDifficultyToDb(mode, 2, false);
  EXPECT_EQ(stored("COL_NAME_FINISH_DIFFICULTY"), 0) << "modes 3 to 5 write no finished difficulty";
  game()->setVisitMaxFloor(2, 1, 7);
  EXPECT_EQ(game()->getVisitMaxFloor(2, 1), 0) << "dream visits are never stored";
  game()->setWhriteToDb(false);
  EXPECT_EQ(game()->getVisitMaxFloor(2, 1), 7);
  game()->setWhriteToDb(true);
  // The main descent keeps one visited floor for difficulties 1 and 2 and one for 3 and 4.
  game()->setVisitMaxFloor(1, 1, 4);
  game()->setVisitMaxFloor(1, 3, 9);
  EXPECT_EQ(stored("COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3"), 9);
  EXPECT_EQ(stored("COL_NAME_VISIT_MAX_FLOOR"), 4) << "difficulty 3 leaves the first pair's floor alone";
  EXPECT_EQ(game()->getVisitMaxFloor(1, 4), 9);
  EXPECT_EQ(game()->getVisitMaxFloor(1, 2), 4);

  game()->setMaxFloor(1, 12, 1);
  game()->setMaxFloor(2, 9, 3);
  EXPECT_EQ(game()->getMaxFloor(2, 3), 12) << "falls back to the main descent's first difficulty";

  game()->updateFinishDifficulty(1, 3);
  game()->updateFinishDifficulty(1, 2);
  EXPECT_EQ(game()->getFinishDifficulty(1), 3);
  EXPECT_FALSE(game()->isDifficultyFinished(1, 4));

  game()->setUseTempTable(true);
  game()->setCheckPoint(1, 1, 4);
  game()->setChooseDifficulty(1, 2);
  EXPECT_EQ(stored("_checkPoint_1", true), 4);
  EXPECT_EQ(stored("_checkPoint_1"), 0);
  EXPECT_EQ(stored("_choose_difficulty"), 2) << "the chosen difficulty ignores the temp flag";

  // Only the dream mode has check points of its own: modes 3 to 5 neither keep nor read one.
  game()->setWhriteToDb(false);
  game()->setCheckPoint(2, 1, 6);
  for (int mode = 3; mode <= 5; ++mode) {
    game()->setCheckPoint(mode, 1, 9);
    EXPECT_EQ(game()->getCheckPoint(mode, 1), 0) << mode;
  }
  EXPECT_EQ(game()->getCheckPoint(2, 1), 6);
}

} // namespace
