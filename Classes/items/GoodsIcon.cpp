/*
 * Builds the icon as one sprite to place: the picture is a child of the quality frame, and the
 * claw mark goes on that same frame.
 */
#include "items/GoodsIcon.h"

#include "items/GoodsData.h"
#include "ui/IconSprite.h"

namespace {

// Pet gear's equipment parts.
constexpr int kFirstPetPart = 11;
constexpr int kLastPetPart = 14;

}  // namespace

cocos2d::Sprite* GoodsIcon::createGoodsIconSprite(const GoodsData& goods)
{
  IconSprite::loadGoodsSheets();
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  for (const char* sheet : {"box_quality_sheet.plist", "game_ui_ItemMonsterInfo.plist"}) cache->addSpriteFramesWithFile(sheet);
  // A quality without its own frame shows the fallback frame.
  cocos2d::Sprite* frame = IconSprite::create("box_quality_" + std::to_string(goods.getRare()) + ".png");
  cocos2d::Sprite* picture = IconSprite::create(goods.getIcon());
  // A child's position counts from the frame's lower left corner, so half the frame's size centres
  // the picture.
  picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(picture);
  // Both bounds count: parts 11 and 14 get the claw, 10 and 15 do not.
  if (goods.isEquipment() && goods.getPart() >= kFirstPetPart && goods.getPart() <= kLastPetPart) IconSprite::addClawMark(frame);
  return frame;
}
