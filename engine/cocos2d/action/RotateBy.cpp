/*
 * Turns a node by a fixed amount from wherever it stands when the action starts. startWithTarget()
 * records both rotation skews, and update() writes start plus delta times progress, so frames do
 * not build on one another's rounding.
 */
#include "cocos2d/action/RotateBy.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
  return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
  return createAutoreleased<RotateBy>(
      [&](RotateBy* rotate) { return rotate->initWithDuration(duration, deltaAngleX, deltaAngleY); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY)
{
  ActionInterval::initWithDuration(duration);
  _deltaAngleX = deltaAngleX;
  _deltaAngleY = deltaAngleY;
  return true;
}

RotateBy* RotateBy::clone() const
{
  return create(_duration, _deltaAngleX, _deltaAngleY);
}

RotateBy* RotateBy::reverse() const
{
  // Negated deltas undo the turn when run from the end angle.
  return create(_duration, -_deltaAngleX, -_deltaAngleY);
}

void RotateBy::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _startAngleX = target->getRotationSkewX();
  _startAngleY = target->getRotationSkewY();
}

void RotateBy::update(float time)
{
  if (_target) {
    // With a start of 30 and a delta of 90, progress 0.5 sets 75.
    _target->setRotationSkewX(_startAngleX + _deltaAngleX * time);
    _target->setRotationSkewY(_startAngleY + _deltaAngleY * time);
  }
}

NS_CC_END
