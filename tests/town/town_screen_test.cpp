// The town hub as the player meets it: reached through the loading screen, read back in every
// language, turned by drags and tapped.
#include "../support/WindowFrame.h"
#include "TownScreenSupport.h"

#include "cocos2d/extension/ScrollView.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "quests/NewTaskManager.h"
#include "shop/CampShopLayer.h"
#include "town/TownsSmithyLayer.h"
#include "town/WealthStatusLayer.h"
#include "hero/ZevuziDodOrazeru.h"

USING_NS_CC;
using namespace townscreen;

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
// shows the time the activity has left by the stored network time, and no plate without one.
TEST_P(TownScreenTest, TheShopStreetsThirdPlateShowsTheFireworksTimeLeft)
{
  // The activity clock runs an hour ahead of the stored network time; the plate counts from the
  // latter: 1 day, 2 hours, 3 minutes and 4 seconds.
  const long long kNetwork = DataController::getNetworkTime();
  const long long kNow = kNetwork + 3600;
  constexpr long long kLeft = 86400 + 2 * 3600 + 3 * 60 + 4;
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ActivityManager* activities = ActivityManager::getInstance();
  activities->setUtcOffset([] { return 0LL; });
  ActivityData fireworks;
  fireworks.id = 31;
  fireworks.type = kActivityFireworks;
  fireworks.beginTime = kNow - 86400;
  fireworks.endTime = kNetwork + kLeft;
  activities->setActivities({fireworks}, kNow);
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  ASSERT_EQ(DataController::getNetworkTime(), kNetwork);
  auto* street = town->getBuilding(Kind::Shop);
  ASSERT_NE(street, nullptr);
  Node* plate = street->getChildByName(std::string("NamePlate") + TownsShopLayer::kThirdNameId);
  ASSERT_NE(plate, nullptr) << "the fireworks activity runs";
  auto* name = dynamic_cast<Label*>(plate->getChildByName("NamePlateName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), LocalString::getLocalString(TownsShopLayer::kThirdNameId));
  if (std::string(GetParam().code) == "en" || std::string(GetParam().code) == "zh") {
    EXPECT_EQ(name->getString(), std::string(GetParam().code) == "zh" ? "烟花师" : "Sparkler");
  }
  auto* left = dynamic_cast<Label*>(plate->getChildByName("NamePlateTitle"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getString(), "1" + LocalString::getLocalString("521178") + "2" + LocalString::getLocalString("521179"));
  spine::spBone* bone = street->getSkeleton()->findBone("npc_name_node_3");
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(plate->getPosition(), street->getSkeleton()->getPosition() + Vec2(bone->worldX, bone->worldY));
  town->setBuildingIndex(1);
  road.driver().step(20);
  test_support::checkShot(road.driver(), "town_fireworks_plate", GetParam().code);

  // Ended by the network time, or not listed: the street has no third plate.
  for (long long end : {kNetwork, 0LL}) {
    fireworks.endTime = end;
    activities->setActivities(end ? std::vector<ActivityData>{fireworks} : std::vector<ActivityData>{}, kNow);
    TownsShopLayer* rebuilt = TownsShopLayer::create(nullptr);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getChildByName(std::string("NamePlate") + TownsShopLayer::kThirdNameId), nullptr) << end;
    EXPECT_NE(rebuilt->getChildByName("NamePlate299901"), nullptr) << "the keeper's plate stays";
  }
  ActivityManager::destroyInstance();
}

namespace {

int notesLines(Node* notes)
{
  int lines = 0;
  std::function<void(Node*)> count = [&](Node* node) {
    for (Node* child : node->getChildren()) count(child);
    lines += node->getName() == "NotesLine";
  };
  count(notes);
  return lines;
}

// A light pixel of the roof's words in the notes panel's lowest 80 points (the frame without the
// panel) is the same with the panel.
void expectGateWordsWhole(RoadDriver& road, DungeonNotesPanel* notes)
{
  Node* content = notes->getChildByName("NotesContent");
  ASSERT_NE(content, nullptr);
  Rect panel;
  for (Node* part : content->getChildren()) {
    const Rect own = RectApplyAffineTransform(part->getBoundingBox(), content->getNodeToWorldAffineTransform());
    panel = panel.size.width > 0 ? panel.unionWithRect(own) : own;
  }
  // Its lowest 80 points: where the roof is, below the sky's sun.
  const float bottom = std::max(panel.getMinY(), 0.0f);
  const Rect over(std::max(panel.getMinX(), 0.0f), bottom, panel.size.width, std::min(80.0f, panel.getMaxY() - bottom));
  cocos2d::frame_drawing::setDrawEvery(1);
  GLView* view = Director::getInstance()->getOpenGLView();
  notes->setVisible(false);
  road.driver().step(1);
  const PixelRows without = view->readPixels(over);
  notes->setVisible(true);
  road.driver().step(1);
  const PixelRows with = view->readPixels(over);
  ASSERT_EQ(with.rgba.size(), without.rgba.size());
  int words = 0, covered = 0;
  for (size_t i = 0; i + 3 < without.rgba.size(); i += 4) {
    const uint8_t r = without.rgba[i], g = without.rgba[i + 1], b = without.rgba[i + 2];
    // The roof's words are near white; its stones, the sky and the glows are not.
    if (std::min({r, g, b}) < 215 || std::max({r, g, b}) - std::min({r, g, b}) > 30) continue;
    ++words;
    covered += std::equal(with.rgba.begin() + i, with.rgba.begin() + i + 3, without.rgba.begin() + i) ? 0 : 1;
  }
  EXPECT_EQ(covered, 0) << "of " << words << " light pixels under the notes";
}

}  // namespace

// The mission notes hang over the gate's roof: they may cover its stones, never its words, with a new
// player's two tasks or with every list full (the list scrolls sooner).
TEST_P(TownScreenTest, TheFirstMissionNotesLeaveTheGateRoofsWordsWhole)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The ring settles at the gate.
  road.driver().step(300);
  DungeonNotesPanel* notes = town->getTaskNote();
  ASSERT_NE(notes, nullptr);
  ASSERT_GE(notesLines(notes), 2) << "the first main and branch tasks";
  expectGateWordsWhole(road, notes);
  {
    SCOPED_TRACE("every list full");
    // Lists of the server's day and week, so none is reset.
    constexpr long long kNow = 1798000000;
    DataController::setNetWorkTime(kNow);
    NewTaskManager* tasks = NewTaskManager::getInstance();
    tasks->dailyTaskResetTime = tasks->weekTaskResetTime = std::to_string(kNow);
    tasks->dailyTasks = "2003;0;0,2006;0;0,2002;0;0";
    tasks->weekTasks = "4001;0;0,4002;0;0,4003;0;0";
    tasks->refreshAllTasks();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(WealthStatusLayer::kTasksChangedEvent);
    road.driver().step(5);
    notes = town->getTaskNote();
    ASSERT_NE(notes, nullptr);
    ASSERT_GE(notesLines(notes), 8) << notesLines(notes) << " lines; main, branch, three daily and three weekly tasks";
    expectGateWordsWhole(road, notes);
    // The list scrolls and opens at its first lines.
    auto* list = dynamic_cast<extension::ScrollView*>(notes->getChildByName("NotesContent")->getChildByName("NotesScrollView"));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->getContentSize().height, list->getViewSize().height);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->getViewSize().height - list->getContentSize().height);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_notes_full_" + GetParam().code + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TownScreenTest, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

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
  PetManager::getInstance()->setSelectPetId(-1);
  PetManager::getInstance()->setBattlePetEnabled(false);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  auto& driver = road.driver();
  driver.step(30);
  // The way back to town reads the pets from the save again.
  pet = PetManager::getInstance()->getBattlePet();
  ASSERT_NE(pet, nullptr) << "the battle pet is read back";
  Node* heroPivot = driver.findNode("HeroPivot");
  Node* petPivot = driver.findNode("PetPivot");
  ASSERT_NE(heroPivot, nullptr);
  ASSERT_NE(petPivot, nullptr);
  EXPECT_EQ(pet->getParent(), petPivot);
  // Pet 101 stands at half size on the ring (the others at 0.65), the one the pet screens select.
  EXPECT_FLOAT_EQ(pet->getScale(), 0.5f);
  EXPECT_EQ(PetManager::getInstance()->getSelectPetId(), 101);
  EXPECT_TRUE(PetManager::getInstance()->isBattlePetEnabled());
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
  // On to the next building; a new touch while both walk holds the pet for its first 0.4 s,
  // though the hero walks on away from it.
  driver.touchDown(Vec2(500, 600));
  driver.step();
  driver.touchMove(Vec2(73, 600));
  driver.touchUp(Vec2(73, 600));
  driver.step(30);
  driver.touchDown(Vec2(500, 600));
  const float petHeld = petPivot->getRotation();
  const float heroOn = heroPivot->getRotation();
  driver.step(20);
  EXPECT_FLOAT_EQ(petPivot->getRotation(), petHeld) << "a third of a second into the touch";
  EXPECT_GT(std::fabs(heroPivot->getRotation() - heroOn), 5.0f) << "the hero walks on meanwhile";
  driver.step(10);
  EXPECT_NE(petPivot->getRotation(), petHeld) << "half a second into it the pet follows again";
  driver.touchUp(Vec2(500, 600));
  driver.step();
  // Sent to war again, the pet keeps its holder's turn.
  petPivot->setRotation(heroPivot->getRotation() - 2);
  const float kept = petPivot->getRotation();
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetManager::kRefreshGoToWarEvent);
  EXPECT_EQ(pet->getParent(), petPivot);
  EXPECT_FLOAT_EQ(petPivot->getRotation(), kept);
  PetManager::getInstance()->resetForTests();
}

// Where the town lays its pieces: the ring low at the screen's centre under the edge buttons, the
// buildings on it at their sectors in their order, the hero's pivot above them, the slide guide
// and the bill hint on the layer.
TEST(TownRingScreenTest, TheRingAndItsPiecesLieAtTheirPlacesAndLayers)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  Node* wheel = town->getWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->getParent(), town);
  EXPECT_EQ(wheel->getPosition(), Vec2(win.width / 2, -450));
  EXPECT_EQ(wheel->getLocalZOrder(), 2);
  std::vector<std::string> order;
  for (Node* child : wheel->getChildren()) {
    if (auto* building = dynamic_cast<TownsBuildingLayer*>(child)) {
      order.push_back(building->getName());
      EXPECT_EQ(building->getAnchorPoint(), Vec2::ZERO) << building->getName();
    }
  }
  // The gate is built first (z-order 1), then the others at 2 in the order the ring adds them.
  const std::vector<std::string> expected = {
      town->getBuilding(Kind::Vorn)->getName(),         town->getBuilding(Kind::Shop)->getName(),
      town->getBuilding(Kind::Warehouse)->getName(),    town->getBuilding(Kind::Mission)->getName(),
      town->getBuilding(Kind::Smithy)->getName(),       town->getBuilding(Kind::InfiniteVorn)->getName()};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(town->getBuilding(Kind::Vorn)->getLocalZOrder(), 1);
  const std::pair<Kind, float> sectors[] = {{Kind::Vorn, 0},        {Kind::Shop, 60},     {Kind::Smithy, 120},
                                            {Kind::Warehouse, 180}, {Kind::Mission, 240}, {Kind::InfiniteVorn, 300}};
  for (const auto& [kind, angle] : sectors) {
    EXPECT_FLOAT_EQ(town->getBuilding(kind)->getRotation(), angle) << static_cast<int>(kind);
    if (kind != Kind::Vorn) {
      EXPECT_EQ(town->getBuilding(kind)->getLocalZOrder(), 2) << static_cast<int>(kind);
    }
  }
  Node* pivot = road.driver().findNode("HeroPivot");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->getParent(), wheel);
  EXPECT_EQ(pivot->getLocalZOrder(), 999 - 600);
  Node* guide = road.driver().findNode("SlideGuide");
  ASSERT_NE(guide, nullptr) << "mode 1 before the first turn";
  EXPECT_EQ(guide->getPosition(), Vec2(win.width / 2, 180));
  EXPECT_EQ(guide->getLocalZOrder(), TownsRootLayer::kHudZ);
  Node* billHint = road.driver().findNode("TownBillHint");
  ASSERT_NE(billHint, nullptr);
  EXPECT_EQ(billHint->getParent(), town);
  EXPECT_EQ(billHint->getLocalZOrder(), 100);
  Node* arrow = road.driver().findNode("TaskArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getLocalZOrder(), TownsRootLayer::kHudZ);
  EXPECT_EQ(GameController::getInstance()->getLocation(), 1) << "the town is the current scene";
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  EXPECT_EQ(GameController::getInstance()->getLocation(), 3) << "and no more once it went";
}

// The ring's pieces are made in their order: the smithy, the gate for the mode, the mission, the
// warehouse, the shop, the endless dungeon, and the lake last.
TEST(TownRingScreenTest, TheRingsPiecesAreMadeInTheirOrder)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  std::vector<std::string> made;
  // Every maker and the lake note what they make while the guard lives, then come back.
  struct Recording {
    std::vector<std::pair<Kind, TownsBuildingLayer::Maker>> makers;
    TownsRootLayer::FishPondSource pond = TownsRootLayer::fishPond();
    ~Recording()
    {
      for (auto& [kind, maker] : makers) TownsBuildingLayer::setMaker(kind, maker);
      TownsRootLayer::setFishPondSource(pond);
    }
  } recording;
  for (Kind kind : {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn}) {
    TownsBuildingLayer::Maker maker = TownsBuildingLayer::makerOf(kind);
    ASSERT_TRUE(maker) << TownsBuildingLayer::specOf(kind).layerName;
    recording.makers.emplace_back(kind, maker);
    TownsBuildingLayer::setMaker(kind, [&made, kind, maker](TownsBuildingLayer::ClickHandler onClick) {
      made.emplace_back(TownsBuildingLayer::specOf(kind).layerName);
      return maker(std::move(onClick));
    });
  }
  TownsRootLayer::FishPondSource pond = recording.pond;
  pond.lake = [&made, lake = recording.pond.lake]() -> Node* {
    made.emplace_back("lake");
    return lake ? lake() : nullptr;
  };
  TownsRootLayer::setFishPondSource(pond);
  // The town goes first: a new one takes the hero the old one gives back when it goes.
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  Director::getInstance()->replaceScene(TownsRootLayer::createScene());
  road.driver().step(3);
  const auto name = [](Kind kind) { return std::string(TownsBuildingLayer::specOf(kind).layerName); };
  EXPECT_EQ(made, (std::vector<std::string>{name(Kind::Smithy), name(Kind::Vorn), name(Kind::Mission), name(Kind::Warehouse),
                                             name(Kind::Shop), name(Kind::InfiniteVorn), "lake"}));
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
}

// The task arrow at the screen's edge toward the nearest building with a task, with the icon of
// that task's state.
TEST(TownRingScreenTest, TheTaskArrowStandsAtTheEdgeTowardTheNearestTaskWithItsIcon)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  auto* arrow = dynamic_cast<Sprite*>(road.driver().findNode("TaskArrow"));
  ASSERT_NE(arrow, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const Size size = arrow->getContentSize();
  const auto icon = [arrow]() -> Sprite* { return dynamic_cast<Sprite*>(arrow->getChildByName("TaskIcon")); };
  ASSERT_EQ(town->ring().index(), 0);
  // A fresh save: the shop street's third name node waits for its tiger task, so the arrow points
  // right to the shop with the complete icon, also after the town's marks are refreshed.
  for (int refresh = 0; refresh < 2; ++refresh) {
    SCOPED_TRACE(refresh);
    if (refresh) Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("NPC_TASK_UPDATE");
    road.driver().step();
    EXPECT_EQ(npcs->getTaskGuideposts(), std::vector<std::string>{"1|complete"});
    ASSERT_TRUE(arrow->isVisible());
    EXPECT_TRUE(arrow->isFlippedX());
    ASSERT_NE(icon(), nullptr);
    EXPECT_TRUE(icon()->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_task_complete.png")));
  }
  // The smithy's own refresh touches only its own guidepost.
  auto* smithy = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(smithy, nullptr);
  smithy->refreshTaskMark();
  EXPECT_EQ(npcs->getTaskGuideposts(), std::vector<std::string>{"1|complete"});
  npcs->removeTaskGuidepost("1");
  road.driver().step();
  EXPECT_FALSE(arrow->isVisible()) << "no task";
  // Buildings 1 and 5 are both one step away: the earlier entry, to the right.
  npcs->addTaskGuidepost("1|receive");
  npcs->addTaskGuidepost("5|complete");
  road.driver().step();
  ASSERT_TRUE(arrow->isVisible());
  EXPECT_TRUE(arrow->isFlippedX());
  EXPECT_EQ(arrow->getPosition(), Vec2(win.width - size.width / 2, win.height / 2));
  ASSERT_NE(icon(), nullptr);
  EXPECT_TRUE(icon()->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_task_new.png")));
  EXPECT_EQ(icon()->getPosition(), Vec2(44, size.height / 2));
  EXPECT_FLOAT_EQ(icon()->getScale(), 0.55f);
  npcs->removeTaskGuidepost("1|receive");
  npcs->removeTaskGuidepost("5|complete");
  // Building 4, two steps to the left, with a daily task.
  npcs->addTaskGuidepost("4|dailyComplete");
  road.driver().step();
  ASSERT_TRUE(arrow->isVisible());
  EXPECT_FALSE(arrow->isFlippedX());
  EXPECT_EQ(arrow->getPosition(), Vec2(size.width / 2, win.height / 2));
  ASSERT_NE(icon(), nullptr);
  EXPECT_TRUE(icon()->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_task_everyday.png")));
  EXPECT_EQ(icon()->getPosition(), Vec2(66, size.height / 2));
  npcs->removeTaskGuidepost("4|dailyComplete");
  // A task at the building in front alone shows no arrow.
  npcs->addTaskGuidepost("0|receive");
  road.driver().step();
  EXPECT_FALSE(arrow->isVisible());
  npcs->removeTaskGuidepost("0|receive");
}

TEST(TownRingScreenTest, TheSlideGuideShowsOnlyInTheFirstModeUntilItIsDone)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  struct Case {
    int mode;
    bool done;
    bool shown;
  };
  for (const Case& c : {Case{1, false, true}, Case{1, true, false}, Case{3, false, false}, Case{4, false, false},
                        Case{2, false, false}}) {
    game->setChooseVornMode(c.mode);
    DataController::setIsDoneTheSlideGuide(c.done);
    Scene* scene = TownsRootLayer::createScene();
    ASSERT_NE(scene, nullptr);
    Node* layer = scene->getChildByTag(TownsRootLayer::kTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildByName("SlideGuide") != nullptr, c.shown) << "mode " << c.mode << ", done " << c.done;
  }
  game->setChooseVornMode(1);
  DataController::setIsDoneTheSlideGuide(false);
}

TEST(TownRingScreenTest, DragsAndFlicksTurnTheRealRingToABuilding)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  ASSERT_NE(driver.findNode("SlideGuide"), nullptr) << "a new player is shown how to turn the ring";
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
  EXPECT_EQ(driver.findNode("SlideGuide"), nullptr) << "the first turn to another building ends the guide";
  EXPECT_TRUE(DataController::getIsDoneTheSlideGuide());

  // A quick flick of 120 points to the right (11.25 degrees) goes back exactly one building.
  driver.touchDown(Vec2(200, 600));
  driver.step(3);
  driver.touchMove(Vec2(320, 600));
  driver.touchUp(Vec2(320, 600));
  settleRing(road);
  EXPECT_EQ(town->ring().index(), 0);
  EXPECT_FLOAT_EQ(town->getWheel()->getRotation(), 0);

  // A slow drag of 100 points (9.4 degrees) springs back to the same building, which still plays its
  // turn end: the drag passed 5 degrees.
  auto* gate = dynamic_cast<TownsBaseLayer*>(driver.findNode("TownsVornLayer"));
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->getSkeleton(), nullptr);
  gate->getSkeleton()->clearTrack(99);
  driver.touchDown(Vec2(300, 600));
  driver.step(30);
  driver.touchMove(Vec2(400, 600));
  driver.touchUp(Vec2(400, 600));
  EXPECT_EQ(town->ring().index(), 0);
  EXPECT_NE(gate->getSkeleton()->getCurrent(99), nullptr) << "the turn end plays after a drag of more than 5 degrees";
  settleRing(road);

  // The hero walks on his pivot to stay at the top of the turned ring.
  town->turnToBuilding(3);
  driver.step(600);
  Node* pivot = driver.findNode("HeroPivot");
  ASSERT_NE(pivot, nullptr);
  EXPECT_NEAR(std::fmod(pivot->getRotation() + 360, 360.0f), 180, 0.01f);
}

// Made current at once, the shop street's turn leaves the hero's pivot at -60 with his place at 60:
// he walks 1.85 x 0.5 degrees a frame while far from it (a sixth of the distance above 1.85) and
// 0.85 x 0.5 within 5.1 degrees, and stands at his place once within half a degree.
TEST(TownRingScreenTest, TheHeroWalksFastWhileFarFromHisPlaceAndSlowsNearIt)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  Node* pivot = road.driver().findNode("HeroPivot");
  ASSERT_NE(pivot, nullptr);
  town->setBuildingIndex(1);
  ASSERT_FLOAT_EQ(pivot->getRotation(), -60);
  int far = 0;
  int near = 0;
  for (int frame = 0; frame < 300 && pivot->getRotation() != 60; ++frame) {
    const float before = pivot->getRotation();
    road.driver().step();
    const float step = pivot->getRotation() - before;
    const float left = 60 - before;
    SCOPED_TRACE(before);
    if (left > 11.1f) {
      EXPECT_NEAR(step, 0.925f, 1e-3f);
      ++far;
    } else if (left > 0.5f && left < 5.1f) {
      EXPECT_NEAR(step, 0.425f, 1e-3f);
      ++near;
    }
  }
  EXPECT_FLOAT_EQ(pivot->getRotation(), 60) << "at his place";
  EXPECT_GT(far, 100);
  EXPECT_GT(near, 5);
}

// A turn plays the end of its direction on the building it stops at: "right_end" for a drag to the
// right onto another building or a drag to the left that springs back, "left_end" otherwise. The
// fish arrow takes the pier's picture and animation at the gate and the pond's elsewhere.
TEST(TownRingScreenTest, TurnsEndInTheirDirectionAndTheFishArrowFollowsThePier)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  auto* fish = dynamic_cast<MenuItemSprite*>(driver.findNode("TownFishButton"));
  ASSERT_NE(fish, nullptr);
  const auto showsArrow = [fish](const char* frame) {
    SpriteFrame* wanted = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    auto* normal = dynamic_cast<Sprite*>(fish->getNormalImage());
    auto* selected = dynamic_cast<Sprite*>(fish->getSelectedImage());
    return normal && selected && normal->isFrameDisplayed(wanted) && selected->isFrameDisplayed(wanted);
  };
  auto* arrows = dynamic_cast<spine::SkeletonAnimation*>(fish->getChildByName("spine"));
  ASSERT_NE(arrows, nullptr);
  struct Case {
    const char* what;
    float dx;       // a slow drag, released after the flick window
    int building;   // where the ring stops
    const char* end;
  };
  // 427 points is 40 degrees (past half a step), 100 points 9.4 degrees (back to the same building).
  const Case cases[] = {
      {"left onto the shop street", -427, 1, "left_end"},
      {"right back onto the gate", 427, 0, "right_end"},
      {"left, springing back", -100, 0, "right_end"},
      {"right, springing back", 100, 0, "left_end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TownsBuildingLayer* stop = town->getBuilding(static_cast<Kind>(c.building));
    ASSERT_NE(stop, nullptr);
    stop->getSkeleton()->clearTrack(99);
    const float from = c.dx < 0 ? 540 : 100;
    driver.touchDown(Vec2(from, 600));
    driver.step(30);
    driver.touchMove(Vec2(from + c.dx, 600));
    driver.touchUp(Vec2(from + c.dx, 600));
    EXPECT_EQ(town->ring().index(), c.building);
    EXPECT_EQ(currentAnimation(stop->getSkeleton(), 99), c.end);
    settleRing(road);
    EXPECT_EQ(currentAnimation(arrows, 0), c.building == 0 ? "idle2" : "idle");
    EXPECT_TRUE(showsArrow(c.building == 0 ? "ui_fish_btn_arrow2.png" : "ui_fish_btn_arrow.png"));
  }
}

TEST(TownRingScreenTest, ATapOnABuildingsBoxOpensItsScreen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The smithy's menu area opens its option menu.
  town->setBuildingIndex(2);
  road.driver().step(10);
  auto* building = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(building, nullptr);
  road.driver().tap(boundCentre(building, "bound_1"));
  road.driver().step(2);
  EXPECT_NE(building->getOptionMenu(), nullptr);
  EXPECT_EQ(currentAnimation(building->getSkeleton(), 51), "trigger_1");
  building->closeOptionMenu();

  // The warehouse's fashion corner opens the costume screen.
  town->setBuildingIndex(3);
  road.driver().step(10);
  road.driver().tap(boundCentre(town->getBuilding(Kind::Warehouse), "bound_4"));
  road.driver().step(20);
  Node* fashion = road.driver().findNode("FashionLayer");
  ASSERT_NE(fashion, nullptr);
  road.expectCleanScreen("costume screen");
  fashion->removeFromParent();
  road.driver().step(2);

  // The shop building's pop-up: its middle area opens the camp shop on the town's root layer, at
  // the screens' 999 (not over the scene).
  town->setBuildingIndex(static_cast<int>(Kind::Shop));
  road.driver().step(10);
  road.driver().tap(boundCentre(town->getBuilding(Kind::Shop), "bound_1"));
  road.driver().step(40);
  auto* popup = dynamic_cast<spine::SkeletonAnimation*>(road.driver().findNode(TownsShopLayer::kPopupName));
  ASSERT_NE(popup, nullptr);
  // Opened over the keeper at the street's left edge, every button it shows lies on the screen.
  const Rect screen(Vec2::ZERO, Director::getInstance()->getVisibleSize());
  int buttonsShown = 0;
  for (const char* slotName : {"left", "middle", "right", "soleft"}) {
    spine::spSlot* slot = popup->findSlot(slotName);
    if (!slot || !slot->attachment) continue;
    const Rect area = popup->getAttachmentBoundingBox(std::string("toucharea_") + slotName);
    const Rect world = RectApplyAffineTransform(area, popup->getNodeToWorldAffineTransform());
    EXPECT_TRUE(screen.containsPoint(world.origin) && screen.containsPoint(Vec2(world.getMaxX(), world.getMaxY())))
        << slotName << " button at " << world.getMinX() << ".." << world.getMaxX();
    ++buttonsShown;
  }
  EXPECT_GE(buttonsShown, 3);
  const Rect middle = popup->getAttachmentBoundingBox("toucharea_middle");
  road.driver().tap(popup->convertToWorldSpace(Vec2(middle.getMidX(), middle.getMidY())));
  road.driver().step(2);
  CampShopLayer* camp = nullptr;
  for (Node* child : town->getChildren()) {
    if (auto* found = dynamic_cast<CampShopLayer*>(child)) camp = found;
  }
  ASSERT_NE(camp, nullptr) << "on the town's root layer";
  EXPECT_EQ(camp->getLocalZOrder(), 999);
  EXPECT_EQ(camp->getKind(), CampShopLayer::kCampShop);
  camp->removeFromParent();
  road.driver().step(2);

  // The gate's doors lead into the dungeon.
  town->setBuildingIndex(0);
  road.driver().step(10);
  EXPECT_FALSE(town->isLeaving());
  road.driver().tap(boundCentre(town->getBuilding(Kind::Vorn), "bound_1"));
  EXPECT_TRUE(TownsRootLayer::getInstance() == town && town->isLeaving()) << "the camp is marked left as the run starts";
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

// The sky is stretched to the window's height against 1136 on phones; a tablet's keeps its own.
TEST(TownSkyScreenTest, TheSkyStretchesToTheWindowOnPhonesOnly)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  test_support::WindowFrame window;
  struct Case {
    const char* what;
    Size frame;
    bool tablet;
  };
  // Both windows are 640 points wide and about 853 high; only the first is a tablet's.
  for (const Case& c : {Case{"a tablet", Size(768, 1024), true}, Case{"a phone", Size(600, 800), false}}) {
    SCOPED_TRACE(c.what);
    window.use(c.frame, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH);
    const float height = Director::getInstance()->getWinSize().height;
    ASSERT_NEAR(height, 853.33f, 1.0f);
    // A building the sky was not built for, so that it is built again.
    town->setBuildingIndex(c.tablet ? 1 : 2);
    Node* sky = road.driver().findNode("TownSky1");
    ASSERT_NE(sky, nullptr);
    EXPECT_FLOAT_EQ(sky->getScaleY(), c.tablet ? 1.0f : height / 1136);
  }
  window.restore();
  town->setBuildingIndex(0);
}

// A phone whose visible rectangle leaves more than 10 points above it (a notch): the skies stretch
// a further 1.4 times and sit 100 points lower; without the inset they stand at the window's middle.
TEST(TownSkyScreenTest, UnderANotchTheSkiesStretchFurtherAndSitLower)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  test_support::WindowFrame window;
  struct Case {
    const char* what;
    Size frame;
    float topInset;
  };
  // 1136 design points cropped evenly to 1056: 40 above and 40 below.
  for (const Case& c : {Case{"a notch of 40 points", Size(640, 1056), 40}, Case{"no notch", Size(640, 1136), 0}}) {
    SCOPED_TRACE(c.what);
    window.use(c.frame, Size(640, 1136), ResolutionPolicy::NO_BORDER);
    const Size win = Director::getInstance()->getWinSize();
    const Rect safe = Director::getInstance()->getSafeAreaRect();
    ASSERT_FLOAT_EQ(win.height - (safe.origin.y + safe.size.height), c.topInset);
    town->setBuildingIndex(c.topInset > 0 ? 1 : 2);
    for (const char* name : {"TownSky1", "TownSky2", "TownSky3"}) {
      Node* sky = road.driver().findNode(name);
      ASSERT_NE(sky, nullptr) << name;
      const bool notch = c.topInset > 10;
      EXPECT_FLOAT_EQ(sky->getScaleY(), win.height / 1136 * (notch ? 1.4f : 1.0f)) << name;
      EXPECT_EQ(sky->getPosition(), Vec2(win.width / 2, win.height / 2 - (notch ? 100 : 0))) << name;
    }
  }
  window.restore();
  town->setBuildingIndex(0);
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
  // On the tavern's map a change of weather leaves the sky alone.
  ZevuziDodOrazeru::getInstance()->inBar = true;
  weather->updateTime(1900 - weather->getCurrentHour());
  ASSERT_EQ(weather->getWeather(), 4);
  road.driver().step();
  EXPECT_EQ(currentAnimation(town->getSunMoon(4), 0), "sun_idle");
  ZevuziDodOrazeru::getInstance()->inBar = false;
  weather->updateTime(3600.5f - weather->getCurrentHour());  // past the wrap: back to 1, then 3
  weather->updateTime(1300);
  ASSERT_EQ(weather->getWeather(), 3);
  road.driver().step(60);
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
  // Hidden 1 s after its end began: a few frames either side.
  road.driver().step(56);
  EXPECT_TRUE(town->getSunMoon(1)->isVisible()) << "still setting";
  road.driver().step(8);
  EXPECT_FALSE(town->getSunMoon(1)->isVisible());
}
