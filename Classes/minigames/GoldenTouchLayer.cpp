/*
 * Runs a slide-in panel where one goods is dragged from the bag into a banner slot and turned into
 * gold point at a button press. The slot only reserves: _slotSource points at the owned goods,
 * which stays in the bag's data while refreshBagGoods shows the list without it. A drag goes from
 * onTouchBegan through onTouchMoved to onTouchEnded, which puts, takes or cancels. _stateA holds
 * where it began (0 bag, 1 slot, -1 none), and _stateB takes that value at the first move. The
 * button starts an effect whose event leads to onResultShown and makeGoldPoint.
 */
#include "minigames/GoldenTouchLayer.h"

#include "actors/Hero.h"
#include "data/HeaderStringConstants.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "minigames/MiniGameKit.h"
#include "state/GameController.h"
#include "town/CampDragLayer.h"
#include "town/NPCNode.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_goldenfinger_banner.plist", "ui_goldenfinger_btn_goldenfinger.plist", "ui_function_common.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                                   "pet_icon_equipment.plist"};
// Counts the leading entries of kSheets that the destructor removes; the rest stay loaded. New
// sheets of this panel's own must therefore go in front, with this number raised.
constexpr int kOwnSheets = 3;
constexpr const char* kBannerFrame = "ui_goldenfinger_banner.png";
constexpr const char* kBannerLitFrame = "ui_goldenfinger_banner_highlight.png";
constexpr float kLift = 15;
constexpr int kDraggedZ = 999;
constexpr int kSlotViewTag = 778;
constexpr float kTopRaise = 127;
// Laid over the banner when the effect has finished, as the sign that the touch is used.
const Color3B kUsedTint(200, 200, 200);
// The base panel's hidden drop area: a drop there counts as a drop on the other panel.
const Rect kDropArea(10, 400, 300, 350);

EquipmentManager* bag() { return EquipmentManager::getInstance(); }
int mode() { return GameController::getInstance()->getChooseVornMode(); }

}  // namespace

GoldenTouchLayer* GoldenTouchLayer::create(Hooks hooks)
{
  auto* layer = new (std::nothrow) GoldenTouchLayer();
  if (layer && layer->initWithHooks(std::move(hooks))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

GoldenTouchLayer::~GoldenTouchLayer()
{
  // Balances the retain in laySlotView.
  CC_SAFE_RELEASE(_slotSource);
  // Listeners for custom events are not bound to a node, so the dispatcher would keep calling them
  // with a dead layer if they were not removed here.
  if (_backgroundListener) _eventDispatcher->removeEventListener(_backgroundListener);
  if (_foregroundListener) _eventDispatcher->removeEventListener(_foregroundListener);
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool GoldenTouchLayer::initWithHooks(Hooks hooks)
{
  _hooks = std::move(hooks);
  // Loaded before the base class initialises, so the frames are there however early it asks for
  // the panels.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  if (!SlideInUILayer::init()) return false;
  _LAYER_ID = "GoldenTouchLayer";
  setCascadeOpacityEnabled(true);
  // The slid-out panel leaves: what the slot held never left the bag.
  setRemoveOnHide(true);
  minigame::listenTouches(this);
  // Leaving the app puts the goods back in the bag; coming back lays the same kind again.
  _backgroundListener = _eventDispatcher->addCustomEventListener(AppDidEnterBackground, [this](EventCustom*) {
    // The drag is ended first, while the dragged view still exists; emptying the slot may remove
    // it. Passing false keeps the remembered kind for the return.
    cancelDrag();
    takeGoodsOutOfSlot(false);
  });
  _foregroundListener = _eventDispatcher->addCustomEventListener(AppDidEnterForeground, [this](EventCustom*) {
    if (_rememberedId == 0 || _slotSource || _used) return;
    // putGoodsIntoSlot takes its goods from _draggedView, so the view found is set there as if the
    // player had dragged it. Nothing is laid when the slot is taken, the touch is used or no
    // matching view is found.
    if ((_draggedView = findGoodsViewForGoods(_rememberedId, _rememberedGoldPoint))) putGoodsIntoSlot();
  });
  refreshBagGoods();
  return true;
}

Node* GoldenTouchLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  switch (direction) {
    case UIDirection::TOP: return createBanner();
    case UIDirection::BOTTOM: {
      _bagBox = BagBox::create(this, 1, BagBox::kAllGoodsPage);
      if (!_bagBox) return nullptr;
      // Taller by the safe area's bottom inset, the box kept in the upper part above it.
      const float inset = Director::getInstance()->getSafeAreaRect().origin.y;
      auto* panel = Node::create();
      // With a box 400 high and an inset of 34 the panel is 488 high, and the box's centre lies at
      // 34 + 454 / 2 = 261.
      panel->setContentSize(_bagBox->getContentSize() + Size(0, 54 + inset));
      panel->setAnchorPoint(Vec2(0.5f, 0));
      panel->setPosition(win.width / 2, -24);
      _bagBox->setAnchorPoint(Vec2(0.5f, 0.5f));
      _bagBox->setPosition(panel->getContentSize().width / 2, inset + (panel->getContentSize().height - inset) / 2);
      panel->addChild(_bagBox);
      return panel;
    }
    case UIDirection::RIGHT: return GoodsDetailBox::createRightPanel(this, 1, &_detailBox);
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

Node* GoldenTouchLayer::createBanner()
{
  const Size win = Director::getInstance()->getWinSize();
  _banner = Sprite::createWithSpriteFrameName(kBannerFrame);
  _banner->setAnchorPoint(Vec2(0.5f, 1));
  _banner->setPosition(win.width / 2, win.height);
  const Size size = _banner->getContentSize();
  _slot = Sprite::createWithSpriteFrameName("ui_goldenfinger_banner_slot.png");
  _slot->setPosition(size.width / 2, size.height * 0.425f);
  _banner->addChild(_slot, 1);
  auto* pressed = Sprite::createWithSpriteFrameName("ui_goldenfinger_btn_goldenfinger.png");
  pressed->setScale(1.1f);
  // A menu item places its images by their lower left corner. At scale 1.1 a button 100 wide grows
  // to 110, so moving it 5 to the left, and likewise down, keeps it centred when pressed.
  pressed->setPosition(-pressed->getContentSize().width * 0.05f, -pressed->getContentSize().height * 0.05f);
  _button = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_goldenfinger_btn_goldenfinger.png"), pressed,
                                   Sprite::createWithSpriteFrameName("ui_goldenfinger_btn_goldenfinger_disable.png"), [this](Ref*) {
                                     minigame::playSound(kTapSound);
                                     doGoldenTouch();
                                   });
  _button->setName("GoldenTouchButton");
  _button->setAnchorPoint(Vec2(0.5f, 0));
  _button->setPosition(size.width / 2, size.height * 0.025f);
  // Stays off until refreshButton finds a goods in the slot that is not gold point yet.
  _button->setEnabled(false);
  auto* menu = Menu::create(_button, nullptr);
  menu->setPosition(Vec2::ZERO);
  menu->setContentSize(size);
  _banner->addChild(menu, 2);
  return _banner;
}

FiniteTimeAction* GoldenTouchLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction == UIDirection::TOP) return createRaisedTopAction(isShow, Vec2(0, kTopRaise));
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

void GoldenTouchLayer::nodeDidShow()
{
  if (_banner) {
    const Rect box = _banner->getBoundingBox();
    showGuide(kGuideStep, Vec2(box.getMidX(), box.getMidY() - 63));
  }
}

bool GoldenTouchLayer::isEligible(const GoodsData* goods)
{
  if (!goods) return false;
  const int kind = goods->getGoodsKind();
  return (kind == goods::kKindEquipment || kind == goods::kKindItemTypeOne) && goods->getRare() <= kMaxRarity;
}

// A view in the bag may show a reduced copy of a stack. This leads back to the owned goods, which
// the slot and the saving need; a goods without a copy is its own answer.
GoodsData* GoldenTouchLayer::ownedGoodsOf(GoodsData* shown) const
{
  const auto found = _shownToOwned.find(shown);
  return found == _shownToOwned.end() ? shown : found->second;
}

// The owned goods without the equipment in the slot; a stack with its unit in the slot shows one
// less (a copy stands for it), none when that was the last unit.
void GoldenTouchLayer::refreshBagGoods()
{
  _bagGoods.clear();
  // Rebuilt together with the list, since its keys are the copies shown there.
  _shownToOwned.clear();
  for (GoodsData* owned : bag()->getGoodsVec(kBagKind)) {
    if (owned != _slotSource) {
      _bagGoods.pushBack(owned);
      continue;
    }
    if (owned->getGoodsKind() == goods::kKindEquipment || owned->getHaveNum() <= 1) continue;
    // The copy is kept under the stack's have id and reused by later refreshes instead of being
    // created anew each time.
    GoodsData* copy = _reservedCopies.at(owned->getHaveId());
    if (!copy) {
      copy = bag()->createGoodsData(mode(), owned->getGoodsId(), false, false);
      if (!copy) continue;
      _reservedCopies.insert(owned->getHaveId(), copy);
    }
    // A stack of 5 with a unit in the slot shows 4. The marks are written again on each refresh
    // because the copy may be an older one.
    copy->setHaveNumRaw(owned->getHaveNum() - 1);
    copy->setGoldPoint(owned->wasGoldPoint());
    copy->setStoredMarks(owned->wasGoldPoint(), owned->getEnchant(), owned->getLock(), false);
    _bagGoods.pushBack(copy);
    _shownToOwned[copy] = owned;
  }
  if (_bagBox) _bagBox->setGoodsList(_bagGoods);
  markIneligibleGoods();
}

void GoldenTouchLayer::markIneligibleGoods()
{
  if (!_bagBox) return;
  // The mark sits on the views, not on the goods, so it has to be set again whenever the box shows
  // other views. A disabled view can still be inspected but not dragged.
  for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(!isEligible(view->getGoodsData()));
}

GoodsView* GoldenTouchLayer::getGoodsViewAtPoint(const Vec2& world) const
{
  return _bagBox ? CampDragLayer::viewAt(_bagBox->getAdapter(), world, false) : nullptr;
}

GoodsView* GoldenTouchLayer::findGoodsViewForGoods(int goodsId, bool goldPoint) const
{
  if (!_bagBox) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* shown = view->getGoodsData();
    // Matches by kind and gold-point mark, since the object laid before may no longer be the one
    // shown. Disabled views are passed over because they could not be laid.
    if (shown && shown->getGoodsId() == goodsId && shown->wasGoldPoint() == goldPoint && !view->isDisable()) return view;
  }
  return nullptr;
}

bool GoldenTouchLayer::inSlot(const Vec2& world) const { return _slotView && minigame::worldBox(_slot).containsPoint(world); }

bool GoldenTouchLayer::inPanel(UIDirection direction, const Rect& rect) const
{
  const auto found = _nodesMap.find(direction);
  if (found == _nodesMap.end()) return false;
  // For the bag the whole panel counts, including the strip over the safe area inset, not just the
  // box.
  Node* panel = direction == UIDirection::BOTTOM && _bagBox ? _bagBox->getParent() : found->second;
  return minigame::worldBox(panel).intersectsRect(rect);
}

Rect GoldenTouchLayer::draggedRect() const
{
  if (!_draggedView || !_draggedView->getParent()) return Rect::ZERO;
  Node* icon = _draggedView->getIcon();
  const Vec2 centre = _draggedView->getParent()->convertToWorldSpace(_draggedView->getPosition());
  // Measured by the icon where there is one, at the view's own scale: an icon of 100 by 100 at
  // scale 0.5 centred on (200, 300) gives a rect from (175, 275), 50 wide and high.
  const Size size = (icon ? icon->getContentSize() : _draggedView->getContentSize()) * _draggedView->getScale();
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

void GoldenTouchLayer::showSelection(GoodsView* view, bool inBag)
{
  // Records whether the selection lies in the bag, because a page change there must clear it while
  // a selection in the slot stays.
  _selectionFlag = inBag;
  _selectedView = view;
  if (view && view->getParent()) showSelectSpine(view->getParent()->convertToWorldSpace(view->getPosition()));
}

void GoldenTouchLayer::clearSelection()
{
  _selectionFlag = false;
  _selectedView = nullptr;
  dismissSelectSpine();
}

void GoldenTouchLayer::setSlideFlag(bool on)
{
  if (_used) return;
  // _stateB chooses who reacts: the NPC to a goods coming from the bag, the hero to one coming
  // from the slot. Callers must therefore switch the flag off before they reset _stateB to -1, or
  // the figure would go on showing it.
  if (_stateB == 0) {
    if (auto* npc = dynamic_cast<NPCNode*>(getNpcNode())) on ? npc->playTouchable() : npc->playTouchableEnd();
  } else if (_stateB == 1) {
    if (auto* hero = dynamic_cast<Hero*>(getHeroNode())) on ? hero->playTouchable() : hero->playTouchableEnd();
  }
}

bool GoldenTouchLayer::onTouchBegan(Touch* touch, Event*)
{
  // The touch is claimed even while the panel is not ready, but the handlers for moving and ending
  // then ignore it.
  if (!_isShown) return true;
  const Vec2 point = touch->getLocation();
  _touchBeganInPanel = isPointInUIs(point);
  if (GoodsView* view = getGoodsViewAtPoint(point)) {
    if (_detailBox) {
      _detailBox->showGoods(ownedGoodsOf(view->getGoodsData()), 0);
      _detailBox->setClickEnabled(true);
    }
    // cancelDrag puts the view back to this place and order.
    _savedPosition = view->getPosition();
    _savedZ = view->getLocalZOrder();
    if (view->isDisable()) return true;
    _draggedView = view;
    _stateA = 0;
  } else if (inSlot(point)) {
    if (_detailBox) {
      _detailBox->showGoods(_slotSource, 0);
      _detailBox->setClickEnabled(false);
    }
    _savedPosition = _slotView->getPosition();
    _savedZ = _slotView->getLocalZOrder();
    _draggedView = _slotView;
    _stateA = 1;
  } else {
    return true;
  }
  // The long press only lifts the goods visibly. A drag does not wait for it: moving works as soon
  // as _draggedView is set.
  scheduleOnce(CC_SCHEDULE_SELECTOR(GoldenTouchLayer::onLongPress), kLongPressSeconds);
  return true;
}

void GoldenTouchLayer::onLongPress(float)
{
  if (!_draggedView) return;
  // The view is a child of its panel, so the panel has to come forward for the goods to be drawn
  // over the other one.
  bringNodeToFront(_stateA == 0 ? UIDirection::BOTTOM : UIDirection::TOP);
  clearSelection();
  _draggedView->setLocked(false);
  _draggedView->setLocalZOrder(kDraggedZ);
  _draggedView->setPositionY(_draggedView->getPositionY() + kLift);
  if (_stateA == 1) {
    _draggedView->picked = true;
    if (_detailBox) _detailBox->showGoods(_slotSource, 0);
  }
}

void GoldenTouchLayer::onTouchMoved(Touch* touch, Event*)
{
  if (!_isShown || !_draggedView) return;
  // True only at the first move of a drag, so the figure's reaction starts once. A tap without
  // movement leaves _stateB at -1, which is how onTouchEnded tells it from a drag.
  if (_stateB != _stateA) {
    _stateB = _stateA;
    setSlideFlag(true);
  }
  _draggedView->setPosition(_draggedView->getParent()->convertToNodeSpace(touch->getLocation()));
  const Rect rect = draggedRect();
  // Only the panel that would accept the goods lights up: the bag for one from the slot, the
  // banner for one from the bag, and the banner no longer once the touch is used.
  if (_stateA == 1) {
    if (_bagBox) _bagBox->setHighlightVisible(inPanel(UIDirection::BOTTOM, rect));
  } else if (!_used && _banner) {
    _banner->setSpriteFrame(inPanel(UIDirection::TOP, rect) ? kBannerLitFrame : kBannerFrame);
  }
}

void GoldenTouchLayer::onTouchEnded(Touch* touch, Event*)
{
  if (!_isShown) return;
  // Otherwise the long press could still fire after a short tap.
  unschedule(CC_SCHEDULE_SELECTOR(GoldenTouchLayer::onLongPress));
  const Vec2 point = touch->getLocation();
  if (_draggedView) {
    // The drop is judged by the icon's rect, not by the finger, so touching the target with an
    // edge of the icon is enough. A tap on a goods, with _stateB still -1, falls through to
    // cancelDrag, which selects it.
    const Rect rect = draggedRect();
    if (rect.intersectsRect(kDropArea)) {
      if (_stateB == 0) {
        putGoodsIntoSlot();
      } else if (_stateB == 1) {
        takeGoodsOutOfSlot(true);
      } else {
        cancelDrag();
      }
    } else if (_stateB == 0 && inPanel(UIDirection::TOP, rect)) {
      putGoodsIntoSlot();
    } else if (_stateB == 1 && inPanel(UIDirection::BOTTOM, rect)) {
      takeGoodsOutOfSlot(true);
    } else {
      cancelDrag();
    }
    return;
  }
  // Closes only when the touch both began and ended outside the panels; a slide out of a panel
  // does not close it.
  if (!isPointInUIs(point) && !_touchBeganInPanel) {
    hide();
    if (_closeCallback) _closeCallback();
  } else if (GoodsView* view = getGoodsViewAtPoint(point)) {
    showSelection(view, true);
  } else if (inSlot(point)) {
    showSelection(_slotView, false);
    if (_detailBox) _detailBox->showGoods(_slotSource, 0);
  }
}

void GoldenTouchLayer::onTouchCancelled(Touch*, Event*)
{
  unschedule(CC_SCHEDULE_SELECTOR(GoldenTouchLayer::onLongPress));
  cancelDrag();
}

void GoldenTouchLayer::cancelDrag()
{
  // Comes before the reset of _stateB, which it reads. The rest copes with no drag being under
  // way, so this may be called at any time.
  setSlideFlag(false);
  _stateB = -1;
  if (_draggedView) {
    _draggedView->setPosition(_savedPosition);
    _draggedView->setLocalZOrder(_savedZ);
    _draggedView->picked = false;
    showSelection(_draggedView, _stateA == 0);
  }
  if (_bagBox) _bagBox->setHighlightVisible(false);
  _draggedView = nullptr;
  _stateA = -1;
}

void GoldenTouchLayer::remember(GoodsData* owned)
{
  // Keeps the kind and the mark instead of a pointer, because the goods is looked up again among
  // the bag's views on return. 0 means nothing to lay again.
  _rememberedId = owned ? owned->getGoodsId() : 0;
  _rememberedGoldPoint = owned && owned->wasGoldPoint();
}

void GoldenTouchLayer::laySlotView(GoodsData* source)
{
  if (_slotView) _slotView->removeFromParent();
  _slotView = nullptr;
  // The new source is retained before the old one is released, so laying the goods that is already
  // in the slot does not free it. A null source empties the slot.
  CC_SAFE_RETAIN(source);
  CC_SAFE_RELEASE(_slotSource);
  _slotSource = source;
  if (!source) return;
  GoodsData* shown = source;
  if (source->getGoodsKind() != goods::kKindEquipment) {
    // The slot shows one unit; the stack stays whole in the bag until the touch.
    shown = bag()->createGoodsData(mode(), source->getGoodsId(), false, false);
    if (!shown) shown = source;
    shown->setHaveNumRaw(1);
    shown->setStoredMarks(source->wasGoldPoint(), source->getEnchant(), false, false);
    shown->setGoldPoint(source->wasGoldPoint());
  }
  _slotView = GoodsView::create(shown, nullptr);
  if (!_slotView) return;
  _slotView->setLocked(false);
  _slotView->setPosition(_slot->getContentSize().width / 2, _slot->getContentSize().height / 2);
  _slot->addChild(_slotView, 1, kSlotViewTag);
}

void GoldenTouchLayer::refreshButton()
{
  // A goods that already is gold point may lie in the slot, but the button stays off for it.
  if (_button) _button->setEnabled(!_used && _slotSource && !_slotSource->wasGoldPoint());
}

void GoldenTouchLayer::putGoodsIntoSlot()
{
  if (_used || !_draggedView) {
    cancelDrag();
    return;
  }
  setSlideFlag(false);
  if (_banner) _banner->setSpriteFrame(kBannerFrame);
  // Read before the bag is refreshed, because the box's views and the map from copies to owned
  // goods are rebuilt there.
  GoodsData* owned = ownedGoodsOf(_draggedView->getGoodsData());
  _draggedView = nullptr;
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  // A goods already in the slot is only a reservation: laying the new one gives it back.
  laySlotView(owned);
  remember(owned);
  // Must follow laySlotView: the list leaves out whatever _slotSource points at now. A goods laid
  // before thereby returns to the list in the same pass.
  refreshBagGoods();
  refreshButton();
  if (_detailBox) {
    _detailBox->showGoods(owned, 0);
    _detailBox->setClickEnabled(false);
  }
  showSelection(_slotView, false);
  _stateA = -1;
  _stateB = -1;
  minigame::playSound(kSlotSound);
}

void GoldenTouchLayer::takeGoodsOutOfSlot(bool forget)
{
  if (!_slotSource) return;
  setSlideFlag(false);
  clearSelection();
  if (_bagBox) _bagBox->setHighlightVisible(false);
  // Removes the slot's view, which may be the one being dragged, so _draggedView is cleared next.
  // The refreshes after it read the emptied _slotSource.
  laySlotView(nullptr);
  _draggedView = nullptr;
  refreshBagGoods();
  refreshButton();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  _stateA = -1;
  _stateB = -1;
  if (forget) remember(nullptr);
  minigame::playSound(kSlotSound);
}

// The owned goods becomes gold point and is saved: an equipment (or the last unit of a stack
// with no gold-point stack to join) in its own row; a unit of a larger stack leaves the stack
// and joins the bag as a gold-point unit in one transaction. False when nothing changed.
bool GoldenTouchLayer::makeGoldPoint()
{
  EquipmentManager* manager = bag();
  GoodsData* source = _slotSource;
  auto* stack = dynamic_cast<ItemData*>(source);
  // Null here means a goods that is not an item stack, such as an equipment. A stack of 1 is
  // marked in place if the bag has no gold-point stack of its kind. A stack of 3, or a stack of 1
  // with such a stack to join, goes on to the split below.
  if (!stack || (stack->getHaveNum() <= 1 && !manager->findBagItem(stack->getGoodsId(), true))) {
    manager->markGoldPoint(source);
    // The mark is read back to learn whether it took effect; if it did not, nothing is saved.
    if (!source->wasGoldPoint()) return false;
    manager->saveGoodsRecord(source);
    // The slot shows the goods as it now is, its icon's frame following the new rarity.
    if (_slotView && _slotView->getGoodsData() == source) {
      _slotView->refreshView();
    } else {
      laySlotView(source);
    }
    return true;
  }
  GoodsData* unit = manager->createGoodsData(mode(), stack->getGoodsId(), false, false);
  // Only prepares the statements for the reduction. The stack object is left alone until they have
  // been carried out together with the new unit.
  const std::optional<SqlBatch> reduction = manager->reduceItemSql(stack, 1);
  if (!unit || !reduction) return false;
  unit->setHaveNumRaw(1);
  // Marked before it is added, so that it enters the bag as a gold-point unit.
  manager->markGoldPoint(unit);
  cocos2d::Vector<GoodsData*> list;
  list.pushBack(unit);
  if (!manager->addGoodsListWith(mode(), list, false, *reduction)) return false;
  // Reached only after the adding has succeeded; a failure above leaves the stack's count as it
  // was.
  manager->applyItemReduction(stack, 1);
  // The unit may have joined an existing stack, so the slot now points at the bag's own gold-point
  // goods of that kind.
  laySlotView(manager->findBagItem(unit->getGoodsId(), true));
  return true;
}

void GoldenTouchLayer::doGoldenTouch()
{
  if (_used || !_slotSource || _slotSource->wasGoldPoint()) return;
  auto* stack = dynamic_cast<ItemData*>(_slotSource);
  // Only a split that finds no gold-point stack needs a new place. With a full bag a stack of 3 is
  // refused with a tip, while a stack of 1 passes because it is converted in place. The check
  // comes before the effect starts and before _used is set.
  if (stack && stack->getHaveNum() > 1 && !bag()->findBagItem(stack->getGoodsId(), true) && bag()->isBagFull()) {
    // The gold-point unit needs a place of its own in the bag: the last free one will do.
    if (TipsLayer* tip = TipsLayer::createSingle(minigame::text(kBagFullText), "", nullptr, "CENTER")) tip->show();
    return;
  }
  // Touches are ignored while the effect plays, so the goods cannot be dragged out from under it.
  _isShown = false;
  // Set before refreshButton, which reads it to turn the button off.
  _used = true;
  _effectRunning = true;
  refreshButton();
  clearSelection();
  minigame::playSound(kTouchSound);
  if (_hooks.touchStarted) _hooks.touchStarted();
  auto* effect = spine::SkeletonAnimation::createWithFile(std::string(kEffectFile) + ".json", std::string(kEffectFile) + ".atlas", 1);
  // Without the effect there is no event to wait for, so the result follows at once and touches
  // are accepted again.
  if (!effect) {
    onResultShown();
    _isShown = true;
    _effectRunning = false;
    return;
  }
  effect->setPosition(_slot->getContentSize().width / 2, _slot->getContentSize().height / 2);
  _slot->addChild(effect, 5);
  effect->setAnimation(0, "animation", false);
  effect->setEventListener([this](int track, spine::spEvent* event) {
    // The goods changes at the animation's own event, in step with the picture; the end of the
    // animation only restores the panel.
    if (track == 0 && event && event->data && event->data->name == kResultEvent) onResultShown();
  });
  effect->setCompleteListener([this, effect](int track, int) {
    if (track != 0) return;
    effect->setCompleteListener(nullptr);
    if (_banner) _banner->setColor(kUsedTint);
    if (_slotSource && _detailBox) {
      _detailBox->showGoods(_slotSource, 0);
      _detailBox->setClickEnabled(false);
    }
    _isShown = true;
    _effectRunning = false;
    // Removed through an action, which runs after this callback, so the skeleton is not destroyed
    // in the middle of its own update.
    effect->runAction(RemoveSelf::create());
  });
}

void GoldenTouchLayer::onResultShown()
{
  minigame::playSound(kResultSound);
  if (_slotSource) {
    // On failure the callbacks below are skipped, so no one is told of a gold point that was not
    // made.
    if (!makeGoldPoint()) {
      // Nothing was granted: the figure stays for another try.
      log("golden touch: the goods in the slot could not be made gold point");
      return;
    }
    // makeGoldPoint may have put another object in the slot, so the kind and mark are taken anew,
    // and the bag is then listed around the new source.
    remember(_slotSource);
    refreshBagGoods();
  }
  if (_actionCallback) _actionCallback();
  if (_hooks.goldPointMade) _hooks.goldPointMade();
}

void GoldenTouchLayer::hide()
{
  // The selection effect is dismissed first, so it does not remain while the panels slide out.
  clearSelection();
  SlideInUILayer::hide();
}

void GoldenTouchLayer::onBagBoxPageChanged()
{
  // Only a selection in the bag belongs to the page being left; one in the slot stays. The new
  // page's views then need their marks.
  if (_selectionFlag) clearSelection();
  markIneligibleGoods();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
}

void GoldenTouchLayer::onGoodsStateChanged(GoodsData* changed)
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // Compares owned goods, so a stack shown through its reduced copy is found too.
    if (ownedGoodsOf(view->getGoodsData()) == changed) view->refreshView();
  }
}
