/*
 * Models the rotation of the town's ring of buildings, from finger drag to resting place.
 * beginTouch, moveTouch and tickTouch track the drag, releaseIndex picks a building, turnTo sets
 * the target angle and stepSpring moves the rotation there frame by frame. Angles may be positive
 * or negative, and most code keeps the current sign so that the ring does not swing a full turn to
 * reach the same place.
 */
#include "town/TownRing.h"

#include <algorithm>
#include <cmath>

float TownRing::reduceTurns(float angle)
{
  const float whole = std::trunc(angle);
  // Only the whole part goes through fmod, so the fraction and sign survive: 725.5 becomes 5.5 and
  // -370.25 becomes -10.25.
  return (angle - whole) + std::fmod(whole, 360.0f);
}

float TownRing::wrapWholeDegrees(float angle)
{
  return std::fabs(angle) >= 360 ? std::fmod(std::trunc(angle), 360.0f) : angle;
}

float TownRing::angleDistance(float a, float b)
{
  const float c = std::fabs(a - b);
  return c > 100 ? 360 - c : c;
}

float TownRing::followSpeedFactor(float a, float b, float c)
{
  return std::clamp(std::fabs(a - b) / c, 0.85f, 1.85f);
}

int TownRing::turnDirection(float current, float target)
{
  const float gap = std::fabs(current - target);
  if (gap <= 0.5f || gap >= 359.5f) return 1;
  float nearest = target;
  // The target is also tried one turn away on either side. From 350 to 10 the nearest form is 370,
  // so the answer is 0, towards larger angles.
  for (float candidate : {target + 360, target - 360}) {
    if (std::fabs(current - candidate) < std::fabs(current - nearest)) nearest = candidate;
  }
  if (current < nearest) return 0;
  return current > nearest ? 2 : 1;
}

float TownRing::buildingAngle(int n, float r)
{
  return r >= 0 ? reduceTurns(static_cast<float>(360 - kStep * n)) : static_cast<float>(-(kStep * n));
}

bool TownRing::beginTouch(float x)
{
  _indexChanged = false;
  _touchTime = 0;
  // A touch is refused while the ring is still moving, though the change flag and the touch timer
  // are reset even then.
  if (!_settled) return false;
  _touchStartX = x;
  _startAngle = _rotation;
  _dragAngle = 0;
  _quickFlick = true;
  _springing = false;
  return true;
}

void TownRing::moveTouch(float x)
{
  _settled = false;
  _dragAngle = (x - _touchStartX) * kDegreesPerPoint;
  _rotation = reduceTurns(_startAngle + _dragAngle);
  _target = _rotation;
}

int TownRing::releaseIndex(bool dreamMode) const
{
  const float half = kStep / 2.0f;
  int next = 0;
  // A quick flick of more than 10 degrees moves one building on, however short of halfway it
  // stopped. Otherwise half a step is added before truncation, which picks the nearest building.
  if (_quickFlick && std::fabs(_dragAngle) > 10) {
    next = _dragAngle > 0 ? _index - 1 : _index + 1;
  } else if (_rotation > 0) {
    next = static_cast<int>(_dragAngle > 0 ? (360 + half - _rotation) / kStep
                                           : ((360 - _rotation) + (kStep - half)) / kStep);
  } else {
    next = static_cast<int>(_dragAngle > 0 ? std::fabs((_rotation - half) / kStep)
                                           : std::fabs((_rotation - (kStep - half)) / kStep));
  }
  if (next > kBuildings - 1) next = 0;
  if (next < 0) next = kBuildings - 1;
  return dreamMode ? 0 : next;
}

bool TownRing::turnTo(int n)
{
  _previous = _index;
  if (n == _index) {
    _indexChanged = false;
    // No change of building means the ring springs back, against the drag, hence the reversed
    // test.
    _turnDirection = _dragAngle <= 0;
  } else {
    _indexChanged = true;
    _turnDirection = _dragAngle > 0;
  }
  _settled = false;
  if (_rotation >= 0) {
    _target = reduceTurns(static_cast<float>(360 - n * kStep));
    // 0 and 360 are the same place, but the spring follows the plain difference. Coming from
    // building 1, a target of 0 would send it back through the whole ring; the negative branch
    // mirrors this with building 5.
    if (_previous == 1 && _target == 0) {
      _target = 360;
    } else if (n == 0 && _rotation > 350) {
      _target = 360;
    }
  } else {
    _target = static_cast<float>(-(n * kStep));
    if (_previous == 5 && _target == 0) {
      _target = -360;
    } else if (n == 0 && _rotation < -350) {
      _target = -360;
    }
  }
  _index = n;
  _springing = true;
  return _indexChanged;
}

void TownRing::setIndex(int n)
{
  _index = n;
  _previous = n;
  _target = static_cast<float>(-(n * kStep));
  _rotation = _target;
}

void TownRing::tickTouch(float dt)
{
  _touchTime += dt;
  if (_touchTime > kFlickSeconds) _quickFlick = false;
}

bool TownRing::stepSpring(float dt)
{
  if (!_springing) return false;
  const float damping = -(_velocity * 0.35f);
  if (std::fabs(_velocity) < 30000) _springForce = (_target - _rotation) * 5;
  _velocity += damping + _springForce;
  _rotation += _velocity * dt;
  const float gap = std::fabs(_target - _rotation);
  if (gap <= 0.01f) {
    _settled = true;
    _rotation = _target;
    // A full turn was only a way to approach from the near side, so it is folded back to 0 at
    // rest.
    if (std::fabs(_target) == 360) {
      _target = 0;
      _rotation = 0;
    }
    _springing = false;
  } else if (gap <= 0.05f) {
    // Within 0.05 degrees a new touch is already accepted, while the spring runs on until 0.01.
    _settled = true;
  }
  return _springing;
}
