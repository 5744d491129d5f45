// The game's own events advance the tasks: a kill, a descent, a treasure box and a level gained,
// each played on the dungeon screen; what the dungeon counts is saved with the run's next save.
#include "../dungeon_play/DungeonTestSupport.h"
#include "../quests/TaskTestSupport.h"
#include "../support/CreationTables.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "app/GameWiring.h"
#include "app/ScreenWiring.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/runtime/GameLogic.h"
#include "../support/HeroPlacement.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/TreasureItem.h"
#include "hero/HeroManager.h"
#include "quests/NewTaskManager.h"
#include "quests/NotesTaskManager.h"

#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

using cocos2d::Vec2;
using tasktest::task;

namespace {

constexpr unsigned long long kSeed = 24;

class TaskEvents : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    makeCreationTables();  // a made character's tables, which the run copies
    ScreenWiring::install();
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    NewTaskManager::clear();
    ASSERT_TRUE(tasks()->createTable());
    // One daily task per target the dungeon raises.
    tasks()->setTaskConfig({{"2001", task(3, 1, 1, 50, "93001,1")},
                            {"2002", task(3, 1, 4, 50, "93001,1")},
                            {"2003", task(3, 1, 12, 50, "93001,1")},
                            {"2004", task(3, 1, 11, 50, "93001,1")},
                            {"2005", task(3, 1, 5, 50, "93001,1", "1,1;4,100", 10, "0", 1)}});
    DataController::setNetWorkTime(tasktest::utc(2026, 12, 22, 10, 0, 0));
    tasks()->dailyTaskResetTime = std::to_string(tasktest::utc(2026, 12, 22, 9, 0, 0));
    tasks()->dailyTasks = "2001;0;0,2002;0;0,2003;0;0,2004;0;0,2005;0;0";
    tasks()->refreshDailyTasks();
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(kSeed);
    GameLogic::getInstance()->installGameState();
    scene = GameLayer::createScene();
    driver.runWithScene(scene);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    data = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(data, nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    NewTaskManager::clear();
  }
  static NewTaskManager* tasks() { return NewTaskManager::getInstance(); }
  static int progressOf(const std::string& id)
  {
    for (NewTaskData* task : tasks()->dailyTaskList()) {
      if (task->taskID == id) return task->progress;
    }
    return -1;
  }
  // A free ground cell beside a cell, and the direction that steps from it onto the cell.
  bool besideCell(const Vec2& cell, Vec2& from, int& direction) const
  {
    for (int d = 0; d < 4; ++d) {
      for (int back = 0; back < 4; ++back) {
        const Vec2 near = MapManager::stepCell(cell, back, 1);
        if (MapManager::stepCell(near, d, 1) != cell) continue;
        const TileData* tile = MapManager::getInstance()->getTileData(near);
        if (tile && tile->type == TILE_GROUND && tile->occupyType == 0) {
          from = near;
          direction = d;
          return true;
        }
      }
    }
    return false;
  }
  void walkOnto(const Vec2& cell)
  {
    Vec2 from;
    int direction = 0;
    ASSERT_TRUE(besideCell(cell, from, direction)) << cell.x << "," << cell.y;
    test_support::placeHeroOn(from);
    driver.step(30);
    EXPECT_GT(layer->moveHero(direction, 0), -1);
    driver.step(240);
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  GameLayer* layer = nullptr;
  MapData* data = nullptr;
};

TEST_F(TaskEvents, TheNotesPanelComesWithModesOneThreeFourAndFiveOnly)
{
  cocos2d::Node* panel = layer->getChildByName("NotesTaskVorn");
  ASSERT_NE(panel, nullptr) << "the normal mode's run";
  EXPECT_EQ(panel->getLocalZOrder(), GameLayer::kNotesZ);
  EXPECT_GT(GameLayer::kNotesZ, GameLayer::kUiZ) << "above the touch control";
  EXPECT_LT(GameLayer::kNotesZ, GameLayer::kSmallMiniMapZ);
  for (int mode = 0; mode <= 7; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(GameLayer::showsNotesPanel(mode), mode == 1 || mode == 3 || mode == 4 || mode == 5);
  }
  // A screen built for a mode outside the list goes without.
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
  GameController::getInstance()->setChooseVornMode(0);
  cocos2d::Scene* other = GameLayer::createScene();
  driver.runWithScene(other);
  driver.step();
  ASSERT_NE(GameLayer::getInstance(), nullptr);
  EXPECT_EQ(GameLayer::getInstance()->getChildByName("NotesTaskVorn"), nullptr);
  GameController::getInstance()->setChooseVornMode(1);
}

TEST_F(TaskEvents, EachEventOfTheRunAdvancesItsTargetAndTheRunSaveStoresIt)
{
  ASSERT_NE(layer->getNotesPanel(), nullptr) << "the dungeon screen shows the notes panel";
  driver.step(30);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/dungeon_notes_panel.png"));
  GameLogic* logic = GameLogic::getInstance();
  struct Case {
    const char* what;
    const char* task;
    std::function<void()> play;
    int expected;
  };
  const Case cases[] = {
      {"a monster killed", "2001",
       [&] {
         MonsterBase* monster = nullptr;
         for (MonsterBase* candidate : logic->getMonsterVec()) {
           if (!candidate->isBoss()) monster = candidate;
         }
         ASSERT_NE(monster, nullptr);
         monster->hp = 1;
         Vec2 cell;
         ASSERT_TRUE(logic->getCellOf(monster, cell));
         walkOnto(cell);
       },
       1},
      {"a treasure box opened", "2003",
       [&] {
         // A chest put beside the hero, as an event result puts one (the seeded floor's own
         // chests may all be walled in or guarded).
         RuntimeObjectPlacer placer(*MapManager::getInstance(),
                                    [logic](TileData* tile) { logic->createTileObjects({tile}, false, 0); });
         const Vec2 boxCell = placer.makeEventTreasureNear(logic->getHero()->getVec(), 2003);
         ASSERT_NE(boxCell, Vec2::ZERO) << "no free cell beside the hero";
         const TreasureItem* treasure = logic->getTreasureAtCell(boxCell);
         ASSERT_NE(treasure, nullptr);
         ASSERT_EQ(treasure->getType(), TreasureItem::BOX);
         const TileData* boxTile = MapManager::getInstance()->getTileData(boxCell);
         ASSERT_NE(boxTile, nullptr);
         walkOnto(boxTile->getCell());
       },
       1},
      {"a level gained", "2004", [&] { (void)logic->getHero()->addExp(100000); }, HeroManager::getInstance()->nowLevel},
      {"a floor reached", "2002", [&] { ASSERT_TRUE(logic->goDownstairs()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.play();
    const int expected = std::string(c.task) == "2004" ? HeroManager::getInstance()->nowLevel : c.expected;
    EXPECT_GT(expected, 0);
    EXPECT_EQ(progressOf(c.task), expected);
  }
  // The descent's floor is the deepest of difficulty 1 now: target 5 follows it.
  EXPECT_EQ(progressOf("2005"), GameController::getInstance()->getCurrentFloor());
  // The descent saved the run's data, the tasks with it.
  EXPECT_EQ(tasktest::stored("dailyTasks"), NewTaskManager::writeList(tasks()->dailyTaskList()));
}

// The notes tasks follow the run's tables: a new run takes a fresh copy, a resumed one keeps the
// copy the killed run left.
TEST_F(TaskEvents, ARunWorksOnAFreshCopyOfTheNotesTasksAndAResumedRunOnItsOwn)
{
  statetest::useFixtureFolder("notes_tasks");
  // The fixture's row 31 has a count that is no number; the reader leaves it out.
  const cocos2d::testing::LogAllowance refusedRow("missionAttribute.plist, row 31, key des: \"many\" is not a whole number");
  NotesTaskManager* notes = NotesTaskManager::getInstance();
  notes->setUseTempTable(false);
  ASSERT_TRUE(notes->dropTables());
  ASSERT_TRUE(notes->initDatabase());
  const auto statusIn = [](const char* table) {
    const auto rows = DataController::selectExc(
        {std::string("select group_concat(_taskStatus) as s from (select _taskStatus from ") + table + " order by rowid)", {}},
        kSaveDatabaseName);
    return rows.empty() ? std::string() : rows.front().at("s");
  };
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Task_temp set _taskStatus = 7", {}}}));
  GameLogic* logic = GameLogic::getInstance();
  DataController::setIsCrash(false);
  EXPECT_EQ(logic->prepareDungeon(1), nullptr);
  EXPECT_TRUE(notes->usesTempTable());
  EXPECT_EQ(statusIn("table_Task_temp"), statusIn("table_Task"));
  // Killed in the run: the next start resumes on the copy as it was.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Task_temp set _taskStatus = 7", {}}}));
  notes->setUseTempTable(false);
  ASSERT_TRUE(DataController::getIsCrash());
  EXPECT_EQ(logic->prepareDungeon(1), nullptr);
  EXPECT_TRUE(notes->usesTempTable());
  EXPECT_NE(statusIn("table_Task_temp"), statusIn("table_Task"));
  logic->finishRun();
  notes->setUseTempTable(false);
}

}  // namespace
