/*
 * Turns a destination into a delta when the action starts, then leaves the movement to
 * JumpBy::update().
 */
#include "cocos2d/action/JumpTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
  return createAutoreleased<JumpTo>(
      [&](JumpTo* jump) { return jump->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
  // The delta is a placeholder until startWithTarget() knows where the target stands.
  JumpBy::initWithDuration(duration, Vec2(), height, jumps);
  _endPosition = position;
  return true;
}

JumpTo* JumpTo::clone() const
{
  return create(_duration, _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const
{
  log("JumpTo: reverse() is not supported");
  return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
  JumpBy::startWithTarget(target);
  // Needs the base call first, as it sets _startPosition: from (10, 0) to (50, 0) gives (40, 0).
  _delta = _endPosition - _startPosition;
}

NS_CC_END
