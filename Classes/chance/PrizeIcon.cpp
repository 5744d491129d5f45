/*
 * Turns an id and a count into a display node, trying the id as a currency first and as goods only
 * when that fails. The caller gets either a plain node or a goods view and must be ready for null.
 */
#include "chance/PrizeIcon.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/MultifunctionControlManager.h"
#include "ui/GoodsDialogLayout.h"
#include "ui/MyUtil.h"

USING_NS_CC;

Node* PrizeIcon::create(int id, int count)
{
  const int currency = MultifunctionControlManager::viewIndexOf(id);
  if (currency >= 0) {
    Node* icon = Node::create();
    Sprite* symbol = Sprite::createWithSpriteFrameName(GoodsDialogLayout::currencyIcon(currency));
    symbol->setScale(1.4f);
    icon->addChild(symbol);
    Label* amount = Label::createWithBMFont("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(count));
    amount->setName("count");
    amount->setScale(0.5f);
    amount->setAnchorPoint(Vec2(1, 0));
    // With a lower-right anchor a longer amount grows to the left, so it stays within the icon's
    // corner.
    amount->setPosition(38, -38);
    icon->addChild(amount);
    return icon;
  }
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, id, false, false);
  if (!goods) return nullptr;
  goods->changeHaveNum(count);
  goods->setGoldPoint(true);
  GoodsView* view = GoodsView::create(goods, nullptr);
  if (view) view->registerTouchListener();
  return view;
}
