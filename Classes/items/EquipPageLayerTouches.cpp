/*
 * Turns one touch into a tap, a drag or both. onTouchBegan picks the view and saves its place, a
 * long press or a vertical move sets _dragging, and onTouchEnded first settles the drag in endDrag
 * and then, if the finger hardly moved vertically, runs handleTap. The touched view is retained
 * throughout, because a page turn or a refresh can drop it from its parent in the middle of a
 * touch. Hit tests compare world points with positions in this layer, so they rely on the layer's
 * space matching the world's.
 */
#include "items/BagBox.h"
#include "items/EquipPageLayer.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kRaisedZOrder = 999;

Rect centredRect(const Vec2& centre, const Size& size)
{
  // Rect wants the lower left corner: centre (100, 50) with size 40 x 20 gives origin (80, 40).
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

}  // namespace

void EquipPageLayer::setTouchedView(GoodsView* view)
{
  // The new view is retained before the old one is released, so passing the same view again can't
  // free it.
  if (view) view->retain();
  if (_touchedView) _touchedView->release();
  _touchedView = view;
}

void EquipPageLayer::setLastClickView(GoodsView* view)
{
  if (view == _lastClickView) return;
  if (view) view->retain();
  if (_lastClickView) _lastClickView->release();
  _lastClickView = view;
}

GoodsView* EquipPageLayer::findBagViewAt(const Vec2& point) const
{
  for (GoodsView* view : _bagBox->getAdapter()) {
    // The hit area is the icon's unscaled content size around the view's position in the grid,
    // unlike iconRect, which applies the view's scale.
    if (centredRect(_bagBox->getPosition() + view->getPosition(), view->getIcon()->getContentSize()).containsPoint(point)) {
      return view;
    }
  }
  return nullptr;
}

GoodsView* EquipPageLayer::findPanelViewAt(const Vec2& point) const
{
  for (GoodsView* view : panelViews()) {
    // iconRect converts through the parent, so a view that has none must be skipped.
    if (!view->getParent()) continue;
    if (iconRect(view).containsPoint(point)) return view;
  }
  return nullptr;
}

Rect EquipPageLayer::iconRect(GoodsView* view) const
{
  const Vec2 world = view->getParent()->convertToWorldSpace(view->getPosition());
  return centredRect(world, view->getIcon()->getBoundingBox().size * view->getScale());
}

Rect EquipPageLayer::bagBoxRect() const { return centredRect(_bagBox->getPosition(), _bagBox->getContentSize()); }

bool EquipPageLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _touchMove = _touchStart;
  _largestVertical = 0.0f;
  _firstMove = true;
  _dragging = false;
  setTouchedView(nullptr);
  // In destroy mode no view is picked, so nothing can be dragged; taps still work because
  // handleTap does its own search.
  if (!_destroyMode) {
    GoodsView* view = findBagViewAt(_touchStart);
    _touchFromBag = view != nullptr;
    if (!view) view = findPanelViewAt(_touchStart);
    setTouchedView(view);
  }
  if (_touchedView && !_touchedView->isDisable()) {
    // endDrag puts the icon back from these two values, so they are stored before the view is
    // raised or moved.
    _touchedView->savedPosition = _touchedView->getPosition();
    _touchedView->savedZOrder = _touchedView->getLocalZOrder();
    _touchedView->setLocalZOrder(kRaisedZOrder);
    // Z order only sorts siblings, so raising the icon is not enough: the container it came from
    // must also stand above the other one, or the icon would slide beneath it.
    _bagBox->setLocalZOrder(_touchFromBag ? 2 : 1);
    panel()->setLocalZOrder(_touchFromBag ? 1 : 2);
  }
  scheduleOnce([this](float dt) { onLongPress(dt); }, bagtouch::kLongPress, _style.prefix + "LongPress");
  // Claiming every touch is what makes the moved and ended callbacks arrive, even for a tap on
  // empty space.
  return true;
}

void EquipPageLayer::onLongPress(float /*dt*/)
{
  if (!_touchedView || _touchedView->isDisable() || _touchedView->getGoodsData()->getEquipType() == bagtouch::kNeverLifted) {
    return;
  }
  // A hold counts as a drag without any movement. If the finger then lifts in place, both endDrag
  // and handleTap run, since the vertical distance is still 0.
  _dragging = true;
  _touchedView->setPositionY(_touchedView->getPositionY() + bagtouch::kLongPressLift);
  showDragHint();
  _firstMove = false;
}

void EquipPageLayer::showDragHint()
{
  // A drag begun by moving must cancel the pending long press, or the timer would lift the icon a
  // second time.
  unschedule(_style.prefix + "LongPress");
  removeSelectEffect();
  GoodsData* goods = _touchedView->getGoodsData();
  // Only a bag piece gets an arrow, 10 above the top of the slot it would go to; a worn one, or
  // one with no slot, gets none.
  if (Sprite* slot = goods->isWorn() ? nullptr : slotFrameFor(goods)) {
    const Vec2 world = slot->getParent()->convertToWorldSpace(slot->getPosition());
    showPointArrow(Vec2(world.x, world.y + slot->getContentSize().height / 2 + 10));
  }
  previewGoods(_touchedView);
  showDetail(goods);
}

void EquipPageLayer::showPointArrow(const Vec2& point)
{
  removePointArrow();
  auto* arrow = Sprite::createWithSpriteFrameName("ui_icon_equipment_pointarrow.png");
  arrow->setPosition(point);
  // The arrow swings between 10 above and 10 below the point, half a second for a full cycle.
  arrow->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.25f, Vec2(point.x, point.y + 10)),
                                                          MoveTo::create(0.25f, Vec2(point.x, point.y - 10)), nullptr)));
  arrow->setName(_style.prefix + "PointArrow");
  addChild(arrow, kEffectZOrder);
  _pointArrow = arrow;
}

void EquipPageLayer::removePointArrow()
{
  if (!_pointArrow) return;
  _pointArrow->removeFromParent();
  _pointArrow = nullptr;
}

void EquipPageLayer::showSelectEffect(const Vec2& point)
{
  removeSelectEffect();
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  if (!effect) return;
  // The animation plays once without looping; the node stays until removeSelectEffect or the next
  // effect takes it away.
  effect->setAnimation(0, "equipmentchange", false);
  effect->setPosition(point);
  effect->setName(_style.prefix + "SelectEffect");
  addChild(effect, kEffectZOrder);
  _selectEffect = effect;
}

void EquipPageLayer::removeSelectEffect()
{
  if (!_selectEffect) return;
  _selectEffect->removeFromParent();
  _selectEffect = nullptr;
}

void EquipPageLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  _touchMove = touch->getLocation();
  const float distance = std::abs(_touchStart.y - _touchMove.y);
  // The largest distance is kept, not the last, so a finger that goes 30 up and comes back is no
  // tap. Sideways movement isn't counted. A largest move of 11 is neither: too far for a tap (10),
  // too short to start a drag (12).
  _largestVertical = std::max(_largestVertical, distance);
  if (!_touchedView || _touchedView->isDisable()) return;
  if (!_dragging && bagtouch::startsDrag(distance)) _dragging = true;
  if (!_dragging) return;
  GoodsData* goods = _touchedView->getGoodsData();
  // The hint is shown once per touch; after a long press _firstMove is already false.
  if (_firstMove && goods->getEquipType() != bagtouch::kNeverLifted) {
    showDragHint();
    _firstMove = false;
  }
  // A view the grid dropped (its page turned) has no place to be dragged in.
  if (!_touchedView->getParent()) return;
  _touchedView->setPosition(_touchedView->getParent()->convertToNodeSpace(_touchMove));
  // On a locked page the icon still follows the finger, but no drop target lights up.
  if (_locked || !goods->isEquipment()) return;
  const Rect icon = iconRect(_touchedView);
  if (!goods->isWorn() && goods->getEquipType() != bagtouch::kNeverLifted) {
    _dropHighlight->setVisible(icon.intersectsRect(_dropHighlight->getBoundingBox()));
    showMoreDropTargets(icon, goods);
  } else if (goods->isWorn()) {
    _bagBox->setHighlightVisible(icon.intersectsRect(bagBoxRect()));
  }
}

// A cancelled touch ends like a lifted finger, so a drag in progress is still dropped where the
// icon lies.
void EquipPageLayer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void EquipPageLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A used item may close the screen, and this page with it, before the tap is done.
  retain();
  // A finger lifted before the 0.2 seconds are over must not start a drag afterwards.
  unschedule(_style.prefix + "LongPress");
  removePointArrow();
  _dropHighlight->setVisible(false);
  hideMoreDropTargets();
  _bagBox->setHighlightVisible(false);
  if (_touchedView && !_touchedView->isDisable() && _dragging) endDrag();
  _dragging = false;
  if (bagtouch::isTap(_largestVertical)) handleTap(touch->getLocation());
  release();
}

void EquipPageLayer::endDrag()
{
  SoundController::PlaySoundWithType(bagtouch::kDropSound);
  GoodsView* view = _touchedView;
  // The refreshes and setTouchedView(nullptr) below can give up the other references, so this one
  // keeps the view alive to the end. Each way out has to release it.
  view->retain();
  GoodsData* goods = view->getGoodsData();
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  bagtouch::Drop drop = bagtouch::Drop::Return;
  // Goods that are not equipment, or a view the grid has dropped, skip the rule and keep Return.
  if (equipment && view->getParent()) {
    bagtouch::DropCase at;
    at.equipment = true;
    at.worn = goods->isWorn();
    at.part = goods->getPart();
    at.equipType = goods->getEquipType();
    // The manager checks room for a list, so the single piece is wrapped in one.
    Vector<GoodsData*> one;
    one.pushBack(goods);
    at.bagHasRoom = EquipmentManager::getInstance()->hasBagSpaceFor(one);
    at.icon = iconRect(view);
    at.heroPanel = panelRect();
    at.bagBox = bagBoxRect();
    drop = decideDrop(goods, at);
  }
  switch (drop) {
    case bagtouch::Drop::Equip:
    case bagtouch::Drop::Exclusive: {
      // The id is read before wear and the refreshes, since the piece is looked up afterwards
      // among views that may have been rebuilt.
      const int haveId = goods->getHaveId();
      wear(equipment, drop);
      saveWorn();
      refreshWorn();
      refreshBag();
      // The worn views are searched only after refreshWorn, so the effect lands on the icon now in
      // the panel.
      for (GoodsView* worn : wornViewsOf(drop)) {
        if (worn->getGoodsData()->getHaveId() == haveId && worn->getParent()) {
          showSelectEffect(worn->getParent()->convertToWorldSpace(worn->getPosition()));
          showDetail(worn->getGoodsData());
          break;
        }
      }
      setTouchedView(nullptr);
      view->release();
      return;
    }
    case bagtouch::Drop::Unequip:
      takeOff(equipment);
      saveWorn();
      refreshWorn();
      refreshBag();
      // refreshBag gives the piece a place in the grid, so the dragged panel icon is taken away
      // and not put back.
      view->removeFromParent();
      setTouchedView(nullptr);
      previewGoods(nullptr);
      showDetail(nullptr);
      removeSelectEffect();
      view->release();
      return;
    case bagtouch::Drop::BagFull:
      TipsLayer::createSingle(LocalString::getLocalString(_style.bagFullText), "", nullptr, "CENTER")->show();
      // After the tip a full bag continues like Return: the icon goes back to its saved place.
      break;
    default: break;
  }
  view->setPosition(view->savedPosition);
  view->setLocalZOrder(view->savedZOrder);
  // A view without a parent has no world position, so it gets no effect.
  if (view->getParent()) showSelectEffect(view->getParent()->convertToWorldSpace(view->getPosition()));
  view->release();
}

void EquipPageLayer::handleTap(const Vec2& point)
{
  // The panel is searched before the grid, so a panel view wins where both lie under the point.
  GoodsView* tapped = findPanelViewAt(point);
  if (!tapped) tapped = findBagViewAt(point);
  // onInspected may close the page and free its views; this reference keeps the tapped one valid
  // until the last line.
  if (tapped) tapped->retain();
  bool closing = false;
  if (tapped && !_destroyMode) {
    showSelectEffect(tapped->getParent()->convertToWorldSpace(tapped->getPosition()));
    previewGoods(tapped);
    showDetail(tapped->getGoodsData());
    closing = onInspected(tapped);
  } else if (tapped) {
    GoodsData* goods = tapped->getGoodsData();
    if (isGoodsSelected(goods)) {
      unselectGoods(tapped);
      previewGoods(nullptr);
      showDetail(nullptr);
    } else if (!goods->getLock()) {
      selectGoods(tapped);
      previewGoods(tapped);
      showDetail(goods);
    }
  }
  if (!closing) {
    // A tap on empty space passes null and so forgets the last clicked view.
    setLastClickView(tapped);
    // A tap outside the grid leaves the destroy mode and drops the choice. The destroy button lies
    // within the grid's rectangle, 10 in from its corner, so a tap on it doesn't end the mode
    // here.
    if (_destroyMode && !bagBoxRect().containsPoint(point)) exitDestroyMode();
  }
  if (tapped) tapped->release();
}
