#pragma once

#include "cocos2d/math/Vec2.h"

#include <vector>

// The turning of a prize wheel by hand, shared by the camp spinner and the dungeon's wheel game:
// the drag angle around the centre, the direction and size of the last drag step, and the spin a
// flick starts. Angles are degrees, positive clockwise on screen (the engine's node rotation).
class WheelSpin {
 public:
  static constexpr float kNoAngle = 999;
  static constexpr float kJumpStep = 300;
  static constexpr float kMinFlickStep = 6;
  static constexpr float kMinSpeed = 14;
  static constexpr float kMaxSpeed = 23;
  static constexpr float kSectorDegrees = 36;
  static constexpr int kSectors = 10;
  static constexpr int kJitter = 16;
  static constexpr float kSpinSeconds = 6;
  static constexpr float kTickDegrees = 54;

  // Clockwise angle of the direction centre -> point from the positive x axis, 0 to 360 (pi taken
  // as 3.14159); whole degrees (truncated) when asked.
  static float directionAngle(const cocos2d::Vec2& centre, const cocos2d::Vec2& point, bool whole);
  // The angle the point `to` has turned around the centre from `from`.
  static float calculateAngle(const cocos2d::Vec2& centre, const cocos2d::Vec2& from, const cocos2d::Vec2& to, bool whole);
  // The whole part of the rotation modulo 360 (keeping its sign) plus its fractional part.
  static float foldRotation(float rotation);

  // Follows a drag: the angle since the touch began, after the previous one (kNoAngle before the
  // first move). A step over 300 degrees crossed the line where the measure jumps by 360.
  struct Drag {
    float prevAngle = kNoAngle;
    int direction = 0;
    float lastStep = 0;
    void move(float angle);
    // A release that starts a spin: a direction and a last step above 6 degrees.
    bool flicked() const { return direction != 0 && lastStep > kMinFlickStep; }
  };

  // Flick strength: the last step / 1.5, within 14 and 23.
  static float speedOf(float lastStep);
  // Where the wheel stops with sector `index` (0 first) under the pointer, jitter degrees off its
  // middle: -36 index + j anticlockwise, 36 (10 - index) + j clockwise.
  static float targetAngle(int index, int direction, int jitter);
  // The rotate-to angle: the target plus (speed / 10 + 3) whole turns in the flick's direction.
  static float finalAngle(float target, float speed, int direction);
  // The index of the first threshold not below the roll; -1 when every one is below.
  static int firstAtLeast(const std::vector<int>& thresholds, int roll);
};
