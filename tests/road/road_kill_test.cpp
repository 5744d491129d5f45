// Kills at every point of a floor change and before the crash flag, and the stopping rules of
// the background and the foreground.
#include "RoadSessions.h"

namespace {

using namespace roadsession;

// A run killed at each point of a floor change resumes on the floor the game state names, with
// the hero on a cell of it: the new floor number and run data are saved before the new floor is.
TEST(RoadKillTest, FloorChangeKilledAtEveryPointResumesConsistently)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const std::string stateFile = std::string(std::getenv("VORN_DATA_DIR")) + "/kill.txt";
  const GameLogic::RunPoint points[] = {GameLogic::RunPoint::FloorNumberSaved, GameLogic::RunPoint::RunDataSaved,
                                        GameLogic::RunPoint::FloorBuilt, GameLogic::RunPoint::FloorSaved};
  bool first = true;
  for (const GameLogic::RunPoint point : points) {
    const int killed = runSession([&](RoadDriver& road) {
      if (first) {
        createHero(road);
      } else {
        startFromTitle(road);
        ASSERT_TRUE(road.waitFor("TownsRootLayer"));
      }
      const int floor = descend(road, 1);
      GameLogic::getInstance()->setRunPointHook([&](GameLogic::RunPoint reached) {
        if (reached != point) {
          return;
        }
        const Vec2 cell = MapManager::getInstance()->getEntrance();
        std::ofstream(stateFile) << floor << " " << cell.x << " " << cell.y;
        raise(SIGKILL);
      });
      GameLayer::getInstance()->showSceneSwitch();
      for (int frame = 0; frame < 240; ++frame) {
        road.driver().step();
      }
      ADD_FAILURE() << "the run point was never reached";
    });
    first = false;
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << static_cast<int>(point);

    int before = 0;
    Vec2 entrance;
    std::ifstream(stateFile) >> before >> entrance.x >> entrance.y;
    const int resumed = runSession([&](RoadDriver& road) {
      startFromTitle(road);
      ASSERT_TRUE(road.waitFor("GameLayer"));
      EXPECT_EQ(currentFloor(), before + 1) << static_cast<int>(point);
      Hero* hero = GameLogic::getInstance()->getHero();
      ASSERT_NE(hero, nullptr);
      TileData* tile = MapManager::getInstance()->getTileData(hero->getVec());
      ASSERT_NE(tile, nullptr);
      EXPECT_NE(tile->type, TILE_WALL);
      EXPECT_EQ(hero->getVec(), MapManager::getInstance()->getEntrance());
      if (point == GameLogic::RunPoint::FloorSaved) {
        EXPECT_EQ(hero->getVec(), entrance) << "the saved floor comes back";
      }
      returnToTown(road);
    });
    EXPECT_TRUE(exitedCleanly(resumed)) << static_cast<int>(point);
  }
  clearDataFolder();
}

// Killed after the run's copies were taken but before the crash flag was set: the next launch
// stays in town and a new entry takes the copies again, so nothing of a half-taken copy is used.
TEST(RoadKillTest, RunKilledBeforeItsCrashFlagStartsAfresh)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int killed = runSession([](RoadDriver& road) {
    createHero(road);
    GameLogic::getInstance()->setRunPointHook([](GameLogic::RunPoint reached) {
      if (reached == GameLogic::RunPoint::CopiesTaken) {
        raise(SIGKILL);
      }
    });
    EXPECT_TRUE(road.enterDungeon());
    for (int frame = 0; frame < 240; ++frame) {
      road.driver().step();
    }
    ADD_FAILURE() << "the copies were never taken";
  });
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  const int next = runSession([](RoadDriver& road) {
    EXPECT_FALSE(DataController::getIsCrash());
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("TownsRootLayer"));
    EXPECT_EQ(descend(road, 1), 1);
    returnToTown(road);
  });
  EXPECT_TRUE(exitedCleanly(next));
  clearDataFolder();
}

TEST(RoadLifecycleTest, BackgroundAndForegroundFollowTheStoppingRules)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  const int session = runSession([](RoadDriver& road) {
    createHero(road);
    std::vector<std::string> events;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : {AppDelegate::kDidEnterBackground, AppDelegate::kDidEnterForeground}) {
      dispatcher->addCustomEventListener(name, [&events, name](EventCustom*) { events.push_back(name); });
    }
    const int floor = descend(road, 1);
    road.app().applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimationRunning());
    road.app().applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimationRunning());
    EXPECT_EQ(events, (std::vector<std::string>{AppDelegate::kDidEnterBackground, AppDelegate::kDidEnterForeground}));
    // The dungeon's values were already in the run's copy when the game went to the background.
    EXPECT_EQ(GameController::getInstance()->getCurrentFloorFromDb(true), floor);

    // In the dungeon the run is saved, unless a confirmed exit is under way; in town the player
    // record goes to the cloud store instead.
    GameLogic* logic = GameLogic::getInstance();
    CloudStorageManager* cloud = CloudStorageManager::getInstance();
    const int commits = logic->getCommitCount();
    const int cloudSaves = cloud->getSaveRequests();
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    GameController::getInstance()->setSuppressDungeonSave(true);
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    GameController::getInstance()->setSuppressDungeonSave(false);
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves);
    returnToTown(road);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves + 1) << "a finished main run saves the player record";
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves + 2);
  });
  EXPECT_TRUE(exitedCleanly(session));
}

}  // namespace
