/*
 * Reuses MoveBy::update() by working out the delta when the action starts, so the same action can
 * start from different places.
 */
#include "cocos2d/action/MoveTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
  return createAutoreleased<MoveTo>([&](MoveTo* move) { return move->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
  ActionInterval::initWithDuration(duration);
  _endPosition = position;
  return true;
}

MoveTo* MoveTo::clone() const
{
  return create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const
{
  log("MoveTo: reverse() is not supported");
  return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
  MoveBy::startWithTarget(target);
  // From (10, 20) to (30, 20) the delta is (20, 0). Outside moves made later also shift the end
  // point.
  _positionDelta = _endPosition - target->getPosition();
}

NS_CC_END
