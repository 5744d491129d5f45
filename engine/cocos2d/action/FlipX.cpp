/*
 * Sets a sprite's horizontal flip to a stored value rather than toggling it, so repeating the
 * action changes nothing more.
 */
#include "cocos2d/action/FlipX.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

FlipX* FlipX::create(bool x)
{
  return createAutoreleased<FlipX>([&](FlipX* flip) { return flip->initWithFlipX(x); });
}

bool FlipX::initWithFlipX(bool x)
{
  _flipX = x;
  return true;
}

FlipX* FlipX::clone() const
{
  return create(_flipX);
}

FlipX* FlipX::reverse() const
{
  // Sets the opposite value; the flip the sprite had before is not remembered.
  return create(!_flipX);
}

void FlipX::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
    sprite->setFlippedX(_flipX);
  }
}

NS_CC_END
