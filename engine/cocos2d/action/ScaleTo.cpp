/*
 * Moves a node's scale in a straight line to fixed end values on three axes. Start scales and
 * differences are taken when the action starts, and update() combines them with the progress.
 * ScaleBy builds on the same fields and update().
 */
#include "cocos2d/action/ScaleTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

ScaleTo* ScaleTo::create(float duration, float s)
{
  return createAutoreleased<ScaleTo>([&](ScaleTo* scale) { return scale->initWithDuration(duration, s, s, s); });
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy)
{
  // No depth is passed, so it defaults to 1 and the Z scale moves to 1.
  return createAutoreleased<ScaleTo>([&](ScaleTo* scale) { return scale->initWithDuration(duration, sx, sy); });
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz)
{
  ActionInterval::initWithDuration(duration);
  _endScaleX = sx;
  _endScaleY = sy;
  _endScaleZ = sz;
  return true;
}

ScaleTo* ScaleTo::clone() const
{
  // Goes straight to initWithDuration() because neither create() can carry a separate Z value.
  return createAutoreleased<ScaleTo>(
      [&](ScaleTo* scale) { return scale->initWithDuration(_duration, _endScaleX, _endScaleY, _endScaleZ); });
}

ScaleTo* ScaleTo::reverse() const
{
  log("ScaleTo: reverse() is not supported");
  return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _startScaleX = target->getScaleX();
  _startScaleY = target->getScaleY();
  // From 0.5 to 2 the delta is 1.5, so progress 0.5 gives 1.25.
  _deltaX = _endScaleX - _startScaleX;
  _deltaY = _endScaleY - _startScaleY;
  _startScaleZ = target->getScaleZ();
  _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time)
{
  if (_target) {
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
  }
}

NS_CC_END
