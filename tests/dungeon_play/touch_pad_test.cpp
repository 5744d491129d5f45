// The floating direction pad of the dungeon's touch control, driven by touches through a recording
// owner: where the pad appears, the step rhythm of a held arrow, the reach, refusals, switching off.
#include "DungeonTestSupport.h"

#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using cocos2d::Vec2;

namespace {

struct RecordingOwner : GameUiInterface {
  int moveHero(int direction, int operationType) override
  {
    moves.emplace_back(direction, operationType);
    return answer;
  }
  void stopHero() override { ++stops; }
  std::vector<std::pair<int, int>> moves;
  int stops = 0;
  int answer = 1;
};

class TouchPad : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    ASSERT_EQ(GameLogic::getInstance()->getHero(), nullptr) << "the pad needs no hero";
    GameController::setControlPanel(GameUiLayer::kFloatingPad);
    auto* scene = cocos2d::Scene::create();
    ui = GameUiLayer::create(&owner);
    ASSERT_NE(ui, nullptr);
    scene->addChild(ui);
    driver.runWithScene(scene);
    driver.step();
    window = cocos2d::Director::getInstance()->getWinSize();
  }
  void TearDown() override { dungeontest::dropHero(); }

  // Shows the pad at a point far from the screen's edges and lets the last step grow old.
  Vec2 showPadAtCentre()
  {
    const Vec2 centre(window.width / 2, window.height / 2);
    driver.tap(centre);
    driver.step(20);
    return centre;
  }

  RecordingOwner owner;
  cocos2d::testing::TestDriver driver;
  GameUiLayer* ui = nullptr;
  cocos2d::Size window;
};

TEST_F(TouchPad, TheHiddenPadAppearsWhereTheFingerLiftsWithinTheMarginsAndThatTapTakesNoStep)
{
  ASSERT_EQ(ui->getCurrentMode(), GameUiLayer::kFloatingPad);
  ASSERT_NE(ui->getPad(), nullptr);
  EXPECT_FALSE(ui->getPad()->isVisible());
  const float w = window.width;
  const float h = window.height;
  // Each tap lies more than the reach (180) from where the pad stands before it.
  const struct {
    Vec2 tap;
    Vec2 pad;
  } cases[] = {
      {Vec2(10, 10), Vec2(140, 240)},
      {Vec2(w - 1, h - 1), Vec2(w - 140, h - 300)},
      {Vec2(139, h - 299), Vec2(140, h - 300)},
      {Vec2(w - 139, 241), Vec2(w - 140, 241)},
      {Vec2(w / 2, h / 2), Vec2(w / 2, h / 2)},
  };
  for (const auto& c : cases) {
    driver.tap(c.tap);
    EXPECT_TRUE(ui->getPad()->isVisible());
    EXPECT_EQ(ui->getPad()->getPosition(), c.pad) << c.tap.x << "," << c.tap.y;
  }
  EXPECT_TRUE(owner.moves.empty()) << "the first tap only shows the pad";

  // A visible pad stays put for a lift within its reach and follows one beyond it.
  driver.step(20);
  const Vec2 at = ui->getPad()->getPosition();
  driver.tap(at + Vec2(0, 180));
  EXPECT_EQ(ui->getPad()->getPosition(), at);
  driver.tap(at + Vec2(0, 181));
  EXPECT_EQ(ui->getPad()->getPosition(), at + Vec2(0, 181));
}

TEST_F(TouchPad, AHeldArrowStepsOnTheNextFrameThenOncePerStepTimeAndNeverFasterOnALongFrame)
{
  const Vec2 centre = showPadAtCentre();
  owner.moves.clear();
  driver.touchDown(centre + Vec2(0, 100));  // the up arrow
  driver.step();
  ASSERT_EQ(owner.moves.size(), 1u) << "the first step follows on the frame after the touch";
  EXPECT_EQ(owner.moves[0], std::make_pair(0, GameUiLayer::kFloatingPad));
  driver.step(14);  // 14/60 s: less than the 0.25 s step time
  EXPECT_EQ(owner.moves.size(), 1u);
  driver.step(3);  // 17/60 s
  ASSERT_EQ(owner.moves.size(), 2u);
  // A frame of 0.3 s counts as 0.033 s: no step yet.
  driver.step(1, 0.3f);
  EXPECT_EQ(owner.moves.size(), 2u);

  // Sliding beyond the reach stops the hero and takes no step.
  const int stops = owner.stops;
  driver.touchMove(centre + Vec2(181, 0));
  EXPECT_GT(owner.stops, stops);
  driver.step(30);
  EXPECT_EQ(owner.moves.size(), 2u);
  driver.touchMove(centre + Vec2(100, 0));  // the right arrow
  driver.step(10);  // the held time is long past: a step at once, then 9/60 s
  ASSERT_EQ(owner.moves.size(), 3u);
  EXPECT_EQ(owner.moves[2].first, 2);
  const int beforeLift = owner.stops;
  driver.touchUp(centre + Vec2(100, 0));
  EXPECT_GT(owner.stops, beforeLift) << "lifting the finger stops the hero";
  driver.step(30);
  EXPECT_EQ(owner.moves.size(), 3u);
}

TEST_F(TouchPad, ARefusedStepIsAskedAgainEveryFrameWhileTheFingerIsHeld)
{
  const Vec2 centre = showPadAtCentre();
  owner.moves.clear();
  owner.answer = 0;
  driver.touchDown(centre + Vec2(-100, 0));
  driver.step(10);
  EXPECT_EQ(owner.moves.size(), 10u);
  owner.answer = 1;
  driver.step(10);
  EXPECT_EQ(owner.moves.size(), 11u) << "once accepted, the next waits a step time";
  driver.touchUp(centre + Vec2(-100, 0));
}

TEST_F(TouchPad, SwitchingTheControlOffMidHoldHidesThePadAndStopsTheHeroAndOnShowsItAgain)
{
  const Vec2 centre = showPadAtCentre();
  driver.touchDown(centre + Vec2(0, -100));
  driver.step(2);
  const size_t moves = owner.moves.size();
  ASSERT_GE(moves, 1u);
  const int stops = owner.stops;
  ui->disableControl();
  EXPECT_FALSE(ui->getPad()->isVisible());
  EXPECT_GT(owner.stops, stops);
  driver.step(40);
  EXPECT_EQ(owner.moves.size(), moves) << "no step while the control is off";
  driver.touchUp(centre + Vec2(0, -100));
  ui->enableControl();
  EXPECT_TRUE(ui->getPad()->isVisible());
  // The fade cycle starts anew: 0.25 s in, 4 s shown, 1 s out, then hidden.
  driver.step(60 * 5);
  EXPECT_TRUE(ui->getPad()->isVisible());
  driver.step(30);
  EXPECT_FALSE(ui->getPad()->isVisible());
}

}  // namespace
