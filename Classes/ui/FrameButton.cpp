#include "ui/FrameButton.h"

USING_NS_CC;

MenuItemSprite* FrameButton::create(const std::string& frameName, const ccMenuCallback& callback, bool mirrored)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frameName);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frameName);
  if (!normal || !pressed) {
    return nullptr;
  }
  normal->setFlippedX(mirrored);
  pressed->setFlippedX(mirrored);
  pressed->setScale(1.1f);
  const Size base = normal->getContentSize();
  const Size grown = pressed->getBoundingBox().size;
  pressed->setPosition((base.width - grown.width) / 2, (base.height - grown.height) / 2);
  return MenuItemSprite::create(normal, pressed, callback);
}
