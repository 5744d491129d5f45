/*
 * Sets the target's position at once, whatever the progress value, and does nothing without a
 * target.
 */
#include "cocos2d/action/Place.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

Place* Place::create(const Vec2& pos)
{
  return createAutoreleased<Place>([&](Place* place) { return place->initWithPosition(pos); });
}

bool Place::initWithPosition(const Vec2& pos)
{
  _position = pos;
  return true;
}

Place* Place::clone() const
{
  return create(_position);
}

Place* Place::reverse() const
{
  // The earlier position is not recorded, so the reverse places the target at the same point.
  return clone();
}

void Place::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->setPosition(_position);
  }
}

NS_CC_END
