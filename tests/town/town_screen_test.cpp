// The town hub as the player meets it: reached through the loading screen, read back in English
// and Chinese, turned by drags, tapped, and announcing unlocked features.
#include "../road/RoadDriver.h"
#include "../support/LogCapture.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/LoadingLayer.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "hero/HeroManager.h"
#include "home/HomeWiring.h"
#include "hero/ZevuziDodOrazeru.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "items/ItemEffects.h"
#include "state/GameController.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "quests/ActivityManager.h"
#include "town/TownsShopLayer.h"
#include "town/TownRing.h"
#include "town/TownScreens.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>

USING_NS_CC;

namespace {

using Kind = TownsBuildingLayer::Kind;

TownsRootLayer* reachTown(RoadDriver& road)
{
  if (!road.reachStartScreen()) return nullptr;
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);  // the opening story has its own test
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  if (!road.waitFor("TownsRootLayer", 12)) return nullptr;
  road.driver().step(30);
  return TownsRootLayer::getInstance();
}

int countNamed(Node* root, const std::string& name)
{
  int count = root->getName() == name ? 1 : 0;
  for (Node* child : root->getChildren()) count += countNamed(child, name);
  return count;
}

std::string currentAnimation(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

// The world point at the centre of a building's tap area.
Vec2 boundCentre(TownsBuildingLayer* building, const std::string& bound)
{
  const Rect box = building->getSkeleton()->getAttachmentBoundingBox(bound);
  return building->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

void settleRing(RoadDriver& road)
{
  road.driver().step(120);
}

class TownScreenTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

}  // namespace

TEST_P(TownScreenTest, TheHubReadsBackWithItsRingHeroAndButtons)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  EXPECT_TRUE(town->isCampRole());
  for (Kind kind : {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn}) {
    TownsBuildingLayer* building = town->getBuilding(kind);
    ASSERT_NE(building, nullptr) << static_cast<int>(kind);
    EXPECT_EQ(building->getParent(), town->getWheel());
    EXPECT_NE(building->getSkeleton(), nullptr);
    const Rect box = building->getSkeleton()->getAttachmentBoundingBox("bound_1");
    EXPECT_GT(box.size.width, 0) << building->getName() << " has its tap area";
  }
  EXPECT_EQ(town->getBuilding(Kind::DreamVorn), nullptr) << "the normal mode's gate";
  EXPECT_FLOAT_EQ(town->getBuilding(Kind::Mission)->getRotation(), 240);
  Node* hero = road.driver().findNode("TownHero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getPosition(), Vec2(0, TownsRootLayer::kHeroY));
  for (const char* name : {"TownBagButton", "TownRightTopNode", "marketAgain", "DungeonEntrance", "TownSky1",
                           "TownSky2", "TownSky3"}) {
    EXPECT_NE(road.driver().findNode(name), nullptr) << name;
  }
  // A level-1 hero's fish button exists but is hidden; no pets yet, no pets button.
  ASSERT_NE(road.driver().findNode("TownFishMenu"), nullptr);
  EXPECT_FALSE(road.driver().findNode("TownFishMenu")->isVisible());
  EXPECT_EQ(road.driver().findNode("TownPetsButton"), nullptr);
  // The column of a new player: the shop and the first-purchase gift, with the fold arrow.
  Node* column = road.driver().findNode("TownRightTopNode");
  EXPECT_NE(column->getChildByName("isShrinkAgain"), nullptr);
  EXPECT_TRUE(column->getChildByName("isShrinkAgain")->isVisible());
  EXPECT_FALSE(column->getChildByName("putAgain")->isVisible());

  road.expectCleanScreen("town hub");
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_" + GetParam().code + ".png");
  // Dragged round to the shop street.
  road.driver().touchDown(Vec2(500, 600));
  road.driver().step(30);
  road.driver().touchMove(Vec2(73, 600));
  road.driver().touchUp(Vec2(73, 600));
  settleRing(road);
  EXPECT_EQ(town->ring().index(), 1);
  road.expectCleanScreen("town hub at the shop street");
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_shop_" + GetParam().code + ".png");
}

TEST_P(TownScreenTest, TheSignInButtonShowsWhileTheActivityIsListedAndOpensItsScreen)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  Node* holder = road.driver().findNode("TownSignNode");
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->getChildren().empty()) << "no sign-in activity listed";
  bool listed = true, waiting = true;
  TownsRootLayer::setSignInSource({[&listed] { return listed; }, [&waiting] { return waiting; }});
  town->signActivityNode();
  ASSERT_NE(holder->getChildByName("TownSignInMenu"), nullptr);
  EXPECT_NE(holder->getChildByName("TownSignInLabel"), nullptr);
  EXPECT_NE(holder->getChildByName("TownSignInHint"), nullptr) << "a day waits";
  road.expectCleanScreen("town sign-in button");
  waiting = false;
  town->signActivityNode();
  EXPECT_EQ(holder->getChildByName("TownSignInHint"), nullptr);
  Node* button = holder->getChildByName("TownSignInMenu")->getChildByName("TownSignInButton");
  ASSERT_NE(button, nullptr);
  road.driver().tap(button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
  road.driver().step(5);
  EXPECT_NE(road.driver().findNode("SigninActivityLayer"), nullptr) << "the sign-in screen opened";
  listed = false;
  town->signActivityNode();
  EXPECT_TRUE(holder->getChildren().empty());
  TownsRootLayer::setSignInSource({});
}

// The game's own wiring carries the fireworks activity to the shop street: its third NPC's plate
// shows the time the activity has left on the server clock, and no plate without one.
TEST_P(TownScreenTest, TheShopStreetsThirdPlateShowsTheFireworksTimeLeft)
{
  constexpr long long kNow = 1'767'000'000;
  // 1 day, 2 hours, 3 minutes and 4 seconds.
  constexpr long long kLeft = 86400 + 2 * 3600 + 3 * 60 + 4;
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ActivityManager* activities = ActivityManager::getInstance();
  activities->setClock([] { return 1000LL; });
  ActivityData fireworks;
  fireworks.id = 31;
  fireworks.type = kActivityFireworks;
  fireworks.beginTime = kNow - 86400;
  fireworks.endTime = kNow + kLeft;
  activities->setActivities({fireworks}, kNow);
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* street = town->getBuilding(Kind::Shop);
  ASSERT_NE(street, nullptr);
  Node* plate = street->getChildByName(std::string("NamePlate") + TownsShopLayer::kThirdNameId);
  ASSERT_NE(plate, nullptr) << "the fireworks activity runs";
  auto* name = dynamic_cast<Label*>(plate->getChildByName("NamePlateName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), std::string(GetParam().code) == "zh" ? "烟花师" : "Sparkler");
  auto* left = dynamic_cast<Label*>(plate->getChildByName("NamePlateTitle"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getString(), "1d 02:03:04");
  spine::spBone* bone = street->getSkeleton()->findBone("npc_name_node_3");
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(plate->getPosition(), street->getSkeleton()->getPosition() + Vec2(bone->worldX, bone->worldY));
  town->setBuildingIndex(1);
  road.driver().step(20);
  test_support::checkShot(road.driver(), "town_fireworks_plate", GetParam().code);

  // Ended on the server clock, or not listed: the street has no third plate.
  for (long long end : {kNow, 0LL}) {
    fireworks.endTime = end;
    activities->setActivities(end ? std::vector<ActivityData>{fireworks} : std::vector<ActivityData>{}, kNow);
    TownsShopLayer* rebuilt = TownsShopLayer::create(nullptr);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getChildByName(std::string("NamePlate") + TownsShopLayer::kThirdNameId), nullptr) << end;
    EXPECT_NE(rebuilt->getChildByName("NamePlate299901"), nullptr) << "the keeper's plate stays";
  }
  ActivityManager::destroyInstance();
}

INSTANTIATE_TEST_SUITE_P(Languages, TownScreenTest,
                         ::testing::Values(test_support::kEnglish, test_support::kChinese),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(TownPetScreenTest, TheBattlePetFollowsTheHeroRoundTheRingFiveDegreesBehind)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr);
  Pet* pet = PetManager::getInstance()->getBattlePet();
  ASSERT_NE(pet, nullptr) << "the first pet goes to war";
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  auto& driver = road.driver();
  driver.step(30);
  Node* heroPivot = driver.findNode("HeroPivot");
  Node* petPivot = driver.findNode("PetPivot");
  ASSERT_NE(heroPivot, nullptr);
  ASSERT_NE(petPivot, nullptr);
  EXPECT_EQ(pet->getParent(), petPivot);
  // Placed 5 degrees behind, it steps just inside them and rests.
  EXPECT_LT(petPivot->getRotation(), heroPivot->getRotation());
  EXPECT_LT(heroPivot->getRotation() - petPivot->getRotation(), TownsRootLayer::kPetLag);
  const float petStart = petPivot->getRotation();
  // Dragged round to the next building: the hero walks there and the pet after him.
  driver.touchDown(Vec2(500, 600));
  driver.step(20);
  EXPECT_FLOAT_EQ(petPivot->getRotation(), petStart) << "still for 0.4 s after the touch began";
  driver.touchMove(Vec2(73, 600));
  driver.touchUp(Vec2(73, 600));
  driver.step(400);
  const float heroEnd = heroPivot->getRotation();
  EXPECT_GT(std::fabs(heroEnd - petStart), 30.0f) << "the hero walked";
  EXPECT_LT(std::fabs(petPivot->getRotation() - heroEnd), TownsRootLayer::kPetLag) << "the pet rests near him";
  EXPECT_GT(std::fabs(petPivot->getRotation() - petStart), 30.0f) << "after walking there too";
  PetManager::getInstance()->resetForTests();
}

TEST(TownRingScreenTest, DragsAndFlicksTurnTheRealRingToABuilding)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  // A slow drag of 427 points to the left (40 degrees) passes half a step: building 1.
  driver.touchDown(Vec2(500, 600));
  driver.step(30);
  driver.touchMove(Vec2(73, 600));
  driver.step();
  EXPECT_NEAR(town->getWheel()->getRotation(), -427 * TownRing::kDegreesPerPoint, 0.01f);
  driver.touchUp(Vec2(73, 600));
  settleRing(road);
  EXPECT_EQ(town->ring().index(), 1);
  EXPECT_FLOAT_EQ(town->getWheel()->getRotation(), -60);

  // A quick flick of 120 points to the right (11.25 degrees) goes back exactly one building.
  driver.touchDown(Vec2(200, 600));
  driver.step(3);
  driver.touchMove(Vec2(320, 600));
  driver.touchUp(Vec2(320, 600));
  settleRing(road);
  EXPECT_EQ(town->ring().index(), 0);
  EXPECT_FLOAT_EQ(town->getWheel()->getRotation(), 0);

  // The hero walks on his pivot to stay at the top of the turned ring.
  town->turnToBuilding(3);
  driver.step(600);
  Node* pivot = driver.findNode("HeroPivot");
  ASSERT_NE(pivot, nullptr);
  EXPECT_NEAR(std::fmod(pivot->getRotation() + 360, 360.0f), 180, 0.01f);
}

TEST(TownRingScreenTest, ATapOnABuildingsBoxOpensItsScreen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  int smithy = 0;
  TownScreens::setOpener(TownScreen::Smithy, [&] { ++smithy; });
  town->setBuildingIndex(2);
  road.driver().step(10);
  TownsBuildingLayer* building = town->getBuilding(Kind::Smithy);
  road.driver().tap(boundCentre(building, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(smithy, 1);
  EXPECT_EQ(currentAnimation(building->getSkeleton(), 51), "trigger_1");
  TownScreens::setOpener(TownScreen::Smithy, nullptr);

  // A screen whose owner has not installed it says so.
  town->setBuildingIndex(3);
  road.driver().step(10);
  road.driver().tap(boundCentre(town->getBuilding(Kind::Warehouse), "bound_1"));
  road.driver().step(2);
  auto* tip = road.driver().findNode(TipsFlutterManager::kNodeName);
  ASSERT_NE(tip, nullptr);
  EXPECT_GE(countNamed(tip, ""), 0);
  road.driver().step(20);
  road.expectCleanScreen("not available tip");

  // The gate's doors lead into the dungeon.
  town->setBuildingIndex(0);
  road.driver().step(10);
  road.driver().tap(boundCentre(town->getBuilding(Kind::Vorn), "bound_1"));
  EXPECT_TRUE(road.waitFor("LoadingLayer", 2));
}

TEST(TownRingScreenTest, TheGatesGuardAnswersOnceUntilTheBeginAnimationsRestart)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsBuildingLayer* gate = town->getBuilding(Kind::Vorn);
  const Rect box = gate->getSkeleton()->getAttachmentBoundingBox("bound_01");
  const Vec2 guard(box.getMidX(), box.getMidY());
  gate->tapAt(guard);
  EXPECT_TRUE(gate->isTriggerOnceFired("bound_01"));
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 71), "trigger_once_01");
  gate->getSkeleton()->clearTrack(71);
  gate->tapAt(guard);
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 71), "") << "fired already";
  gate->animBeginDuring();
  EXPECT_FALSE(gate->isTriggerOnceFired("bound_01"));
  gate->tapAt(guard);
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 71), "trigger_once_01");
  // The default tracks follow the building's counts: the entrance loops six, then the fish on 18.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(currentAnimation(gate->getSkeleton(), 10 + n), "default_" + std::to_string(n));
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 17), "");
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 18), "default_fish");

  // Each begin plays once on its track, its during follows it, looping.
  gate->animBeginDuring();
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 31), "begin_1");
  spine::spTrackEntry* begin = gate->getSkeleton()->getCurrent(31);
  ASSERT_NE(begin, nullptr);
  ASSERT_NE(begin->next, nullptr);
  EXPECT_EQ(begin->next->animation->name, "during_1");
  EXPECT_TRUE(begin->next->loop);
  // The gate's fish is the dock's once the dock house is unlocked.
  TownsBaseLayer::HomeLooks dock;
  dock.dockHouseUnlocked = true;
  TownsBaseLayer::setHomeSource([dock] { return dock; });
  gate->animDefault();
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 18), "default_fish2");
  HomeWiring::install();
  gate->animDefault();
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 18), "default_fish");
  // The scroll's end animations on track 99.
  gate->animEnd(true);
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 99), "right_end");
  gate->animEnd(false);
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), 99), "left_end");
}

TEST(TownSkyScreenTest, PhasesAtFixedClockTimesShowTheirSunOrMoon)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  // 1,300 s into the cycle is the third phase: the sun stands over building 4.
  weather->updateTime(1300 - weather->getCurrentHour());
  ASSERT_EQ(weather->getWeather(), 3);
  town->setBuildingIndex(4);
  road.driver().step();
  ASSERT_NE(town->getSunMoon(4), nullptr);
  EXPECT_TRUE(town->getSunMoon(4)->isVisible());
  EXPECT_EQ(currentAnimation(town->getSunMoon(4), 0), "sun_begin");
  road.driver().step(60);
  EXPECT_EQ(currentAnimation(town->getSunMoon(4), 0), "sun_idle");
  town->setBuildingIndex(3);
  road.driver().step();
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(town->getSunMoon(k)->isVisible()) << k;

  // At 3,500 s the moon of building 1; the wrap to the first phase sets it.
  weather->updateTime(3500 - weather->getCurrentHour());
  ASSERT_EQ(weather->getWeather(), 6);
  town->setBuildingIndex(1);
  road.driver().step();
  ASSERT_TRUE(town->getSunMoon(1)->isVisible());
  weather->updateTime(101);
  ASSERT_EQ(weather->getWeather(), 1);
  road.driver().step();
  EXPECT_EQ(currentAnimation(town->getSunMoon(1), 0), "moon_end");
  road.driver().step(70);
  EXPECT_FALSE(town->getSunMoon(1)->isVisible());
}

TEST(TownUnlockScreenTest, UnlocksPayOnceAndTheirPopupsFollowOneAnother)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  ValueMap award{{"coin_type", Value(1)}, {"num", Value(50)}};
  npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", Value(award)}})}});
  const int diamonds = game->getDiamond(kSaveDatabaseName);
  ASSERT_FALSE(game->getUnlockDailyDuplicate());
  ASSERT_FALSE(game->getUnlockCard());

  const long commits = DBUtil::commitCount();
  npcs->unlockFeature(UNLOCK_DAILY_DUPLICATE);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the flag and its award are one commit";
  npcs->unlockFeature(UNLOCK_CARD);
  EXPECT_TRUE(game->getUnlockDailyDuplicate());
  EXPECT_TRUE(game->getUnlockCard());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + 50);
  EXPECT_NE(road.driver().findNode("MissionAwardDialog"), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1) << "one popup at a time";
  auto* text = dynamic_cast<Label*>(road.driver().findNode("UnlockText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("700125"));
  EXPECT_EQ(npcs->unlockQueue().size(), 1u);
  // It starts 250 points above the window and rests at 80 % of its height from 0.85 s to 2.85 s.
  const Size win = Director::getInstance()->getWinSize();
  Node* popup = road.driver().findNode(TownsNPCManager::kPopupName);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getPosition(), Vec2(win.width / 2, win.height + 250));
  road.driver().step(60);
  EXPECT_NEAR(popup->getPositionX(), win.width / 2, 0.01f);
  EXPECT_NEAR(popup->getPositionY(), win.height * 0.8f, 0.01f);
  road.driver().step(108);
  EXPECT_NEAR(popup->getPositionY(), win.height * 0.8f, 0.01f) << "still resting at 2.8 s";

  // 3.5 s later the first has flown out and the second drops in.
  road.driver().step(32);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1);
  road.driver().step(20);
  text = dynamic_cast<Label*>(road.driver().findNode("UnlockText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("560032"));
  EXPECT_TRUE(npcs->unlockQueue().empty());
  road.driver().step(220);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 0);
  EXPECT_FALSE(npcs->isShowingUnlock());

  // Opening it again pays nothing more but shows the popup again.
  npcs->unlockFeature(UNLOCK_DAILY_DUPLICATE);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + 50);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1);
  // Zero queues nothing while one shows.
  npcs->unlockFeature(UNLOCK_NONE);
  EXPECT_TRUE(npcs->unlockQueue().empty());
  // Leaving the town under a popup does not block the popups of later unlocks.
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  EXPECT_FALSE(npcs->isShowingUnlock());
  npcs->unlockFeature(UNLOCK_CARD);
  EXPECT_EQ(countNamed(Director::getInstance()->getRunningScene(), TownsNPCManager::kPopupName), 1);

  // Runes pay NPC 1's mission 1002 once; the pet and its exploration pay NPC 2's 1003 and 1009 each
  // time; each coin type lands in its own store.
  const auto entry = [](int coinType, int num) { return Value(ValueMap{{"coin_type", Value(coinType)}, {"num", Value(num)}}); };
  npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", Value(award)}, {"1002", entry(2, 7)}})},
                                 {"2", Value(ValueMap{{"1003", entry(3, 11)}, {"1009", entry(5, 13)}})}});
  const int ermn = game->getErmn(1);
  const int erms = game->getErms(1);
  const int runes = game->getRunesScore(1);
  const int gems = game->getDiamond(kSaveDatabaseName);
  npcs->unlockFeature(UNLOCK_RUNES);
  npcs->unlockFeature(UNLOCK_RUNES);
  EXPECT_EQ(game->getErmn(1), ermn + 7);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    npcs->unlockFeature(UNLOCK_PET);
    npcs->unlockFeature(UNLOCK_PET_EXPLORE);
    EXPECT_EQ(game->getErms(1), erms + 11 * time);
    EXPECT_EQ(game->getRunesScore(1), runes + 13 * time);
  }
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems);
  EXPECT_TRUE(game->getUnlockRunes() && game->getUnlockPet() && game->getUnlockPetExplore());
}

TEST(TownWalkScreenTest, TheFishArrowWalksToThePondAndBackAndTheRingWaits)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->setBuildingIndex(2);
  // The hero first walks round to the top of the ring, then stands idle.
  road.driver().step(500);
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  EXPECT_FALSE(town->ringTouchBegan(Vec2(300, 600))) << "no turning while walking";
  road.driver().step(35);
  // At the pond the fishing panel is not there yet: the hero walks straight back.
  EXPECT_EQ(town->getHeroPlace(), 1);
  road.driver().step(35);
  EXPECT_EQ(town->getHeroPlace(), 0);
  EXPECT_EQ(town->getWheel()->getPosition().y, TownsRootLayer::kRingY);
  EXPECT_TRUE(town->ringTouchBegan(Vec2(300, 600)));
  town->ringTouchEnded();
}

// The signs painted on the buildings ("Tasks", "Card Book") are whole on the screen whenever their
// building faces the player.
TEST(TownSignsScreenTest, TheBuildingsSignsStayOnTheScreen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  int checked = 0;
  for (int page = 0; page < TownRing::kBuildings; ++page) {
    town->setBuildingIndex(page);
    road.driver().step(90);
    for (Kind kind : {Kind::Smithy, Kind::Mission}) {
      TownsBuildingLayer* building = town->getBuilding(kind);
      spine::SkeletonAnimation* skeleton = building ? building->getSkeleton() : nullptr;
      if (!skeleton) continue;
      const Rect body = RectApplyTransform(skeleton->getAttachmentBoundingBox("bound_1"), skeleton->getNodeToWorldTransform());
      if (!screen.containsPoint(Vec2(body.getMidX(), body.getMidY()))) continue;  // not the building in front
      const Rect sign = RectApplyTransform(skeleton->getAttachmentBoundingBox("bound_2"), skeleton->getNodeToWorldTransform());
      ++checked;
      EXPECT_TRUE(sign.getMinX() >= screen.getMinX() && sign.getMaxX() <= screen.getMaxX())
          << "page " << page << ": sign from x " << sign.getMinX() << " to " << sign.getMaxX();
    }
  }
  EXPECT_GE(checked, 2) << "both buildings were seen in front";
}

TEST(TownKeyScreenTest, TheBackKeyAsksBeforeLeaving)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(2);
  ASSERT_NE(road.driver().findNode("TownExitQuestion"), nullptr);
  road.expectCleanScreen("exit question");
  ASSERT_TRUE(road.tap("CancelButton"));
  road.driver().step(5);
  EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
  EXPECT_NE(TownsRootLayer::getInstance(), nullptr);
}

TEST(TownKeyScreenTest, OneBackKeyInTheBagClosesTheBagAndNothingElse)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  ASSERT_TRUE(road.tap("TownBagButton"));
  ASSERT_TRUE(road.waitFor("BagRootLayer", 2));
  road.driver().step(30);
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("BagRootLayer"), nullptr);
  EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr) << "the town saw the bag's key";
}

TEST_P(TownScreenTest, TheOpeningStoryShowsOnceOnTheWayToTheTown)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("BlackTextLayer", 12));
  EXPECT_FALSE(DataController::getNeedShowBlackText()) << "shown once";
  EXPECT_EQ(road.driver().findNode("TownsRootLayer"), nullptr) << "the town waits for the story";
  road.driver().step(100);  // the 1.5 s of its lines coming up
  Node* story = road.driver().findNode("BlackTextLayer");
  ASSERT_NE(story, nullptr);
  std::string texts;
  for (Node* child : story->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) texts += label->getString() + "\n";
  }
  EXPECT_NE(texts.find(LocalString::getLocalString("521021")), std::string::npos) << texts;
  road.expectCleanScreen("opening story");
  ASSERT_TRUE(road.tap("BlackTextLayer"));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  // The next way to the town goes straight there.
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  road.driver().step(2);
  bool storyAgain = false;
  for (int frame = 0; frame < 12 * 60 && !road.driver().findNode("TownsRootLayer"); ++frame) {
    road.driver().step(1);
    storyAgain = storyAgain || road.driver().findNode("BlackTextLayer");
  }
  EXPECT_FALSE(storyAgain);
}

TEST(TownArrivalScreenTest, ACrashedRunAsksToResumeAndCancellingDropsIt)
{
  {
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController* game = GameController::getInstance();
    game->createDefaultTable();
    game->setChooseVornMode(3);
    DataController::setIsCrash(true);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
    road.expectCleanScreen("crash question");
    // The back key cannot close it.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(2);
    ASSERT_NE(road.driver().findNode("TownCrashQuestion"), nullptr);
    ASSERT_TRUE(road.tap("CancelButton"));
    EXPECT_FALSE(DataController::getIsCrash());
    EXPECT_TRUE(game->getNeedShowEndlessModeGameOver()) << "the lost endless run ends in its game-over screen";
  }
  {
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController::getInstance()->createDefaultTable();
    DataController::setIsCrash(true);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("LoadingLayer", 2));
    auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadingType(), 1) << "the run resumes";
    EXPECT_TRUE(DataController::getIsCrash()) << "the resumed run keeps its mark";
  }
}

TEST(TownColumnScreenTest, FoldingShrinksTheOffersToTheShopAndUnfoldingGrowsThemBack)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  Node* background = column->getChildByName("scBg");
  // A new player: the shop (0), 10 points of gap, the first-purchase gift (-120); bottom -230.
  EXPECT_FLOAT_EQ(background->getContentSize().height, 250);
  ASSERT_TRUE(road.tap("isShrinkAgainButton"));
  road.driver().step(30);
  EXPECT_TRUE(town->isColumnCollapsed());
  EXPECT_FLOAT_EQ(background->getContentSize().height, TownsRootLayer::kFoldedHeight);
  for (Node* child : column->getChildren()) {
    const std::string& name = child->getName();
    EXPECT_EQ(child->isVisible(), name == "scBg" || name == "marketAgain" || name == "putAgain") << name;
  }
  EXPECT_FLOAT_EQ(column->getChildByName("putAgain")->getPositionY(), 24 - TownsRootLayer::kFoldedHeight);
  // A rebuild keeps the fold.
  town->createRightTopNode();
  background = column->getChildByName("scBg");
  EXPECT_FLOAT_EQ(background->getContentSize().height, TownsRootLayer::kFoldedHeight);
  town->foldColumn(false);
  road.driver().step(30);
  EXPECT_FLOAT_EQ(background->getContentSize().height, 230 + 30);
  EXPECT_FALSE(column->getChildByName("putAgain")->isVisible());
  EXPECT_TRUE(column->getChildByName("isShrinkAgain")->isVisible());
}

TEST(TownColumnScreenTest, EachOfferShowsOnlyWhileItsConditionHolds)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  // The column's offers from the top, by the text of their labels.
  const auto offers = [&] {
    std::vector<std::pair<float, std::string>> labels;
    const std::function<void(Node*)> collect = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) labels.emplace_back(-label->getPositionY(), label->getString());
        collect(child);
      }
    };
    collect(column);
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label.second);
    return texts;
  };
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  const std::string shop = text(521195), first = text(240001), refill = text(560031), refillTwo = text(5010154),
                    licence = text(521213), turntable = text(513103);
  struct Case {
    const char* what;
    bool firstGiven;
    int refillsTaken;  // 1: the first refill pack, 2: both
    bool pets;
    int unlocked, floorOne, floorTwo;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a new player", false, 0, false, 1, 1, 0, {shop, first}},
      {"the refill pack once pets are open", true, 0, true, 1, 40, 0, {shop, refill, licence, turntable}},
      {"no refill pack before pets", true, 0, false, 1, 1, 0, {shop}},
      {"floor 30 is one short of the later offers", true, 1, true, 1, 30, 0, {shop}},
      {"floor 31 brings them", true, 1, true, 1, 31, 0, {shop, refillTwo, licence, turntable}},
      {"only the unlocked difficulty's floors count", true, 1, true, 1, 20, 15, {shop}},
      {"difficulty 2 unlocked counts 100 floors", true, 1, true, 2, 0, 0, {shop, refillTwo, licence, turntable}},
      {"the second refill pack once taken", true, 2, true, 1, 31, 0, {shop, licence, turntable}},
      {"no second refill pack before pets", true, 1, false, 1, 31, 0, {shop, licence, turntable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->setIsGivenIsFirstPayGift(c.firstGiven);
    game->setIsRefillGiftPack(c.refillsTaken >= 1);
    game->setIsRefillGiftPackTwo(c.refillsTaken >= 2);
    game->setUnlockPet(c.pets);
    game->setUnlockDifficulty(1, c.unlocked);
    game->setMaxFloor(1, c.floorOne, 1);
    game->setMaxFloor(1, c.floorTwo, 2);
    town->createRightTopNode();
    EXPECT_EQ(offers(), c.expected);
    EXPECT_EQ(column->getChildByName("isShrinkAgain")->isVisible(), c.expected.size() >= 2) << "nothing to fold";
  }

}

TEST(TownButtonsScreenTest, EdgeButtonsOpenTheirScreensAndTheLayerLeavesNoListenerBehind)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  int bag = 0;
  TownScreens::setOpener(TownScreen::Bag, [&] { ++bag; });
  ASSERT_TRUE(road.tap("TownBagButton"));
  EXPECT_EQ(bag, 1);
  TownScreens::setOpener(TownScreen::Bag, nullptr);

  // The pets' button arrives with the pet feature; without a pet at war it says so.
  EXPECT_EQ(road.driver().findNode("TownPetsButton"), nullptr);
  GameController::getInstance()->setUnlockPet(true);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CREATE_PET_BAG");
  ASSERT_TRUE(road.tap("TownPetsButton"));
  auto* tip = dynamic_cast<Label*>(road.driver().findNode("Content"));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getString(), LocalString::getLocalString("731005"));
  tip->getParent()->removeFromParent();

  // Once the town is gone its events reach nothing of it.
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  EXPECT_EQ(TownsRootLayer::getInstance(), nullptr);
  for (const char* event : {"CREATE_PET_BAG", "UPDATE_TASK_GUIDEPOST", "EXIT_FISH_EVENT_LAYER",
                            WeatherSystemManager::kChangeEvent}) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
  }
  road.driver().step();
}

TEST(TownButtonsScreenTest, TheBagHintCountsTheNagaPearlsForTheNagaAndSkillPointsForEveryOtherRace)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const auto hints = [&road] {
    Node* bag = road.driver().findNode("TownBagButton");
    return bag ? countNamed(bag, "SkillPointHint") : -1;
  };
  // A level-1 hero has one skill point; raising a pearl from level 1 takes two.
  ASSERT_EQ(HeroManager::getInstance()->nowLevel, 1);
  EXPECT_GT(hints(), 0) << "the default race spends ordinary skill points";
  ZevuziDodOrazeru::getInstance()->unlockRace(106);
  ZevuziDodOrazeru::getInstance()->setRaceInUse(106);
  town->createBagMenu();
  EXPECT_EQ(hints(), 0) << "the naga has no pearl to raise yet";
}

namespace {

// A building whose files were never set.
class BareBuilding : public TownsBaseLayer {
 public:
  static BareBuilding* make()
  {
    auto* layer = new BareBuilding();
    layer->init();
    layer->autorelease();
    return layer;
  }
};

}  // namespace

TEST(TownBaseScreenTest, ABuildingWithoutFilesLooksUpNoSkeletonAndIgnoresTaps)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  test_support::LogCapture log;
  BareBuilding* bare = BareBuilding::make();
  EXPECT_EQ(bare->getSkeleton(), nullptr);
  EXPECT_TRUE(log.contains("has no skeleton files"));
  EXPECT_FALSE(log.contains("no file found")) << "nothing is looked up under an empty name";
  bare->tapAt(Vec2(10, 10));
  bare->animBeginDuring();
  bare->animEnd(true);
}

TEST(TownOverlayScreenTest, TheBarsOverlayCarriesTheButtonsButNoRingHeroOrFishButton)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  game->setIsBarFloor(true);
  Scene* scene = Scene::create();
  TownsRootLayer* overlay = TownsRootLayer::create();
  ASSERT_NE(overlay, nullptr);
  scene->addChild(overlay);
  Director::getInstance()->replaceScene(scene);
  road.driver().step(5);
  EXPECT_FALSE(overlay->isCampRole());
  ASSERT_NE(overlay->getWheel(), nullptr);
  EXPECT_EQ(overlay->getWheel()->getChildrenCount(), 0);
  EXPECT_EQ(road.driver().findNode("TownHero"), nullptr);
  EXPECT_EQ(road.driver().findNode("TownFishMenu"), nullptr);
  EXPECT_EQ(road.driver().findNode("TaskArrow"), nullptr);
  EXPECT_EQ(road.driver().findNode("SlideGuide"), nullptr);
  EXPECT_NE(road.driver().findNode("TownBagButton"), nullptr);
  EXPECT_NE(road.driver().findNode("TownRightTopNode"), nullptr);
  EXPECT_FALSE(overlay->ringTouchBegan(Vec2(300, 600)));
  game->setIsBarFloor(false);
}

TEST(TownUnlockScreenTest, UnlockItemsOpenTheDailyDuplicateAndTheRunes)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  for (const auto& [itemType, isOpen] :
       {std::pair<int, std::function<bool()>>{12, [game] { return game->getUnlockDailyDuplicate(); }},
        std::pair<int, std::function<bool()>>{13, [game] { return game->getUnlockRunes(); }}}) {
    const ItemEffects::Effect* effect = ItemEffects::find(itemType);
    ASSERT_NE(effect, nullptr) << itemType;
    EXPECT_EQ(effect->check(nullptr), "");
    EXPECT_FALSE(isOpen());
    effect->apply(nullptr);
    EXPECT_TRUE(isOpen()) << itemType;
    EXPECT_NE(road.driver().findNode("UnlockItemNote"), nullptr);
  }
}
