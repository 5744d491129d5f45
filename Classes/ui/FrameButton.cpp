#include "ui/FrameButton.h"

USING_NS_CC;

MenuItemSprite* FrameButton::create(const std::string& frameName, const ccMenuCallback& callback, bool mirrored,
                                    float pressedScale)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frameName);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frameName);
  Sprite* disabled = Sprite::createWithSpriteFrameName(frameName);
  if (!normal || !pressed || !disabled) {
    return nullptr;
  }
  for (Sprite* sprite : {normal, pressed, disabled}) sprite->setFlippedX(mirrored);
  pressed->setScale(pressedScale);
  const Size base = normal->getContentSize();
  const Size grown = pressed->getBoundingBox().size;
  pressed->setPosition((base.width - grown.width) / 2, (base.height - grown.height) / 2);
  return MenuItemSprite::create(normal, pressed, disabled, callback);
}
