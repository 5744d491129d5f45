/*
 * Turns touches on the enchanting layer into selecting, dragging and closing. The start of a touch
 * finds the goods under the finger, moves carry their view along, and the end places them on the
 * table, takes them off or sends them back. _dragSource holds the side the drag started on (0 bag,
 * 1 table), while _dragMode stays -1 until the first move, which tells a tap from a drag. The
 * methods that finish a drag call setSlideFlag(false) first, because it reads _dragMode, and then
 * reset both fields.
 */
#include "bag/EnchantmentLayer.h"

#include "actors/Hero.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {
constexpr float kLiftPoints = 15;
constexpr int kDraggedZ = 999;
}  // namespace

void EnchantmentLayer::installTouches()
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

// Converts two opposite corners through the parent, so scaling of the ancestors is included: a box
// 100 wide under a parent at scale 0.5 comes out 50 wide. A null or detached node gives the zero
// rectangle.
Rect EnchantmentLayer::worldBox(Node* node) const
{
  if (!node || !node->getParent()) return Rect::ZERO;
  const Rect box = node->getBoundingBox();
  const Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool EnchantmentLayer::isInPanel(UIDirection direction, const Vec2& world) const
{
  const auto found = _nodesMap.find(direction);
  return found != _nodesMap.end() && worldBox(found->second).containsPoint(world);
}

bool EnchantmentLayer::meetsPanel(UIDirection direction, const Rect& rect) const
{
  const auto found = _nodesMap.find(direction);
  return found != _nodesMap.end() && worldBox(found->second).intersectsRect(rect);
}

// The hit box is the icon's size times the view's scale, centred on the view's position. An icon
// 80 wide at scale 0.5 is hit up to 20 points to either side. Views without an icon or a parent
// are passed over.
GoodsView* EnchantmentLayer::findBagViewAt(const Vec2& world) const
{
  if (!_bagBox) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    Node* icon = view->getIcon();
    if (!icon || !view->getParent()) continue;
    const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
    const Size size = icon->getContentSize() * view->getScale();
    if (Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).containsPoint(world)) return view;
  }
  return nullptr;
}

// Material slots give their index, the equipment slot gives kEquipmentSlot, and a miss gives -1,
// which viewInSlot turns into nullptr.
int EnchantmentLayer::findSlotAt(const Vec2& world) const
{
  for (int i = 0; i < kMaterialSlots; ++i) {
    if (worldBox(_materialSlots.at(i)).containsPoint(world)) return i;
  }
  return worldBox(_equipmentSlot).containsPoint(world) ? kEquipmentSlot : -1;
}

GoodsView* EnchantmentLayer::viewInSlot(int slot) const
{
  if (slot == kEquipmentSlot) return _equipmentView;
  return slot >= 0 ? getMaterialView(slot) : nullptr;
}

// Tells the figure that can receive the goods: the NPC for a drag from the bag, the hero for one
// from the table. With _dragMode at -1 it does nothing, so a plain tap sends no signal.
void EnchantmentLayer::setSlideFlag(bool dragging)
{
  if (_dragMode == 0) {
    if (_hooks.npcTouchable && getNpcNode()) _hooks.npcTouchable(getNpcNode(), dragging);
  } else if (_dragMode == 1) {
    if (auto* hero = dynamic_cast<Hero*>(getHeroNode())) dragging ? hero->playTouchable() : hero->playTouchableEnd();
  }
}

bool EnchantmentLayer::onTouchBegan(Touch* touch, Event*)
{
  if (!_isShown) return true;
  const Vec2 point = touch->getLocation();
  // Kept for the end of the touch: the layer closes only if the touch both began and ended outside
  // the UI.
  _touchBeganInside = isPointInUIs(point);
  const bool inBag = isInPanel(UIDirection::BOTTOM, point);
  GoodsView* view = inBag ? findBagViewAt(point) : viewInSlot(findSlotAt(point));
  if (!view) return true;
  if (_detailBox) {
    _detailBox->showGoods(ownedGoodsOf(view->getGoodsData()), 0);
    _detailBox->setClickEnabled(inBag);
  }
  // Saved before the long press or a move can change them, since cancelDrag puts the view back
  // from these two values.
  _dragSavedPosition = view->getPosition();
  _dragSavedZ = view->getLocalZOrder();
  // A disabled view can be selected but not dragged: _draggedView stays unset, so later moves have
  // nothing to carry.
  if (view->isDisable()) {
    selectGoodsView(view, inBag);
    return true;
  }
  _draggedView = view;
  _dragSource = inBag ? 0 : 1;
  scheduleOnce(CC_SCHEDULE_SELECTOR(EnchantmentLayer::onLongPress), kLongPressSeconds);
  // Claiming the touch even on empty ground is what lets onTouchEnded see a tap outside and close
  // the layer.
  return true;
}

// Lifts the held view above its neighbours. Moving does not stop the timer, so this can also run
// during a drag; the lift then lasts until the next move sets the position again.
void EnchantmentLayer::onLongPress(float)
{
  if (!_draggedView) return;
  _draggedView->setLocked(false);
  bringNodeToFront(_dragSource == 0 ? UIDirection::BOTTOM : UIDirection::TOP);
  clearSelection();
  _draggedView->setLocalZOrder(kDraggedZ);
  _draggedView->setPositionY(_draggedView->getPositionY() + kLiftPoints);
}

void EnchantmentLayer::onTouchMoved(Touch* touch, Event*)
{
  if (!_isShown || !_draggedView) return;
  // The first move turns the press into a drag, and the start signal is sent this one time.
  if (_dragMode == -1) {
    _dragMode = _dragSource;
    setSlideFlag(true);
  }
  _draggedView->setPosition(_draggedView->getParent()->convertToNodeSpace(touch->getLocation()));
  if (_dragMode == 1 && _bagBox) _bagBox->setHighlightVisible(meetsPanel(UIDirection::BOTTOM, worldBox(_draggedView)));
}

void EnchantmentLayer::onTouchEnded(Touch* touch, Event*)
{
  if (!_isShown) return;
  unschedule(CC_SCHEDULE_SELECTOR(EnchantmentLayer::onLongPress));
  const Vec2 point = touch->getLocation();
  // Nothing was held, so this was a tap on empty ground, a disabled view or the outside.
  if (!_draggedView) {
    if (!isPointInUIs(point) && !_touchBeganInside) {
      hide();
      if (_closeCallback) _closeCallback();
      return;
    }
    const bool inBag = isInPanel(UIDirection::BOTTOM, point);
    if (GoodsView* view = inBag ? findBagViewAt(point) : viewInSlot(findSlotAt(point))) selectGoodsView(view, inBag);
    return;
  }
  Node* icon = _draggedView->getIcon();
  // Measures the dragged view as findBagViewAt does, by its icon around the centre, and falls back
  // to the view's own size when it has no icon.
  const Vec2 centre = _draggedView->getParent()->convertToWorldSpace(_draggedView->getPosition());
  const Size size = (icon ? icon->getContentSize() : _draggedView->getContentSize()) * _draggedView->getScale();
  const Rect rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
  GoodsData* goods = ownedGoodsOf(_draggedView->getGoodsData());
  const bool equipment = goods->getGoodsKind() == 0;
  switch (_dragMode) {
    case 0: {
      const bool inZone = rect.intersectsRect(hiddenDropZone());
      if (!inZone && !meetsPanel(UIDirection::TOP, rect)) {
        cancelDrag();
      } else if (equipment) {
        // Equipment has one possible slot, so it goes there wherever it was dropped on the panel
        // or the hidden zone. The lock is checked for other goods only.
        placeDraggedGoods(kEquipmentSlot);
      } else if (goods->getLock()) {
        cancelDrag();
      } else {
        // -1 asks placeDraggedGoods for the first free slot. That covers the hidden zone, the gaps
        // between slots and a material dropped on the equipment slot.
        const int slot = inZone ? -1 : findSlotAt(centre);
        placeDraggedGoods(slot >= 0 && slot < kMaterialSlots ? slot : -1);
      }
      break;
    }
    case 1:
      if (meetsPanel(UIDirection::BOTTOM, rect) || rect.intersectsRect(hiddenDropZone())) {
        takeOutDraggedGoods();
      } else {
        cancelDrag();
      }
      break;
    // Still -1 means the finger never moved: cancelDrag undoes a possible lift and selects the
    // goods, which is how a tap on enabled goods ends.
    default: cancelDrag(); break;
  }
}

void EnchantmentLayer::onTouchCancelled(Touch*, Event*)
{
  unschedule(CC_SCHEDULE_SELECTOR(EnchantmentLayer::onLongPress));
  if (_draggedView) cancelDrag();
}

void EnchantmentLayer::cancelDrag()
{
  setSlideFlag(false);
  GoodsView* view = _draggedView;
  if (view) {
    view->setPosition(_dragSavedPosition);
    view->setLocalZOrder(_dragSavedZ);
    selectGoodsView(view, _dragSource == 0);
  }
  if (_bagBox) _bagBox->setHighlightVisible(false);
  _draggedView = nullptr;
  _dragSource = -1;
  _dragMode = -1;
}

// Lays the dragged goods on the table. For materials a negative slot means the first free one, and
// a full table cancels the drag; naming an occupied slot replaces what lies there.
void EnchantmentLayer::placeDraggedGoods(int slot)
{
  setSlideFlag(false);
  GoodsData* goods = ownedGoodsOf(_draggedView->getGoodsData());
  Sprite* target = nullptr;
  if (goods->getGoodsKind() != 0) {
    if (slot < 0) {
      for (int i = 0; i < kMaterialSlots && slot < 0; ++i) {
        if (!getMaterialView(i)) slot = i;
      }
    }
    // Checked before anything on the table changes; it also makes the later static_cast to
    // ItemData valid.
    auto* stack = dynamic_cast<ItemData*>(goods);
    if (slot < 0 || !stack) {
      cancelDrag();
      return;
    }
    target = _materialSlots.at(slot);
  } else {
    slot = kEquipmentSlot;
    target = _equipmentSlot;
  }
  // An occupied slot gives its goods back: the bag shows it again once its entry is dropped.
  if (GoodsView* old = viewInSlot(slot)) {
    old->removeFromParent();
    if (slot == kEquipmentSlot) {
      _equipmentView = nullptr;
    } else {
      // The table entry holds a reference on its stack, which has to be given back before the
      // entry goes.
      CC_SAFE_RELEASE(_materials[slot].stack);
      _materials.erase(slot);
    }
  }
  GoodsView* laid = nullptr;
  if (slot == kEquipmentSlot) {
    laid = layOnSlot(target, goods);
    _equipmentView = laid;
  } else if (!(laid = layMaterial(slot, static_cast<ItemData*>(goods)))) {
    cancelDrag();
    return;
  }
  _draggedView = nullptr;
  if (_detailBox) {
    _detailBox->showGoods(goods, 0);
    _detailBox->setClickEnabled(false);
  }
  refreshAfterTableChange();
  // Selects the view newly laid on the slot, not the one that was dragged.
  selectGoodsView(laid, false);
  _dragSource = -1;
  _dragMode = -1;
  SoundController::PlaySoundWithType(kPlaceSound);
}

void EnchantmentLayer::takeOutDraggedGoods()
{
  setSlideFlag(false);
  clearSelection();
  if (_bagBox) _bagBox->setHighlightVisible(false);
  GoodsView* view = _draggedView;
  _draggedView = nullptr;
  // The view's pointer tells which slot is being emptied: the equipment slot, or else the material
  // entry holding the same view.
  if (view == _equipmentView) {
    _equipmentView = nullptr;
  } else {
    for (auto it = _materials.begin(); it != _materials.end(); ++it) {
      if (it->second.view != view) continue;
      CC_SAFE_RELEASE(it->second.stack);
      _materials.erase(it);
      // Erasing invalidates the iterator, so the loop must end here.
      break;
    }
  }
  view->removeFromParent();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  refreshAfterTableChange();
  _dragSource = -1;
  _dragMode = -1;
  SoundController::PlaySoundWithType(kPlaceSound);
}
