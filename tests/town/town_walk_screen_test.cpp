// The town hub's walks and what follows them: the fish pond and the pier, the fish arrow's fade
// and the pier guide, the pets' unlock light, and the chapters of comics after a bar run and on the
// ghost island.
#include "TownScreenSupport.h"
#include "../support/WerewolfBuff.h"

#include "fishing/FishManager.h"
#include "fishing/FishFarmingLakeLayer.h"
#include "fishing/FishPondLayer.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "story/CartoonManager.h"
#include "story/SubCartoonData.h"
#include "town/EventLayer.h"
#include "town/TownsVornLayer.h"

#include <filesystem>

USING_NS_CC;
using namespace townscreen;

namespace {

// Takes the children of a kind off a parent, as their closing would.
template <typename T>
void removeAll(Node* parent)
{
  const Vector<Node*> children = parent->getChildren();
  for (Node* child : children) {
    if (dynamic_cast<T*>(child)) child->removeFromParent();
  }
}

// Down at the pond or the pier: the ring zoomed to 1.2 and raised 350 points, the hero 400 points
// from its centre.
void expectAtTheWater(RoadDriver& road, TownsRootLayer* town)
{
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(town->getWheel()->getScale(), 1.2f);
  EXPECT_EQ(town->getWheel()->getPosition(), Vec2(win.width / 2, -100));
  Node* hero = road.driver().findNode("TownHero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getPosition(), Vec2(0, 400));
}

void removeGuides()
{
  const Vector<Node*> children = Director::getInstance()->getRunningScene()->getChildren();
  for (Node* child : children) {
    if (child->getName() == "NoviceGuideLayer") child->removeFromParent();
  }
}

}  // namespace

TEST(TownWalkScreenTest, TheFishArrowWalksToThePondAndBackAndTheRingWaits)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->setBuildingIndex(2);
  // The hero first walks round to the top of the ring, then stands idle.
  road.driver().step(500);
  const auto arrowAnimationShown = [&road] {
    Node* arrow = road.driver().findNode("TownFishButton");
    Node* animation = arrow ? arrow->getChildByName("spine") : nullptr;
    return animation && animation->isVisible();
  };
  FishManager* fish = FishManager::getInstance();
  fish->refreshFishNumber();
  ASSERT_EQ(fish->remainingFishNumber, FishManager::kDailyCatches);
  EXPECT_TRUE(arrowAnimationShown()) << "no fish caught today";
  const auto fishingScreens = [town] {
    int screens = 0;
    for (Node* child : town->getChildren()) screens += dynamic_cast<FishPondLayer*>(child) != nullptr;
    return screens;
  };
  auto* lake = dynamic_cast<FishFarmingLakeLayer*>(road.driver().findNode("FishFarmingLake"));
  ASSERT_NE(lake, nullptr);
  ASSERT_NE(lake->getActionByTag(FishFarmingLakeLayer::kFishCycleTag), nullptr);
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  // The fishing screen slides in over the town as the walk begins, and the lake's fish start:
  // a fish cycle from this moment.
  EXPECT_EQ(fishingScreens(), 1);
  auto* cycle = dynamic_cast<ActionInterval*>(lake->getActionByTag(FishFarmingLakeLayer::kFishCycleTag));
  ASSERT_NE(cycle, nullptr);
  EXPECT_FLOAT_EQ(cycle->getElapsed(), 0) << "the lake's fish start with the walk";
  EXPECT_FALSE(town->ringTouchBegan(Vec2(300, 600))) << "no turning while walking";
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1) << "a tap while walking does nothing";
  road.driver().step(35);
  // At the pond the screen stays; closing it walks the hero back.
  EXPECT_EQ(town->getHeroPlace(), 2);
  expectAtTheWater(road, town);
  ASSERT_EQ(fishingScreens(), 1);
  road.driver().step(60);
  DataController::setFishingNum(1);  // the day's first catch
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(2);
  EXPECT_EQ(town->getHeroPlace(), 1);
  road.driver().step(35);
  EXPECT_EQ(town->getHeroPlace(), 0);
  EXPECT_FALSE(arrowAnimationShown()) << "the walk back finds a fish caught today";
  EXPECT_EQ(town->getWheel()->getPosition().y, TownsRootLayer::kRingY);
  EXPECT_FLOAT_EQ(town->getWheel()->getScale(), 1);
  EXPECT_EQ(road.driver().findNode("TownHero")->getPosition(), Vec2(0, TownsRootLayer::kHeroY));
  EXPECT_TRUE(town->ringTouchBegan(Vec2(300, 600)));
  town->ringTouchEnded();

  // At the pond a second tap on the arrow walks him back.
  road.driver().step(60);
  town->clickFishArrow();
  road.driver().step(35);
  ASSERT_EQ(town->getHeroPlace(), 2);
  removeAll<FishPondLayer>(town);
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  road.driver().step(35);
  EXPECT_EQ(town->getHeroPlace(), 0);
}

// The pier at building 0: the walk locks the town's touches until the hero stands there, then the
// home's outside frame opens while the dock house is not built, and the dock's story event once it
// is; closing either walks him back.
TEST(TownWalkScreenTest, ThePierWalkLocksTouchesThenOpensTheHomeFrameOrTheDockEvent)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  road.driver().step(120);
  ASSERT_EQ(town->ring().index(), 0);
  const auto homeFrames = [town] {
    int frames = 0;
    for (Node* child : town->getChildren()) frames += dynamic_cast<HeroHomeOutSideRoomRootLayer*>(child) != nullptr;
    return frames;
  };
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  EXPECT_TRUE(game->isLockViewShown()) << "no tap while he walks to the pier";
  road.driver().step(25);
  EXPECT_TRUE(game->isLockViewShown());
  EXPECT_EQ(homeFrames(), 0);
  road.driver().step(10);
  EXPECT_EQ(town->getHeroPlace(), 3);
  expectAtTheWater(road, town);
  EXPECT_FALSE(game->isLockViewShown());
  ASSERT_EQ(homeFrames(), 1) << "the dock house is still to be built";
  HeroHomeOutSideRoomRootLayer* frame = nullptr;
  for (Node* child : town->getChildren()) {
    if (auto* found = dynamic_cast<HeroHomeOutSideRoomRootLayer*>(child)) frame = found;
  }
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getViewType(), HeroHomeOutSideRoomRootLayer::kDockUnlockView);
  EXPECT_EQ(frame->getLocalZOrder(), TownsRootLayer::kHudZ);
  frame->close();
  road.driver().step(40);
  EXPECT_EQ(town->getHeroPlace(), 0) << "closing the frame walked him back";

  TownsBaseLayer::HomeLooks dock;
  dock.dockHouseUnlocked = true;
  TownsBaseLayer::setHomeSource([dock] { return dock; });
  road.driver().step(60);
  town->clickFishArrow();
  road.driver().step(35);
  EXPECT_EQ(town->getHeroPlace(), 3);
  EXPECT_EQ(homeFrames(), 0);
  auto* event = dynamic_cast<EventLayer*>(road.driver().findNode(EventLayer::kName));
  ASSERT_NE(event, nullptr) << "the dock's event";
  EXPECT_EQ(event->getEventId(), 2990391);
  EXPECT_TRUE(test_support::showsText(event, LocalString::getLocalString("907098"))) << "the dock's story";
  road.driver().step(40);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_pier_dock_event.png");
  EXPECT_EQ(event->getParent(), Director::getInstance()->getRunningScene());
  EXPECT_EQ(event->getLocalZOrder(), TownsRootLayer::kHudZ);
  event->close();
  road.driver().step(60);
  EXPECT_EQ(road.driver().findNode(EventLayer::kName), nullptr) << "it removes itself";
  EXPECT_EQ(town->getHeroPlace(), 0);
  HomeWiring::install();

  // On the pier a tap on the arrow walks him back too; a tap while he walks does nothing.
  town->clickFishArrow();
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  road.driver().step(35);
  ASSERT_EQ(town->getHeroPlace(), 3);
  removeAll<HeroHomeOutSideRoomRootLayer>(town);
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1);
  road.driver().step(35);
  EXPECT_EQ(town->getHeroPlace(), 0);

  // The dock house built: the gate plays its upgrade under a dimmed lock, then the dock's event.
  TownsBaseLayer::setHomeSource([dock] { return dock; });
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TownsRootLayer::kDockUnlockEvent);
  EXPECT_TRUE(game->isLockViewShown());
  TownsBuildingLayer* gate = town->getBuilding(Kind::Vorn);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(currentAnimation(gate->getSkeleton(), TownsVornLayer::kUpgradeTrack), "upgrade");
  EXPECT_EQ(road.driver().findNode(EventLayer::kName), nullptr) << "the event waits for the upgrade's end";
  road.driver().step(80);
  EXPECT_FALSE(game->isLockViewShown());
  event = dynamic_cast<EventLayer*>(road.driver().findNode(EventLayer::kName));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->getEventId(), 2990391);
  EXPECT_TRUE(test_support::showsText(event, LocalString::getLocalString("907098"))) << "the dock's story";
  event->close();
  road.driver().step(60);
  HomeWiring::install();
}

// The fish arrow fades to 51 while the ring is dragged and back to 255 once 0.3 s passed without
// a drag; at building 0 the end of that fade points the pier guide at it, once the rune-block
// puzzle is open.
TEST(TownWalkScreenTest, TheFishArrowFadesWhileDraggedAndThePierGuideFollowsItsReturn)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  HeroManager::getInstance()->nowLevel = 2;
  town->createFishMenu();
  road.driver().step(60);
  Node* menu = road.driver().findNode("TownFishMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->getOpacity(), 255);
  const auto guides = [] { return countNamed(Director::getInstance()->getRunningScene(), "NoviceGuideLayer"); };
  DataController::setIsFinishGuide(TownsRootLayer::kPierGuide, false);

  // Runes puzzle still locked: the fade comes back but no guide.
  game->setUnlockTetris(false);
  const auto dragAndRest = [&](int restFrames) {
    road.driver().touchDown(Vec2(300, 600));
    for (int frame = 0; frame < 36; ++frame) {  // 0.6 s of dragging to and fro, the fade's 0.5 s within
      road.driver().touchMove(Vec2(frame % 2 ? 303 : 300, 600));
      road.driver().step(1);
    }
    const int faded = menu->getOpacity();
    road.driver().touchUp(Vec2(303, 600));
    road.driver().step(restFrames);
    return faded;
  };
  EXPECT_EQ(dragAndRest(60), 51);
  EXPECT_EQ(static_cast<int>(menu->getOpacity()), 255);
  EXPECT_EQ(guides(), 0);

  game->setUnlockTetris(true);
  // More than 0.3 s of rest starts the fade back, which takes 0.5 s: no guide before its end.
  EXPECT_EQ(dragAndRest(16), 51);
  EXPECT_EQ(static_cast<int>(menu->getOpacity()), 51) << "0.27 s of rest";
  road.driver().step(4);
  EXPECT_GT(static_cast<int>(menu->getOpacity()), 51) << "0.33 s of rest";
  EXPECT_LT(static_cast<int>(menu->getOpacity()), 255);
  road.driver().step(20);
  EXPECT_EQ(guides(), 0) << "the guide waits for the fade";
  road.driver().step(20);
  EXPECT_EQ(static_cast<int>(menu->getOpacity()), 255);
  ASSERT_EQ(guides(), 1);
  EXPECT_TRUE(DataController::getIsFinishGuide(TownsRootLayer::kPierGuide));
  removeGuides();

  // Away from building 0 the pond's arrow brings no pier guide.
  DataController::setIsFinishGuide(TownsRootLayer::kPierGuide, false);
  town->setBuildingIndex(2);
  road.driver().step(400);
  dragAndRest(90);
  EXPECT_EQ(static_cast<int>(menu->getOpacity()), 255);
  EXPECT_EQ(guides(), 0);
  game->setUnlockTetris(false);
  HeroManager::getInstance()->nowLevel = 1;
}

// The tavern's chapter follows the prologue only after a bar run: its text, then 90202 and 90201
// both at 999, 90201 added last; the ghost island's chapter has its own text and three comics,
// 90104 on top.
TEST(TownArrivalScreenTest, TheTavernAndGhostChaptersFollowTheirTextsInTheirOrder)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  DataController::setKTPlayUserNickName("Ada");
  CartoonManager* comics = CartoonManager::getInstance();
  comics->dropTables();
  comics->createTables();
  comics->loadFromDatabase(false);
  for (int id : {90101, 90102, 90103}) comics->unlockCartoon(id);
  game->setMaxFloor(1, 2, 1);
  Scene* scene = Director::getInstance()->getRunningScene();
  const auto comicOrders = [scene] {
    std::vector<int> orders;
    for (Node* child : scene->getChildren()) {
      if (child->getName() == "ComicPagesLayer") orders.push_back(child->getLocalZOrder());
    }
    return orders;
  };
  const auto expectText = [&road](const char* textId) {
    auto* text = dynamic_cast<BlackTextLayer*>(road.driver().findNode("BlackTextLayer"));
    if (!text) return false;
    EXPECT_EQ(text->getLines(),
              BlackTextLayer::split(BlackTextLayer::replaceAll(LocalString::getLocalString(textId), "%d", "Ada"), "\n"))
        << textId;
    for (int frame = 0; frame < 900 && !text->isClosable(); ++frame) road.driver().step();
    road.driver().tap(Director::getInstance()->getWinSize() / 2);
    road.driver().step(2);
    return true;
  };
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->inBar = false;
  ASSERT_TRUE(TownScreens::open(TownScreen::Comics));
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("BlackTextLayer"), nullptr) << "the tavern's chapter waits for a bar run";
  races->inBar = true;
  ASSERT_TRUE(TownScreens::open(TownScreen::Comics));
  road.driver().step(2);
  ASSERT_TRUE(expectText("5193110"));
  EXPECT_EQ(comicOrders(), (std::vector<int>{999, 999}));
  for (int id : {90201, 90202}) EXPECT_TRUE(comics->getSubCartoonData(id)->isCollected()) << id;
  races->inBar = false;
  EXPECT_TRUE(test_support::passStoryScreens(road.driver()));

  ASSERT_TRUE(TownScreens::open(TownScreen::GhostComics));
  road.driver().step(2);
  ASSERT_TRUE(expectText("521264"));
  EXPECT_EQ(comicOrders(), (std::vector<int>{999, 1000, 1001}));
  for (int id : {90104, 90105, 90106}) EXPECT_TRUE(comics->getSubCartoonData(id)->isCollected()) << id;
  EXPECT_TRUE(test_support::passStoryScreens(road.driver()));
  ASSERT_TRUE(TownScreens::open(TownScreen::GhostComics));
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("BlackTextLayer"), nullptr) << "read once";
}

// The pet feature opening: the pets' button stays hidden while its unlock light plays "showup" on
// the running scene where the button stands; at the light's end the button shows and the pets
// guide points at it, once.
TEST(TownButtonsScreenTest, ThePetsButtonComesOutOfItsUnlockLightAndItsGuideFollows)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController::getInstance()->setUnlockPet(true);
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr) << "the first pet brings the button";
  DataController::setIsFinishGuide(TownsRootLayer::kPetsGuide, false);
  Scene* scene = Director::getInstance()->getRunningScene();
  const auto guides = [scene] { return countNamed(scene, "NoviceGuideLayer"); };
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CREATE_PET_BAG");
  Node* menu = road.driver().findNode("TownPetsMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->isVisible()) << "hidden under the light";
  auto* light = dynamic_cast<spine::SkeletonAnimation*>(scene->getChildByName("PetsUnlockLight"));
  ASSERT_NE(light, nullptr) << "on the running scene";
  EXPECT_EQ(light->getLocalZOrder(), TownsRootLayer::kHudZ);
  EXPECT_EQ(light->getPosition(), town->convertToWorldSpace(menu->getPosition()));
  EXPECT_EQ(currentAnimation(light, 0), "showup");
  ASSERT_NE(light->getCurrent(0), nullptr);
  EXPECT_FALSE(light->getCurrent(0)->loop);
  road.driver().step(30);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(guides(), 0) << "the guide waits for the light";
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_pets_unlock_light.png");
  road.driver().step(60);
  EXPECT_EQ(scene->getChildByName("PetsUnlockLight"), nullptr) << "the light removed itself";
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(guides(), 1);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_pets_guide.png");
  EXPECT_TRUE(DataController::getIsFinishGuide(TownsRootLayer::kPetsGuide));
  removeGuides();
  // Once seen, a later unlock brings the light but no second guide.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CREATE_PET_BAG");
  road.driver().step(90);
  EXPECT_TRUE(road.driver().findNode("TownPetsMenu")->isVisible());
  EXPECT_EQ(guides(), 0);
  PetManager::getInstance()->resetForTests();
}

// While a fishing activity runs the pond's arrow takes the activity's picture and glow; facing the
// pier it is the pier's arrow whatever runs.
TEST(TownWalkScreenTest, AFishingActivityGivesThePondArrowItsOwnPicture)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const TownsRootLayer::FishPondSource installed = TownsRootLayer::fishPond();
  ASSERT_TRUE(installed.activityRuns) << "the game tells whether a fishing activity runs";
  ActivityData festival;
  festival.id = 1;
  festival.type = ActivityData::kFishing;
  festival.beginTime = 1'700'000'000;
  festival.endTime = 1'800'000'000;
  ActivityManager::getInstance()->setActivities({festival}, festival.beginTime + 100);
  EXPECT_TRUE(installed.activityRuns());
  ActivityManager::getInstance()->setActivities({}, festival.beginTime + 100);
  EXPECT_FALSE(installed.activityRuns());
  const auto shows = [&road](const char* frame) {
    auto* button = dynamic_cast<MenuItemSprite*>(road.driver().findNode("TownFishButton"));
    auto* image = button ? dynamic_cast<Sprite*>(button->getNormalImage()) : nullptr;
    EXPECT_NE(button ? button->getChildByName("spine") : nullptr, nullptr) << "its glow loads";
    return image && image->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
  };
  struct Case {
    bool activity;
    int building;
    const char* frame;
  };
  for (const Case c : {Case{false, 2, "ui_fish_btn_arrow.png"}, Case{true, 2, "ui_fish_btn_arrow1.png"},
                       Case{true, 0, "ui_fish_btn_arrow2.png"}, Case{false, 0, "ui_fish_btn_arrow2.png"}}) {
    TownsRootLayer::FishPondSource source = installed;
    source.activityRuns = [c] { return c.activity; };
    TownsRootLayer::setFishPondSource(source);
    town->setBuildingIndex(c.building);
    town->createFishMenu();
    EXPECT_TRUE(shows(c.frame)) << c.frame << (c.activity ? " with" : " without") << " the activity";
    // A turn to another building redraws the button by the same rule.
    town->setBuildingIndex(c.building == 0 ? 0 : 5);
    EXPECT_TRUE(shows(c.frame)) << c.frame << " after a turn";
  }
  TownsRootLayer::setFishPondSource(installed);
}

// A werewolf is refused the pond with its tip and stays on the ring; the pier takes him.
TEST(TownWalkScreenTest, AWerewolfIsRefusedThePondButNotThePier)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->setBuildingIndex(2);
  road.driver().step(500);
  test_support::becomeWerewolf();
  ASSERT_TRUE(VornBuffManager::getInstance()->getTransformIntoWerewolf());
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 0);
  Node* note = road.driver().findNode("TownWerewolfNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(test_support::showsText(note, LocalString::getLocalString("700158")));
  note->removeFromParent();
  town->setBuildingIndex(0);
  road.driver().step(120);
  town->clickFishArrow();
  EXPECT_EQ(town->getHeroPlace(), 1) << "the pier does not ask";
  EXPECT_EQ(road.driver().findNode("TownWerewolfNote"), nullptr);
  road.driver().step(35);
  VornBuffManager::getInstance()->removeBuff(test_support::kWerewolfBuff, 208);
}
