/*
 * Turns touches on the item bar into taps and drags. A point resolves to a slot or a list entry
 * through findItemGame; the release counts as a tap when there is no drag icon and as a drop when
 * there is one. _touchStart ties the steps together, because the drop looks up the dragged item
 * from it again, so it has to stay unchanged while the finger is down. _dragSource tells whether
 * that item came from the bar or the list. While the list is closed, these handlers start no drag.
 */
#include "dungeon/views/GameItemLayer.h"

#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/runtime/ItemGame.h"
#include "items/EquipmentManager.h"
#include "ui/SoundController.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr int kDropSound = 112;
constexpr float kDragRaise = 30;
constexpr float kFlyBack = 0.15f;
constexpr const char* kLongPressKey = "ItemBarLongPress";
constexpr int kTapWindowTag = 2701;

bool heroIsBusy()
{
  const int status = itembar::heroStatus();
  return status == 6 || status == 7;
}

}  // namespace

// Tries the slots' own boxes first, then the nearest slot within a wider band, then the list
// entries, so a touch just beside a slot still reaches it. On a screen 640 wide the band runs from
// x 96 to 510.
ItemGame* GameItemLayer::findItemGame(const Vec2& point) const
{
  for (ItemGame* slot : _barSlots) {
    if (slot->getBoundingBox().containsPoint(point)) return slot;
  }
  const Size win = Director::getInstance()->getVisibleSize();
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  if (Rect(kBandX, oy, kBandWidth * win.width, kBandHeight).containsPoint(point)) {
    // The nearest slot; distances compare as whole numbers, so a tie keeps the earlier slot.
    ItemGame* nearest = nullptr;
    int best = 10000;
    for (ItemGame* slot : _barSlots) {
      const float distance = slot->getPosition().distance(point);
      if (distance < static_cast<float>(best)) {
        // Dropping the fraction favours the earlier slot: one at distance 50.7 stores 50, and a
        // later one at 50.2 does not replace it.
        best = static_cast<int>(distance);
        nearest = slot;
      }
    }
    if (nearest) return nearest;
  }
  const Vec2 local = _listContent->convertToNodeSpace(point);
  for (ItemGame* entry : _listEntries) {
    if (entry->getBoundingBox().containsPoint(local)) return entry;
  }
  return nullptr;
}

bool GameItemLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _touchCurrent = _touchStart;
  removeDragIcon();
  // Returning false gives the touch up, so no move or end arrives for it. With a visible origin of
  // 0, y 100 is taken and y 101 is not.
  if (!_isUnfolded) return _touchStart.y < Director::getInstance()->getVisibleOrigin().y + kClosedTouchHeight;
  startLongPress();
  return true;
}

void GameItemLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (!_isUnfolded) return;
  _touchCurrent = touch->getLocation();
  if (_dragIcon) {
    _dragIcon->setPosition(_touchCurrent);
  } else if (static_cast<int>(_touchCurrent.distance(_touchStart)) > static_cast<int>(kDragDistance)) {
    // Starts from where the finger went down, so the first item touched is picked up even if the
    // finger has left it. The distance is cut to a whole number: 10.9 starts nothing, 11 does.
    startDrag(_touchStart);
  }
}

void GameItemLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  showSlotEffects(false);
  // Without this a short tap would still grow a drag icon after the finger has gone.
  unschedule(kLongPressKey);
  const Vec2 at = touch->getLocation();
  ItemGame* node = findItemGame(at);
  if (!_dragIcon) {
    if (node) {
      clickItemGame(node);
    } else if (_isUnfolded) {
      const Size win = Director::getInstance()->getVisibleSize();
      const float oy = Director::getInstance()->getVisibleOrigin().y;
      // On a screen 640 wide with origin 0 this means x below 532 and y below 519. A tap on empty
      // space there only clears the selection; one outside also folds the list.
      const bool inList = at.y < oy + kListClosedY && at.x < kListAreaWidth * win.width;
      clearSelection(true);
      if (!inList) clickFold();
    }
    return;
  }
  moveItemGame(node, at);
  // A list item that flies back keeps its select effect through moveItemGame, so it is ended here.
  if (ItemGame* source = findItemGame(_touchStart)) source->showSelectEffect(false);
}

void GameItemLayer::startLongPress()
{
  unschedule(kLongPressKey);
  scheduleOnce([this](float dt) { onLongPress(dt); }, kLongPress, kLongPressKey);
}

void GameItemLayer::onLongPress(float /*dt*/) { startDrag(_touchStart); }

void GameItemLayer::showSlotEffects(bool show)
{
  for (ItemGame* slot : _barSlots) slot->showSlotEffect(show);
}

void GameItemLayer::removeDragIcon()
{
  if (!_dragIcon) return;
  _dragIcon->removeFromParent();
  _dragIcon = nullptr;
}

void GameItemLayer::selectSlot(ItemGame* node)
{
  EquipmentManager::getInstance()->setSelectItemGame(node);
  updateDescription();
}

void GameItemLayer::startDrag(const Vec2& point)
{
  ItemGame* node = findItemGame(point);
  // The distance test and the long press can both fire during one touch; the second finds the icon
  // and does nothing.
  if (!node || _dragIcon) return;
  if (node->isListEntry()) showSlotEffects(true);
  _dragSource = node->isListEntry() ? 1 : 0;
  _dragIcon = node->createIconSprite();
  if (!_dragIcon) return;
  _dragIcon->setPosition(node->getParent()->convertToWorldSpace(node->getPosition()) + Vec2(0, kDragRaise));
  node->showSelectEffect(true);
  selectSlot(node);
  addChild(_dragIcon, kDragIconZ);
  clearSelection(false);
}

void GameItemLayer::clickItemGame(ItemGame* node)
{
  if (!node || heroIsBusy()) return;
  // With the list closed a tap uses the item at once. With it open the first tap selects, and a
  // second tap on the selected item within half a second uses it.
  if (!_isUnfolded || (_tapPending && node->isSelected())) {
    useItem(node);
    return;
  }
  _tapPending = true;
  // The timer of an earlier tap would otherwise close the new window too soon.
  stopActionByTag(kTapWindowTag);
  auto* window = Sequence::create(DelayTime::create(kTapWindow), CallFunc::create([this] { _tapPending = false; }), nullptr);
  window->setTag(kTapWindowTag);
  runAction(window);
  clearSelection(false);
  selectSlot(node);
  node->setSelected(true);
}

void GameItemLayer::moveItemGame(ItemGame* target, const Vec2& point)
{
  if (!_dragIcon) return;
  SoundController::PlaySoundWithType(kDropSound);
  ItemGame* source = findItemGame(_touchStart);
  const auto finishOn = [this](ItemGame* selected) {
    if (selected) selected->setSelected(true);
    selectSlot(selected);
    removeDragIcon();
    refreshItems();
  };
  if (_dragSource == 0) {
    if (target && target->getBoundingBox().containsPoint(target->getParent()->convertToNodeSpace(_touchStart))) {
      finishOn(target);
      return;
    }
    if (target && !target->isListEntry() && source) {
      source->setSelected(false);
      source->showSelectEffect(false);
      Ref* moved = source->getHeldData();
      const int movedKind = source->getItemKind();
      // Keeps the item alive while the source slot takes its new content, in case that slot held
      // the last reference.
      if (moved) moved->retain();
      if (target->getHeldData()) {
        source->setItem(target->getHeldData(), target->getItemKind());
      } else {
        source->setItem(nullptr, ItemGame::kKindNone);
      }
      target->setItem(moved, movedKind);
      if (moved) moved->release();
      finishOn(target);
      return;
    }
    if (source) {
      source->showSelectEffect(false);
      if (point.y <= kKeepOnBarY) {
        updateEquippedMarks();
        finishOn(source);
      } else {
        source->setItem(nullptr, ItemGame::kKindNone);
        updateEquippedMarks();
        source->setSelected(false);
        EquipmentManager::getInstance()->setSelectItemGame(nullptr);
        updateDescription();
        removeDragIcon();
        refreshItems();
      }
      return;
    }
    removeDragIcon();
    refreshItems();
    return;
  }
  if (target && !target->isListEntry() && source) {
    removeDuplicateFromBar(source);
    target->setItem(source->getHeldData(), source->getItemKind());
    updateEquippedMarks();
    source->setSelected(false);
    finishOn(target);
    return;
  }
  if (source) {
    source->setSelected(true);
    const Vec2 home = source->getParent()->convertToWorldSpace(source->getPosition());
    Sprite* icon = _dragIcon;
    // Giving up the pointer lets the icon finish its 0.15 seconds of flight and 0.15 of fading,
    // even if a new touch calls removeDragIcon meanwhile.
    _dragIcon = nullptr;
    icon->runAction(Sequence::create(MoveTo::create(kFlyBack, home), FadeOut::create(kFlyBack), RemoveSelf::create(), nullptr));
  } else {
    removeDragIcon();
  }
  refreshItems();
}
