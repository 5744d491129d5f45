// The hero home's front on the shop street as the player taps it, in English and Chinese.
#include "../support/TestLanguages.h"
#include "../town_buildings/BuildingFixture.h"

#include "dungeon/runtime/TreasureItemManager.h"
#include "home/HeroHomeLayer.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "pets/PetPerformLayer.h"
#include "town/TownsShopLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using cocos2d::Vec2;
using namespace town_buildings;

namespace {

constexpr const char* kFrontBoxes[] = {"bound_level_door", "bound_level_house", "bound_level_lupai",
                                       "bound_level_ludeng", "bound_level_zhalanl", "bound_level_zhalanr",
                                       "bound_level1_chicken"};

bool hasBox(TownsBaseLayer* street, const char* box)
{
  return street->getSkeleton()->getAttachmentBoundingBox(box).size.width > 0;
}

// Sounds asked for while it lives.
struct SoundLog {
  SoundLog() { SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); }); }
  ~SoundLog() { SoundController::setRequestListener(nullptr); }
  bool has(int sound) const { return std::find(sounds.begin(), sounds.end(), sound) != sounds.end(); }
  std::vector<int> sounds;
};

class HomeStreet : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage(GetParam().locale);
    driver = std::make_unique<RoadDriver>();
  }
  void TearDown() override { HomeManager::resetInstance(); }

  // The town reached through the loading screen with the house built or not, the ring on the street.
  TownsShopLayer* reachStreet(bool houseBuilt)
  {
    RoadDriver& road = *driver;
    if (!road.reachStartScreen()) return nullptr;
    // The town is reached by a made character: its game-state and treasure tables.
    GameController::getInstance()->createDefaultTable();
    TreasureItemManager::getInstance()->initTreasureWingsTable();
    TownsNPCManager::getInstance()->reset();
    DataController::setNeedShowBlackText(false);
    HomeManager::resetInstance();
    HomeManager* home = HomeManager::getInstance();
    EXPECT_TRUE(home->createAndUpgradeTable());
    home->loadFromDatabase();
    if (houseBuilt) {
      EXPECT_TRUE(home->levelUp(HomeIds::kBuildHouse));
    }
    cocos2d::Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    if (!road.waitFor("TownsRootLayer", 12)) return nullptr;
    road.driver().step(40);
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (!town) return nullptr;
    face(road, town, 1);
    return dynamic_cast<TownsShopLayer*>(town->getBuilding(TownsBuildingLayer::Kind::Shop));
  }

  // Raises the house on the street and lets its "upgrade_level" reach its "upgrade" event (0.5 s):
  // the lock and the sound come at once, the new street and the house's show with the event.
  PetPerformLayer* raiseHouse(TownsShopLayer* street)
  {
    RoadDriver& road = *driver;
    SoundLog log;
    EXPECT_TRUE(HomeManager::getInstance()->levelUp(HomeIds::kBuildHouse));
    EXPECT_TRUE(GameController::getInstance()->isLockViewShown());
    EXPECT_EQ(animationOn(street->getSkeleton(), 999), "upgrade_level");
    EXPECT_TRUE(log.has(207));
    road.driver().step(25);
    EXPECT_EQ(road.driver().findNode("PetPerformLayer"), nullptr) << "the show waits for the event";
    EXPECT_TRUE(GameController::getInstance()->isLockViewShown());
    road.driver().step(10);
    EXPECT_FALSE(GameController::getInstance()->isLockViewShown());
    return dynamic_cast<PetPerformLayer*>(road.driver().findNode("PetPerformLayer"));
  }

  // The street after an upgrade to a level: three level parts, the entries after them, then the
  // plain loops on 18 to 20; nothing left of the five-part street.
  void expectUpgradedStreet(TownsShopLayer* street, int level)
  {
    spine::SkeletonAnimation* skeleton = street->getSkeleton();
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(animationOn(skeleton, 10 + n), "default_level" + std::to_string(level) + "_" + std::to_string(n)) << n;
    }
    EXPECT_EQ(animationOn(skeleton, 14), "");
    EXPECT_EQ(animationOn(skeleton, 15), "default_level1_ludeng1");
    EXPECT_EQ(animationOn(skeleton, 16), "default_level1_menpai1");
    EXPECT_EQ(animationOn(skeleton, 17), "default_level1_zhalan1");
    EXPECT_EQ(animationOn(skeleton, 18), "default_1");
    EXPECT_EQ(animationOn(skeleton, 19), "default_3");
    EXPECT_EQ(animationOn(skeleton, 20), "default_fish");
    for (int track = 21; track <= 26; ++track) EXPECT_EQ(animationOn(skeleton, track), "") << track;
    EXPECT_EQ(animationOn(skeleton, 100), level == 1 ? "idle_level1_chicken_1" : "");
    EXPECT_EQ(skeleton->getNumberOfRunningActions(), static_cast<ssize_t>(level == 1 ? 1 : 0)) << "the chicken's dance, at level 1 only";
  }

  HeroHomeOutSideRoomRootLayer* frame()
  {
    return dynamic_cast<HeroHomeOutSideRoomRootLayer*>(driver->driver().findNode("HeroHomeOutSideRoomRootLayer"));
  }

  // The show's backdrop is not opaque: the street's labels show through it, so no label check.
  void saveFrame(const std::string& name)
  {
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    driver->driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png");
  }

  void saveShot(const std::string& name)
  {
    RoadDriver& road = *driver;
    road.driver().step(10);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png");
    road.expectCleanScreen(name);
  }

  std::unique_ptr<RoadDriver> driver;
};

}  // namespace

TEST_P(HomeStreet, BeforeTheHouseIsBuiltTheStreetHasNoFront)
{
  TownsShopLayer* street = reachStreet(false);
  ASSERT_NE(street, nullptr);
  ASSERT_FALSE(street->isHouseUnlocked());
  for (const char* box : kFrontBoxes) EXPECT_FALSE(hasBox(street, box)) << box;
  EXPECT_TRUE(hasBox(street, "bound_1"));
  saveShot("shop_street_locked");
}

TEST_P(HomeStreet, TheFrontsDoorOpensTheHomeSceneAndItsPiecesTheFrame)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  ASSERT_TRUE(street->isHouseUnlocked());
  for (const char* box : kFrontBoxes) EXPECT_TRUE(hasBox(street, box)) << box;
  EXPECT_EQ(animationOn(street->getSkeleton(), 100), "idle_level1_chicken_1");
  saveShot("shop_street_home_front");

  // Each piece opens the frame on its view and item; the door sits on the house and wins.
  struct Case {
    const char* box;
    int view;
    int item;
    Vec2 offCentre;  // the house's centre is the door's top edge
  };
  const Case cases[] = {{"bound_level_house", 2, 1, Vec2(0, 40)},
                        {"bound_level_lupai", 3, HomeIds::kHouseNumber, Vec2::ZERO},
                        {"bound_level_ludeng", 3, HomeIds::kStreetLamp, Vec2::ZERO},
                        {"bound_level_zhalanl", 3, HomeIds::kFence, Vec2::ZERO},
                        {"bound_level_zhalanr", 3, HomeIds::kFence, Vec2::ZERO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    road.driver().tap(boxCentre(street, c.box) + c.offCentre);
    road.driver().step(2);
    HeroHomeOutSideRoomRootLayer* opened = frame();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getParent(), TownsRootLayer::getInstance()) << "the frame belongs to the town";
    EXPECT_EQ(opened->getLocalZOrder(), 999);
    EXPECT_EQ(opened->getViewType(), c.view);
    EXPECT_EQ(opened->getItemType(), c.item);
    EXPECT_EQ(road.driver().findNode("HeroHomeLayer"), nullptr);
    opened->removeFromParent();
    road.driver().step(2);
  }

  road.driver().tap(boxCentre(street, "bound_level1_chicken"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 101), "trigger_level1_chicken");
  EXPECT_EQ(frame(), nullptr);

  // The door's lower half is inside the house's box too: the door wins there. The racks of both
  // kinds are rebuilt before the home comes in.
  int rebuilt = 0;
  cocos2d::EventListenerCustom* racks = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "HOUSE_CHAGE_RACK", [&](cocos2d::EventCustom*) {
        if (!road.driver().findNode("HeroHomeLayer")) ++rebuilt;
      });
  road.driver().tap(boxCentre(street, "bound_level_door") - Vec2(0, 20));
  road.driver().step(2);
  EXPECT_EQ(rebuilt, 0);
  EXPECT_EQ(animationOn(street->getSkeleton(), 102), "trigger_level1_door");
  EXPECT_EQ(frame(), nullptr);
  // The home comes in 0.12 s later, behind a lock while the camera closes in.
  EXPECT_EQ(road.driver().findNode("HeroHomeLayer"), nullptr);
  road.driver().step(10);
  cocos2d::Node* home = road.driver().findNode("HeroHomeLayer");
  EXPECT_NE(dynamic_cast<HeroHomeLayer*>(home), nullptr);
  EXPECT_EQ(home ? home->getParent() : nullptr, cocos2d::Director::getInstance()->getRunningScene());
  EXPECT_EQ(rebuilt, 2) << "weapon racks and equipment racks";
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(racks);
}

TEST_P(HomeStreet, RaisingTheHouseShowsItsNewLevelAndTheClosingShowRunsTheGuides)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  std::vector<int> shown;
  GuideHooks::setFinishingGuide([&shown](int id, const Vec2&, std::function<void()>) { shown.push_back(id); });
  DataController::setIsFinishGuide(TownsShopLayer::kDoorGuide, false);
  PetPerformLayer* show = raiseHouse(street);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->getParent(), cocos2d::Director::getInstance()->getRunningScene());
  EXPECT_EQ(show->getLocalZOrder(), 2997);
  // The show of house level 2: performance 1002, whose one line is text 910091.
  auto* line = dynamic_cast<cocos2d::Label*>(road.driver().findNode("PetPerformLine0"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getString(), LocalString::getLocalString("910091"));
  expectUpgradedStreet(street, 2);
  // The line has faded in by 2.5 s; the house shows from 3.5 s, when a tap may close the show.
  road.driver().step(150);
  saveFrame("shop_street_house_raised");
  road.driver().step(70);
  ASSERT_TRUE(show->isClosable());
  EXPECT_NE(road.driver().findNode("PetPerformImage"), nullptr);
  saveFrame("shop_street_house_shown");
  EXPECT_TRUE(shown.empty());
  road.driver().tap(Vec2(100, 100));
  road.driver().step(10);
  EXPECT_EQ(road.driver().findNode("PetPerformLayer"), nullptr);
  EXPECT_EQ(shown, std::vector<int>{TownsShopLayer::kDoorGuide}) << "the show's close runs the guide check";
  GuideHooks::setFinishingGuide(nullptr);
}

TEST_P(HomeStreet, BuildingTheHouseTurnsTheStreetIntoItsFrontWithoutTheKeepersTapAreas)
{
  TownsShopLayer* street = reachStreet(false);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  ASSERT_FALSE(street->isHouseUnlocked());
  PetPerformLayer* show = raiseHouse(street);
  ASSERT_NE(show, nullptr);
  auto* line = dynamic_cast<cocos2d::Label*>(road.driver().findNode("PetPerformLine0"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getString(), LocalString::getLocalString("910090")) << "performance 1001: the house at level 1";
  EXPECT_TRUE(street->isHouseUnlocked());
  expectUpgradedStreet(street, 1);
  show->removeFromParent();
  road.driver().step(2);
  for (const char* box : kFrontBoxes) EXPECT_TRUE(hasBox(street, box)) << box;
  // The keeper's box is no tap area of the base any more: no "trigger_1" on track 51.
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 51), "");
  ASSERT_NE(street->getPopup(), nullptr);
  street->closePopup();
  road.driver().tap(boxCentre(street, "bound_level_door") - Vec2(0, 20));
  road.driver().step(12);
  EXPECT_NE(road.driver().findNode("HeroHomeLayer"), nullptr) << "the new door opens the home";
}

TEST_P(HomeStreet, TheFrontFollowsTheHouseLevelAndTheEntryStyles)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  ASSERT_TRUE(HomeManager::getInstance()->levelUp(HomeIds::kBuildHouse));
  ASSERT_TRUE(HomeManager::getInstance()->addDecorationLevel(HomeIds::kFence));
  ASSERT_TRUE(HomeManager::getInstance()->changeDecoration(HomeIds::kFence, 2, 3));
  road.driver().step(1);
  const int parts = 5;
  EXPECT_EQ(animationOn(street->getSkeleton(), parts + 14), "default_level2_zhalan3") << "the change shows at once";
  street->animDefault();
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 11), "default_level2_1");
  EXPECT_EQ(animationOn(street->getSkeleton(), parts + 14), "default_level2_zhalan3");
  for (const char* box : {"bound_level_door", "bound_level_house", "bound_level_zhalanl", "bound_level_zhalanr"}) {
    EXPECT_TRUE(hasBox(street, box)) << box;
  }
  EXPECT_FALSE(hasBox(street, "bound_level1_chicken")) << "the chicken lives at house level 1 only";
}

TEST_P(HomeStreet, TurningToTheBuiltHouseGuidesToTheDoorThenToTheFront)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  TownsRootLayer* town = TownsRootLayer::getInstance();
  std::vector<int> shown;
  std::vector<Vec2> points;
  std::vector<std::function<void()>> finishes;
  GuideHooks::setFinishingGuide([&](int id, const Vec2& at, std::function<void()> done) {
    shown.push_back(id);
    points.push_back(at);
    finishes.push_back(std::move(done));
  });
  DataController::setIsFinishGuide(TownsShopLayer::kDoorGuide, false);
  DataController::setIsFinishGuide(TownsShopLayer::kFrontGuide, false);
  // The hub plays the street's turn end once the ring has turned to it.
  street->animEnd(true);
  road.driver().step(2);
  EXPECT_TRUE(shown.empty()) << "the guide waits for the turn's end";
  road.driver().step(40);
  ASSERT_EQ(shown, std::vector<int>{TownsShopLayer::kDoorGuide});
  spine::spBone* keeper = street->getSkeleton()->findBone("npc_name_node_1");
  ASSERT_NE(keeper, nullptr);
  const Vec2 p = street->convertToWorldSpace(Vec2(keeper->worldX, keeper->worldY));
  EXPECT_EQ(points[0], p + Vec2(116, 359));
  ASSERT_TRUE(finishes[0]);
  const std::function<void()> doorDone = finishes[0];
  doorDone();
  ASSERT_EQ(shown, (std::vector<int>{TownsShopLayer::kDoorGuide, TownsShopLayer::kFrontGuide}));
  EXPECT_EQ(points[1], p + Vec2(126, 178));
  // Once the door's guide is done the front's stands alone, a little lower.
  DataController::setIsFinishGuide(TownsShopLayer::kDoorGuide, true);
  street->checkGuide();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], TownsShopLayer::kFrontGuide);
  EXPECT_EQ(points[2], p + Vec2(133, 180));
  // Another building facing the player: no guide.
  face(road, town, 2);
  street->checkGuide();
  EXPECT_EQ(shown.size(), 3u);
  // Each guide's end, the door's, the front's after it and the front's alone, gives the hub back a
  // ring that takes touches and a hero standing on it, even when the guide came mid-drag and mid-walk.
  ASSERT_EQ(finishes.size(), 3u);
  for (size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(finishes[n]);
    ASSERT_TRUE(town->ringTouchBegan(Vec2(300, 300)));
    town->ringTouchMoved(Vec2(330, 300));
    town->moveToFishPond();
    ASSERT_FALSE(town->ring().settled());
    ASSERT_NE(town->getHeroPlace(), 0);
    const std::function<void()> done = finishes[n];
    done();
    EXPECT_EQ(town->getHeroPlace(), 0);
    EXPECT_TRUE(town->ring().settled());
  }
  GuideHooks::setFinishingGuide(nullptr);
}

TEST_P(HomeStreet, OnceTheHouseIsBuiltTheKeepersPopupHasNoHomeButton)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  GameController::getInstance()->setUnlockHome(true);
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(20);
  spine::SkeletonAnimation* popup = street->getPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(animationOn(popup, 0), "show") << "three buttons: the house stands";
  EXPECT_LE(popup->getAttachmentBoundingBox("toucharea_soleft").size.width, 0) << "the home button is not shown";
  EXPECT_EQ(frame(), nullptr);
}

TEST_P(HomeStreet, TheChickenDancesEveryTenToFifteenWholeSeconds)
{
  TownsShopLayer* street = reachStreet(true);
  ASSERT_NE(street, nullptr);
  RoadDriver& road = *driver;
  spine::SkeletonAnimation* skeleton = street->getSkeleton();
  // Sampled every half second: a dance (1 s long) is seen within half a second of its start.
  const auto secondsToDance = [&] {
    skeleton->clearTrack(101);
    float seconds = 0;
    while (animationOn(skeleton, 101) != "idle_level1_chicken_2" && seconds < 20) {
      road.driver().step(1, 0.5f);
      seconds += 0.5f;
    }
    return seconds;
  };
  EXPECT_LE(secondsToDance(), 15.0f);
  for (int dance = 0; dance < 5; ++dance) {
    const float seconds = secondsToDance();
    EXPECT_GE(seconds, 9.5f) << dance;
    EXPECT_LE(seconds, 15.0f) << dance;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeStreet, ::testing::ValuesIn(test_support::kAllLanguages));
