// The hand-turned wheel of the camp spinner and the event wheel: the angle measure, the drag step
// across the jump of the measure, the flick's speed and turns, and where the drawn sector stops.
#include "minigames/WheelSpin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cocos2d::Vec2;

// The point to the right of the centre reads 0 and the one below it 90, as y grows upwards. The
// result is the end angle minus the start angle and is not folded, so going from below to the
// right gives -90, not 270.
TEST(WheelSpin, AnglesAreMeasuredClockwiseOnTheScreen)
{
  const Vec2 c(100, 100);
  struct Case {
    Vec2 from, to;
    float angle;
  } cases[] = {{{200, 100}, {100, 0}, 90}, {{200, 100}, {0, 100}, 180}, {{200, 100}, {100, 200}, 270}, {{100, 0}, {200, 100}, -90}};
  for (const Case& k : cases) EXPECT_NEAR(WheelSpin::calculateAngle(c, k.from, k.to, false), k.angle, 0.01f) << k.to.x << "," << k.to.y;
  // Whole degrees are truncated: 30.96 degrees reads 30.
  EXPECT_EQ(WheelSpin::calculateAngle(c, {200, 100}, {200, 40}, true), 30);
}

// Whole turns are removed towards zero, as 725.5 - 720 = 5.5, and a negative rotation stays
// negative instead of becoming 354.5.
TEST(WheelSpin, FoldingKeepsTheSignAndTheFraction)
{
  EXPECT_FLOAT_EQ(WheelSpin::foldRotation(725.5f), 5.5f);
  EXPECT_FLOAT_EQ(WheelSpin::foldRotation(-725.5f), -5.5f);
  EXPECT_FLOAT_EQ(WheelSpin::foldRotation(359.25f), 359.25f);
}

TEST(WheelSpin, AStepAcrossTheJumpKeepsItsSizeAndDirection)
{
  // From 350 to 5 the raw difference is -345; adding a turn gives 15 clockwise. From -350 to -5 it
  // is 345, and taking a turn off gives -15. The step is stored without its sign, which direction
  // holds.
  struct Case {
    float prev, angle;
    int direction;
    float step;
  } cases[] = {{350, 5, 1, 15}, {5, 350, -1, 15}, {10, 40, 1, 30}, {40, 10, -1, 30}, {-350, -5, -1, 15}, {-5, -350, 1, 15}};
  for (const Case& k : cases) {
    WheelSpin::Drag drag;
    drag.move(k.prev);
    drag.move(k.angle);
    EXPECT_EQ(drag.direction, k.direction) << k.prev << " -> " << k.angle;
    EXPECT_FLOAT_EQ(drag.lastStep, k.step) << k.prev << " -> " << k.angle;
  }
  WheelSpin::Drag still;
  still.move(20);
  EXPECT_EQ(still.direction, 0) << "the first move only starts the measure";
  EXPECT_FALSE(still.flicked());
}

TEST(WheelSpin, OnlyALastStepAboveSixDegreesFlicks)
{
  // The limit itself does not count: a last step of exactly 6 is no flick.
  for (const auto& [step, flicked] : {std::pair{6.f, false}, {6.5f, true}, {30.f, true}}) {
    WheelSpin::Drag drag;
    drag.move(0);
    drag.move(step);
    EXPECT_EQ(drag.flicked(), flicked) << step;
  }
}

TEST(WheelSpin, StrongerFlicksSpinOneTurnMore)
{
  // The speed is two thirds of the step, held between 14 and 23: 9 would give 6 and is raised to
  // 14, 35 would give 23.33 and is cut to 23. The fifth turn starts at speed 20, so 29.9 (19.93)
  // still makes four.
  struct Case {
    float step, speed;
    int turns;
  } cases[] = {{9, 14, 4}, {21, 14, 4}, {29.9f, 19.93f, 4}, {30, 20, 5}, {35, 23, 5}, {45, 23, 5}};
  for (const Case& k : cases) {
    const float speed = WheelSpin::speedOf(k.step);
    EXPECT_NEAR(speed, k.speed, 0.01f) << k.step;
    EXPECT_FLOAT_EQ(WheelSpin::finalAngle(12, speed, 1), 12 + 360.f * k.turns) << k.step;
    EXPECT_FLOAT_EQ(WheelSpin::finalAngle(12, speed, -1), 12 - 360.f * k.turns) << k.step;
  }
}

TEST(WheelSpin, TheDrawnSectorStopsUnderThePointerWithinSixteenDegrees)
{
  for (int sector = 0; sector < WheelSpin::kSectors; ++sector) {
    for (int direction : {-1, 1}) {
      // A sector spans 36 degrees, 18 to each side of its middle, so the widest jitter of 16 still
      // stops 2 degrees inside the drawn sector.
      for (int jitter : {-16, 0, 16}) {
        const float stop = WheelSpin::finalAngle(WheelSpin::targetAngle(sector, direction, jitter), 23, direction);
        // Sector k points up when the wheel's rotation is -36 k (modulo 360).
        float off = std::fmod(stop + 36.f * sector, 360.f);
        // fmod keeps the sign, so the same stop can read 16 or -344. Folding into -180 to 180
        // makes it comparable with the jitter.
        if (off > 180) off -= 360;
        if (off < -180) off += 360;
        EXPECT_NEAR(off, static_cast<float>(jitter), 0.001f) << sector << " " << direction;
      }
    }
  }
}

TEST(WheelSpin, TheFirstThresholdNotBelowTheRollIsDrawn)
{
  const std::vector<int> tens = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  // Thresholds are inclusive and the answer is an index from 0, so rolls 1 to 10 share index 0 and
  // 11 moves on to 1. A roll above the last threshold, like 95 over 90, gives -1, which must not
  // be used as an index.
  EXPECT_EQ(WheelSpin::firstAtLeast(tens, 1), 0);
  EXPECT_EQ(WheelSpin::firstAtLeast(tens, 10), 0);
  EXPECT_EQ(WheelSpin::firstAtLeast(tens, 11), 1);
  EXPECT_EQ(WheelSpin::firstAtLeast(tens, 100), 9);
  EXPECT_EQ(WheelSpin::firstAtLeast({10, 20, 90}, 95), -1);
}

}  // namespace
