/*
 * Builds sprites from cached sprite frames; a sheet must be loaded before create can find its
 * frames. A name without a frame is logged and gives an empty sprite instead of null.
 */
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

void IconSprite::addClawMark(Sprite* frame)
{
  Sprite* mark = create("banner_itemlist_claws.png");
  mark->setName("ClawMark");
  const Size size = mark->getContentSize();
  // Positions are centres, so half the mark's size is added: a 40 by 30 mark in a frame 100 high
  // sits at (28, 77).
  mark->setPosition(size.width / 2 + 8, frame->getContentSize().height - size.height / 2 - 8);
  frame->addChild(mark);
}
