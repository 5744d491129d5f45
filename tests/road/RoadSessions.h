// The road tests' sessions: each runs in a child process, so a restart starts from the files
// alone; and the steps they share (a new hero, the way down, back to town).
#pragma once

#include "RoadDriver.h"
#include "../support/HeroPlacement.h"
#include "../support/KillChild.h"
#include "actors/Hero.h"
#include "net/CloudStorageManager.h"
#include "data/DataController.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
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

namespace roadsession {

// Runs one session in a child process; its status is 0 when no expectation failed.
inline int runSession(const std::function<void(RoadDriver&)>& session)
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

inline bool exitedCleanly(int status)
{
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline int currentFloor()
{
  return GameController::getInstance()->getCurrentFloor();
}

inline void createHero(RoadDriver& road)
{
  ASSERT_TRUE(road.reachStartScreen());
  EXPECT_TRUE(DataController::tableIsExist("table_GameController"));
  if (road.driver().findNode("PrivacyConsent")) {
    road.expectCleanScreen("privacy consent");
  }
  ASSERT_TRUE(road.acceptConsents());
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

inline bool transitionDone(RoadDriver& road, int floor)
{
  cocos2d::Node* transition = road.driver().findNode("SceneSwitchNode");
  return currentFloor() == floor && transition && transition->getChildrenCount() == 0;
}

// The hero stands on a free cell by the floor's exit, as after walking there: the exit is sighted
// and the stairs button shows.
inline bool standByTheExit()
{
  MapManager* model = MapManager::getInstance();
  MapData* data = model->getMapData();
  if (!data) return false;
  for (TileData* tile : data->tiles) {
    if (tile->type != TILE_EXIT) continue;
    for (int direction = 0; direction < 4; ++direction) {
      TileData* next = model->getTileData(MapManager::stepCell(tile->getCell(), direction, 1));
      if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE) {
        test_support::placeHeroOn(next->getCell());
        return GameLogic::getInstance()->isExitSighted();
      }
    }
  }
  return false;
}

// In town: into the dungeon, down the given number of floors; returns the floor reached.
inline int descend(RoadDriver& road, int floors)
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

inline void returnToTown(RoadDriver& road)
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

inline void startFromTitle(RoadDriver& road)
{
  ASSERT_TRUE(road.reachStartScreen());
  EXPECT_EQ(road.driver().findNode("PrivacyConsent"), nullptr);
  ASSERT_TRUE(road.tap("StartButton"));
  EXPECT_EQ(road.driver().findNode("CreateCharacter"), nullptr);
}

// From the title into the run a kill cut short: the town asks, the player resumes.
inline void resumeFromTitle(RoadDriver& road)
{
  startFromTitle(road);
  ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("GameLayer"));
}

// Empties the private data folder, so the test starts and leaves it as a first launch finds it.
inline void clearDataFolder()
{
  for (const auto& entry : std::filesystem::directory_iterator(std::getenv("VORN_DATA_DIR"))) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace roadsession
