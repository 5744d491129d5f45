#include "cocos2d/action/ScaleBy.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

ScaleBy* ScaleBy::create(float duration, float s)
{
  return create(duration, s, s);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
  return createAutoreleased<ScaleBy>([&](ScaleBy* scale) { return scale->initWithDuration(duration, sx, sy); });
}

ScaleBy* ScaleBy::clone() const
{
  return create(_duration, _endScaleX, _endScaleY);
}

ScaleBy* ScaleBy::reverse() const
{
  return create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target)
{
  ScaleTo::startWithTarget(target);
  _deltaX = _startScaleX * _endScaleX - _startScaleX;
  _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

NS_CC_END
