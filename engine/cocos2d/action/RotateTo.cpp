/*
 * Turns a node to an absolute angle by working out, when the action starts, a start and a
 * difference for each axis, which update() then interpolates. The difference depends on the node's
 * rotation at that moment, so a clone carries just the duration and destination.
 */
#include "cocos2d/action/RotateTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

#include <cmath>

NS_CC_BEGIN

RotateTo* RotateTo::create(float duration, float dstAngle)
{
  return create(duration, dstAngle, dstAngle);
}

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY)
{
  return createAutoreleased<RotateTo>(
      [&](RotateTo* rotate) { return rotate->initWithDuration(duration, dstAngleX, dstAngleY); });
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY)
{
  ActionInterval::initWithDuration(duration);
  _dstAngleX = dstAngleX;
  _dstAngleY = dstAngleY;
  return true;
}

RotateTo* RotateTo::clone() const
{
  return create(_duration, _dstAngleX, _dstAngleY);
}

RotateTo* RotateTo::reverse() const
{
  log("RotateTo: reverse() is not supported");
  // The nullptr passes upwards: a Sequence, Spawn or RepeatForever holding this action returns
  // nullptr from its own reverse().
  return nullptr;
}

void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle)
{
  startAngle = fmodf(startAngle, 360.0f);
  diffAngle = dstAngle - startAngle;
  // A start of 350 and a destination of 10 differ by -340; adding a turn gives 20, so the node
  // goes on through 360 instead of almost all the way back.
  if (diffAngle > 180.0f) {
    diffAngle -= 360.0f;
  }
  if (diffAngle < -180.0f) {
    diffAngle += 360.0f;
  }
}

void RotateTo::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _startAngleX = target->getRotationSkewX();
  _startAngleY = target->getRotationSkewY();
  calculateAngles(_startAngleX, _diffAngleX, _dstAngleX);
  calculateAngles(_startAngleY, _diffAngleY, _dstAngleY);
}

void RotateTo::update(float time)
{
  if (_target) {
    _target->setRotationSkewX(_startAngleX + _diffAngleX * time);
    _target->setRotationSkewY(_startAngleY + _diffAngleY * time);
  }
}

NS_CC_END
