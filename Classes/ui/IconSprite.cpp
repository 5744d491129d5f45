#include "ui/IconSprite.h"

USING_NS_CC;

Sprite* IconSprite::create(const std::string& frameName)
{
  if (Sprite* sprite = Sprite::createWithSpriteFrameName(frameName)) return sprite;
  log("IconSprite: no frame '%s'", frameName.c_str());
  return Sprite::create();
}
