/*
 * Sets a sprite's vertical flip to a stored value rather than toggling it, so repeating the action
 * changes nothing more.
 */
#include "cocos2d/action/FlipY.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

FlipY* FlipY::create(bool y)
{
  return createAutoreleased<FlipY>([&](FlipY* flip) { return flip->initWithFlipY(y); });
}

bool FlipY::initWithFlipY(bool y)
{
  _flipY = y;
  return true;
}

FlipY* FlipY::clone() const
{
  return create(_flipY);
}

FlipY* FlipY::reverse() const
{
  // Sets the opposite value; the flip the sprite had before is not remembered.
  return create(!_flipY);
}

void FlipY::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
    sprite->setFlippedY(_flipY);
  }
}

NS_CC_END
