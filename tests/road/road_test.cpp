// The whole road from a first launch through town and dungeon, with restarts and a kill; each
// session runs in a child process, so a restart starts from the files alone.
#include "RoadDriver.h"

#include "app/CloudStorageManager.h"
#include "data/DataController.h"
#include "dungeon/GameLogic.h"
#include "dungeon/MapManager.h"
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
  ASSERT_TRUE(road.tap("NextNameButton"));
  EXPECT_EQ(road.labelText("HeroName"), "Brenna");
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  road.expectCleanScreen("loading to the town");
  ASSERT_TRUE(road.waitFor("TownsRootLayer"));
  road.expectCleanScreen("town");
  // The first floor is floor 1, whatever code the save stores for it.
  const std::string floorOne = StringUtils::format(LocalString::getLocalString("730003").c_str(), 1);
  const std::string status = road.labelText("TownStatus");
  EXPECT_EQ(status.substr(status.rfind('\n') + 1), floorOne);
}

bool transitionDone(RoadDriver& road, int floor)
{
  cocos2d::Node* transition = road.driver().findNode("SceneSwitchNode");
  return currentFloor() == floor && transition && transition->getChildrenCount() == 0;
}

// In town: into the dungeon, down the given number of floors; returns the floor reached.
int descend(RoadDriver& road, int floors)
{
  EXPECT_TRUE(road.tap("EnterDungeonButton"));
  EXPECT_TRUE(road.waitFor("LoadingLayer"));
  road.expectCleanScreen("loading to the dungeon");
  EXPECT_TRUE(road.waitFor("GameLayer"));
  road.expectCleanScreen("dungeon");
  const int start = currentFloor();
  for (int i = 0; i < floors; ++i) {
    EXPECT_TRUE(road.tap("DescendButton"));
    cocos2d::Node* transition = road.driver().findNode("SceneSwitchNode");
    EXPECT_NE(transition, nullptr);
    if (transition) {
      EXPECT_EQ(transition->getLocalZOrder(), 998);
      EXPECT_EQ(transition->getPosition(), Vec2(Director::getInstance()->getWinSize() / 2));
    }
    EXPECT_EQ(currentFloor(), start + i) << "the floor changes once the screen is covered";
    // The floor changes behind the switch transition; the next descent waits for its end.
    for (int frame = 0; frame < 180 && !transitionDone(road, start + i + 1); ++frame) {
      road.driver().step();
    }
    road.expectCleanScreen("dungeon after a descent");
  }
  EXPECT_EQ(currentFloor(), start + floors);
  return currentFloor();
}

void returnToTown(RoadDriver& road)
{
  ASSERT_TRUE(road.tap("BackToTownButton"));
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
  const int session = runSession([](RoadDriver& road) {
    createHero(road);
    const int floor = descend(road, 2);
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
    EXPECT_EQ(DataController::getKTPlayUserNickName(), "Brenna");
    const std::string status = road.labelText("TownStatus");
    EXPECT_NE(status.find(std::to_string(MapManager::getFloorDepth(floor))), std::string::npos) << status;
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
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
    std::ofstream(floorFile) << floor;
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(killed));

  int floor = 0;
  std::ifstream(floorFile) >> floor;
  const int resumed = runSession([floor](RoadDriver& road) {
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("GameLayer"));
    EXPECT_EQ(currentFloor(), floor);
    returnToTown(road);
    EXPECT_EQ(currentFloor(), floor);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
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
