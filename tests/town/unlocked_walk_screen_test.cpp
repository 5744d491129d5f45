// A walk from the town of a save with every feature open, in every language: the pets, the
// card book, the fishing pond, the hero home and the tavern, each reached by the player's taps,
// each frame saved and checked.
#include "TownScreenSupport.h"

#include "../support/LayoutAllowances.h"
#include "../support/UnlockedSave.h"

#include "dungeon/views/GameLayer.h"
#include "monsters/cards/MonsterCardRootLayer.h"
#include "town/TownsInfiniteVornLayer.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

USING_NS_CC;
using namespace townscreen;

namespace {

class UnlockedWalk : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage(GetParam().locale);
    road = std::make_unique<RoadDriver>();
    ASSERT_NE(reachTown(*road), nullptr);
    town = test_support::UnlockedSave::open(*road);
    ASSERT_NE(town, nullptr);
    for (Node* holder : {static_cast<Node*>(Director::getInstance()->getRunningScene()), static_cast<Node*>(town)}) {
      for (Node* child : holder->getChildren()) townParts.insert(child);
    }
  }
  void TearDown() override { road.reset(); }

  // The frame saved and checked. A screen laid over the town leaves the town's ring under it, zoomed
  // by the hero's walk so that some of its labels reach past the window, out of sight: the labels
  // may stand anywhere on the ring (or on the room of a map, which scrolls under the window).
  // hidden: a layer wholly covered by the screen, which the check cannot tell from one on top.
  // townSeen: the screen over the ring leaves the town seen under its veil.
  void shot(const std::string& name, Node* under = nullptr, Node* hidden = nullptr,
            const std::vector<cocos2d::testing::ScreenCheck::PairAllowance>& pairs = {}, bool townSeen = true)
  {
    auto& driver = road->driver();
    // The frames below may take the given nodes out of the scene: they are held until the check ends.
    for (Node* node : {under, hidden}) {
      if (node) node->retain();
    }
    struct Release {
      Node* under;
      Node* hidden;
      ~Release()
      {
        for (Node* node : {under, hidden}) {
          if (node) node->release();
        }
      }
    } const held{under, hidden};
    driver.step(10);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_" + name + "_" + GetParam().code + ".png");
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.bounds = Rect(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    test_support::allowHomeNamesOnPictures(expect);
    test_support::allowBagCaptionsOnPictures(expect);
    expect.labelsOverButtons.insert(expect.labelsOverButtons.end(), pairs.begin(), pairs.end());
    if (under == ring()) {
      const Size window = Director::getInstance()->getVisibleSize();
      expect.bounds = Rect(expect.bounds.origin - Vec2(window), window * 3);
    } else if (under) {
      expect.bounds = expect.bounds.unionWithRect(
          RectApplyTransform(Rect(Vec2::ZERO, under->getContentSize()), under->getNodeToWorldTransform()));
    }
    const bool shown = hidden && hidden->isVisible();
    if (hidden) hidden->setVisible(false);
    // Pointing left, the task arrow stands at the window's middle height at the left edge, where
    // the missions panel's third note reaches down.
    // The ring turns under the column: the shop's task mark passes under the column's captions.
    // The column's fold button at its foot meets the task arrow's clear top corner by its rim.
    const std::vector<std::string> kept = {
        "(NotesLine) at\nis drawn over the caption of sprite of ui_task.png\n(TaskIcon) at",
        "' at\nis drawn over the caption of sprite of ui_task.png\n(ShopTigerMark) at",
        "node 'isShrinkAgainButton' at\nis partly under sprite of ui_task.png\n(TaskArrow) at (544.0,513.0 ",
        "(NotesLine) at\nunder sprite of ui_task.png\n(TaskArrow) at (0.0,513.0 "};
    road->expectCleanScreen(name, expect, kept);
    if (under == ring() && townSeen) checkTownUnder(name, expect, kept);
    if (hidden) hidden->setVisible(shown);
  }
  // A screen laid over the ring leaves the town seen under its veil, which the check takes as
  // hiding all beneath it: the town is checked on its own, the screen's nodes hidden.
  void checkTownUnder(const std::string& name, const cocos2d::testing::ScreenCheck::Expect& expect,
                      std::vector<std::string> kept)
  {
    std::vector<Node*> screen;
    for (Node* holder : {static_cast<Node*>(Director::getInstance()->getRunningScene()), static_cast<Node*>(town)}) {
      for (Node* child : holder->getChildren()) {
        if (!townParts.count(child) && child->isVisible()) screen.push_back(child);
      }
    }
    ASSERT_FALSE(screen.empty()) << name << ": no screen over the town";
    for (Node* node : screen) node->setVisible(false);
    // The view zoomed on the smith's task area puts his plate at the left edge, under the arrow there.
    kept.push_back("NamePlate299902/NamePlateName (\nunder sprite of ui_task.png\n(TaskArrow) at (0.0,513.0 ");
    road->expectCleanScreen(name + ", the town under it", expect, kept);
    for (Node* node : screen) node->setVisible(true);
  }
  // The town's wheel while the town is the running screen's (a walk into the tavern leaves it).
  Node* ring() const
  {
    // Looked for from the running scene down, pointers compared only: a town left is never touched.
    std::function<bool(Node*)> holds = [&](Node* node) {
      if (node == town) return true;
      for (Node* child : node->getChildren()) {
        if (holds(child)) return true;
      }
      return false;
    };
    Scene* running = Director::getInstance()->getRunningScene();
    return running && holds(running) ? town->getWheel() : nullptr;
  }
  // The first option of the event dialog on the screen, tapped.
  bool tapFirstOption()
  {
    Node* options = road->driver().findNode("eventOptions");
    MenuItem* first = nullptr;
    std::function<void(Node*)> find = [&](Node* node) {
      if (first) return;
      if (auto* item = dynamic_cast<MenuItem*>(node); item && item->isVisible()) first = item;
      for (Node* child : node->getChildren()) find(child);
    };
    if (options) find(options);
    if (!first) return false;
    road->driver().tap(first->convertToWorldSpace(Vec2(first->getContentSize() / 2)));
    road->driver().step(30);
    return true;
  }
  bool waitFor(const std::string& name, float seconds = 4) { return road->waitFor(name, seconds); }
  // The centre of a named node, tapped; false without the node.
  bool tap(const std::string& name) { return road->tap(name); }
  // A quick flick of 120 points: the ring turns on to the next building and settles.
  void flick()
  {
    auto& driver = road->driver();
    driver.touchDown(Vec2(380, 600));
    driver.step(3);
    driver.touchMove(Vec2(260, 600));
    driver.touchUp(Vec2(260, 600));
    settleRing(*road);
    driver.step(60);
  }

  std::unique_ptr<RoadDriver> road;
  TownsRootLayer* town = nullptr;
  std::set<Node*> townParts;  // what the town itself holds, before any screen opens
};

}  // namespace

TEST_P(UnlockedWalk, Pets)
{
  ASSERT_TRUE(tap("TownPetsButton"));
  ASSERT_TRUE(waitFor("PetRootLayer"));
  road->driver().step(60);
  shot("pets_equipment");
  ASSERT_TRUE(tap("PetTabSkill"));
  road->driver().step(30);
  shot("pets_skill");
}

// The pet keeper at the crack: her tasks read through, then her menu's preparation entry lists the
// pets, whose magnifier opens a pet's details.
TEST_P(UnlockedWalk, PetDetails)
{
  for (int i = 0; i < 5; ++i) flick();
  ASSERT_EQ(town->ring().index(), 5);
  auto* crack = dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(Kind::InfiniteVorn));
  ASSERT_NE(crack, nullptr);
  Node* popup = nullptr;
  for (int round = 0; round < 6 && !popup; ++round) {
    road->driver().tap(boundCentre(crack, "bound_2"));
    road->driver().step(30);
    for (int page = 0; page < 6 && tapFirstOption(); ++page) road->driver().step(30);
    road->driver().step(30);
    popup = crack->getChildByName(TownsInfiniteVornLayer::kPetPopupName);
  }
  ASSERT_NE(popup, nullptr) << "the keeper's menu";
  shot("pet_keeper_menu", ring());
  auto* menu = static_cast<spine::SkeletonAnimation*>(popup);
  const Rect entry = menu->getAttachmentBoundingBox("toucharea_left02");
  road->driver().tap(crack->convertToWorldSpace(popup->getPosition() + Vec2(entry.getMidX(), entry.getMidY())));
  ASSERT_TRUE(waitFor("PetInfoCell_" + std::to_string(test_support::UnlockedSave::kPet)));
  road->driver().step(30);
  shot("pets_list", ring());
  ASSERT_TRUE(tap("PetInfoMagnifier"));
  road->driver().step(30);
  shot("pets_details", ring());
}

TEST_P(UnlockedWalk, CardBook)
{
  flick();
  flick();
  ASSERT_EQ(town->ring().index(), 2);
  TownsBuildingLayer* smithy = town->getBuilding(Kind::Smithy);
  ASSERT_NE(smithy, nullptr);
  // The smith's tasks come first: each dialog read through (taken on, then handed in); once none is
  // left the task area opens the card book.
  for (int round = 0; round < 6 && !road->driver().findNode("MonsterCardRootLayer"); ++round) {
    road->driver().tap(boundCentre(smithy, "bound_6"));
    road->driver().step(30);
    if (round == 0) shot("smith_task", ring());
    for (int page = 0; page < 6 && tapFirstOption(); ++page) road->driver().step(30);
    road->driver().step(60);
  }
  ASSERT_TRUE(waitFor("MonsterCardRootLayer"));
  road->driver().step(30);
  shot("cards_book", ring());
  for (int tab : {MonsterCardRootLayer::kMosaicTab, MonsterCardRootLayer::kCastingTab}) {
    ASSERT_TRUE(tap("tab" + std::to_string(tab)));
    road->driver().step(30);
    shot("cards_tab" + std::to_string(tab), ring());
  }
}

TEST_P(UnlockedWalk, Fishing)
{
  flick();
  ASSERT_TRUE(tap("TownFishButton"));
  ASSERT_TRUE(waitFor("FishPondButton", 6));
  road->driver().step(90);
  shot("fishing", ring());
}

// The pier's home screen asks for the dock; the house on the shop street opens its frame and,
// through its door, the home inside.
TEST_P(UnlockedWalk, HeroHome)
{
  ASSERT_TRUE(tap("TownFishButton"));
  ASSERT_TRUE(waitFor("HeroHomeOutSideRoomRootLayer", 8));
  road->driver().step(60);
  // The dock's panel is laid over the whole town: the gate keeper's plate and the offer column's
  // licence button meet beneath it, where neither is seen.
  const std::string underPanel = "the dock's panel covers the town's plate and the column's button alike";
  shot("home_dock", ring(), nullptr,
       {{"NamePlate299903/NamePlateName", "ui_left_btn_license.png", underPanel},
        {"NamePlate299903/NamePlateTitle", "ui_left_btn_license.png", underPanel}},
       false);  // the panel is opaque: the town is not seen under it
  road->driver().tap(Vec2(320, 20));  // outside the panel
  road->driver().step(10);
  ASSERT_EQ(road->driver().findNode("HeroHomeOutSideRoomRootLayer"), nullptr);
  ASSERT_TRUE(tap("TownFishButton"));  // back from the pier
  road->driver().step(120);

  flick();
  ASSERT_EQ(town->ring().index(), 1);
  TownsBuildingLayer* street = town->getBuilding(Kind::Shop);
  ASSERT_NE(street, nullptr);
  road->driver().tap(boundCentre(street, "bound_level_house") + Vec2(0, 40));
  ASSERT_TRUE(waitFor("HeroHomeOutSideRoomRootLayer"));
  road->driver().step(30);
  shot("home_build", ring());
  // Offline the day's build tasks cannot be drawn: the empty list says why.
  EXPECT_TRUE(test_support::showsText(road->driver().findNode("HeroHomeOutSideRoomRootLayer"),
                                      LocalString::getLocalString("560111")))
      << "an empty list of the day's build tasks";
  road->driver().tap(Vec2(320, 20));
  road->driver().step(10);
  road->driver().tap(boundCentre(street, "bound_level_door") - Vec2(0, 20));
  ASSERT_TRUE(waitFor("HeroHomeLayer"));
  road->driver().step(90);
  shot("home_inside", nullptr, town);
}

TEST_P(UnlockedWalk, Tavern)
{
  for (int i = 0; i < 3; ++i) flick();
  ASSERT_EQ(town->ring().index(), 3);
  TownsBuildingLayer* warehouse = town->getBuilding(Kind::Warehouse);
  ASSERT_NE(warehouse, nullptr);
  road->driver().tap(boundCentre(warehouse, "bound_3"));
  for (int frame = 0; frame < 12 * 60 && !(GameLayer::getInstance() && GameLayer::getInstance()->getMapLayer()); ++frame) {
    road->driver().step();
  }
  for (int round = 0; round < 3; ++round) {
    road->driver().step(30);
    if (!test_support::passStoryScreens(road->driver())) break;
  }
  road->driver().step(60);
  Node* map = road->driver().findNode("DungeonMapLayer");
  ASSERT_NE(map, nullptr);
  shot("tavern", map);
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedWalk, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());
