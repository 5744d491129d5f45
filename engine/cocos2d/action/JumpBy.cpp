/*
 * Adds a hop to a straight move by the delta, and carries over position changes made between
 * updates.
 */
#include "cocos2d/action/JumpBy.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

#include <cmath>

NS_CC_BEGIN

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps)
{
  return createAutoreleased<JumpBy>(
      [&](JumpBy* jump) { return jump->initWithDuration(duration, position, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
  ActionInterval::initWithDuration(duration);
  _delta = position;
  _height = height;
  _jumps = jumps;
  return true;
}

JumpBy* JumpBy::clone() const
{
  return create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
  // Only the delta is negated; the hops still go up.
  return create(_duration, Vec2(-_delta.x, -_delta.y), _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float time)
{
  if (!_target) {
    return;
  }
  // Progress within the current jump: with 2 jumps, time 0.25 gives 0.5, where 4 * 0.5 * 0.5 = 1
  // puts the hop at full height. At time 1 it is 0, so the target lands on the delta.
  const float frac = fmodf(time * static_cast<float>(_jumps), 1.0f);
  const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * time;
  const float x = _delta.x * time;
  const Vec2& current = _target->getPosition();
  // Shifts the start by whatever moved the node since the last update.
  _startPosition = _startPosition + (current - _previousPosition);
  const Vec2 position = _startPosition + Vec2(x, y);
  _target->setPosition(position);
  _previousPosition = position;
}

NS_CC_END
