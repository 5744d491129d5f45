// The dream entrance in town: its areas open the stage select, the dream difficulty select and the
// dream shop, its sign follows the dream difficulty, a run in progress blocks it, and its portal
// takes the town back to the normal descent.
#include "../town_buildings/BuildingFixture.h"

#include "hero/HeroManager.h"
#include "modes/LoginInformLayer.h"
#include "modes/SelectModeLayer.h"
#include "shop/DLShopLayer.h"
#include "town/TownsDreamVornLayer.h"

#include <gtest/gtest.h>

#include <filesystem>

// Drives the dream gate in a running town by touches and looks at which screens become children of
// the town. The fixture first brings the town into dream mode, then the tests tap named boxes of
// the gate, step frames and read the outcome from the town, the game controller or the event
// dispatcher. The gate, its sign and the portal share the chosen mode and difficulty kept in
// GameController, so these are set before the gate is built. A screen opened by one tap is removed
// before the next, as it would otherwise be found again or cover the gate.
USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

class DreamGate : public ::testing::Test {
 protected:
  // The language is set before a test makes its RoadDriver, and the sign names ending in _en
  // depend on it.
  void SetUp() override { RoadDriver::useLanguage("en_US.UTF-8"); }

  // The town turned to the dream mode, as the normal entrance's portal leaves it.
  TownsDreamVornLayer* reachGate(RoadDriver& road)
  {
    // Kept in the fixture because opened() searches the town's children; a test must therefore
    // have reached the gate before it calls opened().
    town = reachTown(road);
    if (!town) return nullptr;
    GameController* game = GameController::getInstance();
    // Mode 2 is opened with two difficulties and the first one chosen, so the sign starts at level
    // 1 and a test can still switch to level 2.
    game->setUnlockVornMode(2);
    game->setUnlockDifficulty(2, 2);
    game->setChooseDifficulty(2, 1);
    // The dream nightmare waits for the normal descent's third difficulty to be finished.
    game->setFinishDifficultyToDb(1, 3, false);
    game->setChooseVornMode(2);
    town->createVornScene(2, false);
    // The portal tells the town its tasks changed: the task note moves below the dream strip.
    static int kTownsTask = 1;
    // Listeners receive a bare pointer to the value; as a static it stays valid after this method
    // returns.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT", &kTownsTask);
    road.driver().step(40);
    // Null when the building is missing or of another type, which the tests assert before they use
    // the gate.
    return dynamic_cast<TownsDreamVornLayer*>(town->getBuilding(Kind::DreamVorn));
  }
  // Finds an open screen by its type among the direct children of the town, and returns null when
  // there is none. It does not wait, so the frames have to be stepped before the call.
  template <class Screen>
  Screen* opened(RoadDriver& road)
  {
    for (Node* child : town->getChildren()) {
      if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
    }
    (void)road;
    return nullptr;
  }

  TownsRootLayer* town = nullptr;
};

TEST_F(DreamGate, EachAreaOpensItsScreenAndTheSignFollowsTheChoice)
{
  RoadDriver road;
  TownsDreamVornLayer* gate = reachGate(road);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->getSignAttachment(), "dreamvorn-level1_en");
  EXPECT_NE(gate->getEdge(), nullptr);
  // Made before the frame is saved, so the path exists; nothing happens if the directory is
  // already there.
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/dream_gate_en.png");
  road.expectCleanScreen("the dream gate");

  road.driver().tap(boxCentre(gate, "bound_1"));
  road.driver().step(2);
  LoginInformLayer* select = opened<LoginInformLayer>(road);
  ASSERT_NE(select, nullptr) << "the building opens the stage select";
  // Taken away so that it neither catches the next tap nor counts as open in the later checks.
  select->removeFromParent();

  road.driver().tap(boxCentre(gate, "bound_2"));
  road.driver().step(20);
  SelectModeLayer* modes = opened<SelectModeLayer>(road);
  ASSERT_NE(modes, nullptr) << "the stone opens the difficulty select";
  EXPECT_EQ(modes->getShownMode(), 2) << "of the dream mode";
  // Chooses the second difficulty straight on the screen, without a touch. The choice must reach
  // both the game controller and the gate's sign without the town being built again.
  modes->clickMode(modes->getItem(2));
  road.driver().step(30);
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(2), 2);
  EXPECT_EQ(gate->getSignAttachment(), "dreamvorn-level2_en") << "the sign follows at once";
  // The select may have closed itself within the 30 frames, so it is looked up again instead of
  // using the old pointer, which could be dangling.
  if (SelectModeLayer* still = opened<SelectModeLayer>(road)) still->removeFromParent();

  road.driver().tap(boxCentre(gate, "bound_3"));
  road.driver().step(30);
  EXPECT_NE(opened<DLShopLayer>(road), nullptr) << "the stall opens the dream shop";
  if (DLShopLayer* shop = opened<DLShopLayer>(road)) shop->removeFromParent();

  road.driver().tap(boxCentre(gate, "bound_4"));
  road.driver().step(5);
  // Checked against all three screens, which also shows that the earlier ones were really removed.
  EXPECT_EQ(opened<LoginInformLayer>(road), nullptr);
  EXPECT_EQ(opened<SelectModeLayer>(road), nullptr);
  EXPECT_EQ(opened<DLShopLayer>(road), nullptr) << "the crystal only plays its animation";

  // A run in progress: nothing opens.
  DataController::setIsCrash(true);
  // The same tap opened the stage select above, so a null result here comes from the crash flag
  // alone. The flag is cleared afterwards so it does not stay set for later code.
  road.driver().tap(boxCentre(gate, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(opened<LoginInformLayer>(road), nullptr);
  DataController::setIsCrash(false);

  for (const auto& [language, format] : std::vector<std::pair<int, const char*>>{
           {0, "dreamvorn-level%d_en"}, {1, "dreamvorn-level%d_cn"}, {9, "dreamvorn-level%d_kr"},
           {10, "dreamvorn-level%d_jp"}, {3, nullptr}}) {
    // A language without a sign of its own gives null. It is turned into "-" on both sides,
    // because building a std::string from null is undefined and comparing the raw pointers would
    // not compare the text.
    const char* got = TownsDreamVornLayer::levelSignFormat(language);
    EXPECT_EQ(got ? std::string(got) : "-", format ? std::string(format) : "-") << language;
  }
}

TEST_F(DreamGate, ThePortalReturnsTheTownToTheNormalDescent)
{
  RoadDriver road;
  TownsDreamVornLayer* gate = reachGate(road);
  ASSERT_NE(gate, nullptr);
  std::vector<int> posted;
  // Records each posted value, with -1 for an event without data, so that a missing value cannot
  // be mistaken for the expected 1.
  auto* listener = EventListenerCustom::create("CHANGE_TOWNS_TASK_EVENT", [&posted](EventCustom* event) {
    posted.push_back(event->getUserData() ? *static_cast<int*>(event->getUserData()) : -1);
  });
  // Added after reachGate, which posts the same event with 1 itself and would make the count 2. A
  // fixed-priority listener belongs to no node, so it must be removed by hand before the local
  // vector it writes to is gone.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  road.driver().tap(boxCentre(gate, "bound_01"));
  road.driver().step(2);
  ASSERT_NE(road.driver().findNode("PortalTransition"), nullptr);
  // Enough frames for the transition to finish; the mode and the buildings are checked after it.
  road.driver().step(90);
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(GameController::getInstance()->getChooseVornMode(), 1);
  EXPECT_EQ(town->getBuilding(Kind::DreamVorn), nullptr);
  EXPECT_NE(town->getBuilding(Kind::Vorn), nullptr);
  EXPECT_EQ(std::count(posted.begin(), posted.end(), 1), 1) << "the town's task event once, with 1";
}

// A touch that travels more than the building's drag allowance opens nothing; the portal shows the
// fishing button again only from hero level 2.
TEST_F(DreamGate, ADragOpensNothingAndThePortalBringsTheFishingButtonBackFromLevelTwo)
{
  RoadDriver road;
  TownsDreamVornLayer* gate = reachGate(road);
  ASSERT_NE(gate, nullptr);
  const Vec2 stone = boxCentre(gate, "bound_1");
  road.driver().touchDown(stone);
  // One point beyond the allowance, so the release no longer counts as a tap even though the touch
  // began on the box that opens the stage select.
  road.driver().touchMove(stone + Vec2(0, TownsBaseLayer::kDragPoints + 1));
  road.driver().touchUp(stone + Vec2(0, TownsBaseLayer::kDragPoints + 1));
  road.driver().step(2);
  EXPECT_EQ(opened<LoginInformLayer>(road), nullptr) << "a drag is no tap";

  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    if (level == 2) {
      // The pass for level 1 left the town in the normal descent, so dream mode is set up again
      // and the gate is fetched anew; the old pointer belonged to the building that the portal
      // removed.
      GameController::getInstance()->setChooseVornMode(2);
      town->createVornScene(2, false);
      road.driver().step(10);
      gate = dynamic_cast<TownsDreamVornLayer*>(town->getBuilding(Kind::DreamVorn));
      ASSERT_NE(gate, nullptr);
    }
    HeroManager::getInstance()->nowLevel = level;
    Node* fish = town->getChildByName("TownFishMenu");
    ASSERT_NE(fish, nullptr);
    // Hidden by the test, so a visible button afterwards can be credited to the portal; at level 1
    // it has to stay hidden.
    fish->setVisible(false);
    gate->startPortal();
    road.driver().step(90);
    EXPECT_EQ(GameController::getInstance()->getChooseVornMode(), 1);
    EXPECT_EQ(fish->isVisible(), level >= 2);
  }
}

}  // namespace
