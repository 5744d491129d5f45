/*
 * Supplies the page's own part of the touch handling: which view lies under a point, where a
 * dragged piece may land, how it is worn or taken off, and what a double tap does. onInspected
 * counts the taps and hands the second one to useTapped, which picks an action by item type. Most
 * usable types end in useItem, which keeps page and view alive until the item reports and then
 * plays the effect. The grid is rebuilt only after that effect.
 */
#include "bag/BagEquipLayer.h"
#include "bag/BagRootLayer.h"
#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroManager.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <memory>

USING_NS_CC;

namespace {

Rect centredRect(const Vec2& centre, const Size& size)
{
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

}  // namespace

BagEquipLayer::TapUse BagEquipLayer::tapUseOf(int type)
{
  if (type == 2 || type == 3 || type == 6) return TapUse::UseAndClose;
  if (type == 4) return TapUse::Potion;
  if (type == 10) return TapUse::AskSkillReset;
  if (type == 11) return TapUse::AskRuneReset;
  // Types in the gaps, such as 5, 26 or 107, match no test and a double tap on them does nothing.
  if ((type >= 7 && type <= 9) || (type >= 12 && type <= 18) || type == 24 || type == 25 || (type >= 28 && type <= 30) ||
      (type >= 101 && type <= 106) || (type >= 108 && type <= 115) || type == 500 || type == 600 || type == 800 ||
      type == 900) {
    return TapUse::Use;
  }
  return TapUse::Nothing;
}

GoodsView* BagEquipLayer::findPanelViewAt(const Vec2& point) const
{
  // The hero panel's views are asked first and win where the two areas overlap.
  if (GoodsView* view = EquipPageLayer::findPanelViewAt(point)) return view;
  if (_exclusivePanel && _exclusivePanel->isVisible()) {
    for (GoodsView* view : _exclusiveViews) {
      if (view->getParent() && iconRect(view).containsPoint(point)) return view;
    }
  }
  return nullptr;
}

Rect BagEquipLayer::panelRect() const { return centredRect(_heroPanel->getPosition(), _heroPanel->getContentSize()); }

bagtouch::Drop BagEquipLayer::decideDrop(GoodsData* /*goods*/, bagtouch::DropCase at) const
{
  // The case arrives by value, so the row's data is filled into a copy and the caller's stays as
  // it was.
  at.exclusiveRow = exclusiveRect();
  at.exclusiveVisible = _exclusivePanel && _exclusivePanel->isVisible();
  return bagtouch::decideDrop(at);
}

Hero* BagEquipLayer::figureOfPanel() const
{
  Hero* figure = _heroPanel ? _heroPanel->getHero() : nullptr;
  if (!figure) cocos2d::log("bag: the hero panel's figure is not found");
  return figure;
}

void BagEquipLayer::wear(EquipmentData* equipment, bagtouch::Drop drop)
{
  // The figure tries the piece on before it is worn.
  if (drop == bagtouch::Drop::Equip) {
    // Only a drop on the hero is tried on. A missing figure skips the preview, but the piece is
    // worn all the same.
    if (Hero* figure = figureOfPanel()) (void)figure->previewEquipment(equipment);
  }
  EquipmentManager::getInstance()->wearEquipment(equipment, drop == bagtouch::Drop::Exclusive ? bagtouch::kExclusiveWearer : 0);
}

const Vector<GoodsView*>& BagEquipLayer::wornViewsOf(bagtouch::Drop drop) const
{
  return drop == bagtouch::Drop::Exclusive ? _exclusiveViews : panelViews();
}

void BagEquipLayer::takeOff(EquipmentData* equipment)
{
  if (Hero* figure = figureOfPanel()) (void)figure->dressWornEquipment(equipment);
  EquipmentManager::getInstance()->takeOffEquipment(equipment);
}

void BagEquipLayer::showMoreDropTargets(const Rect& icon, const GoodsData* goods)
{
  if (_exclusiveHighlight && bagtouch::isExclusivePart(goods->getPart())) {
    // Set in both directions, so the frame goes dark again once the dragged icon leaves the row.
    _exclusiveHighlight->setVisible(icon.intersectsRect(exclusiveRect()));
  }
}

void BagEquipLayer::hideMoreDropTargets()
{
  if (_exclusiveHighlight) _exclusiveHighlight->setVisible(false);
}

bool BagEquipLayer::onInspected(GoodsView* tapped)
{
  // The first tap opens the window and the timer sets the count back. Tapping A, B, B within one
  // window uses nothing, because the second B is the third tap.
  if (_tapCount == 0) {
    scheduleOnce([this](float) { _tapCount = 0; }, bagtouch::kDoubleTapWindow, "BagTapWindow");
  }
  ++_tapCount;
  GoodsView* last = lastClickView();
  if (!last || last->getGoodsData()->getHaveId() != tapped->getGoodsData()->getHaveId() || tapped->isDisable() ||
      _tapCount != 2) {
    return false;
  }
  auto* item = dynamic_cast<ItemData*>(tapped->getGoodsData());
  // Worked out before the use, because that closes the bag for such an item and the view should
  // not be read afterwards.
  const bool closing = item && tapUseOf(item->getItemType()) == TapUse::UseAndClose;
  useTapped(tapped);
  return closing;
}

void BagEquipLayer::useTapped(GoodsView* view)
{
  auto* item = dynamic_cast<ItemData*>(view->getGoodsData());
  if (!item) return;
  switch (tapUseOf(item->getItemType())) {
    case TapUse::UseAndClose:
      playUseEffect(view, false);
      // The callback captures nothing, so a report that comes after the bag has closed cannot
      // touch the page.
      item->use([](bool) {}, false);
      closeBag();
      break;
    case TapUse::Potion: useItem(view, false); break;
    case TapUse::Use: useTappedItem(view); break;
    case TapUse::AskSkillReset:
    case TapUse::AskRuneReset: {
      // The grid may drop the view while the question is open, so it is held until the box exits.
      view->retain();
      auto* ask = TipsLayer::createNormal(
          LocalString::getLocalString(tapUseOf(item->getItemType()) == TapUse::AskSkillReset ? "700018" : "700127"), "",
          [this, view] { useTappedItem(view); }, nullptr, "CENTER");
      ask->setOnExitCallback([view] { view->release(); });
      ask->setName("BagUseQuestion");
      ask->show();
      break;
    }
    default: break;
  }
}

void BagEquipLayer::useTappedItem(GoodsView* view) { useItem(view, true); }

void BagEquipLayer::useItem(GoodsView* view, bool showOwnValues)
{
  auto* item = dynamic_cast<ItemData*>(view->getGoodsData());
  if (!item) return;
  // Both retains are undone in the deleter of held, which shared_ptr runs even for a null pointer
  // once the last copy is gone. That covers a report at once, a later one and none.
  retain();
  view->retain();
  // Held until the use reports, or until it drops its callback without a report.
  const std::shared_ptr<void> held(nullptr, [this, view](void*) {
    view->release();
    release();
  });
  item->use(
      [this, view, held, showOwnValues](bool used) {
        if (used) {
          view->refreshView();
          // The grid is rebuilt once the effect is over (the use is saved already).
          playUseEffect(view, true);
          if (showOwnValues && GameLogic::getInstance()->getHero()) {
            updateAttributeLabels(HeroManager::getInstance()->getUseData());
          }
        }
      },
      false);
}

void BagEquipLayer::playUseEffect(GoodsView* view, bool refreshAfter)
{
  // A view the grid dropped meanwhile has no place for the effect: the grid is rebuilt at once.
  auto* effect = view->getParent() ? spine::SkeletonAnimation::createWithFile("fx_gaming_itemuse.json",
                                                                               "fx_gaming_itemuse.atlas", 1.0f)
                                   : nullptr;
  if (!effect) {
    if (refreshAfter) refreshBag();
    return;
  }
  effect->setName(kUseEffectName);
  effect->setAnimation(0, "animation", false);
  // The world position serves as a position in the page, which holds while the page stands
  // unscaled at the world's origin.
  effect->setPosition(view->getParent()->convertToWorldSpace(view->getPosition()));
  // A child of the page: a page closed first takes the effect with it and nothing is called.
  effect->setCompleteListener([this, effect, refreshAfter](int, int) {
    if (refreshAfter) refreshBag();
    // Removal is left to an action, so the skeleton is not destroyed inside its own listener.
    effect->runAction(RemoveSelf::create());
  });
  addChild(effect, kEffectZOrder);
}

void BagEquipLayer::closeBag()
{
  // Under any other parent the cast gives null and nothing is closed.
  if (auto* root = dynamic_cast<BagRootLayer*>(getParent())) root->clickBack();
}
