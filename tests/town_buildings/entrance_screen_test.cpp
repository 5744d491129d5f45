// The dungeon entrance as the player meets it in town: the entrance starts a run or opens the stage
// select, the stage select starts the chosen stage, the portal waits for the second difficulty,
// and the guard chatters.
#include "BuildingFixture.h"

#include "../support/TestLanguages.h"
#include "data/DataController.h"
#include "town/TownsVornLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/math/AffineTransform.h"

#include <gtest/gtest.h>

#include <filesystem>

// Plays the dungeon entrance through taps, drags and keys in a reached town, then checks what the
// player would see and what the game state holds. Each test sets the check point, difficulty or
// unlocked mode first, because these decide whether a tap starts a run, opens the stage select or
// is refused. Frames are then stepped, sixty to a second, until the animation or timer concerned
// is due. The stage select test runs for each language and also saves a picture of the screen.
USING_NS_CC;
using namespace town_buildings;

namespace {

// Null when the ring holds another kind of building in this place, as it does once the dream mode
// is chosen.
TownsVornLayer* entranceOf(TownsRootLayer* town)
{
  return dynamic_cast<TownsVornLayer*>(town->getBuilding(TownsBuildingLayer::Kind::Vorn));
}

// Counts direct children whose name begins with the prefix: rfind from position 0 can match only
// at the start. "StageButton" would count both StageButton1 and StageButton10.
int countChildrenNamed(Node* root, const std::string& prefix)
{
  int count = 0;
  for (Node* child : root->getChildren()) count += child->getName().rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

// Creating a folder that already exists is no error, so each language can call this again. The
// trailing slash lets a file name be appended directly.
std::string outputFolder()
{
  const std::string folder = std::string(VORN_TEST_OUTPUT) + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

TEST(DungeonEntranceScreenTest, WithoutAReachedStageTheEntranceStartsTheFirstStageAtOnce)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr) << "the ring carries the entrance building";
  GameController* game = GameController::getInstance();
  // Check point 0 means no stage has been reached, so there is nothing to select. The floor 7 and
  // the 2 revivals set next are markers that a started run must overwrite with 2001 and 0.
  game->setCheckPoint(1, game->getChooseDifficulty(1), 0);
  game->setCurrentFloor(7);
  game->setRevivalTimes(2);
  ASSERT_TRUE(road.tap("DungeonEntrance"));
  EXPECT_EQ(road.driver().findNode(TownsVornLayer::kStagePanelName), nullptr);
  EXPECT_EQ(game->getCurrentFloor(), 2001);
  EXPECT_EQ(game->getRevivalTimes(), 0);
  EXPECT_TRUE(road.waitFor("LoadingLayer", 2)) << "the run starts loading";
}

TEST(DungeonEntranceScreenTest, TapsBeforeHalfASecondAndDragsOpenNothing)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // With three stages reached, an accepted tap would open the panel, so a null panel below means
  // that the tap was refused.
  GameController::getInstance()->setCheckPoint(1, GameController::getInstance()->getChooseDifficulty(1), 3);
  // A fresh entrance, as the hub builds it when the mode changes back.
  town->createVornScene(2, false);
  town->createVornScene(1, false);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  road.driver().step(5);
  EXPECT_FALSE(entrance->areTapsEnabled());
  road.driver().tap(boxCentre(entrance, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(entrance->getSkeleton(), 51), "trigger_1") << "the base still plays the trigger";
  EXPECT_EQ(entrance->getStagePanel(), nullptr);
  // With the 7 steps already made this comes to at least 37 frames, about 0.62 s, which is past
  // the half second.
  road.driver().step(30);
  ASSERT_TRUE(entrance->areTapsEnabled());
  const Vec2 at = boxCentre(entrance, "bound_1");
  road.driver().touchDown(at);
  road.driver().touchMove(at + Vec2(0, 8));
  road.driver().touchUp(at + Vec2(0, 8));
  road.driver().step(2);
  EXPECT_EQ(entrance->getStagePanel(), nullptr) << "a drag of more than 5 points is no tap";
  // The drag above went 8 points up; these go 5.5 points right, left and down, just over the
  // limit, so each direction is measured by itself and the sign of the travel does not matter.
  for (const Vec2& travel : {Vec2(5.5f, 0), Vec2(-5.5f, 0), Vec2(0, -5.5f)}) {
    road.driver().touchDown(at);
    road.driver().touchMove(at + travel);
    road.driver().touchUp(at + travel);
    road.driver().step(2);
    EXPECT_EQ(entrance->getStagePanel(), nullptr) << "a drag of " << travel.x << "," << travel.y;
  }
  // An unfinished run blocks the areas.
  DataController::setIsCrash(true);
  road.driver().tap(at);
  road.driver().step(2);
  EXPECT_EQ(entrance->getStagePanel(), nullptr);
  DataController::setIsCrash(false);
  // The same tap at the same point now works, which shows that the unfinished run alone had
  // blocked it.
  road.driver().tap(at);
  road.driver().step(2);
  EXPECT_NE(entrance->getStagePanel(), nullptr);
}

// Adds nothing to the base class; it only carries the language, whose locale sets up the game and
// whose code picks the expected icon and names the saved picture.
class StageSelectScreenTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(StageSelectScreenTest, ReachedStagesAreButtonsAndTheChosenOneStartsItsFloor)
{
  // Set before the road is constructed, so the whole way into the town already runs in this
  // language.
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  game->setChooseDifficulty(1, 2);
  game->setCheckPoint(1, 2, 3);
  ASSERT_TRUE(road.tap("DungeonEntrance"));
  road.driver().step(20);
  Node* panel = road.driver().findNode(TownsVornLayer::kStagePanelName);
  ASSERT_NE(panel, nullptr);
  // The ten rows are there however far the player has come; only the rows up to the check point,
  // here 1 to 3, hold a button.
  EXPECT_EQ(countChildrenNamed(panel, "StageRow"), 10);
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(road.driver().findNode("StageButton" + std::to_string(row)) != nullptr, row <= 3) << row;
  }
  auto* first = road.driver().findNode("StageButton1");
  ASSERT_NE(first, nullptr);
  // The tag is the row's first floor, not its number: row 1 has tag 1 and row 3 has tag 21, which
  // leads to start floor 2003 below.
  EXPECT_EQ(first->getTag(), 1);
  auto* icon = dynamic_cast<Sprite*>(road.driver().findNode("StageSelectIcon"));
  ASSERT_NE(icon, nullptr);
  const std::string wanted = std::string(GetParam().code) == "zh" ? "ui_modeselect_icon_nightmare_ban.png" : "ui_stageselect_icon_hard.png";
  EXPECT_TRUE(icon->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(wanted)));
  // The panel is modal: the town's corner buttons beneath its edges take no taps while it is up.
  cocos2d::testing::ScreenCheck::Expect modal;
  modal.overlays = {"StageSelectBackground"};
  road.expectCleanScreen("stage select", modal);
  EXPECT_TRUE(road.driver().saveFrame(outputFolder() + "stage_select_" + GetParam().code + ".png"));

  ASSERT_TRUE(road.tap("StageButton3"));
  EXPECT_EQ(game->getCurrentFloor(), 2003) << "the third row starts at floor 21";
  EXPECT_EQ(game->getRevivalTimes(), 0);
  EXPECT_TRUE(road.waitFor("LoadingLayer", 2));
}

INSTANTIATE_TEST_SUITE_P(Languages, StageSelectScreenTest, ::testing::ValuesIn(test_support::kAllLanguages));

// A plain test may share this suite name because the language runs are registered under the
// "Languages/" prefix, so the two fixtures never meet in one suite.
TEST(StageSelectScreenTest, ATapInsideStaysAnOutsideTapShrinksItAwayAndAnyKeyClosesAtOnce)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  // Called directly with check point 12, so neither the saved progress nor the tap delay plays a
  // part. There are only ten rows, so the surplus must not ask for an eleventh button.
  entrance->showSelectStageNode(12, 1);
  road.driver().step(20);
  EXPECT_NE(road.driver().findNode("StageButton10"), nullptr) << "a check point above 10 shows ten buttons";
  Node* background = road.driver().findNode("StageSelectBackground");
  ASSERT_NE(background, nullptr);
  // Inside the board but on no button: it stays.
  const Vec2 corner = background->convertToWorldSpace(Vec2(background->getContentSize().width - 15, 15));
  road.driver().tap(corner);
  road.driver().step(20);
  EXPECT_NE(entrance->getStagePanel(), nullptr);
  // Outside: shrinks for 0.2 s, then it is gone and the gate's default_3 plays again.
  road.driver().tap(Vec2(5, 5));
  // The shrinking takes 12 frames: after 2 the panel must still be up, and after 22 it must be
  // gone.
  road.driver().step(2);
  EXPECT_NE(entrance->getStagePanel(), nullptr);
  road.driver().step(20);
  EXPECT_EQ(entrance->getStagePanel(), nullptr);
  EXPECT_EQ(road.driver().findNode(TownsVornLayer::kStagePanelName), nullptr);
  EXPECT_EQ(animationOn(entrance->getSkeleton(), 13), "default_3");

  // Reopening replaces an open panel; any key closes it at once.
  entrance->showSelectStageNode(1, 1);
  // Opened again with no frame in between, so the first panel has to go at once. One panel with a
  // second button proves that the later check point, 2, is the one shown.
  entrance->showSelectStageNode(2, 1);
  road.driver().step(20);
  EXPECT_EQ(countChildrenNamed(town, TownsVornLayer::kStagePanelName), 1);
  EXPECT_NE(road.driver().findNode("StageButton2"), nullptr);
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_SPACE);
  // One frame is enough here, whereas closing by an outside tap needs the whole shrink.
  road.driver().step(1);
  EXPECT_EQ(entrance->getStagePanel(), nullptr);
  EXPECT_EQ(road.driver().findNode(TownsVornLayer::kStagePanelName), nullptr);
}

TEST(DungeonEntranceScreenTest, ThePortalWaitsForTheSecondDifficultyThenOpensTheDreamMode)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  GameController* game = GameController::getInstance();
  game->setUnlockVornMode(1);
  game->setUnlockDifficulty(1, 1);
  road.driver().tap(boxCentre(entrance, "bound_5"));
  road.driver().step(2);
  EXPECT_EQ(game->getUnlockVornMode(), 1);
  bool locked = false;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) locked |= dynamic_cast<TipsLayer*>(child) != nullptr;
  EXPECT_TRUE(locked) << "the dream mode is locked";
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) child->removeFromParent();
  }

  game->setUnlockDifficulty(1, 2);
  road.driver().tap(boxCentre(entrance, "bound_5"));
  road.driver().step(2);
  // The unlock is stored as soon as the tap is taken, with the new mode at its first difficulty.
  // The chosen mode and the building change only after the transition, which the 70 steps below
  // outlast.
  EXPECT_EQ(game->getUnlockVornMode(), 2);
  EXPECT_EQ(game->getUnlockDifficulty(2), 1);
  ASSERT_NE(road.driver().findNode("PortalTransition"), nullptr);
  road.driver().step(70);
  EXPECT_EQ(game->getChooseVornMode(), 2);
  EXPECT_EQ(town->getBuilding(TownsBuildingLayer::Kind::Vorn), nullptr);
  EXPECT_NE(town->getBuilding(TownsBuildingLayer::Kind::DreamVorn), nullptr);
  // The game controller is shared between tests, so the first mode is put back for those that
  // follow.
  game->setChooseVornMode(1);
}

TEST(DungeonEntranceScreenTest, TheGuardChattersAfterFiveSecondsNeverTheSameLineTwiceAndStopsWhenTurnedAway)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  entrance->animStop();
  entrance->animBeginDuring();
  // Checks both sides of the five seconds: no bubble after 4 s, one after 6 s.
  road.driver().step(4 * 60);
  EXPECT_EQ(entrance->getGuardBubble(), nullptr) << "the first line comes after 5 s";
  road.driver().step(2 * 60);
  ASSERT_NE(entrance->getGuardBubble(), nullptr) << "the first line after 5 s";
  EXPECT_EQ(animationOn(entrance->getSkeleton(), 53), "trigger_3") << "the guard speaks";
  // Starts from the line the timer showed, so the first forced bubble is compared with it too.
  int last = entrance->getLastChatterText();
  // Bubbles are forced one after another instead of waiting ten seconds for each. A plain draw
  // among nine lines would repeat at least once in twelve rounds about three times in four, so a
  // lost repeat check would probably show.
  for (int line = 0; line < 12; ++line) {
    entrance->showGuardDialog(false);
    const int text = entrance->getLastChatterText();
    EXPECT_GE(text, TownsVornLayer::kFirstChatterText);
    EXPECT_LE(text, TownsVornLayer::kLastChatterText);
    EXPECT_NE(text, last) << "two bubbles in a row differ";
    last = text;
    auto* label = dynamic_cast<Label*>(findNamed(entrance->getGuardBubble(), "GuardChatter"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalString::getLocalString(std::to_string(text)));
    // Each line stays inside its bubble.
    road.driver().step(30);
    road.expectCleanScreen("the guard's line " + std::to_string(text));
    // The bubble stands inside the window and clear of the gate the player taps.
    const Mat4 toWorld = entrance->getNodeToWorldTransform();
    const Rect bubble = RectApplyTransform(entrance->getGuardBubble()->getBoundingBox(), toWorld);
    const Rect gate = RectApplyTransform(entrance->getSkeleton()->getAttachmentBoundingBox("bound_1"), toWorld);
    // A bubble without width would make the overlap and edge checks below meaningless.
    ASSERT_GT(bubble.size.width, 0);
    EXPECT_FALSE(bubble.intersectsRect(gate)) << "bubble " << bubble.getMinX() << "-" << bubble.getMaxX() << ", gate from " << gate.getMinX();
    EXPECT_GE(bubble.getMinX(), 0);
  }
  // While notices are unread their own line replaces the random draw. The source is static and
  // shared by later tests, so it is taken out again right after the check.
  TownsVornLayer::setAnnouncementsSeenSource([] { return false; });
  entrance->showGuardDialog(false);
  EXPECT_EQ(entrance->getLastChatterText(), TownsVornLayer::kUnreadNoticesText);
  TownsVornLayer::setAnnouncementsSeenSource(nullptr);

  entrance->animStop();
  EXPECT_EQ(entrance->getGuardBubble(), nullptr);
  // Sixteen seconds cover both the first line, due at 5 s, and the next, due at 15 s, so a timer
  // left running would be seen.
  road.driver().step(16 * 60);
  EXPECT_EQ(entrance->getGuardBubble(), nullptr) << "no bubble until the building faces the player again";
}

TEST(DungeonEntranceScreenTest, OnlyTheLastPairOfUpgradeCallbacksRunsOnceEach)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsVornLayer* entrance = entranceOf(town);
  ASSERT_NE(entrance, nullptr);
  entrance->animBeginDuring();
  int firstEvent = 0, firstEnd = 0, event = 0, end = 0;
  // The second call comes before any frame has passed, so it must replace the first pair rather
  // than queue behind it. The counters show both a leftover callback and one that runs twice.
  entrance->playUpgrade([&] { ++firstEvent; }, [&] { ++firstEnd; });
  entrance->playUpgrade([&] { ++event; }, [&] { ++end; });
  road.driver().step(120);
  EXPECT_EQ(firstEvent + firstEnd, 0);
  EXPECT_EQ(event, 1);
  EXPECT_EQ(end, 1);
}
