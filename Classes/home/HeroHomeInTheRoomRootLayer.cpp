/*
 * Builds the home room screen, where tapping an item in the bag puts it on a weapon or equipment
 * rack. One tab is active at a time and has its own rack view, while the bag box is made once and
 * shared by both tabs. A tap goes from the touch listener through the hit test to the rack view's
 * check, then to the limit test, the saved move and a refresh of bag and rack. Closing removes the
 * screen, refreshes the home buffs and saves the home.
 */
#include "home/HeroHomeInTheRoomRootLayer.h"

#include "battle/VornBuffManager.h"
#include "data/SaveAction.h"
#include "home/HomeEquipmentViewLayer.h"
#include "home/HomeManager.h"
#include "home/HomeScreenKit.h"
#include "home/HomeWeaponRackViewLayer.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "net/ScreenKind.h"
#include "ui/BackKey.h"
#include "ui/HelperLayer.h"
#include "ui/SoundController.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

constexpr int kBagGoods = 1005;
const char* const kSheets[] = {"home_inside_ui.plist",        "home_btn_ui.plist",           "home_global_ui.plist",
                               "game_ui_package.plist",       "game_ui_package_bg.plist",    "game_ui_package_bottomBar.plist", "general_equip_detail.plist",
                               "general_icon_equipment.plist", "general_icon_equipment_2.plist", "general_icon_item.plist",
                               "general_icon_misc.plist",     "general_ui_symbol.plist",     "pet_icon_equipment.plist", "ui_tips.plist"};

Size win() { return Director::getInstance()->getWinSize(); }
Rect safeArea() { return Director::getInstance()->getSafeAreaRect(); }

// Two sprites of one frame, the pressed one 10 percent larger and still centred.
MenuItemSprite* pressButton(const char* frame, std::function<void()> onTap)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  const Size size = normal->getContentSize();
  pressed->setScale(1.1f);
  // MenuItemSprite anchors its images at the bottom left, so the larger sprite grows right and up;
  // moving it back by 5 percent recentres it: a width of 100 becomes 110 and spans -5 to 105.
  pressed->setPosition(-size.width * 0.05f, -size.height * 0.05f);
  return MenuItemSprite::create(normal, pressed, nullptr, [onTap](Ref*) { onTap(); });
}

}  // namespace

HeroHomeInTheRoomRootLayer::HeroHomeInTheRoomRootLayer()
{
  // The sheets must be in the cache before init runs, because createView looks its sprites up by
  // frame name.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

HeroHomeInTheRoomRootLayer::~HeroHomeInTheRoomRootLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_inside_ui.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_global_ui.plist");
}

HeroHomeInTheRoomRootLayer* HeroHomeInTheRoomRootLayer::create(int tab)
{
  auto* layer = new (std::nothrow) HeroHomeInTheRoomRootLayer();
  // A failed init deletes the half-built layer and yields null. On success the layer is
  // autoreleased, so the caller has to add it to a parent or retain it.
  if (!layer || !layer->init(tab)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool HeroHomeInTheRoomRootLayer::init(int tab)
{
  if (!Layer::init()) return false;
  setName("HeroHomeInTheRoomRootLayer");
  // Has to be set before createView, whose showTabView picks the rack view from it; a value that
  // is neither tab gets no rack view.
  tabType = tab;
  auto* touches = EventListenerTouchOneByOne::create();
  // Claiming and swallowing each touch keeps taps from reaching nodes beneath; the menus lie above
  // this layer and get theirs first.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    GoodsView* view = findGoodsViewAt(touch->getLocation());
    if (!view) return;
    // Tab and pointer are both checked because the inactive tab's view is null. updateWasNew runs
    // before the move, so it takes effect even if the move is then refused.
    if (tabType == kWeaponTab && weaponRackView && weaponRackView->isGoodsViewEnabled(view)) {
      view->getGoodsData()->updateWasNew(false);
      putOnDisplay(view, true);
    } else if (tabType == kEquipmentTab && equipmentView && equipmentView->isGoodsViewEnabled(view)) {
      view->getGoodsData()->updateWasNew(false);
      putOnDisplay(view, false);
    }
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The door light is the only way out; the back key stops here.
  BackKey::bind(this, nullptr);
  createView();
  return true;
}

void HeroHomeInTheRoomRootLayer::createView()
{
  const Size size = win();
  const float safeY = safeArea().origin.y;
  const Rect safe = safeArea();
  // Height kept free at the top, which lowers the help button: a window 1136 high with a safe area
  // starting at 34 and 1058 high gives 1136 - 1092 = 44. An empty safe area counts as no inset.
  const float topInset = safe.size.height > 0 ? size.height - (safe.origin.y + safe.size.height) : 0;
  Sprite* background = Sprite::createWithSpriteFrameName("bg_package.png");
  background->setPosition(size.width / 2, size.height / 2);
  if (!isIPadScreen()) background->setScaleY(size.height / 1136);
  addChild(background);
  bottomBanner = Sprite::createWithSpriteFrameName("ui_banner_package_bottom.png");
  bottomBanner->setPosition(size.width / 2, bottomBanner->getContentSize().height / 2);
  if (isIPadScreen()) bottomBanner->setScaleX(1.2f);
  addChild(bottomBanner);
  Sprite* plate = Sprite::createWithSpriteFrameName("ui_banner_package_back.png");
  plate->setPosition(size.width - plate->getContentSize().width / 2, plate->getContentSize().height / 2);
  addChild(plate);

  MenuItemSprite* back = pressButton("ui_icon_package_back.png", [this] { clickClose(); });
  back->setName("CloseButton");
  const Size backSize = back->getContentSize();
  Menu* backMenu = Menu::create(back, nullptr);
  backMenu->setPosition(size.width - backSize.width / 2, backSize.height / 2 + safeY);
  addChild(backMenu, 999);

  armsItem = kit::frameButton("ui_btn_inside_arms_01.png", "ui_btn_inside_arms_02.png", [this] { clickArmsTab(); });
  armsItem->setName("ArmsTab");
  equipmentItem = kit::frameButton("ui_btn_inside_equipment_01.png", "ui_btn_inside_equipment_02.png", [this] { clickEquipmentTab(); });
  equipmentItem->setName("EquipmentTab");
  const float gap = isIPadScreen() ? 15 : 3;
  const Size arms = armsItem->getContentSize();
  // The row is measured as four buttons and centred left of the back button; the two tabs take its
  // first places. With a window of 640, back button 90, tab button 100 and gap 3, it is 409 wide
  // and starts at 278.5 - 204.5 = 74.
  const float rowWidth = 4 * arms.width + 3 * gap;
  const float startX = (size.width - backSize.width + 7) / 2 - rowWidth / 2;
  armsMenu = Menu::create(armsItem, nullptr);
  armsMenu->setPosition(startX + arms.width / 2, arms.height / 2 + safeY);
  equipmentMenu = Menu::create(equipmentItem, nullptr);
  equipmentMenu->setPosition(armsMenu->getPositionX() + arms.width + gap, armsMenu->getPositionY());
  addChild(armsMenu, 999);
  addChild(equipmentMenu, 999);

  // Needs both tab items, which it enables or disables, and the bottom banner, whose height places
  // the bag box.
  showTabView();

  MenuItemSprite* help = pressButton("ui_btn_help.png", [] {
    kit::playButtonSound();
    kit::addToScene(HelperLayer::create(HELPER_HOME_ROOM));
  });
  help->setName("HelpButton");
  Menu* helpMenu = Menu::create(help, nullptr);
  helpMenu->setPosition(size.width / 2 + 262, size.height - 49 - topInset);
  addChild(helpMenu, 10);
}

void HeroHomeInTheRoomRootLayer::showTabView()
{
  // Removing a view may free it, so its pointer is cleared at once; refreshBagBox below reads
  // these pointers and, finding null, disables the goods views.
  if (equipmentView) {
    equipmentView->removeFromParent();
    equipmentView = nullptr;
  }
  if (weaponRackView) {
    weaponRackView->removeFromParent();
    weaponRackView = nullptr;
  }
  refreshBagBox();
  if (tabType == kWeaponTab) {
    armsItem->setEnabled(false);
    equipmentItem->setEnabled(true);
    createWeaponRackView();
  } else if (tabType == kEquipmentTab) {
    armsItem->setEnabled(true);
    equipmentItem->setEnabled(false);
    createEquipmentView();
  }
}

void HeroHomeInTheRoomRootLayer::createWeaponRackView()
{
  weaponRackView = HomeWeaponRackViewLayer::create();
  if (weaponRackView) addChild(weaponRackView, 0);
}

void HeroHomeInTheRoomRootLayer::createEquipmentView()
{
  equipmentView = HomeEquipmentViewLayer::create();
  if (equipmentView) addChild(equipmentView, 0);
}

void HeroHomeInTheRoomRootLayer::clickArmsTab()
{
  kit::playButtonSound();
  tabType = kWeaponTab;
  showTabView();
}

void HeroHomeInTheRoomRootLayer::clickEquipmentTab()
{
  kit::playButtonSound();
  tabType = kEquipmentTab;
  showTabView();
}

void HeroHomeInTheRoomRootLayer::refreshBagBox()
{
  if (!bagBox) {
    bagBox = BagBox::create(this, 0, 1);
    const float gap = isIPadScreen() ? -10 : 10;
    bagBox->setPosition(win().width / 2, bottomBanner->getContentSize().height + bagBox->getContentSize().height / 2 + gap +
                                             safeArea().origin.y);
    addChild(bagBox, 1);
  }
  goodsList = EquipmentManager::getInstance()->getGoodsVec(kBagGoods);
  bagBox->setGoodsList(goodsList);
  refreshGoodsViewState();
}

void HeroHomeInTheRoomRootLayer::refreshGoodsViewState()
{
  if (!bagBox) return;
  const HomeRackViewLayer* view = tabType == kWeaponTab ? static_cast<const HomeRackViewLayer*>(weaponRackView)
                                  : tabType == kEquipmentTab ? static_cast<const HomeRackViewLayer*>(equipmentView)
                                                             : nullptr;
  if (tabType != kWeaponTab && tabType != kEquipmentTab) return;
  for (GoodsView* goodsView : bagBox->getAdapter()) {
    // A goods view is enabled just when a rack is selected and its equipMap holds the goods id as
    // a key; a slot without goods, or a tab with no selected rack, stays disabled.
    bool disabled = true;
    if (view && view->currentRack && goodsView->getGoodsData()) {
      disabled = view->currentRack->equipMap.count(goodsView->getGoodsData()->getGoodsId()) == 0;
    }
    goodsView->setDisable(disabled);
  }
}

void HeroHomeInTheRoomRootLayer::onBagBoxPageChanged() { refreshGoodsViewState(); }

GoodsView* HeroHomeInTheRoomRootLayer::findGoodsViewAt(const Vec2& world) const
{
  if (!bagBox) return nullptr;
  for (GoodsView* view : bagBox->getAdapter()) {
    Node* icon = view->getIcon();
    // The icon's size is multiplied by its own scale and the view's: 100 at 0.8 in a view at 0.5
    // gives 40, so a hit lies within 20 of the centre. Without an icon the view's content size is
    // used.
    const Size size = icon ? icon->getContentSize() * icon->getScale() * view->getScale() : view->getContentSize();
    const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
    if (Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).containsPoint(world)) return view;
  }
  return nullptr;
}

bool HeroHomeInTheRoomRootLayer::moveGoods(GoodsData* goods, bool isWeapon)
{
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  if (!equipment) return false;
  const int before = equipment->getLocation();
  SaveAction action;
  const bool moved = EquipmentManager::getInstance()->switchHomeDisplay(equipment, isWeapon);
  // The commit runs whatever the switch returned. True needs a reported move, a successful commit
  // and a location that differs from the one read before the switch.
  const bool saved = action.commit();
  return moved && saved && equipment->getLocation() != before;
}

void HeroHomeInTheRoomRootLayer::refreshViews()
{
  refreshBagBox();
  if (equipmentView) equipmentView->refreshData();
  if (weaponRackView) weaponRackView->refreshData();
}

int HeroHomeInTheRoomRootLayer::displayFullTip(const HomeManager& home, int goodsId, bool isWeapon)
{
  // At the limit a weapon is refused outright, but equipment only if it needs a new rack: with 3
  // of 3 racks shown, an item for a rack already shown still returns 0, which means go ahead.
  if (isWeapon) return home.getShownWeaponRackCount() >= home.getWeaponShowNum() ? kWeaponsFullTip : 0;
  const bool full = home.getShownEquipmentRackCount() >= home.getEquipmentShowNum();
  return full && goodsId != 0 && home.isNewEquipmentRack(goodsId) ? kEquipmentFullTip : 0;
}

void HeroHomeInTheRoomRootLayer::putOnDisplay(GoodsView* view, bool isWeapon)
{
  if (!view) return;
  GoodsData* goods = view->getGoodsData();
  // A view without goods passes id 0, which gets no equipment tip; moveGoods then refuses the null
  // pointer.
  if (const int refused = displayFullTip(*HomeManager::getInstance(), goods ? goods->getGoodsId() : 0, isWeapon)) {
    kit::tip(refused);
    return;
  }
  // A move the goods store refuses is told, and the screen is left as it is.
  if (!moveGoods(goods, isWeapon)) {
    kit::tip(kMoveRefusedTip);
    return;
  }
  refreshViews();
  SoundController::PlaySoundWithType(kPlacedSound);
}

void HeroHomeInTheRoomRootLayer::takeOffDisplay(GoodsView* view, bool isWeapon)
{
  if (!view) return;
  GoodsData* goods = view->getGoodsData();
  Vector<GoodsData*> one;
  if (goods) one.pushBack(goods);
  // Asked before the move, since an item taken off display needs room in the bag. A view without
  // goods gives an empty list and is refused by moveGoods at the latest.
  if (!EquipmentManager::getInstance()->hasBagSpaceFor(one)) {
    kit::tip(kBagFullTip);
    return;
  }
  if (!moveGoods(goods, isWeapon)) {
    kit::tip(kMoveRefusedTip);
    return;
  }
  refreshViews();
  SoundController::PlaySoundWithType(kPlacedSound);
}

void HeroHomeInTheRoomRootLayer::clickClose()
{
  kit::playButtonSound();
  // Leaving the parent may drop the last reference; this extra one keeps the layer alive until the
  // release at the end.
  retain();
  removeFromParent();
  VornBuffManager::getInstance()->refreshHomeBuffs(true);
  if (!HomeManager::getInstance()->saveToDatabase()) cocos2d::log("home: the home was not saved on leaving the room");
  release();
}
