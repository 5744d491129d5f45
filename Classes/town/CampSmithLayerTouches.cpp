/*
 * Turns touches on the smith screen into changes of its three slots. A press picks the view under
 * the finger and starts a timer, moves carry the view along, and the release either restores it or
 * hands it to dropDragView, which chooses by area, origin and goods what happens. Placing builds a
 * new view in the slot, returning removes one, and swapping moves the existing two. Coordinates
 * are compared in world space because bag, slots and banner hang under different parents. The drag
 * view is retained throughout, so every ending has to release it.
 */
#include "town/CampSmithLayer.h"

#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "town/CampSmithSliderLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr int kLiftedZ = 999;
// Goods of this kind can be pressed and lifted, but any drop puts them back.
constexpr int kNeverDroppedType = 3;

// Converts two opposite corners instead of only the origin, so a scaled ancestor is taken into
// account: a box 100 wide under a parent scaled by 0.5 comes out 50 wide. A null or detached node
// gives an empty rect at the origin.
Rect worldBoxOf(Node* node)
{
  if (!node || !node->getParent()) return Rect::ZERO;
  const Rect box = node->getBoundingBox();
  const Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool lockedOrWorn(GoodsData* goods) { return goods && (goods->getLock() || goods->isWorn()); }

}  // namespace

Rect CampSmithLayer::dropZone() { return Rect(10, 400, 300, 350); }

Rect CampSmithLayer::slotWorldRect(Sprite* slot) const { return worldBoxOf(slot); }

// Takes the icon's size when there is one and centres it on the view's position, without applying
// scale. An 80 by 80 icon at world position (200, 300) gives a rect starting at (160, 260).
Rect CampSmithLayer::viewWorldRect(GoodsView* view) const
{
  if (!view || !view->getParent()) return Rect::ZERO;
  Node* icon = view->getIcon();
  const Size size = icon ? icon->getContentSize() : view->getContentSize();
  const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

bool CampSmithLayer::inBagPanel(const Vec2& world) const
{
  return _bagBox && worldBoxOf(_bagBox->getParent()).containsPoint(world);
}

GoodsView* CampSmithLayer::bagViewAtPoint(const Vec2& world) const
{
  if (!_bagBox) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (viewWorldRect(view).containsPoint(world)) return view;
  }
  return nullptr;
}

// Shows the goods' details at once, then arms the long press if the goods may be dragged. The
// position and order are saved first because cancelDrag restores them. Disabled views and goods
// below the lowest quality stop before _dragView is set, so they can still be tapped but not
// moved.
void CampSmithLayer::pressView(GoodsView* view, UIDirection side, UIDragStyle source)
{
  if (_detailBox) {
    _detailBox->showGoods(view->getGoodsData(), 0);
    _detailBox->setClickEnabled(source < DRAG_FROM_TARGET || source > DRAG_FROM_BLESSING);
  }
  view->savedPosition = view->getPosition();
  view->savedZOrder = view->getLocalZOrder();
  if (view->isDisable()) return;
  GoodsData* goods = view->getGoodsData();
  if (!goods || goods->getRare() < SmithRules::kLowestQuality) return;
  CC_SAFE_RELEASE(_dragView);
  _dragView = view;
  // Keeps the view alive even if its parent drops it during the drag.
  _dragView->retain();
  _dragSource = source;
  _lifted = false;
  (void)side;
  // The lift waits for the delay so that a quick tap doesn't disturb the layout. It takes the lock
  // mark off the view, raises it above its siblings and brings its side of the screen to the
  // front.
  scheduleOnce([this, side](float) {
    if (!_dragView) return;
    _dragView->setLocked(false);
    _dragView->setLocalZOrder(kLiftedZ);
    _dragView->setPositionY(_dragView->getPositionY() + kLiftPoints);
    bringNodeToFront(side);
    clearSelection();
    _lifted = true;
    setSlideFlag(true);
  }, kLongPressSeconds, kLongPressKey);
}

bool CampSmithLayer::onTouchBegan(Touch* touch, Event*)
{
  // The touch is claimed even while an effect plays, but no drag begins, so the slots can't change
  // under the running effect.
  if (!_isShown || _effectPlaying) return true;
  const Vec2 point = touch->getLocation();
  _touchBeganInPanel = isPointInUIs(point);
  if (GoodsView* view = bagViewAtPoint(point)) {
    pressView(view, UIDirection::BOTTOM, DRAG_FROM_BAG);
    return true;
  }
  const std::pair<Sprite*, std::pair<GoodsView*, UIDragStyle>> slots[] = {
      {_targetSlot, {_targetView, DRAG_FROM_TARGET}},
      {_materialSlot, {_materialView, DRAG_FROM_MATERIAL}},
      {_blessingSlot, {_blessingView, DRAG_FROM_BLESSING}}};
  for (const auto& [slot, entry] : slots) {
    if (!slot || !entry.first || !slotWorldRect(slot).containsPoint(point)) continue;
    // One above the order 1 that resetSlotOrder gives, so a view dragged out of this slot is drawn
    // over the neighbouring slot.
    slot->setLocalZOrder(2);
    pressView(entry.first, UIDirection::TOP, entry.second);
    break;
  }
  return true;
}

void CampSmithLayer::onTouchMoved(Touch* touch, Event*)
{
  // The view follows the finger even before the lift; if the release comes first, cancelDrag moves
  // it back.
  if (!_isShown || !_dragView || !_dragView->getParent()) return;
  _dragView->setPosition(_dragView->getParent()->convertToNodeSpace(touch->getLocation()));
}

void CampSmithLayer::onTouchCancelled(Touch*, Event*)
{
  unschedule(kLongPressKey);
  cancelDrag();
}

void CampSmithLayer::onTouchEnded(Touch* touch, Event*)
{
  if (!_isShown) return;
  unschedule(kLongPressKey);
  const Vec2 end = touch->getLocation();
  if (!_dragView) {
    // The screen closes only if the touch both began and ended outside the panels, so a finger
    // sliding out of a panel doesn't close it.
    if (!isPointInUIs(end) && !_touchBeganInPanel) {
      hide();
      if (_closeCallback) _closeCallback();
      return;
    }
    if (inBagPanel(end)) {
      if (GoodsView* view = bagViewAtPoint(end)) selectGoodsView(view, true);
    } else {
      for (auto [slot, view] : {std::pair{_targetSlot, _targetView}, std::pair{_materialSlot, _materialView},
                                std::pair{_blessingSlot, _blessingView}}) {
        if (slot && view && slotWorldRect(slot).containsPoint(end)) {
          selectGoodsView(view, false);
          break;
        }
      }
    }
    tapLinesAt(end);
    return;
  }
  // Released before the long press lifted it: a tap, the goods stays where it is.
  if (!_lifted) {
    cancelDrag();
  } else {
    dropDragView(end);
  }
  tapLinesAt(end);
}

void CampSmithLayer::tapLinesAt(const Vec2& end)
{
  // Only reforming has lines to tap. Banner origins are converted through the target slot's
  // parent, so the banners have to share that parent. The first box containing the point wins.
  if (_smithType != SMITH_REFORM || !_targetSlot) return;
  for (int i = 0; i < static_cast<int>(_attributeLabels.size()) && i < static_cast<int>(_attributeBanners.size()); ++i) {
    Sprite* banner = _attributeBanners.at(i);
    Rect box = banner->getBoundingBox();
    box.size.width += kLineWidening;
    box.origin = _targetSlot->getParent()->convertToWorldSpace(box.origin);
    if (box.containsPoint(end)) {
      tapAttributeLine(i);
      return;
    }
  }
}

// Decides by the rect of the dragged view, not by the finger's point. Areas are tested in a fixed
// order: drop zone, bag panel, anywhere outside the banner, target slot, material slot, rest of
// the banner. The first that overlaps wins, so a view touching both the drop zone and a slot is
// handled by the drop zone.
void CampSmithLayer::dropDragView(const Vec2&)
{
  GoodsData* g = _dragView->getGoodsData();
  const UIDragStyle s = _dragSource;
  const Rect r = viewWorldRect(_dragView);
  const bool strengthen = _smithType == SMITH_STRENGTHEN;
  const bool fromSlot = s == DRAG_FROM_TARGET || s == DRAG_FROM_MATERIAL || s == DRAG_FROM_BLESSING;
  const auto returnSlot = [this, s] { returnGoods(s == DRAG_FROM_TARGET, s == DRAG_FROM_BLESSING); };
  // For bag goods dropped on the banner but on no slot: worn pieces become the target, locked ones
  // go back, blessing items need both other slots filled, and the rest fill the target first and
  // then the material slot.
  const auto bagDrop = [&] {
    if (g->isWorn()) {
      placeGoods(true, 0);
    } else if (g->getLock()) {
      cancelDrag();
    } else if (g->getItemType() == SmithRules::kBlessingItemType) {
      if (_targetView && _materialView) {
        putInBlessing();
      } else {
        cancelDrag();
      }
    } else {
      placeGoods(_targetView == nullptr, 0);
    }
  };
  if (!g || g->getGoodsKind() == kNeverDroppedType) {
    cancelDrag();
    return;
  }
  if (r.intersectsRect(dropZone())) {
    if (fromSlot) {
      returnSlot();
    } else if (!strengthen) {
      placeGoods(true, 0);
    } else if (g->isWorn()) {
      placeGoods(true, 0);
    } else if (g->getLock() && _targetView) {
      // A locked piece may be the target but not the material, so it is refused once the target
      // slot is taken.
      cancelDrag();
    } else if (g->getItemType() == SmithRules::kBlessingItemType) {
      if (_targetView && _materialView) {
        putInBlessing();
      } else {
        cancelDrag();
      }
    } else {
      placeGoods(_targetView == nullptr, 0);
    }
    return;
  }
  if (_bagBox && worldBoxOf(_bagBox->getParent()).intersectsRect(r)) {
    if (fromSlot) {
      returnSlot();
    } else {
      cancelDrag();
    }
    return;
  }
  if (!_banner || !worldBoxOf(_banner).intersectsRect(r)) {
    cancelDrag();
    return;
  }
  if (!strengthen) {
    if (fromSlot) {
      cancelDrag();
    } else {
      placeGoods(true, 0);
    }
    return;
  }
  if (slotWorldRect(_targetSlot).intersectsRect(r)) {
    if (s == DRAG_FROM_BAG) {
      placeGoods(true, 0);
    } else if (s == DRAG_FROM_MATERIAL) {
      // The current target would become the material in a swap, which a locked or worn piece must
      // not.
      if (_targetView && lockedOrWorn(_targetView->getGoodsData())) {
        cancelDrag();
      } else {
        swapSlots(1);
      }
    } else {
      cancelDrag();
    }
    return;
  }
  if (_materialSlot && slotWorldRect(_materialSlot).intersectsRect(r)) {
    if (s == DRAG_FROM_BAG) {
      if (lockedOrWorn(g)) {
        cancelDrag();
      } else {
        placeGoods(false, 0);
      }
    } else if (s == DRAG_FROM_TARGET) {
      if (lockedOrWorn(_targetView->getGoodsData())) {
        cancelDrag();
      } else {
        swapSlots(1);
      }
    } else {
      cancelDrag();
    }
    return;
  }
  if (fromSlot) {
    cancelDrag();
  } else {
    bagDrop();
  }
}

void CampSmithLayer::clearSlotView(GoodsView*& view)
{
  if (!view) return;
  view->removeFromParent();
  view = nullptr;
}

// Runs after the slot pointers have changed, since the refreshes work from the new slots. For
// reforming, the attribute lines are reset too because they belong to the target piece.
void CampSmithLayer::finishSlotChange()
{
  refreshBagGoods();
  if (_smithType == SMITH_REFORM) refreshAttributeEntries(true);
  refreshInfo();
  refreshActionButton();
  _dragSource = DRAG_NONE;
  resetSlotOrder();
  SoundController::PlaySoundWithType(kPlaceSound);
}

void CampSmithLayer::placeGoods(bool toTarget, int count)
{
  if (!_isShown || !_dragView) return;
  GoodsData* g = _dragView->getGoodsData();
  // Blessing items are accepted only with a count, so dropping one straight on the target or
  // material slot ends here and puts it back.
  if (g && g->getItemType() == SmithRules::kBlessingItemType && count == 0) {
    cancelDrag();
    return;
  }
  setSlideFlag(false);
  if (!g) return;
  GoodsView* placed = nullptr;
  if (count >= 1) {
    clearSlotView(_blessingView);
    GoodsData* shown = g;
    // The slot shows a separate goods object, so the chosen count can differ from the owned stack.
    // If no copy can be made, the dragged goods themselves are shown.
    if (GoodsData* copy = EquipmentManager::getInstance()->createGoodsData(1, g->getGoodsId(), true, false)) {
      copy->changeHaveNum(count);
      copy->setGoldPoint(true);
      shown = copy;
    }
    placed = _blessingView = GoodsView::create(shown, nullptr);
    if (placed) _blessingSlot->addChild(placed);
  } else if (toTarget) {
    // A new target or material also empties the blessing slot, so a blessing chosen for the
    // earlier pair doesn't carry over.
    clearSlotView(_targetView);
    clearSlotView(_blessingView);
    placed = _targetView = GoodsView::create(g, nullptr);
    if (placed) _targetSlot->addChild(placed);
  } else {
    clearSlotView(_materialView);
    clearSlotView(_blessingView);
    placed = _materialView = GoodsView::create(g, nullptr);
    if (placed && _materialSlot) _materialSlot->addChild(placed);
  }
  if (placed && placed->getParent()) {
    const Size slot = placed->getParent()->getContentSize();
    placed->setPosition(slot.width / 2, slot.height / 2);
    placed->setLocked(false);
    placed->setScale(0.9f);
  }
  _dragView->setVisible(true);
  CC_SAFE_RELEASE_NULL(_dragView);
  if (placed) {
    if (_detailBox) {
      _detailBox->showGoods(placed->getGoodsData(), 0);
      _detailBox->setClickEnabled(false);
    }
    selectGoodsView(placed, false);
  }
  finishSlotChange();
}

void CampSmithLayer::returnGoods(bool fromTarget, bool fromBlessing)
{
  if (!_isShown) return;
  setSlideFlag(false);
  if (fromTarget) {
    clearSlotView(_targetView);
  } else if (!fromBlessing) {
    clearSlotView(_materialView);
  }
  clearSlotView(_blessingView);
  CC_SAFE_RELEASE_NULL(_dragView);
  clearSelection();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  finishSlotChange();
}

// Both goods stay in the slots, so the bag isn't refreshed here. The selection follows the dragged
// goods: a view dragged from the target is selected in its new place as the material.
void CampSmithLayer::swapSlots(int count)
{
  setSlideFlag(false);
  GoodsView* oldTarget = _targetView;
  GoodsView* oldMaterial = _materialView;
  _targetView = oldMaterial;
  _materialView = oldTarget;
  for (auto [view, slot] : {std::pair{_targetView, _targetSlot}, std::pair{_materialView, _materialSlot}}) {
    if (!view || !slot) continue;
    // The slot holds the view as its child, so removing it could destroy it before it is added to
    // the other slot; the extra reference bridges that gap.
    view->retain();
    view->removeFromParentAndCleanup(false);
    slot->addChild(view);
    view->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    view->setLocalZOrder(0);
    view->release();
  }
  if (_blessingView && _blessingView->getGoodsData()) _blessingView->getGoodsData()->changeHaveNum(count);
  GoodsView* selected = _dragSource == DRAG_FROM_TARGET     ? _materialView
                        : _dragSource == DRAG_FROM_MATERIAL ? _targetView
                        : _dragSource == DRAG_FROM_BLESSING ? _blessingView
                                                            : nullptr;
  if (selected) selectGoodsView(selected, false);
  refreshInfo();
  refreshActionButton();
  CC_SAFE_RELEASE_NULL(_dragView);
  _dragSource = DRAG_NONE;
  resetSlotOrder();
  SoundController::PlaySoundWithType(kPlaceSound);
}

// Also serves as the plain tap: the pressed view returns to its saved place and is selected.
// Without a drag view it only resets the state, so calling it twice does no harm.
void CampSmithLayer::cancelDrag()
{
  setSlideFlag(false);
  if (_dragView) {
    _dragView->setVisible(true);
    _dragView->setPosition(_dragView->savedPosition);
    _dragView->setLocalZOrder(_dragView->savedZOrder);
    if (_dragSource == DRAG_FROM_BAG) {
      selectGoodsView(_dragView, true);
      // The lift removed the lock mark, so a locked bag view gets it back; slot views are shown
      // without it.
      if (_dragView->getGoodsData() && _dragView->getGoodsData()->getLock()) _dragView->setLocked(true);
    } else {
      selectGoodsView(_dragView, false);
    }
  }
  CC_SAFE_RELEASE_NULL(_dragView);
  _dragSource = DRAG_NONE;
  resetSlotOrder();
}

void CampSmithLayer::resetSlotOrder()
{
  if (_targetSlot) _targetSlot->setLocalZOrder(1);
  if (_materialSlot) _materialSlot->setLocalZOrder(1);
}

// Expects a drag view and both equipment slots filled, which dropDragView checks first. With more
// than one item owned a slider asks for the count; a single one is placed directly. At a base rate
// of 100 or more, a blessing is refused either way.
void CampSmithLayer::putInBlessing()
{
  ItemData* owned = EquipmentManager::getInstance()->findItemData(GameController::getInstance()->getChooseVornMode(),
                                                                   SmithRules::kBlessingItemId, false);
  const int base = getBaseSuccessRate();
  if (owned && owned->getHaveNum() > 1) {
    // Hidden while the slider is open; both of its callbacks lead to code that shows the view
    // again and releases it.
    _dragView->setVisible(false);
    if (base > 99) {
      cancelDrag();
      return;
    }
    auto* slider = CampSmithSliderLayer::create(
        base, [this](int count) { placeGoods(_targetView == nullptr, count); }, [this] { cancelDrag(); });
    if (slider) addChild(slider, CampSmithSliderLayer::kZOrder);
    return;
  }
  if (base < 100) {
    placeGoods(false, 1);
  } else {
    cancelDrag();
  }
}
