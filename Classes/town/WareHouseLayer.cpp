/*
 * Runs the screen where goods are dragged between the bag and the warehouse, and where bag goods
 * can be destroyed. The base init comes first, then both boxes are filled. In normal use touches
 * go to CampDragLayer, and a drop comes back through dropTouchedView, which moves the goods and
 * refreshes both boxes. In destroy mode the base handlers are bypassed: taps build up
 * _selectedGoods, and the button's state, from 0 to 2, decides what its next press does.
 */
#include "town/WareHouseLayer.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroManager.h"
#include "data/SaveAction.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_camp_warehouse.plist", "general_icon_item.plist", "general_icon_equipment.plist",
                                   "general_icon_equipment_2.plist", "general_icon_misc.plist", "pet_icon_equipment.plist",
                                   "game_general_bag.plist", "game_ui_package_equip.plist"};
// Indexed by the button's state: 0 outside destroy mode, 1 in the mode with nothing chosen, 2 with
// at least one goods item chosen.
constexpr const char* kDestroyFrames[] = {"ui_btn_equipment_destroyitem.png", "ui_btn_equipment_destroyenable.png",
                                          "ui_btn_equipment_destroyconfirm.png"};
constexpr int kBackKey = 6;
// The top panel: its height, the grid's centre and the title's and close button's height in it.
constexpr float kPanelHeight = 720;
constexpr float kGridY = 360;
constexpr float kTitleY = 714;
// How far the title's centre rests below the top of the visible area.
constexpr float kTitleDrop = 14;
// Room kept above the close button, pressed, under the top of the visible area.
constexpr float kCloseMargin = 2;
constexpr float kPressedScale = 1.1f;
const Color3B kTitleColour(248, 239, 205);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

WareHouseLayer* WareHouseLayer::create()
{
  auto* layer = new (std::nothrow) WareHouseLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

WareHouseLayer::WareHouseLayer()
{
  _LAYER_ID = "WareHouseLayer";
  // The sheets are loaded in the constructor, so their frames can be found by name when init
  // builds the panels.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// onTouchEnded retains the tapped view by hand, so the last one must be given back here.
WareHouseLayer::~WareHouseLayer() { CC_SAFE_RELEASE(_destroyTapView); }

bool WareHouseLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  // Both refreshes come after the base init and skip a box that does not exist, so a missing panel
  // does not make init fail.
  refreshBag();
  refreshWareHouse();
  installTouches();
  return true;
}

Node* WareHouseLayer::createNodeAtDirection(UIDirection direction)
{
  switch (direction) {
    case UIDirection::TOP: return createWareHousePanel();
    case UIDirection::BOTTOM: {
      Node* panel = createBagPanel(GameController::getInstance()->getChooseVornMode());
      // Comes after the bag panel, because the button hangs on _bagBox and setDestroyButton adds
      // nothing without it.
      setDestroyButton(0);
      return panel;
    }
    default: return nullptr;
  }
}

Node* WareHouseLayer::createWareHousePanel()
{
  const Size win = Director::getInstance()->getWinSize();
  _wareHouseBox = WareHouseBox::create(this);
  if (!_wareHouseBox) return nullptr;
  auto* panel = Node::create();
  panel->setContentSize(Size(win.width, kPanelHeight));
  panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  // The grid sits at half the panel's height, 360 of 720, so the two centres coincide. Half a
  // background below the window's top therefore puts the picture's upper edge on the window's
  // edge.
  panel->setPosition(win.width / 2, win.height - _wareHouseBox->getContentSize().height / 2);
  _wareHouseBox->setAnchorPoint(Vec2(0.5f, 0.5f));
  _wareHouseBox->setPosition(win.width / 2, kGridY);
  panel->addChild(_wareHouseBox);
  const float gridX = _wareHouseBox->getPositionX();
  auto* title = Label::createWithBMFont("font_title.fnt", text(kTitleText), TextHAlignment::LEFT);
  title->setName("WarehouseTitle");
  title->setPosition(gridX + 2, kTitleY);
  title->setScale(0.7f);
  title->setColor(kTitleColour);
  title->setAdditionalKerning(1);
  panel->addChild(title, 2);
  auto* up = Sprite::createWithSpriteFrameName("ui_warehouse_btn_close.png");
  auto* down = Sprite::createWithSpriteFrameName("ui_warehouse_btn_close.png");
  down->setScale(kPressedScale);
  // Shifting by 5% of the size keeps the picture, enlarged to 1.1, centred: 60 points become 66
  // and move by -3, leaving 3 over on each side.
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* close = MenuItemSprite::create(up, down, [this](Ref*) { closeAction(); });
  close->setName("WarehouseClose");
  auto* menu = Menu::createWithItem(close);
  // Level with the title the button would stand half out of the window: it hangs down from the
  // top of the visible area instead, whole even when pressed.
  const float closeY = std::min(kTitleY, kTitleY + kTitleDrop - kCloseMargin - up->getContentSize().height * kPressedScale / 2);
  menu->setPosition(gridX + 275, closeY);
  panel->addChild(menu, 2);
  return panel;
}

// Needed for bag views only; WareHouseBox does the same for its own views while it builds a page.
void WareHouseLayer::registerViewTouches(const Vector<GoodsView*>& views)
{
  for (GoodsView* view : views) {
    view->registerTouchListener();
    view->setPanelMode(true);
  }
}

void WareHouseLayer::refreshBag()
{
  if (!_bagBox) return;
  _bagBox->setGoodsList(EquipmentManager::getInstance()->getGoodsVec(kSmithyBagList));
  // Done after the new list is set, so that it reaches the views the bag shows now.
  registerViewTouches(_bagBox->getAdapter());
}

void WareHouseLayer::refreshWareHouse()
{
  if (_wareHouseBox) _wareHouseBox->setGoodsList(EquipmentManager::getInstance()->getGoodsVec(kWarehouseList));
}

void WareHouseLayer::nodeDidShow()
{
  Vec2 point = Vec2::ZERO;
  // The guide points 67 below the grid's centre in world coordinates. The position is relative to
  // the panel, so it is the parent that converts it.
  if (_wareHouseBox) point = _wareHouseBox->getParent()->convertToWorldSpace(_wareHouseBox->getPosition()) - Vec2(0, 67);
  showGuide(kGuideStep, point);
}

FiniteTimeAction* WareHouseLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  FiniteTimeAction* action = CampDragLayer::createUIActionAtDirection(direction, isShow);
  if (direction != UIDirection::TOP || !_wareHouseBox) return action;
  // The title and close button rest just under the top of the visible area; the grid's picture
  // runs on above it, so the page buttons under the slots stay clear of the bag's currency bar.
  const Director* director = Director::getInstance();
  const float above = director->getWinSize().height - director->getVisibleOrigin().y - director->getVisibleSize().height;
  // The fixed part is 360 - 354 - 14 = -8. If 40 points of the window are hidden above the visible
  // area, the offset becomes -48. It is set after the CampDragLayer call and before the
  // SlideInUILayer call whose action is returned.
  _panelOffset[UIDirection::TOP] = Vec2(0, kPanelHeight / 2 - (kTitleY - kGridY) - kTitleDrop - above);
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

bool WareHouseLayer::onTouchBegan(Touch* touch, Event* event)
{
  // Until the panels are shown the touch is claimed but does nothing.
  if (!_isShown) return true;
  if (_destroyMode) {
    _touchStart = touch->getLocation();
    _touchCurrent = _touchStart;
    // Destroy mode has no dragging, so a view left from an earlier touch must not stay picked up.
    forgetTouchedView();
    return true;
  }
  CampDragLayer::onTouchBegan(touch, event);
  // Touching an item in the bag is enough to clear its "new" mark, even if it is not moved.
  if (_touchedView && _fromBag && _touchedView->getGoodsData()) {
    _touchedView->getGoodsData()->updateWasNew(false);
    onGoodsStateChanged(_touchedView->getGoodsData());
  }
  return true;
}

void WareHouseLayer::onTouchEnded(Touch* touch, Event* event)
{
  if (!_isShown) return;
  if (!_destroyMode) {
    CampDragLayer::onTouchEnded(touch, event);
    return;
  }
  cancelLongPress();
  const Vec2 end = touch->getLocation();
  CC_SAFE_RELEASE_NULL(_destroyTapView);
  _destroyTapView = findBagViewAt(end);
  if (_destroyTapView) {
    // Held beyond this touch, because a later rebuild of the bag may drop the view. The previous
    // one was released just above.
    _destroyTapView->retain();
    GoodsData* goods = _destroyTapView->getGoodsData();
    // The selection is tested before the lock, so a chosen item can always be taken back, while a
    // locked one cannot be added.
    if (isGoodsSelected(goods)) {
      unselectGoods(_destroyTapView);
    } else if (!goods->getLock()) {
      selectGoods(_destroyTapView);
    }
  }
  // A touch that ends away from the bag (its size from the window's corner) leaves destroy mode.
  if (_bagBox && !Rect(Vec2::ZERO, _bagBox->getContentSize()).containsPoint(end)) exitDestroyMode();
}

// A cancelled touch ends as a lifted one, in destroy mode too.
void WareHouseLayer::onTouchCancelled(Touch* touch, Event* event)
{
  if (!_destroyMode) {
    CampDragLayer::onTouchCancelled(touch, event);
    return;
  }
  log("touch cancelled ");
  onTouchEnded(touch, event);
}

GoodsView* WareHouseLayer::findWareHouseViewAt(const Vec2& world)
{
  return _wareHouseBox ? viewAt(_wareHouseBox->getAdapter(), world, false) : nullptr;
}

bool WareHouseLayer::dropCounts(const Vec2& end) const
{
  // A release outside the panels counts as a drop too, so the goods then change sides. Over a
  // panel, only the opposite one counts: the warehouse for bag goods, the bag for warehouse goods.
  if (!isPointInUIs(end)) return true;
  if (_fromBag) return _wareHouseBox && worldBox(_wareHouseBox->getParent()).containsPoint(end);
  return inBagPanel(end);
}

void WareHouseLayer::dropTouchedView(const Vec2&)
{
  // The side the goods were picked up from decides the direction, so the drop point is not needed.
  if (_fromBag) {
    moveToWareHouse(_touchedView);
  } else {
    moveToBag(_touchedView);
  }
}

void WareHouseLayer::moveToBag(GoodsView* view)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  // The space check takes a list, so the single item is wrapped in one.
  Vector<GoodsData*> one;
  one.pushBack(view->getGoodsData());
  if (!bag->hasBagSpaceFor(one)) {
    TipsLayer::createSingle(text(kBagFullText), "", nullptr, "CENTER")->show();
    returnTouchedView();
    return;
  }
  (void)bag->switchWarehouse(1, view->getGoodsData());
  // Forgotten before the refreshes, which rebuild the boxes and can remove the very view that was
  // dragged.
  forgetTouchedView();
  refreshBag();
  refreshWareHouse();
  SoundController::PlaySoundWithType(kMoveSound);
}

void WareHouseLayer::moveToWareHouse(GoodsView* view)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  GoodsData* goods = view->getGoodsData();
  // Checked before anything is taken off, so a full warehouse leaves worn equipment on the hero.
  if (!bag->hasWarehouseSpaceFor(goods)) {
    TipsLayer::createSingle(text(kWarehouseFullText), "", nullptr, "CENTER")->show();
    returnTouchedView();
    return;
  }
  // Worn equipment comes off before the switch. WareHouseBox sets worn goods aside, so an item
  // still worn would not appear in the grid.
  if (auto* equipment = dynamic_cast<EquipmentData*>(goods); equipment && goods->isWorn()) {
    bag->takeOffEquipment(equipment);
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->updateEquipView(bag->getGoodsVec(1001));
  }
  (void)bag->switchWarehouse(1, goods);
  forgetTouchedView();
  refreshBag();
  refreshWareHouse();
  SoundController::PlaySoundWithType(kMoveSound);
}

void WareHouseLayer::closeAction()
{
  hide();
  dismissSelectSpine();
  // The callback runs at once, while the layer is still in the scene; removal waits for
  // kRemoveDelay.
  if (_closeCallback) _closeCallback();
  runAction(Sequence::create(DelayTime::create(kRemoveDelay), RemoveSelf::create(), nullptr));
}

// The button is removed and built again for each state, and the state is kept as the menu's tag. A
// state outside 0 to 2 just removes the button.
void WareHouseLayer::setDestroyButton(int state)
{
  if (_destroyMenu) _destroyMenu->removeFromParentAndCleanup(true);
  _destroyMenu = nullptr;
  if (!_bagBox || state < 0 || state > 2) return;
  auto* up = Sprite::createWithSpriteFrameName(kDestroyFrames[state]);
  auto* down = Sprite::createWithSpriteFrameName(kDestroyFrames[state]);
  if (!up || !down) return;
  down->setScale(1.1f);
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* item = MenuItemSprite::create(up, down, [this](Ref*) { clickDestroy(); });
  _destroyMenu = Menu::createWithItem(item);
  _destroyMenu->setName("DestroyMenu");
  _destroyMenu->setTag(state);
  const Size bag = _bagBox->getContentSize();
  // Measured from the bag's centre. A bag of 600 x 500 with a button 50 high gives (300 - 107, 250
  // - 25 - 14) = (193, 211).
  _destroyMenu->setPosition(bag.width / 2 - 107, bag.height / 2 - up->getContentSize().height / 2 - 14);
  _bagBox->addChild(_destroyMenu, 1000);
}

void WareHouseLayer::clickDestroy()
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (getDestroyState()) {
    case 0:
      dismissSelectSpine();
      // The goods keep their own taps: a tap chooses a goods item and still shows its details.
      if (_bagBox) _bagBox->showDestroyEffect();
      setDestroyButton(1);
      _destroyMode = true;
      break;
    case 1: exitDestroyMode(); break;
    case 2: {
      if (_bagBox) _bagBox->removeDestroyEffect();
      EquipmentManager* bag = EquipmentManager::getInstance();
      // The copy keeps each item retained while it is being removed and keeps the loop independent
      // of _selectedGoods.
      const Vector<GoodsData*> chosen = _selectedGoods;
      int removed = 0;
      {
        SaveAction removal;  // the chosen goods leave together
        for (GoodsData* goods : chosen) removed += bag->removeGoods(goods) ? 1 : 0;
        if (!removal.commit()) cocos2d::log("warehouse: the removal could not be saved");
      }
      // If nothing was removed, the hero and the bag need no rebuild.
      if (removed > 0) {
        refreshHeroLook();
        refreshBag();
      }
      exitDestroyMode();
      break;
    }
    default: break;
  }
}

// The common way out of the mode, for the button, the back key and a touch away from the bag. The
// marks are children of this layer, not of the goods views, so they do not vanish with the bag's
// page and must be removed here.
void WareHouseLayer::exitDestroyMode()
{
  _destroyMode = false;
  setDestroyButton(0);
  if (_bagBox) _bagBox->removeDestroyEffect();
  for (Node* mark : _marks) mark->removeFromParentAndCleanup(true);
  _marks.clear();
  _selectedGoods.clear();
}

Node* WareHouseLayer::makeMark(GoodsView* view)
{
  auto* mark = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1);
  if (!mark || !view->getParent()) return nullptr;
  mark->setAnimation(0, "mutiselect", true);
  mark->setTag(view->getGoodsData()->getHaveId());
  // The view's world point is used as a position in this layer, which fits as long as the layer
  // lies unscaled at the window's origin. The mark does not follow the view afterwards.
  mark->setPosition(view->getParent()->convertToWorldSpace(view->getPosition()));
  addChild(mark, kLiftedZ);
  _marks.pushBack(mark);
  return mark;
}

void WareHouseLayer::selectGoods(GoodsView* view)
{
  // The mark is optional: if it cannot be made, the goods item is still chosen.
  makeMark(view);
  _selectedGoods.pushBack(view->getGoodsData());
  setDestroyButton(2);
}

void WareHouseLayer::unselectGoods(GoodsView* view)
{
  const int haveId = view->getGoodsData()->getHaveId();
  // The mark is found through its tag, which makeMark set to the item's have id. Erasing changes
  // the list being walked, so the loop has to stop right there; the same goes for the goods below.
  for (Node* mark : _marks) {
    if (mark->getTag() != haveId) continue;
    mark->removeFromParent();
    _marks.eraseObject(mark);
    break;
  }
  for (GoodsData* goods : _selectedGoods) {
    if (goods->getHaveId() != haveId) continue;
    _selectedGoods.eraseObject(goods);
    break;
  }
  // With the last item gone the button returns to state 1, so its next press leaves the mode
  // instead of destroying.
  if (_selectedGoods.empty()) setDestroyButton(1);
}

// Compares have ids, not pointers, and a null item counts as not chosen.
bool WareHouseLayer::isGoodsSelected(GoodsData* goods) const
{
  for (GoodsData* each : _selectedGoods) {
    if (goods && each->getHaveId() == goods->getHaveId()) return true;
  }
  return false;
}

// The selection outlasts a page turn but the marks do not. An item chosen on page 1 loses its mark
// on page 2 and gets a new one when page 1 is shown again.
void WareHouseLayer::markSelectedGoods(const Vector<GoodsView*>& views)
{
  for (Node* mark : _marks) mark->removeFromParent();
  _marks.clear();
  for (GoodsView* view : views) {
    if (isGoodsSelected(view->getGoodsData())) makeMark(view);
  }
}

void WareHouseLayer::onBagBoxPageChanged()
{
  if (_bagBox) markSelectedGoods(_bagBox->getAdapter());
  dismissSelectSpine();
  if (_bagBox) registerViewTouches(_bagBox->getAdapter());
}

void WareHouseLayer::onWareHousePageChanged()
{
  if (_wareHouseBox) markSelectedGoods(_wareHouseBox->getAdapter());
  dismissSelectSpine();
}

void WareHouseLayer::refreshHeroLook()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  // Without a hero there is no look to refresh, and the removal itself is unaffected.
  if (!hero) return;
  hero->updateAttributes(false);
  hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
  HeroManager* heroes = HeroManager::getInstance();
  hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
}

void WareHouseLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("WareHouseLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode),
               _LAYER_ID.c_str());
  // In destroy mode the first back press only leaves the mode; the next one reaches the base.
  if (static_cast<int>(keyCode) == kBackKey && _destroyMode) {
    exitDestroyMode();
    return;
  }
  SlideInUILayer::onKeyReleased(keyCode, event);
}
