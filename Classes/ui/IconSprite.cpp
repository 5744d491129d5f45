#include "ui/IconSprite.h"

USING_NS_CC;

Sprite* IconSprite::create(const std::string& frameName)
{
  if (Sprite* sprite = Sprite::createWithSpriteFrameName(frameName)) return sprite;
  log("IconSprite: no frame '%s'", frameName.c_str());
  return Sprite::create();
}

void IconSprite::loadGoodsSheets()
{
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {"general_icon_item.plist", "general_icon_misc.plist", "general_icon_equipment.plist",
                            "general_icon_equipment_2.plist", "pet_icon_equipment.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
}
