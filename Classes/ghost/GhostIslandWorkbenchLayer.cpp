/*
 * Carries a goods icon from press to drop and keeps the bag list, button and cost in step with the
 * slots. A touch sets the pending icon, its origin and its saved place; moving shifts that icon,
 * and the release either puts it in a slot, takes it out of one or restores it through cancelDrag.
 * Puts and takes both finish in finishSlotChange, which derives everything else from the slots.
 * Derived screens register their frames in buildSlots and decide through virtual hooks which goods
 * fit where.
 */
#include "ghost/GhostIslandWorkbenchLayer.h"

#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "town/CampDragLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/WealthStatusBar.h"

USING_NS_CC;

namespace {

// All of these are loaded by initWithLook, but the destructor unloads only the leading kOwnSheets
// entries. The order therefore matters: a sheet inserted at the front changes which ones leave the
// cache.
constexpr const char* kSheets[] = {"ui_smithy_buttons.plist", "ui_function_common.plist", "ghostisland_ui.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist",
                                   "general_icon_equipment_2.plist", "general_icon_item.plist", "general_icon_misc.plist",
                                   "general_ui_symbol.plist", "pet_icon_equipment.plist",
                                   "general_ui_unknownItemPanel.plist", "ghostisland_btn.plist", "ui_tips.plist"};
// The first three leave the cache with the screen.
constexpr int kOwnSheets = 3;
constexpr const char* kFont = "font_text_content.fnt";
// The title, cost, button and help offsets are in the banner's own space, from its lower left
// corner; kHelpInset counts back from its right edge.
constexpr float kTitleY = 230;
constexpr float kCostY = 94;
constexpr float kButtonY = 30;
constexpr float kHelpInset = 155;
constexpr float kHelpY = 237;
constexpr float kGuideAbove = 143;
constexpr float kPressedScale = 1.1f;
const Color3B kTitleColour(189, 172, 142);

// A button sprite and its pressed copy, scaled up and kept centred.
MenuItemSprite* makeButton(const char* frame, const char* greyFrame, const std::function<void(Ref*)>& callback)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(kPressedScale);
  // MenuItemSprite anchors its images at the lower left, so scaling grows them up and to the
  // right. Half the growth is taken back: a frame 100 wide becomes 110 and moves 5 to the left.
  pressed->setPosition(-pressed->getContentSize().width * (kPressedScale - 1) / 2,
                       -pressed->getContentSize().height * (kPressedScale - 1) / 2);
  // With no grey frame, MenuItemSprite keeps showing the normal image while disabled.
  Sprite* grey = greyFrame ? Sprite::createWithSpriteFrameName(greyFrame) : nullptr;
  return MenuItemSprite::create(normal, pressed, grey, callback);
}

}  // namespace

const Color3B GhostIslandWorkbenchLayer::kShortColour(245, 10, 10);
// In world points this spans x 10 to 310 and y 400 to 750, whatever the window size.
const Rect GhostIslandWorkbenchLayer::kDropArea(10, 400, 300, 350);

GhostIslandWorkbenchLayer::~GhostIslandWorkbenchLayer()
{
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool GhostIslandWorkbenchLayer::initWithLook(const Look& look)
{
  // The look and the sheets must be in place before the panels are built, because createBanner
  // reads both.
  _look = look;
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  // The slid-out screen leaves: the slots only showed goods that never left the bag.
  setRemoveOnHide(true);
  CampDragLayer::listenTouches(this);
  // These three bring the controls in line with the slots; each skips a control that its panel has
  // not created.
  refreshBagGoods();
  updateActionButton();
  refreshCost();
  return true;
}

// --- Panels ---

Node* GhostIslandWorkbenchLayer::createNodeAtDirection(UIDirection direction)
{
  switch (direction) {
    case UIDirection::TOP: return createBanner();
    case UIDirection::BOTTOM: return createBagPanel();
    case UIDirection::RIGHT: return createDetailPanel();
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

Node* GhostIslandWorkbenchLayer::createBanner()
{
  const Size win = Director::getInstance()->getWinSize();
  _banner = Sprite::createWithSpriteFrameName("ui_ghostisland_banner.png");
  _banner->setName("WorkbenchBanner");
  // Anchored at its top middle on the window's upper edge, so the banner hangs down from there
  // whatever its height.
  _banner->setAnchorPoint(Vec2(0.5f, 1));
  _banner->setPosition(win.width / 2, win.height);
  const Size size = _banner->getContentSize();
  Label* title = Label::createWithBMFont(kFont, text(_look.titleText));
  title->setName("WorkbenchTitle");
  title->setScale(0.7f);
  title->setColor(kTitleColour);
  title->setPosition(size.width / 2, kTitleY);
  _banner->addChild(title, 3);
  // Without a cost row _costLabel stays null, refreshCost returns at once and _cost remains 0.
  if (_look.hasCost) {
    Sprite* cost = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_attribute_normal_3.png");
    cost->setPosition(size.width / 2, kCostY);
    // Children are placed from the parent's lower left corner, so its middle is worked out first;
    // the soul symbol goes 33 to the left of it and the number 25 to the right.
    const Vec2 middle(cost->getContentSize().width / 2, cost->getContentSize().height / 2);
    Sprite* soul = Sprite::createWithSpriteFrameName("symbol_soulfire.png");
    soul->setScale(0.7f);
    soul->setPosition(middle - Vec2(33, 0));
    cost->addChild(soul);
    _costLabel = Label::createWithBMFont(kFont, "0");
    _costLabel->setName("WorkbenchCost");
    _costLabel->setScale(0.7f);
    _costLabel->setPosition(middle + Vec2(25, 0));
    cost->addChild(_costLabel);
    _banner->addChild(cost, 2);
  }
  buildSlots(_banner);
  _button = makeButton(_look.buttonFrame, _look.buttonGreyFrame, [this](Ref*) {
    SoundController::PlaySoundWithType(kTapSound);
    onActionPressed();
  });
  _button->setName("WorkbenchAction");
  _button->setAnchorPoint(Vec2(0.5f, 0));
  _button->setPosition(size.width / 2, kButtonY);
  // Stays disabled until updateActionButton finds the screen's actionReady true.
  _button->setEnabled(false);
  auto* menu = Menu::create(_button, nullptr);
  // A new Menu sits at the middle of the window; moved to zero, it lets the button's position
  // count in banner space.
  menu->setPosition(Vec2::ZERO);
  _banner->addChild(menu, 4);
  MenuItemSprite* help = makeButton("ui_btn_help.png", nullptr, [this](Ref*) {
    SoundController::PlaySoundWithType(kTapSound);
    // The help is added to the running scene rather than to the banner, so it does not move with
    // the sliding panel.
    Scene* running = Director::getInstance()->getRunningScene();
    if (HelperLayer* helper = HelperLayer::create(_look.helpType); helper && running) running->addChild(helper, kHelpZ);
  });
  help->setName("WorkbenchHelp");
  auto* helpMenu = Menu::create(help, nullptr);
  helpMenu->setPosition(size.width - kHelpInset, kHelpY);
  _banner->addChild(helpMenu, 10);
  return _banner;
}

int GhostIslandWorkbenchLayer::firstBagPage() const { return BagBox::kAllGoodsPage; }

Node* GhostIslandWorkbenchLayer::createBagPanel()
{
  // _bagBox is set only through the address passed here, which is why its users test it for null.
  return CampDragLayer::makeBagPanel(this, static_cast<int>(WealthStatusBar::Type::SOUL_CURRENCY), &_bagBox,
                                     firstBagPage());
}

Node* GhostIslandWorkbenchLayer::createDetailPanel() { return GoodsDetailBox::createRightPanel(this, 1, &_detailBox); }

FiniteTimeAction* GhostIslandWorkbenchLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction != UIDirection::TOP) return SlideInUILayer::createUIActionAtDirection(direction, isShow);
  // The banner rests higher than the base's own offset by the workbench's raise.
  return createRaisedTopAction(isShow, CampDragLayer::topPanelOffset());
}

void GhostIslandWorkbenchLayer::nodeDidShow()
{
  if (!_banner || !_banner->getParent()) return;
  const Rect box = CampDragLayer::worldBox(_banner);
  // The guide points at the banner's middle, 143 above its lower edge: with that edge at y 700,
  // the point is y 843.
  const Vec2 point(box.getMidX(), box.getMinY() + kGuideAbove);
  const int step = _look.guideStep;
  // The action belongs to this layer, so cocos2d drops it, and the callback's pointer with it,
  // when the layer is cleaned up.
  SlideInUILayer::runAction(
      Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, step, point] { showGuide(step, point); }), nullptr));
}

void GhostIslandWorkbenchLayer::hide()
{
  // The selection mark stands at a fixed world point, so it is dismissed before the panels move
  // away from it.
  clearBagSelection();
  SlideInUILayer::hide();
}

// --- Slots and the bag ---

GhostIslandWorkbenchLayer::Slot& GhostIslandWorkbenchLayer::addSlot(Sprite* frame)
{
  // A slot's index is its order of registration. The returned reference holds only until the next
  // addSlot, which may move the vector's storage.
  _slots.push_back({frame, nullptr});
  return _slots.back();
}

Sprite* GhostIslandWorkbenchLayer::getSlotFrame(int slot) const
{
  // An index out of range, -1 included, gives null, so results of slot searches can be passed in
  // unchecked.
  return slot >= 0 && slot < getSlotCount() ? _slots[static_cast<size_t>(slot)].frame : nullptr;
}

GoodsView* GhostIslandWorkbenchLayer::getSlotIcon(int slot) const
{
  return slot >= 0 && slot < getSlotCount() ? _slots[static_cast<size_t>(slot)].icon : nullptr;
}

GoodsData* GhostIslandWorkbenchLayer::getSlotGoods(int slot) const
{
  GoodsView* icon = getSlotIcon(slot);
  return icon ? icon->getGoodsData() : nullptr;
}

void GhostIslandWorkbenchLayer::refreshBagGoods()
{
  _bagGoods.clear();
  // The list is rebuilt from the bag's owner, leaving out goods that a slot shows. With A, B and C
  // in the bag and B in a slot, the box gets A and C; once B's slot is emptied, the next call
  // lists it again.
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kBagKind)) {
    bool shown = false;
    for (const Slot& slot : _slots) shown = shown || (slot.icon && slot.icon->getGoodsData() == goods);
    if (!shown) _bagGoods.pushBack(goods);
  }
  if (_bagBox) _bagBox->setGoodsList(_bagGoods);
  markEligibleGoods();
}

void GhostIslandWorkbenchLayer::markEligibleGoods()
{
  if (!_bagBox) return;
  // The disabled state is more than a look: press refuses to start a drag on a disabled icon.
  for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(!isEligible(view->getGoodsData()));
}

GoodsView* GhostIslandWorkbenchLayer::findBagViewOf(const GoodsData* goods) const
{
  if (!_bagBox) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // Compares pointers, so two stacks of the same kind are told apart.
    if (view->getGoodsData() == goods) return view;
  }
  return nullptr;
}

void GhostIslandWorkbenchLayer::updateActionButton()
{
  if (_button) _button->setEnabled(actionReady());
}

void GhostIslandWorkbenchLayer::refreshCost()
{
  if (!_costLabel) return;
  // Kept as well as displayed, so a screen that charges _cost takes the amount the player was
  // shown.
  _cost = currentCost();
  _costLabel->setString(std::to_string(_cost));
  // Soul equal to the cost is not short, so 200 against a cost of 200 stays white.
  const bool short_ = GameController::getInstance()->getSoulCurrency(kSoulMode) < _cost;
  _costLabel->setColor(short_ ? kShortColour : Color3B::WHITE);
}

void GhostIslandWorkbenchLayer::resetSlotFrames()
{
  // Undoes the raise to 2 that onTouchBegan gives the frame whose icon is picked up.
  for (const Slot& slot : _slots) slot.frame->setLocalZOrder(1);
}

void GhostIslandWorkbenchLayer::putGoodsInSlot(int slot)
{
  setSlideFlag(false);
  // The goods comes from the dragged icon, so this works only while a drag is pending.
  GoodsData* goods = _pending ? _pending->getGoodsData() : nullptr;
  if (!goods || slot < 0 || slot >= getSlotCount()) return;
  Slot& target = _slots[static_cast<size_t>(slot)];
  // The slot gets an icon of its own; the dragged bag view is not moved over but goes out of use
  // when the list is rebuilt without its goods.
  GoodsView* icon = GoodsView::create(goods, nullptr);
  if (!icon) return;
  // A goods the slot held goes back to the bag at the refresh below.
  if (target.icon) target.icon->removeFromParent();
  target.icon = icon;
  icon->setLocked(false);
  icon->setScale(kSlotIconScale);
  icon->setPosition(target.frame->getContentSize().width / 2, target.frame->getContentSize().height / 2);
  target.frame->addChild(icon, 1);
  // Cleared before finishSlotChange renews the bag list, so no pointer to a view of the old list
  // is kept.
  _pending = nullptr;
  _pendingSlot = -1;
  if (_detailBox) {
    _detailBox->showGoods(goods, 0);
    _detailBox->setClickEnabled(false);
  }
  selectGoodsView(icon, false);
  finishSlotChange();
}

void GhostIslandWorkbenchLayer::takeGoodsFromSlot(int slot)
{
  setSlideFlag(false);
  for (int i = 0; i < getSlotCount(); ++i) {
    Slot& each = _slots[static_cast<size_t>(i)];
    // -1 matches every filled slot, any other value only the slot with that index.
    if ((slot == -1 || slot == i) && each.icon) {
      each.icon->removeFromParent();
      each.icon = nullptr;
    }
  }
  // The pending icon may be the one just removed, so the pointer must not outlive the loop.
  _pending = nullptr;
  _pendingSlot = -1;
  clearBagSelection();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  finishSlotChange();
}

// A put and a take end alike: the bag, the button, the frames and the cost follow, sound 112.
void GhostIslandWorkbenchLayer::finishSlotChange()
{
  refreshBagGoods();
  updateActionButton();
  _origin = ForgingUIDragStyle::None;
  resetSlotFrames();
  refreshCost();
  // Called once the bag list, button and cost are current, so an override can rely on them.
  onSlotsChanged();
  SoundController::PlaySoundWithType(kSlotSound);
}

void GhostIslandWorkbenchLayer::selectGoodsView(GoodsView* view, bool inBag)
{
  // Records whether the mark lies on a bag icon, which a page change has to clear, or on a slot
  // icon, which it leaves alone.
  _selectionFlag = inBag;
  if (view && view->getParent()) showSelectSpine(view->getParent()->convertToWorldSpace(view->getPosition()));
}

void GhostIslandWorkbenchLayer::clearBagSelection()
{
  _selectionFlag = false;
  dismissSelectSpine();
}

void GhostIslandWorkbenchLayer::actionDone()
{
  if (_actionCallback) _actionCallback();
}

void GhostIslandWorkbenchLayer::onBagBoxPageChanged()
{
  if (_selectionFlag) clearBagSelection();
  // The new page shows other goods, so their icons need marking afresh.
  markEligibleGoods();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
}

void GhostIslandWorkbenchLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (GoodsView* view = findBagViewOf(goods)) view->refreshView();
  // A changed state can change eligibility: the suit inlay, for example, accepts a suit stone only
  // while it is unlocked.
  if (remarksOnDetail()) markEligibleGoods();
}

std::string GhostIslandWorkbenchLayer::text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void GhostIslandWorkbenchLayer::showTip(const std::string& words)
{
  if (TipsLayer* tip = TipsLayer::createSingle(words, "", nullptr, "CENTER")) tip->show();
}

// --- Touches ---

GoodsView* GhostIslandWorkbenchLayer::findBagViewAt(const Vec2& world) const
{
  return _bagBox ? CampDragLayer::viewAt(_bagBox->getAdapter(), world, false) : nullptr;
}

int GhostIslandWorkbenchLayer::slotFrameAt(const Vec2& world) const
{
  for (int i = 0; i < getSlotCount(); ++i) {
    if (CampDragLayer::worldBox(_slots[static_cast<size_t>(i)].frame).containsPoint(world)) return i;
  }
  return -1;
}

int GhostIslandWorkbenchLayer::firstSlotFrameTouching(const Rect& rect) const
{
  for (int i = 0; i < getSlotCount(); ++i) {
    // The lowest index wins, so an icon lying across frames 1 and 2 counts as touching 1.
    if (CampDragLayer::worldBox(_slots[static_cast<size_t>(i)].frame).intersectsRect(rect)) return i;
  }
  return -1;
}

Rect GhostIslandWorkbenchLayer::pendingRect() const
{
  if (!_pending || !_pending->getParent()) return Rect::ZERO;
  Node* icon = _pending->getIcon();
  // The view's position is taken as the icon's centre: an 80 by 80 icon at (200, 500) covers x 160
  // to 240 and y 460 to 540.
  const Vec2 centre = _pending->getParent()->convertToWorldSpace(_pending->getPosition());
  const Size size = icon ? icon->getContentSize() : _pending->getContentSize();
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

bool GhostIslandWorkbenchLayer::inBagPanel(const Rect& rect) const
{
  return _bagBox && CampDragLayer::worldBox(_bagBox->getParent()).intersectsRect(rect);
}

bool GhostIslandWorkbenchLayer::onTouchBegan(Touch* touch, Event*)
{
  // Returning true claims the touch, so while the panels are not shown it is taken without any
  // effect.
  if (!_isShown) return true;
  const Vec2 point = touch->getLocation();
  // Remembered for the release, because closing the screen needs both ends of the tap outside the
  // panels.
  _touchBeganInPanel = isPointInUIs(point);
  if (GoodsView* view = findBagViewAt(point)) {
    press(view, UIDirection::BOTTOM, ForgingUIDragStyle::FromBag, -1);
    return true;
  }
  for (int i = 0; i < getSlotCount(); ++i) {
    const Slot& slot = _slots[static_cast<size_t>(i)];
    if (!slot.icon || !canPickUp(i) || !CampDragLayer::worldBox(slot.frame).containsPoint(point)) continue;
    // An icon's own order counts only inside its frame, so the frame is raised too, or a
    // neighbouring frame could cover the dragged icon.
    slot.frame->setLocalZOrder(2);
    press(slot.icon, UIDirection::TOP, ForgingUIDragStyle::FromSlot, i);
    return true;
  }
  return true;
}

void GhostIslandWorkbenchLayer::press(GoodsView* icon, UIDirection direction, ForgingUIDragStyle origin, int slot)
{
  if (_detailBox) {
    _detailBox->showGoods(icon->getGoodsData(), 0);
    _detailBox->setClickEnabled(origin != ForgingUIDragStyle::FromSlot);
  }
  // Saved before anything moves the icon; cancelDrag puts it back to these values.
  _savedPosition = icon->getPosition();
  _savedZ = icon->getLocalZOrder();
  // The details are already showing, but with no pending icon the release is treated as a tap.
  if (icon->isDisable() || !canDrag(icon->getGoodsData())) return;
  _pending = icon;
  _origin = origin;
  _pendingSlot = slot;
  // _pending is set at once, not after the delay: the timer adds only the lift and the reordering.
  // A quick tap on a draggable icon therefore also ends in dropPending, where cancelDrag restores
  // and selects it. The key lets the release stop a timer that has not fired.
  scheduleOnce([this, direction](float) { onLongPress(direction); }, kLongPressSeconds, kLongPressKey);
}

void GhostIslandWorkbenchLayer::onLongPress(UIDirection direction)
{
  if (!_pending) return;
  _pending->setLocked(false);
  _pending->setLocalZOrder(kDraggedZ);
  _pending->setPositionY(_pending->getPositionY() + kLift);
  // Raises the whole panel the icon came from, as the icon's own order cannot lift it above
  // another panel.
  bringNodeToFront(direction);
  clearBagSelection();
  setSlideFlag(true);
}

void GhostIslandWorkbenchLayer::onTouchMoved(Touch* touch, Event*)
{
  if (!_pending || !_pending->getParent()) return;
  // The touch is in world points while the icon's position belongs to its parent, hence the
  // conversion.
  _pending->setPosition(_pending->getParent()->convertToNodeSpace(touch->getLocation()));
}

void GhostIslandWorkbenchLayer::onTouchEnded(Touch* touch, Event*)
{
  if (!_isShown) return;
  // Stopped first, so that the lift cannot reach an icon that has already been released.
  unschedule(kLongPressKey);
  const Vec2 point = touch->getLocation();
  if (_pending) {
    dropPending();
    return;
  }
  // A touch that starts on a panel and slides off it does not close the screen.
  if (!isPointInUIs(point) && !_touchBeganInPanel) {
    hide();
    if (_closeCallback) _closeCallback();
    return;
  }
  if (_bagBox && CampDragLayer::worldBox(_bagBox->getParent()).containsPoint(point)) {
    if (GoodsView* view = findBagViewAt(point)) selectGoodsView(view, true);
    return;
  }
  const int slot = slotFrameAt(point);
  // Reached for slot icons that press did not make pending; the screen's tapSelects can still
  // refuse the slot.
  if (slot >= 0 && getSlotIcon(slot) && tapSelects(slot)) selectGoodsView(getSlotIcon(slot), false);
}

void GhostIslandWorkbenchLayer::onTouchCancelled(Touch*, Event*)
{
  // A cancelled touch gets no release, so the timer and the drag are ended here instead.
  unschedule(kLongPressKey);
  cancelDrag();
}

// The zones in their order: the base's drop area, the bag, the banner; anywhere else puts it back.
void GhostIslandWorkbenchLayer::dropPending()
{
  GoodsData* goods = _pending->getGoodsData();
  // Equipment of this type goes back from any zone, before slotForDrop is asked.
  if (goods && goods->isEquipment() && goods->getEquipType() == 3) {
    cancelDrag();
    return;
  }
  const Rect rect = pendingRect();
  const bool fromBag = _origin == ForgingUIDragStyle::FromBag;
  const bool fromSlot = _origin == ForgingUIDragStyle::FromSlot;
  if (rect.intersectsRect(kDropArea)) {
    if (fromBag) {
      // The drop area names no frame, so -1 leaves the choice of slot to the screen.
      const int slot = slotForDrop(goods, -1);
      slot >= 0 ? putGoodsInSlot(slot) : cancelDrag();
    } else if (fromSlot) {
      takeGoodsFromSlot(_pendingSlot);
    } else {
      cancelDrag();
    }
  } else if (inBagPanel(rect)) {
    // An icon dragged within the bag returns to its place; only one from a slot is taken out here.
    fromSlot ? takeGoodsFromSlot(_pendingSlot) : cancelDrag();
  } else if (_banner && CampDragLayer::worldBox(_banner).intersectsRect(rect) && fromBag) {
    // The first frame touched is passed on as a hint; the screen may use it, choose another slot
    // or refuse with -1.
    const int slot = slotForDrop(goods, firstSlotFrameTouching(rect));
    slot >= 0 ? putGoodsInSlot(slot) : cancelDrag();
  } else {
    cancelDrag();
  }
}

void GhostIslandWorkbenchLayer::cancelDrag()
{
  setSlideFlag(false);
  if (_pending) {
    // Restored before the selection below, because the mark is drawn where the icon stands at that
    // moment.
    _pending->setPosition(_savedPosition);
    _pending->setLocalZOrder(_savedZ);
    if (_origin == ForgingUIDragStyle::FromBag) {
      selectGoodsView(_pending, true);
      // onLongPress took the lock sign off, so a locked goods gets it back.
      if (_pending->getGoodsData() && _pending->getGoodsData()->getLock()) _pending->setLocked(true);
    } else {
      selectGoodsView(_pending, false);
    }
  }
  // Also runs with nothing pending, so a cancelled touch can call it without checking.
  _pending = nullptr;
  _pendingSlot = -1;
  _origin = ForgingUIDragStyle::None;
  resetSlotFrames();
}
