// A visit to the tavern as the player makes it: the warehouse's side door in town, the tavern
// floor with its furniture and drinking races under the town's buttons, and its door back out.
#include "../town_buildings/BuildingFixture.h"

#include "../support/TestLanguages.h"
#include "actors/Hero.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "hero/UnlockHeroesLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "town/TownsWarehouseLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

constexpr int kTavernFloor = 100000;
constexpr int kWerewolfId = 104;
constexpr int kNagaId = 106;

// Waits until the predicate holds, a frame at a time, for at most the given seconds.
template <typename Predicate>
bool waitUntil(RoadDriver& road, Predicate holds, float seconds = 12.0f)
{
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    if (holds()) return true;
    road.driver().step();
  }
  return holds();
}

void closeUnlockPopups()
{
  std::vector<Node*> popups;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<UnlockHeroesLayer*>(child)) popups.push_back(child);
  }
  for (Node* popup : popups) popup->removeFromParent();
  GameController::getInstance()->removeLockView();
}

class TavernVisit : public ::testing::TestWithParam<test_support::TestLanguage> {};

}  // namespace

TEST_P(TavernVisit, TheWarehouseSideDoorLeadsIntoTheTavernAndItsDoorBackToTown)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  game->setMaxFloor(1, 31, 1);
  // The naga in use: the default race and the werewolf drink, the naga never does.
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->unlockRace(kWerewolfId);
  races->unlockRace(kNagaId);
  races->setRaceInUse(kNagaId);
  closeUnlockPopups();
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  face(road, town, 3);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  ASSERT_TRUE(waitUntil(road, [] { return GameLayer::getInstance() && GameLayer::getInstance()->getMapLayer(); }));
  road.driver().step(60);
  // A first visit opens the tavern's comics after their text; the player reads them through.
  bool read = false;
  for (int frame = 0; frame < 300 && !read; ++frame) {
    read = test_support::passStoryScreens(road.driver());
    if (!read) road.driver().step();
  }
  EXPECT_TRUE(read) << "the tavern's comics on a first visit";

  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(game->getCurrentFloor(), kTavernFloor);
  EXPECT_TRUE(races->inBar);
  MapLayer* map = layer->getMapLayer();
  EXPECT_EQ(map->getMapName(), "pubmap0");
  Node* stage = map->getChildByName("stageNode");
  ASSERT_NE(stage, nullptr);
  auto* stageAnimation = dynamic_cast<spine::SkeletonAnimation*>(stage->getChildByName("stageAnimation"));
  ASSERT_NE(stageAnimation, nullptr);
  const auto stageLoop = [stageAnimation] {
    spine::spTrackEntry* entry = stageAnimation->getCurrent(0);
    return entry && entry->animation ? std::string(entry->animation->name) : std::string();
  };
  const int stageLevel = HomeManager::getInstance()->getLevel(HomeIds::kBuildStage);
  EXPECT_EQ(stageLoop(), "idle" + std::to_string(std::max(stageLevel, 1)));
  // Raising the home's stage plays the upgrade over the stage; when its "begin" ends the stage
  // loops the idle of the new level.
  ASSERT_TRUE(HomeManager::getInstance()->levelUp(HomeIds::kBuildStage, 0, 0));
  spine::SkeletonAnimation* upgrade = nullptr;
  for (Node* child : map->getChildren()) {
    if (child->getLocalZOrder() == 100000) upgrade = dynamic_cast<spine::SkeletonAnimation*>(child);
  }
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->getPosition(), MapManager::getInstance()->cellToPosition(Vec2(10, 15)) + Vec2(13, 105));
  const std::string raised = "idle" + std::to_string(stageLevel + 1);
  EXPECT_TRUE(waitUntil(road, [&] { return stageLoop() == raised; })) << stageLoop();
  auto* drinker = dynamic_cast<Hero*>(map->getChildByName("drinkhero_0"));
  ASSERT_NE(drinker, nullptr);
  EXPECT_EQ(drinker->getRaceData(), nullptr) << "the default race drinks while the naga is in use";
  auto* werewolf = dynamic_cast<Hero*>(map->getChildByName("drinkhero_1"));
  ASSERT_NE(werewolf, nullptr) << "the werewolf has no seat of its own and takes the first one left";
  ASSERT_NE(werewolf->getRaceData(), nullptr);
  EXPECT_EQ(werewolf->getRaceData()->id, kWerewolfId);
  EXPECT_EQ(map->getChildByName("songlight"), nullptr) << "no song runs";
  // The town's buttons lie over the tavern; the dungeon's own controls are hidden.
  TownsRootLayer* overlay = TownsRootLayer::getInstance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), layer);
  EXPECT_FALSE(overlay->isCampRole());
  if (GameItemLayer* items = layer->getGameItemLayer()) {
    EXPECT_FALSE(items->isVisible());
  }
  // The tavern hides none of its figures by distance: the names of those beyond the window stay
  // on the room, which scrolls under the screen.
  cocos2d::testing::ScreenCheck::Expect inRoom;
  inRoom.readability = true;
  const Rect room = RectApplyTransform(Rect(Vec2::ZERO, map->getContentSize()), map->getNodeToWorldTransform());
  inRoom.bounds = room.unionWithRect(Rect(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize()));
  road.expectCleanScreen("tavern", inRoom);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/tavern_" + GetParam().code + ".png"));

  // Out through the door below the entrance.
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  const Vec2 door(10, 0);
  road.driver().tap(layer->getUiLayer()->cellToScreen(door));
  ASSERT_TRUE(waitUntil(road, [] {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    return !GameLayer::getInstance() && hub && hub->isCampRole();
  })) << "back in town";
  EXPECT_FALSE(ZevuziDodOrazeru::getInstance()->inBar);
  EXPECT_FALSE(GameController::getInstance()->getIsBarFloor());
}

INSTANTIATE_TEST_SUITE_P(Languages, TavernVisit, ::testing::ValuesIn(test_support::kAllLanguages));
