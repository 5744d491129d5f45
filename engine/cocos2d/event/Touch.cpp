/*
 * Records a touch's points in view coordinates and converts them to GL coordinates on each read.
 */
#include "cocos2d/event/Touch.h"

#include "cocos2d/base/Director.h"

NS_CC_BEGIN

static Vec2 toGL(const Vec2& viewPoint)
{
  return Director::getInstance()->convertToGL(viewPoint);
}

Vec2 Touch::getLocation() const
{
  return toGL(_point);
}

Vec2 Touch::getPreviousLocation() const
{
  return toGL(_prevPoint);
}

Vec2 Touch::getStartLocation() const
{
  return toGL(_startPoint);
}

Vec2 Touch::getDelta() const
{
  return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(int id, float x, float y)
{
  _id = id;
  _prevPoint = _point;
  _point = Vec2(x, y);
  // On the first call _prevPoint has just received the default _point, so it is overwritten and
  // getDelta starts at zero.
  if (!_startPointCaptured) {
    _startPoint = _point;
    _prevPoint = _point;
    _startPointCaptured = true;
  }
}

NS_CC_END
