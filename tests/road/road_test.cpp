// The whole road from a first launch through town and dungeon, with restarts and a kill; each
// session runs in a child process, so a restart starts from the files alone.
#include "RoadDriver.h"

#include "../support/KillChild.h"

#include "actors/Hero.h"
#include "net/CloudStorageManager.h"
#include "data/DataController.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapManager.h"
#include "hero/CreateCharacter.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

USING_NS_CC;

namespace {

// Runs one session in a child process; its status is 0 when no expectation failed.
int runSession(const std::function<void(RoadDriver&)>& session)
{
  const pid_t child = fork();
  if (child == 0) {
    {
      RoadDriver road;
      session(road);
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

bool exitedCleanly(int status)
{
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int currentFloor()
{
  return GameController::getInstance()->getCurrentFloor();
}

void createHero(RoadDriver& road)
{
  ASSERT_TRUE(road.reachStartScreen());
  EXPECT_TRUE(DataController::tableIsExist("table_GameController"));
  if (road.driver().findNode("PrivacyConsent")) {
    road.expectCleanScreen("privacy consent");
    ASSERT_TRUE(road.tap("ConfirmButton"));
  }
  if (road.driver().findNode("agreeTick")) {
    ASSERT_TRUE(road.tap("StartButton"));
    EXPECT_NE(road.driver().findNode(TipsFlutterManager::kNodeName), nullptr);
    road.driver().step(20);
    road.expectCleanScreen("refusal tip");
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/refusal_tip_" + LocalString::getSuffixPath() + ".png");
    EXPECT_EQ(road.driver().findNode("CreateCharacter"), nullptr);
    ASSERT_TRUE(road.tap("agreeTick"));
  }
  ASSERT_TRUE(road.tap("StartButton"));
  ASSERT_TRUE(road.waitFor("CreateCharacter", 1));
  road.driver().step(30);
  road.expectCleanScreen("hero creation");
  // The dice draws "ID" and eight digits in English, three words in Chinese.
  ASSERT_TRUE(road.tap("RandomNameButton"));
  auto* creation = dynamic_cast<CreateCharacter*>(road.driver().findNode("CreateCharacter"));
  ASSERT_NE(creation, nullptr);
  const std::string name = creation->getNameText();
  if (GameController::getLanguage() == 0) {
    EXPECT_EQ(name.size(), 10u) << name;
    EXPECT_EQ(name.rfind("ID", 0), 0u) << name;
  } else {
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name.rfind("ID", 0), 0u) << name;
  }
  std::ofstream(std::string(std::getenv("VORN_DATA_DIR")) + "/name.txt") << name;
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  road.expectCleanScreen("loading to the town");
  ASSERT_TRUE(road.waitFor("TownsRootLayer"));
  road.expectCleanScreen("town");
  // The first floor is floor 1, whatever code the save stores for it.
  EXPECT_EQ(MapManager::getFloorDepth(GameController::getInstance()->getCurrentFloor()), 1);
}

bool transitionDone(RoadDriver& road, int floor)
{
  cocos2d::Node* transition = road.driver().findNode("SceneSwitchNode");
  return currentFloor() == floor && transition && transition->getChildrenCount() == 0;
}

// In town: into the dungeon, down the given number of floors; returns the floor reached.
int descend(RoadDriver& road, int floors)
{
  EXPECT_TRUE(road.enterDungeon());
  EXPECT_TRUE(road.waitFor("LoadingLayer"));
  road.expectCleanScreen("loading to the dungeon");
  EXPECT_TRUE(road.waitFor("GameLayer"));
  road.expectCleanScreen("dungeon", road.dungeonExpect());
  if (const char* folder = std::getenv("VORN_ROAD_SHOT_DIR")) {
    road.driver().step(40);
    road.driver().saveFrame(std::string(folder) + "/enter_" + std::to_string(GameController::getLanguage()) + ".png");
  }
  int floor = currentFloor();
  for (int i = 0; i < floors; ++i) {
    // The hero's step onto the stairs starts the transition.
    GameLayer* layer = GameLayer::getInstance();
    EXPECT_NE(layer, nullptr);
    if (!layer) {
      return currentFloor();
    }
    layer->showSceneSwitch();
    cocos2d::Node* transition = road.driver().findNode("SceneSwitchNode");
    EXPECT_NE(transition, nullptr);
    if (transition) {
      EXPECT_EQ(transition->getLocalZOrder(), 998);
      EXPECT_EQ(transition->getPosition(), Vec2(Director::getInstance()->getWinSize() / 2));
    }
    EXPECT_EQ(currentFloor(), floor) << "the floor changes once the screen is covered";
    // A new run starts on check-point floor 2001, which leads to floor 1.
    const int next = floor == 2001 ? 1 : floor + 1;
    // The floor changes behind the switch transition; the next descent waits for its end.
    for (int frame = 0; frame < 180 && !transitionDone(road, next); ++frame) {
      road.driver().step();
    }
    EXPECT_EQ(currentFloor(), next);
    floor = next;
    road.expectCleanScreen("dungeon after a descent", road.dungeonExpect());
  }
  return currentFloor();
}

void returnToTown(RoadDriver& road)
{
  // Leaving kind 2: the run ends and its data is kept.
  GameLogic::getInstance()->leaveDungeon();
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  road.expectCleanScreen("loading back to the town");
  ASSERT_TRUE(road.waitFor("TownsRootLayer"));
  road.expectCleanScreen("town after the dungeon");
  auto* town = dynamic_cast<TownsRootLayer*>(road.driver().findNode("TownsRootLayer"));
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->getPage(), 3);
}

void startFromTitle(RoadDriver& road)
{
  ASSERT_TRUE(road.reachStartScreen());
  EXPECT_EQ(road.driver().findNode("PrivacyConsent"), nullptr);
  ASSERT_TRUE(road.tap("StartButton"));
  EXPECT_EQ(road.driver().findNode("CreateCharacter"), nullptr);
}

class RoadTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam()); }
};

TEST_P(RoadTest, FirstLaunchToDungeonAndBackIsKeptAcrossARestart)
{
  const int session = runSession([lang = std::string(GetParam()).substr(0, 2)](RoadDriver& road) {
    createHero(road);
    const int floor = descend(road, 2);
    // The back key asks first; a second press cancels and the run goes on.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    EXPECT_NE(road.driver().findNode("LeaveDialog"), nullptr);
    if (const char* folder = std::getenv("VORN_ROAD_SHOT_DIR")) {
      road.driver().saveFrame(std::string(folder) + "/leave_" + lang + ".png");
    }
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    EXPECT_EQ(road.driver().findNode("LeaveDialog"), nullptr);
    EXPECT_EQ(currentFloor(), floor);
    returnToTown(road);
    EXPECT_EQ(currentFloor(), floor);
    EXPECT_EQ(GameController::getInstance()->getLocation(), 1);
    EXPECT_FALSE(DataController::getIsCrash());
    std::ofstream(std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt") << floor;
  });
  ASSERT_TRUE(exitedCleanly(session));

  int floor = 0;
  std::ifstream(std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt") >> floor;
  const int restart = runSession([floor](RoadDriver& road) {
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("TownsRootLayer"));
    EXPECT_EQ(currentFloor(), floor);
    std::string created;
    std::getline(std::ifstream(std::string(std::getenv("VORN_DATA_DIR")) + "/name.txt"), created);
    EXPECT_FALSE(created.empty());
    EXPECT_EQ(DataController::getKTPlayUserNickName(), created);
    EXPECT_NE(road.driver().findNode("TownWealth"), nullptr);
    // The back key asks before it leaves the camp.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    ASSERT_TRUE(road.waitFor("TownExitQuestion", 1));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    EXPECT_TRUE(road.waitFor("MainScene"));
    EXPECT_EQ(GameController::getInstance()->getLocation(), 0);
  });
  EXPECT_TRUE(exitedCleanly(restart));
}

TEST_P(RoadTest, KilledRunResumesInTheDungeonOnItsLastFloor)
{
  const std::string floorFile = std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt";
  const int killed = runSession([floorFile](RoadDriver& road) {
    createHero(road);
    const int floor = descend(road, 3);
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    const Vec2 cell = GameLogic::getInstance()->getHero()->getVec();
    EXPECT_EQ(cell, MapManager::getInstance()->getEntrance());
    std::ofstream(floorFile) << floor << " " << cell.x << " " << cell.y;
    if (const char* shot = std::getenv("VORN_ROAD_SHOT")) {
      road.driver().saveFrame(shot);
    }
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(killed));
  ASSERT_EQ(WTERMSIG(killed), SIGKILL) << "the session crashed before its kill";

  int floor = 0;
  Vec2 cell;
  std::ifstream(floorFile) >> floor >> cell.x >> cell.y;
  const int resumed = runSession([floor, cell](RoadDriver& road) {
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("GameLayer"));
    EXPECT_EQ(currentFloor(), floor);
    // The floor the game state names comes back with the hero on its cell.
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getVec(), cell);
    returnToTown(road);
    EXPECT_EQ(currentFloor(), floor);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
}

// A run killed at each point of a floor change resumes on the floor the game state names, with
// the hero on a cell of it: the new floor number and run data are saved before the new floor is.
// Empties the private data folder, so the test starts and leaves it as a first launch finds it.
void clearDataFolder()
{
  for (const auto& entry : std::filesystem::directory_iterator(std::getenv("VORN_DATA_DIR"))) {
    std::filesystem::remove_all(entry.path());
  }
}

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

// A run walked by a tap and killed while the hero stands on its new cell resumes there.
TEST_P(RoadTest, AWalkedRunKilledResumesOnTheCellTheHeroWalkedTo)
{
  clearDataFolder();
  const std::string cellFile = std::string(std::getenv("VORN_DATA_DIR")) + "/walked.txt";
  const bool killed = killWriterAfter(100, [cellFile](int readyFd) {
    RoadDriver road;
    createHero(road);
    EXPECT_TRUE(road.enterDungeon());
    EXPECT_TRUE(road.waitFor("GameLayer"));
    road.driver().step(30);
    GameUiLayer* ui = GameLayer::getInstance() ? GameLayer::getInstance()->getUiLayer() : nullptr;
    Hero* hero = GameLogic::getInstance()->getHero();
    if (ui && hero) {
      // A cell three steps of searched path away.
      const Vec2 start = hero->getVec();
      Vec2 target = start;
      for (int dx = -3; dx <= 3 && target == start; ++dx) {
        for (int dy = -3; dy <= 3 && target == start; ++dy) {
          const std::vector<Vec2> path = ui->findPath(start, start + Vec2(dx, dy));
          const TileData* tile = MapManager::getInstance()->getTileData(start + Vec2(dx, dy));
          if (path.size() == 4 && tile && tile->occupyType == OCCUPY_NONE) target = path.back();
        }
      }
      road.driver().tap(ui->cellToScreen(target));
      for (int frame = 0; frame < 240 && !(hero->getVec() == target && hero->getHeroStatus() == Hero::kReady && !hero->isMoving());
           ++frame) {
        road.driver().step();
      }
      if (target != start && hero->getVec() == target) {
        std::ofstream(cellFile) << currentFloor() << " " << target.x << " " << target.y;
      }
    }
    (void)!write(readyFd, "r", 1);
    for (;;) {
      road.driver().step();
    }
  });
  ASSERT_TRUE(killed);
  int floor = 0;
  Vec2 cell(-1, -1);
  std::ifstream(cellFile) >> floor >> cell.x >> cell.y;
  ASSERT_GT(floor, 0) << "the hero walked three cells by a tap before the kill";
  const int resumed = runSession([floor, cell](RoadDriver& road) {
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("GameLayer"));
    EXPECT_EQ(currentFloor(), floor);
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getVec(), cell);
    EXPECT_EQ(MapManager::getInstance()->getHeroCoord(), cell);
    returnToTown(road);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
  clearDataFolder();
}

INSTANTIATE_TEST_SUITE_P(Languages, RoadTest, ::testing::Values("en_US.UTF-8", "zh_CN.UTF-8"));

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
