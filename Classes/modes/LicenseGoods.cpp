/*
 * Turns a reward text into pairs of id and count, and a pair into a node to show. icon first asks
 * whether the id is a currency and builds a symbol with its amount; any other id becomes a goods
 * view with touch handling. Both branches take their number from countLabel and may replace its
 * placement.
 */
#include "modes/LicenseGoods.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/GoodsDialogLayout.h"
#include "ui/IconSprite.h"

#include <cstdlib>

namespace LicenseGoods {

namespace {

cocos2d::Label* countLabel(int count)
{
  cocos2d::Label* label = cocos2d::Label::createWithBMFont("font-gaming.fnt", std::to_string(count), cocos2d::TextHAlignment::RIGHT);
  label->setScale(0.7f);
  label->setAnchorPoint(cocos2d::Vec2(1, 0));
  label->setName("CountLabel");
  return label;
}

}  // namespace

std::vector<std::pair<int, int>> parse(const std::string& text, const char* entries, const char* fields)
{
  std::vector<std::pair<int, int>> items;
  for (const std::string& item : GameController::split(text, entries)) {
    const std::vector<std::string> pieces = GameController::split(item, fields);
    if (pieces.empty()) continue;
    // With ";" and ":" as separators, "1001:5;1002" gives (1001, 5) and (1002, 0): a missing count
    // becomes 0, and so does text that atoi cannot read.
    items.emplace_back(std::atoi(pieces[0].c_str()), pieces.size() > 1 ? std::atoi(pieces[1].c_str()) : 0);
  }
  return items;
}

cocos2d::Node* icon(int goodsId, int count, float scale, cocos2d::extension::ScrollView* scrollView)
{
  const int currency = MultifunctionControlManager::viewIndexOf(goodsId);
  if (currency >= 0) {
    // Currencies are no goods: their symbol and amount.
    IconSprite::loadGoodsSheets();
    cocos2d::Sprite* symbol = IconSprite::create(GoodsDialogLayout::currencyIcon(currency));
    if (!symbol) return nullptr;
    symbol->setScale(scale);
    cocos2d::Label* label = countLabel(count);
    // A long amount is narrowed to the symbol's width.
    const float width = symbol->getContentSize().width;
    const float shown = label->getContentSize().width * label->getScale();
    // Both widths are in the symbol's unscaled space, since the label becomes its child and
    // inherits its scale. A label 120 wide at 0.7 shows 84; on a symbol 60 wide its scale becomes
    // 0.7 * 60 / 84 = 0.5.
    if (shown > width && shown > 0) label->setScale(label->getScale() * width / shown);
    // The symbol fills its picture, so the amount stands under it, where it reads, with a dark
    // shadow for the pale and the dark plates alike.
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 1));
    label->enableShadow(cocos2d::Color4B(40, 28, 8, 255), cocos2d::Size(2, -2));
    label->setPosition(width / 2, 0);
    symbol->addChild(label, 20);
    return symbol;
  }
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, false);
  if (!goods) return nullptr;
  goods->changeHaveNum(count);
  goods->setGoldPoint(true);
  GoodsView* view = GoodsView::create(goods, scrollView);
  if (!view) return nullptr;
  view->setScale(scale);
  view->registerTouchListener();
  // Only equipment gets a label here; for other goods the count is handed over through
  // changeHaveNum alone.
  if (goods->isEquipment() && count > 1) {
    cocos2d::Label* label = countLabel(count);
    label->setPosition(34, -34);
    view->addChild(label, 20);
  }
  return view;
}

}  // namespace LicenseGoods
