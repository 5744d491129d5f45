#include "items/GoodsGalleryPage.h"

#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"

USING_NS_CC;

namespace {

constexpr float kBoxScale = 0.8f;

GoodsDetailBox* addBox(Node* page, GoodsData* goods, int mode, const Vec2& at)
{
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, mode);
  box->buildDetail(goods, {}, 2);
  box->setScale(kBoxScale);
  box->setPosition(at);
  page->addChild(box);
  return box;
}

}  // namespace

Node* GoodsGalleryPage::create()
{
  auto* page = Node::create();
  const Size win = Director::getInstance()->getWinSize();
  // Sample goods with their drawn attributes; nothing of them is stored.
  EquipmentData* sword = EquipmentData::create(1, kSword, false, false);
  EquipmentData* helmet = EquipmentData::create(1, kHelmet, false, false);
  EquipmentData* forged = EquipmentData::create(1, kHelmet, false, false);
  ItemData* codex = ItemData::create(1, kCodexItem);
  if (!sword || !helmet || !forged || !codex) return page;
  // The helmet shows the lock and new badges.
  helmet->setStoredMarks(false, false, true, true);
  // The forged sword shows the quality line; the forged helmet also carries a codex suit.
  // Forging takes a piece of rarity 4 or 5.
  sword->setRare(4);
  forged->setRare(4);
  (void)sword->upgradeQuality();
  sword->updateAttribute();
  (void)forged->upgradeQuality();
  forged->setSuit(kCodexEntry);
  forged->updateAttribute();
  codex->rollCodexEntry(1);

  const float left = win.width / 4;
  const float right = win.width * 3 / 4;
  addBox(page, sword, 2, Vec2(left, win.height - 300));
  addBox(page, forged, 0, Vec2(right, win.height - 270));
  addBox(page, codex, 0, Vec2(left, 360));

  float x = right - 60;
  for (EquipmentData* goods : {sword, helmet}) {
    GoodsView* view = GoodsView::create(goods, nullptr);
    view->setPosition(x, 360);
    view->registerTouchListener();
    page->addChild(view);
    x += 120;
  }
  return page;
}
