/*
 * Builds a menu item from three sprites of one frame, one per state, because a node can have only
 * one parent. The pressed sprite goes through scaleCentred.
 */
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
  scaleCentred(pressed, pressedScale);
  return MenuItemSprite::create(normal, pressed, disabled, callback);
}

void FrameButton::scaleCentred(Node* image, float scale)
{
  if (!image) return;
  image->setAnchorPoint(Vec2::ZERO);
  image->setScale(scale);
  // The content size ignores the scale: an image 100 wide at 1.1 moves to x = -5 and spans -5 to
  // 105, still centred on 50.
  const Size base = image->getContentSize();
  image->setPosition(base.width * (1 - scale) / 2, base.height * (1 - scale) / 2);
}
