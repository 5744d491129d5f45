/*
 * Reuses ScaleTo by keeping multipliers in its end-scale fields and replacing the deltas at start,
 * so that the inherited update() works unchanged.
 */
#include "cocos2d/action/ScaleBy.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

ScaleBy* ScaleBy::create(float duration, float s)
{
  return createAutoreleased<ScaleBy>([&](ScaleBy* scale) { return scale->initWithDuration(duration, s, s, s); });
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
  return createAutoreleased<ScaleBy>([&](ScaleBy* scale) { return scale->initWithDuration(duration, sx, sy); });
}

ScaleBy* ScaleBy::clone() const
{
  return createAutoreleased<ScaleBy>(
      [&](ScaleBy* scale) { return scale->initWithDuration(_duration, _endScaleX, _endScaleY, _endScaleZ); });
}

ScaleBy* ScaleBy::reverse() const
{
  return createAutoreleased<ScaleBy>([&](ScaleBy* scale) {
    // Reciprocals undo the multiplication: a factor of 4 becomes 0.25.
    return scale->initWithDuration(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY, 1.0f / _endScaleZ);
  });
}

void ScaleBy::startWithTarget(Node* target)
{
  // Must come first, as it captures the start scales used below.
  ScaleTo::startWithTarget(target);
  // A start of 2 and a factor of 3 give a delta of 4, ending at 6.
  _deltaX = _startScaleX * _endScaleX - _startScaleX;
  _deltaY = _startScaleY * _endScaleY - _startScaleY;
  _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

NS_CC_END
