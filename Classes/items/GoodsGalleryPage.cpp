#include "items/GoodsGalleryPage.h"

#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsView.h"

USING_NS_CC;

Node* GoodsGalleryPage::create()
{
  auto* page = Node::create();
  const Size win = Director::getInstance()->getWinSize();
  // Sample goods with their drawn attributes; nothing of them is stored.
  EquipmentData* sword = EquipmentData::create(1, kSword, false, false);
  EquipmentData* helmet = EquipmentData::create(1, kHelmet, false, false);
  if (!sword || !helmet) return page;
  // The helmet shows the lock and new badges.
  helmet->setStoredMarks(false, false, true, true);

  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 2);
  box->buildDetail(sword, {}, 2);
  box->setPosition(win.width / 2, win.height / 2 + 60);
  page->addChild(box);

  float x = win.width / 2 - 60;
  for (EquipmentData* goods : {sword, helmet}) {
    GoodsView* view = GoodsView::create(goods, nullptr);
    view->setPosition(x, 150);
    view->registerTouchListener();
    page->addChild(view);
    x += 120;
  }
  return page;
}
