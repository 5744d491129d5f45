/*
 * Fills the card of a weapon rack with a picture, a name and sometimes a line of text. create
 * passes the rack and callback to the inherited init, and drawContent adds its nodes to the
 * inherited card sprite, reading the rack for the counts and the bonus text.
 */
#include "home/HomeWeaponRackViewCell.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "ui/SafeFormat.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

HomeWeaponRackViewCell* HomeWeaponRackViewCell::create(HomeManager::RackPtr rack, Callback callback)
{
  auto* cell = new (std::nothrow) HomeWeaponRackViewCell();
  if (!cell) return nullptr;
  cell->init(std::move(rack), std::move(callback));
  // The cell is autoreleased, so the caller must add it to a parent or retain it.
  cell->autorelease();
  return cell;
}

GoodsData* HomeWeaponRackViewCell::displayedGoods(int goodsId) const
{
  return EquipmentManager::getInstance()->findRackEquipment(goodsId);
}

int HomeWeaponRackViewCell::drawContent(const std::vector<GoodsData*>& pieces, bool preview)
{
  Sprite* card = getCardSprite();
  const Size size = card->getContentSize();
  // Without pieces the picture is left out, but the name label is still added with an empty text.
  const GoodsData* first = pieces.empty() ? nullptr : pieces.front();
  const std::string icon = first ? first->getIcon() : "";
  if (!icon.empty()) {
    Sprite* picture = Sprite::createWithSpriteFrameName(icon);
    picture->setName("WeaponIcon");
    picture->setOpacity(preview ? 100 : 255);
    picture->setPosition(size.width / 2, size.height - 105);
    card->addChild(picture);
  }
  Label* title = kit::label(kit::kTextFont, first ? first->getName() : "", kDarkBrown, 0.8f);
  title->setName("WeaponName");
  title->setPosition(size.width / 2, 109);
  card->addChild(title);
  const int displayed = displayedOf(*_rack);
  const int total = int(_rack->equipMap.size());
  Label* text = nullptr;
  // For a rack of three, none displayed shows the count text with 0 and 3, and all three show the
  // bonus text. One or two displayed match neither case, so no line is added.
  if (displayed < 1) {
    text = kit::label(kit::kTextFont, SafeFormat::fill(kit::text(514001), {std::to_string(displayed), std::to_string(total)}), kBrown,
                      0.7f);
    text->setName("CountLabel");
  } else if (displayed >= total) {
    text = kit::label(kit::kTextFont, _rack->attributeDes, kBrown, 0.7f);
    text->setName("BonusLabel");
  }
  if (text) {
    text->setPosition(size.width / 2, 55);
    card->addChild(text);
  }
  return kHangGuide;
}
