/*
 * Holds the wheel's arithmetic: finger positions become angles, angles become a drag with a
 * direction and last step, and these give a speed and a resting angle. Angles are in degrees and
 * grow clockwise, as a cocos2d node's rotation does. Only Drag keeps state between calls.
 */
#include "minigames/WheelSpin.h"

#include <algorithm>
#include <cmath>

float WheelSpin::directionAngle(const cocos2d::Vec2& centre, const cocos2d::Vec2& point, bool whole)
{
  const float dx = point.x - centre.x;
  const float dy = point.y - centre.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return 0;
  // The clamp keeps rounding from pushing the ratio past 1, where acos gives NaN.
  float theta = static_cast<float>(std::acos(std::clamp(dx / length, -1.0f, 1.0f)) * 180 / 3.14159);
  if (whole) theta = std::trunc(theta);
  // Screen y grows upwards: a point above the centre lies anticlockwise of the x axis.
  return dy > 0 ? 360 - theta : theta;
}

float WheelSpin::calculateAngle(const cocos2d::Vec2& centre, const cocos2d::Vec2& from, const cocos2d::Vec2& to, bool whole)
{
  return directionAngle(centre, to, whole) - directionAngle(centre, from, whole);
}

float WheelSpin::foldRotation(float rotation)
{
  const float whole = std::trunc(rotation);
  // The sign and the fraction stay: -725.5 folds to -5.5.
  return std::fmod(whole, 360.0f) + (rotation - whole);
}

void WheelSpin::Drag::move(float angle)
{
  if (prevAngle == kNoAngle) prevAngle = angle;
  const float d = angle - prevAngle;
  // A step above kJumpStep is taken as the angle wrapping at the x axis: a fall from 350 to 5 then
  // counts as 15 clockwise, not 345 back.
  if (std::fabs(d) <= kJumpStep) {
    lastStep = std::fabs(d);
    if (d > 0) direction = 1;
    if (d < 0) direction = -1;
  } else if (angle > prevAngle) {
    direction = -1;
    lastStep = std::fabs(angle - 360 - prevAngle);
  } else {
    direction = 1;
    lastStep = std::fabs(angle + 360 - prevAngle);
  }
  prevAngle = angle;
}

float WheelSpin::speedOf(float lastStep) { return std::clamp(lastStep / 1.5f, kMinSpeed, kMaxSpeed); }

float WheelSpin::targetAngle(int index, int direction, int jitter)
{
  if (direction == -1) return -kSectorDegrees * static_cast<float>(index) + static_cast<float>(jitter);
  return kSectorDegrees * static_cast<float>(kSectors - index) + static_cast<float>(jitter);
}

float WheelSpin::finalAngle(float target, float speed, int direction)
{
  // Only whole turns are added, so the sector stays the same: speed 25 gives 2 + 3 = 5 turns, or
  // 1800 degrees.
  return target + (std::floor(speed / 10) + 3) * 360 * static_cast<float>(direction);
}

int WheelSpin::firstAtLeast(const std::vector<int>& thresholds, int roll)
{
  for (size_t i = 0; i < thresholds.size(); ++i) {
    // The first match wins, so the thresholds must ascend.
    if (thresholds[i] >= roll) return static_cast<int>(i);
  }
  return -1;
}
