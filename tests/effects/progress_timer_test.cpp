/*
 * Checks how a progress timer turns a percentage into visible pixels, as a bar or as a radial
 * sweep, and how two actions drive that percentage over time. The timers are 32x32, red and
 * centred at (32, 32), so a pixel tells by its colour whether the progress has reached it. Changes
 * made after show() become visible only with a further driver.step().
 */
#include "EffectsTestSupport.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/effects/ProgressFromTo.h"
#include "cocos2d/effects/ProgressTimer.h"
#include "cocos2d/effects/ProgressTo.h"

using namespace cocos2d;

namespace {

class ProgressTimerTest : public effects_test::EffectsTest {
 protected:
  // A 32x32 red timer centred in the window: pixels 16..47 both ways.
  ProgressTimer* timer(ProgressTimer::Type type)
  {
    ProgressTimer* progress = ProgressTimer::create(Sprite::createWithTexture(solid("red32", Color4B::RED, 32)));
    progress->setType(type);
    progress->setPosition(32, 32);
    return progress;
  }

  // The match is exact, so a blended or tinted pixel counts as not filled.
  bool filled(float x, float y) const { return rgbAt(x, y) == Color3B::RED; }
};

struct BarCase {
  float percentage;
  // Columns 18, 30, 34, 46 of a bar that grows from the left.
  bool shown[4];
};

class ProgressTimerBarTest : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressTimerBarTest, AHorizontalBarShowsItsShareFromTheMidpoint)
{
  ProgressTimer* bar = timer(ProgressTimer::Type::BAR);
  bar->setMidpoint(Vec2(0, 0.5f));
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setPercentage(GetParam().percentage);
  show(bar);
  // The bar spans columns 16 to 47, so at 50 percent it ends at 32: 18 and 30 are red, 34 and 46
  // are not.
  const float columns[4] = {18, 30, 34, 46};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(filled(columns[i], 20), GetParam().shown[i]) << "column " << columns[i];
    EXPECT_EQ(filled(columns[i], 44), GetParam().shown[i]) << "column " << columns[i];  // full height
  }
}

// 250 expects the same picture as 100 because of the clamping. The test name keeps only the whole
// part of the percentage and names must be unique, so 50.5 could not stand beside 50.
INSTANTIATE_TEST_SUITE_P(
    Percentages, ProgressTimerBarTest,
    ::testing::Values(BarCase{0, {false, false, false, false}}, BarCase{50, {true, true, false, false}},
                      BarCase{100, {true, true, true, true}}, BarCase{250, {true, true, true, true}}),
    [](const auto& info) { return "At" + std::to_string(static_cast<int>(info.param.percentage)); });

TEST_F(ProgressTimerTest, APercentageIsClampedToZeroToAHundred)
{
  ProgressTimer* progress = timer(ProgressTimer::Type::BAR);
  progress->setPercentage(150);
  EXPECT_FLOAT_EQ(progress->getPercentage(), 100);
  progress->setPercentage(-20);
  EXPECT_FLOAT_EQ(progress->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, AVerticalBarGrowsUpFromTheBottom)
{
  ProgressTimer* bar = timer(ProgressTimer::Type::BAR);
  // Midpoint y 0 pins the bar to its bottom edge, and the change rate below lets only the height
  // vary.
  bar->setMidpoint(Vec2(0.5f, 0));
  bar->setBarChangeRate(Vec2(0, 1));
  bar->setPercentage(25);  // rows 16..23
  show(bar);
  EXPECT_TRUE(filled(20, 18));
  EXPECT_TRUE(filled(44, 22));
  EXPECT_FALSE(filled(20, 26));
}

TEST_F(ProgressTimerTest, ARadialQuarterFillsTheTopRightQuadrant)
{
  ProgressTimer* radial = timer(ProgressTimer::Type::RADIAL);
  radial->setPercentage(25);
  show(radial);
  // A quarter sweep runs from 12 to 3 o'clock; the next two points lie just inside its two
  // borders.
  EXPECT_TRUE(filled(40, 40));
  EXPECT_TRUE(filled(33, 46));
  EXPECT_TRUE(filled(46, 33));
  EXPECT_FALSE(filled(24, 40));  // top left
  EXPECT_FALSE(filled(24, 24));  // bottom left
  EXPECT_FALSE(filled(40, 24));  // bottom right
}

TEST_F(ProgressTimerTest, ARadialSweepIsClockwiseUnlessReversed)
{
  ProgressTimer* radial = timer(ProgressTimer::Type::RADIAL);
  // 60 percent is 216 degrees, which ends 36 degrees past 6 o'clock; (26, 20) lies roughly 26
  // degrees past it and is still covered.
  radial->setPercentage(60);
  show(radial);
  EXPECT_TRUE(filled(40, 24));   // bottom right: passed
  EXPECT_TRUE(filled(26, 20));   // bottom left, just past 6 o'clock
  EXPECT_FALSE(filled(24, 40));  // top left: not yet
  // Now the 216 degrees run the other way from the top, so the top left is covered first and the
  // top right is not reached.
  radial->setReverseDirection(true);
  driver.step();
  EXPECT_TRUE(filled(24, 40));
  EXPECT_FALSE(filled(40, 40));
}

TEST_F(ProgressTimerTest, TheTimerTakesTheSpritesColourAndItsOwnOpacity)
{
  ProgressTimer* radial = timer(ProgressTimer::Type::RADIAL);
  radial->getSprite()->setColor(Color3B(0, 255, 0));  // red texture x green tint = black
  radial->setPercentage(100);
  show(radial);
  EXPECT_EQ(rgbAt(32, 32), Color3B::BLACK);
  radial->getSprite()->setColor(Color3B::WHITE);
  radial->setOpacity(128);
  driver.step();
  EXPECT_NEAR(rgbAt(32, 32).r, 128, 2);
}

TEST_F(ProgressTimerTest, ProgressToAndFromToReachTheirValues)
{
  ProgressTimer* progress = timer(ProgressTimer::Type::BAR);
  progress->setPercentage(20);
  show(progress);
  progress->runAction(ProgressTo::create(0.5f, 80));
  driver.step(16);  // the first step counts as elapsed 0: 15 x 1/60 = quarter of a second
  // Half of the 0.5 seconds has passed, so the value is halfway from 20 to 80.
  EXPECT_NEAR(progress->getPercentage(), 50, 1);
  driver.step(30);
  EXPECT_FLOAT_EQ(progress->getPercentage(), 80);

  progress->runAction(ProgressFromTo::create(0.5f, 100, 0));
  driver.step();
  // The first step applies the action at elapsed 0, so its start value replaces the 80 left by the
  // previous action.
  EXPECT_FLOAT_EQ(progress->getPercentage(), 100);
  driver.step(40);
  EXPECT_FLOAT_EQ(progress->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, ProgressToOnANodeThatIsNoTimerDoesNothing)
{
  Node* node = Node::create();
  show(node);
  node->runAction(ProgressTo::create(0.1f, 50));
  driver.step(10);
  EXPECT_TRUE(driver.logContains("not a ProgressTimer"));
}

}  // namespace
