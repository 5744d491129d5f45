/*
 * Moves the target along a straight line by a delta. Each update first moves the start by outside
 * changes, then sets the position from start and progress.
 */
#include "cocos2d/action/MoveBy.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition)
{
  return createAutoreleased<MoveBy>([&](MoveBy* move) { return move->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition)
{
  ActionInterval::initWithDuration(duration);
  _positionDelta = deltaPosition;
  return true;
}

MoveBy* MoveBy::clone() const
{
  return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const
{
  return create(_duration, Vec2(-_positionDelta.x, -_positionDelta.y));
}

void MoveBy::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time)
{
  if (!_target) {
    return;
  }
  const Vec2& current = _target->getPosition();
  // If something else moved the node by (5, 0) since the last update, the start shifts by (5, 0)
  // too, instead of that move being overwritten.
  _startPosition = _startPosition + (current - _previousPosition);
  const Vec2 position = _startPosition + _positionDelta * time;
  _target->setPosition(position);
  _previousPosition = position;
}

NS_CC_END
