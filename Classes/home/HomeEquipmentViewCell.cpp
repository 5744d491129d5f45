/*
 * Draws the card of one equipment rack: an animated hero wearing the given pieces, the suit's
 * title, a count of displayed against total pieces and, for a complete rack, its bonus text.
 * drawContent hangs all of this on the card sprite it gets from getCardSprite, and the count comes
 * from the rack itself rather than from the pieces passed in.
 */
#include "home/HomeEquipmentViewCell.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/SafeFormat.h"

#include "cocos2d/spine/SkeletonAnimation.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
constexpr int kWeaponPart = 1;
constexpr int kHelmPart = 2;
constexpr int kArmourPart = 3;
}  // namespace

HomeEquipmentViewCell* HomeEquipmentViewCell::create(HomeManager::RackPtr rack, Callback callback)
{
  auto* cell = new (std::nothrow) HomeEquipmentViewCell();
  if (!cell) return nullptr;
  cell->init(std::move(rack), std::move(callback));
  cell->autorelease();
  return cell;
}

std::string HomeEquipmentViewCell::armourSkin(const std::string& skin, bool chinese)
{
  return chinese && skin == "3306" ? "3019" : skin;
}

GoodsData* HomeEquipmentViewCell::displayedGoods(int goodsId) const
{
  return EquipmentManager::getInstance()->findHomeDisplayGoods(goodsId);
}

int HomeEquipmentViewCell::drawContent(const std::vector<GoodsData*>& pieces, bool preview)
{
  Sprite* card = getCardSprite();
  const Size size = card->getContentSize();
  auto* figure = spine::SkeletonAnimation::createWithFile("hero_front.json", "hero_front.atlas", 1);
  std::string title;
  for (GoodsData* piece : pieces) {
    auto* equipment = dynamic_cast<EquipmentData*>(piece);
    if (equipment && !equipment->getSuitDes().empty()) {
      // The first piece with a suit description names the card. Goods that are not EquipmentData
      // fail the cast and are passed over; with no match the title stays empty.
      title = kit::text(equipment->getSuitDes());
      break;
    }
  }
  // Without a skeleton the title, count and bonus are still drawn.
  if (figure) {
    figure->setName("HeroFigure");
    figure->setScale(0.7f);
    figure->setAnimation(0, "model", true);
    figure->setPosition(size.width / 2, 145);
    card->addChild(figure);
    const bool chinese = GameController::getLanguage() == 1;
    // The armour needs its own pass first: setToSetupPose puts every slot back to its setup
    // attachment and would undo a weapon or helm set earlier.
    for (GoodsData* piece : pieces) {
      if (piece->getPart() != kArmourPart) continue;
      figure->setSkin(armourSkin(piece->getSkin(), chinese));
      figure->setToSetupPose();
    }
    for (GoodsData* piece : pieces) {
      // The attachment name ends in the piece's skin, so skin "12" gives "weapon/hero-front-12".
      if (piece->getPart() == kWeaponPart) figure->setAttachment("hero-weapon", "weapon/hero-front-" + piece->getSkin());
      if (piece->getPart() == kHelmPart) figure->setAttachment("hero-helm", "helm/hero-front-" + piece->getSkin());
    }
    figure->setOpacity(preview ? 100 : 255);
  }
  Label* titleLabel = kit::label(kit::kTextFont, title, kDarkBrown, 0.8f);
  titleLabel->setPosition(size.width / 2, 109);
  card->addChild(titleLabel);
  const int displayed = displayedOf(*_rack);
  const int total = int(_rack->equipMap.size());
  Label* count = kit::label(kit::kTextFont, SafeFormat::fill(kit::text(514001), {std::to_string(displayed), std::to_string(total)}),
                            kBrown, 0.7f);
  count->setName("CountLabel");
  count->setPosition(size.width / 2, 70);
  card->addChild(count);
  // The test for at least one piece keeps an empty rack, where 0 equals 0, from showing a bonus.
  if (displayed >= 1 && displayed == total) {
    Label* bonus = kit::label(kit::kTextFont, _rack->attributeDes, kBrown, 0.7f);
    bonus->setName("BonusLabel");
    bonus->setPosition(size.width / 2, 40);
    card->addChild(bonus);
  }
  return kHangGuide;
}
