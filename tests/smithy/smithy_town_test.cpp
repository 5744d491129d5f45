// The smithy on the town ring: its skeleton and name tags, the option menu and the four screens
// it opens on the town, and the warehouse building's panel.
#include "../town/TownScreenSupport.h"

#include "monsters/cards/MonsterCardRootLayer.h"
#include "story/NoviceGuideLayer.h"
#include "ui/TipsLayer.h"
#include "town/CampEquipAnalyzeLayer.h"
#include "town/CampEquipSmeltingLayer.h"
#include "town/CampSmithLayer.h"
#include "town/TownsSmithyLayer.h"
#include "town/TownsWarehouseLayer.h"
#include "town/WareHouseLayer.h"

using namespace townscreen;

namespace {

// The point is in the skeleton's own coordinates; callers add a node's position or convert it to
// world space before using it as a touch.
Vec2 boxCentre(spine::SkeletonAnimation* skeleton, const std::string& box)
{
  const Rect rect = skeleton->getAttachmentBoundingBox(box);
  return Vec2(rect.getMidX(), rect.getMidY());
}

using test_support::showsText;

// Walks the whole tree below the root and counts the root too. The cast also matches classes
// derived from T, and a T nested in another T counts separately.
template <typename T>
int countOf(Node* root)
{
  int count = dynamic_cast<T*>(root) ? 1 : 0;
  for (Node* child : root->getChildren()) count += countOf<T>(child);
  return count;
}

// The language code keeps the runs from overwriting each other's pictures: "smithy_menu" with "en"
// becomes smithy_menu_en.png. Creating a directory that already exists is no error, so each call
// may do it.
std::string output(const std::string& name, const char* code)
{
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  return std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + code + ".png";
}

class SmithyTown : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(SmithyTown, TheSmithyMenuOpensItsFourScreensOnTheTown)
{
  // Set before the driver exists, so that the town it builds takes its texts in this language from
  // the start.
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->showPage(2);
  // The page change gets time to play out before any boxes are measured or touched.
  road.driver().step(120);
  auto* smithy = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(smithy, nullptr) << "the ring's smithy sector is the smithy building";
  EXPECT_EQ(smithy->getSkeleton()->getTag(), TownsSmithyLayer::kSkeletonTag);
  // The expected names come from the string table, so the same check holds in every language.
  EXPECT_TRUE(showsText(smithy, LocalString::getLocalString("299902")));
  EXPECT_TRUE(showsText(smithy, LocalString::getLocalString("299911")));
  road.expectCleanScreen("smithy building");
  road.driver().saveFrame(output("smithy_building", GetParam().code));

  const Vec2 menuArea = boxCentre(smithy->getSkeleton(), "bound_1") + smithy->getPosition();
  // A drag over the menu area opens nothing.
  const Vec2 world = smithy->convertToWorldSpace(menuArea);
  road.driver().touchDown(world);
  road.driver().touchMove(world + Vec2(0, 30));
  road.driver().touchUp(world + Vec2(0, 30));
  // Two steps give a menu time to appear if the drag had been taken for a tap.
  road.driver().step(2);
  EXPECT_EQ(smithy->getOptionMenu(), nullptr);

  // The counts are running totals, because opened screens stay on the town. Each row raises
  // exactly one count by one, so a button that opens the wrong screen, or two, shows up at once.
  struct Button {
    const char* area;
    int reforms, strengthens, smeltings, analyses;
  } const buttons[] = {{"toucharea_left02", 1, 0, 0, 0},
                       {"toucharea_left01", 1, 1, 0, 0},
                       {"toucharea_right01", 1, 1, 1, 0},
                       {"toucharea_right02", 1, 1, 1, 1}};
  for (const Button& button : buttons) {
    SCOPED_TRACE(button.area);
    // Calls the smithy directly instead of sending a touch, so the screens left open by earlier
    // rows do not come in between.
    smithy->tapAreas(menuArea);
    spine::SkeletonAnimation* menu = smithy->getOptionMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(currentAnimation(menu, 0), "show");
    // The menu's opening animation moves on before its button boxes are measured.
    road.driver().step(30);
    if (button.area == std::string("toucharea_right01")) road.driver().saveFrame(output("smithy_menu", GetParam().code));
    // A hit on a button answers false, while the miss at the end of this test, which closes the
    // menu, answers true. The menu is gone once the button's animation has run, so its pointer
    // must not be used after the steps below.
    EXPECT_FALSE(smithy->pressAt(boxCentre(menu, button.area) + menu->getPosition()));
    road.driver().step(40);
    EXPECT_EQ(smithy->getOptionMenu(), nullptr) << "the button's animation closes the menu";
    road.driver().saveFrame(output(std::string("smithy_open_") + button.area, GetParam().code));
    int reforms = 0;
    int strengthens = 0;
    for (Node* child : town->getChildren()) {
      // Reforming and strengthening share one class, so a count by class alone could not tell them
      // apart; the smith type does.
      if (auto* smith = dynamic_cast<CampSmithLayer*>(child)) ++(smith->getSmithType() == SMITH_REFORM ? reforms : strengthens);
    }
    EXPECT_EQ(reforms, button.reforms);
    EXPECT_EQ(strengthens, button.strengthens);
    EXPECT_EQ(countOf<CampEquipSmeltingLayer>(town), button.smeltings);
    EXPECT_EQ(countOf<CampEquipAnalyzeLayer>(town), button.analyses);
  }
  // A touch that begins away from the menu area and the buttons closes an open menu.
  smithy->tapAreas(menuArea);
  ASSERT_NE(smithy->getOptionMenu(), nullptr);
  // 2000 units up is far from the menu area and the buttons. The menu has to be gone as soon as
  // the call returns, with no step in between.
  EXPECT_TRUE(smithy->pressAt(menuArea + Vec2(0, 2000)));
  EXPECT_EQ(smithy->getOptionMenu(), nullptr);
}

TEST_P(SmithyTown, EachSmithyScreenTeachesWithItsOwnGuideText)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->showPage(2);
  road.driver().step(120);
  auto* smithy = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(smithy, nullptr);
  const Vec2 menuArea = boxCentre(smithy->getSkeleton(), "bound_1") + smithy->getPosition();
  // The guide number does double duty: it names the finished flag that is cleared and, as text,
  // the key of the string the guide must show.
  struct Screen {
    const char* area;
    int guide;
  } const screens[] = {{"toucharea_left02", 1000005}, {"toucharea_left01", 1000004},
                       {"toucharea_right01", 1000039}, {"toucharea_right02", 1000040}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.area);
    // Clearing the flag makes every opening count as a first visit, whatever the save or an
    // earlier language run has left.
    DataController::setIsFinishGuide(screen.guide, false);
    smithy->tapAreas(menuArea);
    spine::SkeletonAnimation* menu = smithy->getOptionMenu();
    ASSERT_NE(menu, nullptr);
    road.driver().step(30);
    smithy->pressAt(boxCentre(menu, screen.area) + menu->getPosition());
    road.driver().step(60);
    NoviceGuideLayer* guide = nullptr;
    // The guide is looked for among the scene's own children, not under the town. If there were
    // several, the last one would be taken.
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* found = dynamic_cast<NoviceGuideLayer*>(child)) guide = found;
    }
    ASSERT_NE(guide, nullptr) << "the first visit shows the screen's guide";
    ASSERT_NE(guide->getTextLabel(), nullptr);
    EXPECT_EQ(guide->getTextLabel()->getString(), LocalString::getLocalString(std::to_string(screen.guide)));
    // Invoked by hand in place of a tap. A guide still in the scene next round could be mistaken
    // for the new one.
    guide->callbackFun(nullptr);
    road.driver().step(30);
    // A copy, because removing a child changes the town's own list, which must not happen while it
    // is being walked. The copy also holds a reference to each node.
    const Vector<Node*> shown = town->getChildren();
    for (Node* child : shown) {
      // Only slide-in screens go; the buildings stay, so the next round starts from the town with
      // the smithy pointer still valid.
      if (dynamic_cast<SlideInUILayer*>(child)) child->removeFromParent();
    }
    road.driver().step(2);
  }
}

TEST_P(SmithyTown, TheWarehouseDoorOpensTheWarehouse)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->showPage(3);
  road.driver().step(120);
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  warehouse->tapAreas(boxCentre(warehouse->getSkeleton(), "bound_1") + warehouse->getPosition());
  road.driver().step(60);
  Scene* scene = Director::getInstance()->getRunningScene();
  // Searched from the scene, so the panel is found wherever it is attached. Exactly one means that
  // a single tap does not open it twice.
  ASSERT_EQ(countOf<WareHouseLayer>(scene), 1);
  road.driver().saveFrame(output("warehouse_town", GetParam().code));
  road.expectCleanScreen("warehouse panel");
}

TEST(SmithyTaskArea, WithoutATaskItOpensTheCardBookOnlyOnceTheCardsAreUnlocked)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  town->showPage(2);
  road.driver().step(120);
  auto* smithy = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(smithy, nullptr);
  // A precondition: the test covers only the behaviour of the task area while no task is set.
  ASSERT_EQ(smithy->getTaskId(), 0) << "a new save has no smith's task";
  const Vec2 taskArea = boxCentre(smithy->getSkeleton(), "bound_6") + smithy->getPosition();
  Scene* scene = Director::getInstance()->getRunningScene();
  GameController::getInstance()->setUnlockCard(false);
  // Counted before the tap, so a tip that is already on screen does not matter; only a new one
  // would break the equality.
  const int tips = countOf<TipsLayer>(scene);
  smithy->tapAreas(taskArea);
  road.driver().step(2);
  EXPECT_EQ(countOf<MonsterCardRootLayer>(scene), 0);
  EXPECT_EQ(countOf<TipsLayer>(scene), tips) << "a locked card book shows nothing at all";
  GameController::getInstance()->setUnlockCard(true);
  // The same tap on the same point as before: only the unlock flag has changed, so it alone
  // accounts for the card book opening.
  smithy->tapAreas(taskArea);
  road.driver().step(2);
  EXPECT_EQ(countOf<MonsterCardRootLayer>(scene), 1);
}

// The smithy's task area is the one way into the card book: with the cards unlocked, the town
// shows no button of its own for it and the smithy's other areas open something else or nothing.
TEST(SmithyTaskArea, NoOtherPartOfTheTownOpensTheCardBook)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Unlocked before the page is shown and searched, so a missing button or book cannot be put down
  // to the lock.
  GameController::getInstance()->setUnlockCard(true);
  town->showPage(2);
  road.driver().step(120);
  auto* smithy = dynamic_cast<TownsSmithyLayer*>(town->getBuilding(Kind::Smithy));
  ASSERT_NE(smithy, nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_FALSE(showsText(scene, LocalString::getLocalString("904017"))) << "a card book button on the town";
  const Rect taskArea = smithy->getSkeleton()->getAttachmentBoundingBox("bound_6");
  for (const char* area : {"bound_2", "bound_3", "bound_4", "bound_5", "bound_01", "bound_02"}) {
    SCOPED_TRACE(area);
    const Rect box = smithy->getSkeleton()->getAttachmentBoundingBox(area);
    // A box with no width would give a meaningless centre, and the tap on it would prove nothing.
    ASSERT_GT(box.size.width, 0.0f);
    const Vec2 centre(box.getMidX(), box.getMidY());
    // Both are in the skeleton's coordinates. A centre inside the task area would rightly open the
    // card book and spoil the check.
    ASSERT_FALSE(taskArea.containsPoint(centre));
    // Sent through the driver as a real touch, so whatever part of the town lies at that point can
    // answer it, not just the smithy.
    road.driver().tap(smithy->convertToWorldSpace(centre));
    road.driver().step(10);
    EXPECT_EQ(countOf<MonsterCardRootLayer>(scene), 0);
  }
  // The counter-check: without it, the zeros above could also come from taps that never arrive.
  road.driver().tap(boundCentre(smithy, "bound_6"));
  road.driver().step(10);
  EXPECT_EQ(countOf<MonsterCardRootLayer>(scene), 1) << "the task area itself opens it";
}

// Runs each SmithyTown test once per language; the SmithyTaskArea tests are plain ones and run
// once.
INSTANTIATE_TEST_SUITE_P(Languages, SmithyTown, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
