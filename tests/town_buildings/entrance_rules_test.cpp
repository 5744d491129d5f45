// The dungeon entrance's rules at their edges: taps wait half a second, the mode select and the
// board open from their areas, the sign follows the chosen mode and difficulty, the one-shot areas
// chime once per facing, the portal refuses every unlocked mode but the first, and the guard's
// bubble stands where it should and comes every ten seconds.
#include "BuildingFixture.h"

#include "quests/AnnouncementLayer.h"
#include "modes/SelectModeLayer.h"
#include "town/TownsVornLayer.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <gtest/gtest.h>

// Drives the dungeon entrance inside a town reached for real and checks each rule close to its
// limit. The fixture reaches the town, fetches the building and records the sounds requested from
// then on; a test taps the centre of a named box, steps frames and reads back child nodes,
// skeleton slots or the game state. Sixty steps make one second, so waits are frame counts.
// Creating the entrance scene again replaces the building, so its pointer must then be fetched
// anew.
USING_NS_CC;
using namespace town_buildings;

namespace {

TownsVornLayer* entranceOf(TownsRootLayer* town)
{
  return dynamic_cast<TownsVornLayer*>(town->getBuilding(TownsBuildingLayer::Kind::Vorn));
}

// Looks at direct children only and returns the first whose dynamic type fits, so a layer nested
// deeper gives null. The caller therefore also proves which parent the layer was added to.
template <typename T>
T* childOf(Node* parent)
{
  for (Node* child : parent->getChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
  }
  return nullptr;
}

// A missing slot or an empty one reads as "", so a wrong sign fails the comparison instead of
// dereferencing null.
std::string signOf(TownsVornLayer* entrance)
{
  spine::spSlot* slot = entrance->getSkeleton()->findSlot("vorn-level");
  return slot && slot->attachment ? slot->attachment->name : "";
}

// A fatal failure in SetUp skips the test body but still runs TearDown, which therefore touches
// only global state and not the two pointers.
class EntranceRules : public ::testing::Test {
 protected:
  void SetUp() override
  {
    town = reachTown(road);
    ASSERT_NE(town, nullptr);
    entrance = entranceOf(town);
    ASSERT_NE(entrance, nullptr);
    // Installed after the town is reached, so sounds requested on the way are not counted. The
    // callback holds this fixture, so TearDown has to take it out before the fixture is destroyed.
    SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); });
  }
  void TearDown() override
  {
    SoundController::setRequestListener({});
    GameController::getInstance()->setChooseVornMode(1);
    GameController::getInstance()->setUnlockVornMode(1);
  }
  void tap(const char* box)
  {
    road.driver().tap(boxCentre(entrance, box));
    road.driver().step(2);
  }

  RoadDriver road;
  TownsRootLayer* town = nullptr;
  TownsVornLayer* entrance = nullptr;
  std::vector<int> sounds;
};

TEST_F(EntranceRules, TapsOpenNothingBeforeHalfASecondAndThenTheModeSelectAndTheBoard)
{
  // Going to mode 2 and back builds a new entrance whose tap delay starts from zero; the one from
  // SetUp has been standing too long to show it.
  town->createVornScene(2, false);
  town->createVornScene(1, false);
  entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  road.driver().step(27);
  EXPECT_FALSE(entrance->areTapsEnabled()) << "0.45 s";
  road.driver().step(6);
  EXPECT_TRUE(entrance->areTapsEnabled()) << "0.55 s";

  tap("bound_2");
  auto* select = childOf<SelectModeLayer>(town);
  ASSERT_NE(select, nullptr) << "the mode select opens on the town root";
  EXPECT_EQ(select->getLocalZOrder(), 999);
  select->removeFromParent();
  tap("bound_3");
  auto* board = childOf<AnnouncementLayer>(Director::getInstance()->getRunningScene());
  ASSERT_NE(board, nullptr) << "the guard opens the board";
  EXPECT_EQ(board->getLocalZOrder(), 1000);
  board->removeFromParent();
}

TEST_F(EntranceRules, OneReachedStageIsEnoughForTheStageSelect)
{
  GameController* game = GameController::getInstance();
  // Only the chosen difficulty, 2, has a reached stage, while difficulty 1 has none. The panel can
  // open only if the check point is read for the chosen one.
  game->setChooseDifficulty(1, 2);
  game->setCheckPoint(1, 2, 1);
  game->setCheckPoint(1, 1, 0);
  game->setCurrentFloor(7);
  entrance->onEntranceTouched();
  ASSERT_NE(entrance->getStagePanel(), nullptr) << "the chosen difficulty's check point";
  EXPECT_NE(road.driver().findNode("StageButton1"), nullptr);
  EXPECT_EQ(road.driver().findNode("StageButton2"), nullptr);
  EXPECT_EQ(game->getCurrentFloor(), 7) << "no run yet";
}

TEST_F(EntranceRules, TheSignShowsTheDifficultyOfTheModeInThePlayersLanguage)
{
  GameController* game = GameController::getInstance();
  // The two modes get different difficulties, 3 and 2, so the number in the sign tells whose
  // difficulty was read.
  game->setChooseDifficulty(1, 3);
  game->setChooseDifficulty(2, 2);
  struct Case {
    int mode;
    const char* sign;
  };
  // Modes 3 and 4 read the first mode's difficulty, mode 5 always the first.
  const Case cases[] = {{1, "vorn-level3_en"}, {2, "vorn-level2_en"}, {3, "vorn-level3_en"}, {4, "vorn-level3_en"}, {5, "vorn-level1_en"}};
  for (const Case& c : cases) {
    game->setChooseVornMode(c.mode);
    entrance->refreshDifficultySign();
    EXPECT_EQ(signOf(entrance), c.sign) << c.mode;
  }
}

TEST_F(EntranceRules, TheOneShotAreasChimeOncePerFacing)
{
  for (const char* box : {"bound_01", "bound_02"}) {
    SCOPED_TRACE(box);
    entrance->animBeginDuring();
    // Cleared after the facing call, so the counts cover the taps alone. It is not cleared again
    // before the third tap, hence 1 chime and then 2 in total.
    sounds.clear();
    tap(box);
    tap(box);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 130), 1);
    entrance->animBeginDuring();
    tap(box);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 130), 2) << "facing again clears the fired areas";
  }
}

TEST_F(EntranceRules, OnlyTheFirstUnlockedModeOpensThePortal)
{
  GameController* game = GameController::getInstance();
  for (const int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    game->setUnlockVornMode(mode);
    // Difficulty 3 is past the second one the portal asks for, so the unlocked mode is the only
    // reason left for the refusal.
    game->setUnlockDifficulty(1, 3);
    sounds.clear();
    tap("bound_5");
    EXPECT_EQ(game->getUnlockVornMode(), mode);
    TipsLayer* tip = childOf<TipsLayer>(Director::getInstance()->getRunningScene());
    ASSERT_NE(tip, nullptr) << "the dream mode stays locked";
    // Removed so that the next mode's search cannot find this tip and pass without a new one.
    tip->removeFromParent();
    EXPECT_EQ(road.driver().findNode("PortalTransition"), nullptr);
    EXPECT_TRUE(sounds.empty());
  }

  game->setUnlockVornMode(1);
  game->setUnlockDifficulty(1, 2);
  std::vector<int> posted;
  auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "CHANGE_TOWNS_TASK_EVENT", [&posted](EventCustom* event) { posted.push_back(*static_cast<int*>(event->getUserData())); });
  sounds.clear();
  tap("bound_5");
  Node* portal = road.driver().findNode("PortalTransition");
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->getParent(), town);
  EXPECT_EQ(portal->getLocalZOrder(), 999);
  EXPECT_EQ(portal->getPosition(), Vec2(Director::getInstance()->getWinSize().width / 2, -450));
  EXPECT_EQ(sounds, std::vector<int>{159});
  road.driver().step(70);
  EXPECT_EQ(game->getChooseVornMode(), 2);
  EXPECT_EQ(posted, std::vector<int>{1});
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(EntranceRules, TheBubbleStandsOverTheGuardAndComesEveryTenSeconds)
{
  // Stopping and facing again restarts the chatter's wait, so the frames below count from here:
  // 306 steps are 5.1 s, 588 more make 14.9 s and the last 12 make 15.1 s.
  entrance->animStop();
  entrance->animBeginDuring();
  road.driver().step(5 * 60 + 6);
  spine::SkeletonAnimation* first = entrance->getGuardBubble();
  ASSERT_NE(first, nullptr);
  const float height = Director::getInstance()->getWinSize().height;
  EXPECT_EQ(first->getPosition(), Vec2(-135, height / 2 - 100 + 450));
  EXPECT_EQ(first->getLocalZOrder(), 999);
  EXPECT_EQ(first->getParent(), entrance);
  road.driver().step(10 * 60 - 12);
  ASSERT_EQ(entrance->getGuardBubble(), first);
  EXPECT_FALSE(first->isVisible()) << "14.9 s: the first line has gone";
  road.driver().step(12);
  // A new bubble may take the old one's address: it is told apart by its state.
  spine::SkeletonAnimation* next = entrance->getGuardBubble();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isVisible()) << "15.1 s: the next line";
  EXPECT_EQ(animationOn(next, 0), "text_show");
}

}  // namespace
