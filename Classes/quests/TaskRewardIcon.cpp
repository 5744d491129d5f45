/*
 * Splits a reward text into id and amount and picks one of two ways to draw it. An id with a
 * currency index becomes a plain icon with its amount hanging below; another id becomes a
 * GoodsView built from goods data, which listens for touches with the given list. Both ways take
 * their number from countLabel and carry the same node name.
 */
#include "quests/TaskRewardIcon.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/GoodsDialogLayout.h"
#include "ui/IconSprite.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cstdlib>

USING_NS_CC;

namespace TaskRewardIcon {
namespace {

// Anchored at the lower right corner, so a longer number grows to the left of the given point.
Label* countLabel(int amount, const Vec2& at)
{
  Label* number = Label::createWithBMFont("font-gaming.fnt", std::to_string(amount), TextHAlignment::RIGHT);
  number->setAdditionalKerning(1);
  number->setScale(0.7f);
  number->setAnchorPoint(Vec2(1, 0));
  number->setPosition(at);
  number->setName(kCountName);
  return number;
}

}  // namespace

Node* create(const std::string& reward, extension::ScrollView* list)
{
  const std::vector<std::string> parts = GameController::split(reward, ",");
  // A missing part or one that is no number reads as 0.
  const int goodsId = parts.empty() ? 0 : std::atoi(parts[0].c_str());
  const int amount = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
  const int currency = MultifunctionControlManager::viewIndexOf(goodsId);
  if (currency >= 0) {
    // Currencies are no goods: their icon and amount.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
    Sprite* icon = IconSprite::create(GoodsDialogLayout::currencyIcon(currency));
    if (!icon) return nullptr;
    icon->setScale(0.8f);
    icon->setName(kName);
    // The amount stands under the coin, not over it, narrowed to the room between two rewards.
    Label* number = countLabel(amount, Vec2(icon->getContentSize().width / 2, -2));
    number->setAnchorPoint(Vec2(0.5f, 1));
    const float shown = number->getContentSize().width * number->getScale();
    // A label 200 points wide is shown at 200 * 0.7 = 140, so its scale drops to 0.7 * 70 / 140 =
    // 0.35 and it fills exactly 70.
    if (shown > kCountRoom) number->setScale(number->getScale() * kCountRoom / shown);
    icon->addChild(number, 20);
    return icon;
  }
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, false);
  if (!goods) return nullptr;
  goods->changeHaveNum(amount);
  goods->setGoldPoint(true);
  GoodsView* icon = GoodsView::create(goods, list);
  if (!icon) return nullptr;
  icon->setScale(0.8f);
  icon->registerTouchListener();
  icon->setName(kName);
  // An amount of 1 gets no number here, unlike a currency, which shows its amount whatever it is.
  if (goods->getGoodsKind() == 0 && amount > 1) icon->addChild(countLabel(amount, Vec2(34, -34)), 20);
  return icon;
}

}  // namespace TaskRewardIcon
