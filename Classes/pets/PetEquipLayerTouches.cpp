/*
 * Turns one touch into a drag, a long press or a tap on the goods in the panel and the bag. The
 * touch's start picks the view under the finger and arms the long-press timer, vertical movement
 * or the timer starts the drag, and the end settles the drop before it looks for a tap.
 * _touchedView, _moving, _firstMove and _largestVertical carry the state between these steps and
 * are reset when the next touch begins. A drop that changes what is worn saves it and then
 * refreshes panel and bag.
 */
#include "bag/BagBox.h"
#include "bag/BagTouchRules.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "pets/Pet.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetManager.h"
#include "pets/PetPanel.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kRaisedZOrder = 999;
constexpr const char* kBagFullText = "700050";
constexpr const char* kLongPressKey = "PetLongPress";

// The callers hold centres while Rect wants the lower left corner: centre (100, 50) with size 40
// by 20 gives the origin (80, 40).
Rect centredRect(const Vec2& centre, const Size& size)
{
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

}  // namespace

void PetEquipLayer::setTouchedView(GoodsView* view)
{
  // Retaining the new view before releasing the old one matters when both are the same view, whose
  // last reference could otherwise be lost in between.
  if (view) view->retain();
  if (_touchedView) _touchedView->release();
  _touchedView = view;
}

void PetEquipLayer::setLastClickView(GoodsView* view)
{
  if (view == _lastClickView) return;
  if (view) view->retain();
  if (_lastClickView) _lastClickView->release();
  _lastClickView = view;
}

GoodsView* PetEquipLayer::findBagViewAt(const Vec2& point) const
{
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (centredRect(_bagBox->getPosition() + view->getPosition(), view->getIcon()->getContentSize()).containsPoint(point)) {
      return view;
    }
  }
  return nullptr;
}

GoodsView* PetEquipLayer::findPanelViewAt(const Vec2& point) const
{
  for (GoodsView* view : _petPanel->getAdapter()) {
    // A view without a parent is not on the panel, and iconRect needs the parent to convert the
    // position.
    if (!view->getParent()) continue;
    if (iconRect(view).containsPoint(point)) return view;
  }
  return nullptr;
}

Rect PetEquipLayer::iconRect(GoodsView* view) const
{
  const Vec2 world = view->getParent()->convertToWorldSpace(view->getPosition());
  return centredRect(world, view->getIcon()->getBoundingBox().size * view->getScale());
}

Rect PetEquipLayer::panelRect() const
{
  // The area is centred on the panel's line, whose position is an offset from the panel's own, not
  // on the panel itself.
  return centredRect(_petPanel->getPosition() + _petPanel->getLine()->getPosition(), _petPanel->getContentSize());
}

Rect PetEquipLayer::bagBoxRect() const { return centredRect(_bagBox->getPosition(), _bagBox->getContentSize()); }

bool PetEquipLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _touchMove = _touchStart;
  _largestVertical = 0.0f;
  _firstMove = true;
  _moving = false;
  setTouchedView(nullptr);
  // No view is picked up in destroy mode, so nothing can be dragged there; marking is left to
  // handleTap.
  if (!_destroyMode) {
    GoodsView* view = findBagViewAt(_touchStart);
    _touchFromBag = view != nullptr;
    if (!view) view = findPanelViewAt(_touchStart);
    setTouchedView(view);
  }
  if (_touchedView && !_touchedView->isDisable()) {
    // endDrag puts the view back with these two values when the drop changes nothing.
    _touchedView->savedPosition = _touchedView->getPosition();
    _touchedView->savedZOrder = _touchedView->getLocalZOrder();
    _touchedView->setLocalZOrder(kRaisedZOrder);
    // The side where the touch began is raised above the other, because the icon's own z order
    // counts only among its siblings.
    _bagBox->setLocalZOrder(_touchFromBag ? 2 : 1);
    _petPanel->setLocalZOrder(_touchFromBag ? 1 : 2);
  }
  scheduleOnce([this](float dt) { onLongPress(dt); }, bagtouch::kLongPress, kLongPressKey);
  return true;
}

void PetEquipLayer::onLongPress(float /*dt*/)
{
  if (!_touchedView || _touchedView->isDisable() || _touchedView->getGoodsData()->getEquipType() == bagtouch::kNeverLifted) {
    return;
  }
  // From here the release counts as a drop even if the finger never moves. If isTap also accepts
  // the small travel, handleTap runs after endDrag.
  _moving = true;
  _touchedView->setPositionY(_touchedView->getPositionY() + bagtouch::kLongPressLift);
  showDragHint();
  _firstMove = false;
}

void PetEquipLayer::showDragHint()
{
  // A drag begun by movement must cancel the timer, or the long press would lift the icon a second
  // time.
  unschedule(kLongPressKey);
  removeSelectEffect();
  GoodsData* goods = _touchedView->getGoodsData();
  const int frame = PetPanel::frameOfPart(goods->getPart());
  // The arrow points at the slot a bag piece would go to; a worn piece or a part with a negative
  // frame gets none. A slot centred at height 300 and 80 high puts the arrow at 300 + 40 + 10 =
  // 350.
  if (!goods->isWorn() && frame >= 0) {
    Sprite* slot = _petPanel->getViewArr().at(frame);
    const Vec2 world = slot->getParent()->convertToWorldSpace(slot->getPosition());
    showPointArrow(Vec2(world.x, world.y + slot->getContentSize().height / 2 + 10));
  }
  showPetAttributes(_touchedView);
  showDetail(goods);
}

void PetEquipLayer::showPointArrow(const Vec2& point)
{
  removePointArrow();
  auto* arrow = Sprite::createWithSpriteFrameName("ui_icon_equipment_pointarrow.png");
  arrow->setPosition(point);
  arrow->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.25f, Vec2(point.x, point.y + 10)),
                                                          MoveTo::create(0.25f, Vec2(point.x, point.y - 10)), nullptr)));
  arrow->setName("PetPointArrow");
  addChild(arrow, kEffectZOrder);
  _pointArrow = arrow;
}

void PetEquipLayer::removePointArrow()
{
  if (!_pointArrow) return;
  _pointArrow->removeFromParent();
  _pointArrow = nullptr;
}

void PetEquipLayer::showSelectEffect(const Vec2& point)
{
  removeSelectEffect();
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  if (!effect) return;
  effect->setAnimation(0, "equipmentchange", false);
  effect->setPosition(point);
  effect->setName("PetSelectEffect");
  addChild(effect, kEffectZOrder);
  _selectEffect = effect;
}

void PetEquipLayer::removeSelectEffect()
{
  if (!_selectEffect) return;
  _selectEffect->removeFromParent();
  _selectEffect = nullptr;
}

void PetEquipLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  _touchMove = touch->getLocation();
  // Only vertical travel is measured, so a sideways movement alone starts no drag. The largest
  // value is kept: a finger that goes up 30 and comes back still counts as having moved 30 when
  // onTouchEnded asks for a tap.
  const float distance = std::abs(_touchStart.y - _touchMove.y);
  _largestVertical = std::max(_largestVertical, distance);
  if (!_touchedView || _touchedView->isDisable()) return;
  if (!_moving && bagtouch::startsDrag(distance)) _moving = true;
  if (!_moving) return;
  GoodsData* goods = _touchedView->getGoodsData();
  if (_firstMove && goods->getEquipType() != bagtouch::kNeverLifted) {
    showDragHint();
    _firstMove = false;
  }
  if (_touchedView->getParent()) _touchedView->setPosition(_touchedView->getParent()->convertToNodeSpace(_touchMove));
  if (_petLocked || !goods->isEquipment() || !_touchedView->getParent()) return;
  const Rect icon = iconRect(_touchedView);
  // A bag piece lights up the panel and a worn piece lights up the bag, in each case while the
  // icon overlaps the target.
  if (!goods->isWorn() && goods->getEquipType() != bagtouch::kNeverLifted) {
    _dropHighlight->setVisible(icon.intersectsRect(_dropHighlight->getBoundingBox()));
  } else if (goods->isWorn()) {
    _bagBox->setHighlightVisible(icon.intersectsRect(bagBoxRect()));
  }
}

// A cancelled touch ends like a lifted finger, so a drag under way is still settled as a drop.
void PetEquipLayer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void PetEquipLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  unschedule(kLongPressKey);
  removePointArrow();
  _dropHighlight->setVisible(false);
  _bagBox->setHighlightVisible(false);
  if (_touchedView && !_touchedView->isDisable() && _moving) endDrag();
  _moving = false;
  if (bagtouch::isTap(_largestVertical)) handleTap(touch->getLocation());
}

void PetEquipLayer::endDrag()
{
  SoundController::PlaySoundWithType(bagtouch::kDropSound);
  GoodsView* view = _touchedView;
  // Refreshing and setTouchedView(nullptr) may let go of the view, so this extra reference keeps
  // it usable to the end. Every way out of the method has to release it.
  view->retain();
  GoodsData* goods = view->getGoodsData();
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  Pet* battle = PetManager::getInstance()->getBattlePet();
  bagtouch::Drop drop = bagtouch::Drop::Return;
  // The drop stays Return unless the goods are equipment, the view still has a parent and there is
  // a battle pet to wear them.
  if (equipment && view->getParent() && battle) {
    bagtouch::DropCase at;
    at.equipment = true;
    at.worn = goods->isWorn();
    at.part = goods->getPart();
    // Only the long press refuses the never-lifted goods here; a drop takes any equipment.
    at.equipType = 0;
    Vector<GoodsData*> one;
    one.pushBack(goods);
    at.bagHasRoom = EquipmentManager::getInstance()->hasBagSpaceFor(one);
    at.icon = iconRect(view);
    at.heroPanel = panelRect();
    at.bagBox = bagBoxRect();
    drop = bagtouch::decideDrop(at);
    // Hero equipment never goes on the pet.
    if (drop == bagtouch::Drop::Equip && !goods->isPetEquipment()) drop = bagtouch::Drop::Return;
  }
  EquipmentManager* manager = EquipmentManager::getInstance();
  switch (drop) {
    case bagtouch::Drop::Equip: {
      const int haveId = goods->getHaveId();
      if (_shownPet) (void)_shownPet->putOnEquipment(goods);
      manager->wearEquipment(equipment, battle->getPetId());
      if (!manager->saveWornEquipment(manager->getCurrentMode())) cocos2d::log("pets: the worn equipment was not saved");
      refreshPetEquipment();
      refreshBag();
      // The worn piece is looked up again by its id, since after the refresh it is shown by a view
      // of the panel and no longer by the one that was dragged.
      for (GoodsView* worn : _petPanel->getAdapter()) {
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
      if (_shownPet) (void)_shownPet->takeOffEquipment(goods);
      manager->takeOffEquipment(equipment);
      if (!manager->saveWornEquipment(manager->getCurrentMode())) cocos2d::log("pets: the worn equipment was not saved");
      refreshPetEquipment();
      refreshBag();
      view->removeFromParent();
      setTouchedView(nullptr);
      showPetAttributes(nullptr);
      showDetail(nullptr);
      removeSelectEffect();
      view->release();
      return;
    case bagtouch::Drop::BagFull:
      TipsLayer::createSingle(LocalString::getLocalString(kBagFullText), "", nullptr, "CENTER")->show();
      break;
    default: break;
  }
  // Reached when nothing was put on or taken off, including a full bag: the icon returns to where
  // the touch found it.
  view->setPosition(view->savedPosition);
  view->setLocalZOrder(view->savedZOrder);
  if (view->getParent()) showSelectEffect(view->getParent()->convertToWorldSpace(view->getPosition()));
  view->release();
}

// Looks for the view again at the release point, panel first. Outside destroy mode the tap
// inspects the goods; in destroy mode it toggles their mark, and locked goods cannot be marked.
void PetEquipLayer::handleTap(const Vec2& point)
{
  GoodsView* tapped = findPanelViewAt(point);
  if (!tapped) tapped = findBagViewAt(point);
  if (tapped) tapped->retain();
  if (tapped && !_destroyMode) {
    showSelectEffect(tapped->getParent()->convertToWorldSpace(tapped->getPosition()));
    showPetAttributes(tapped);
    showDetail(tapped->getGoodsData());
  } else if (tapped) {
    GoodsData* goods = tapped->getGoodsData();
    if (isGoodsSelected(goods)) {
      unselectGoods(tapped);
      showPetAttributes(nullptr);
      showDetail(nullptr);
    } else if (!goods->getLock()) {
      selectGoods(tapped);
      showPetAttributes(tapped);
      showDetail(goods);
    }
  }
  setLastClickView(tapped);
  // In destroy mode a tap outside the bag box leaves the mode. This comes last because
  // exitDestroyMode clears the marks, the preview and the detail box.
  if (_destroyMode && !bagBoxRect().containsPoint(point)) exitDestroyMode();
  if (tapped) tapped->release();
}
