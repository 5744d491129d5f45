/*
 * Shows the home's management panel: a dimmed backdrop, a frame with three tabs, and one
 * sub-screen at a time inside it. The sub-screens come from factories installed through
 * setScreens, so this layer knows only which kind to ask for. _viewType and _itemType hold the
 * current choice; a tab button changes them and calls refreshView, which swaps the sub-screen. A
 * tap outside the inner area or the back key closes the layer through close, while the exit event
 * removes it directly.
 */
#include "home/HeroHomeOutSideRoomRootLayer.h"

#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "town/TownScreens.h"
#include "ui/HelperLayer.h"
#include "ui/SoundController.h"
#include "ui/BackKey.h"

using namespace cocos2d;

namespace {

constexpr int kButtonSound = 140;
constexpr int kTabZ = 999;
constexpr int kHelpZ = 10;
constexpr int kUpZ = 100;
constexpr float kTabGap = 160;
// addSpriteFramesWithFile skips a sheet that is already loaded, so opening the panel again is
// cheap. The destructor gives back only the outer and global sheets.
const char* const kSheets[] = {"home_btn_ui.plist", "home_global_ui.plist", "home_outer_ui.plist", "home_inside_ui.plist",
                               "general_icon_item.plist", "general_ui_symbol.plist", "home_stage_ui.plist", "ui_tips.plist"};

// Shared by all panels and empty until setScreens is called; refreshView passes a null screen to
// show for any factory not set.
HeroHomeOutSideRoomRootLayer::Screens& screens()
{
  static HeroHomeOutSideRoomRootLayer::Screens installed;
  return installed;
}

Size winSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

void HeroHomeOutSideRoomRootLayer::setScreens(Screens installed) { screens() = std::move(installed); }

// viewType picks the view shown first and itemType the item its sub-screen opens on. onClose may
// be empty, as it is when the home room opens this for furniture.
HeroHomeOutSideRoomRootLayer* HeroHomeOutSideRoomRootLayer::create(int viewType, int itemType, std::function<void()> onClose)
{
  auto* layer = new HeroHomeOutSideRoomRootLayer();
  if (!layer->init(viewType, itemType, std::move(onClose))) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

HeroHomeOutSideRoomRootLayer::~HeroHomeOutSideRoomRootLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_outer_ui.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_global_ui.plist");
  // A custom listener is not bound to the layer, and this one captures it, so it has to go when
  // the layer does.
  if (_exitListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_exitListener);
}

void HeroHomeOutSideRoomRootLayer::loadSheets()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

bool HeroHomeOutSideRoomRootLayer::init(int viewType, int itemType, std::function<void()> onClose)
{
  if (!Layer::init()) return false;
  setName("HeroHomeOutSideRoomRootLayer");
  // The sheets must be loaded before createView, which makes its sprites from their frame names.
  loadSheets();
  // These are set before createView because it calls refreshView, which already reads them.
  _viewType = viewType;
  _itemType = itemType;
  _onClose = std::move(onClose);

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    _isTap = true;
    _touchStart = touch->getLocation();
    return true;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(_touchStart) >= kTapPoints) _isTap = false;
  };
  touches->onTouchEnded = [this](Touch* touch, Event*) { touchEndedAt(convertToNodeSpace(touch->getLocation()), _isTap); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  createView();
  // This way out does not run _onClose, unlike close, so an owner that relies on the callback
  // hears nothing when the exit event ends the panel.
  _exitListener = _eventDispatcher->addCustomEventListener(HomeIds::kExitEvent, [this](EventCustom*) { removeFromParent(); });
  BackKey::bind(this, [this] { close(); });
  return true;
}

// The third image is the disabled one, and refreshView disables the current tab, so that is how a
// tab comes to look selected. "ui_home_btn_build" uses "ui_home_btn_build.png" for both normal and
// pressed, and "ui_home_btn_build_selected.png" when current.
MenuItemSprite* HeroHomeOutSideRoomRootLayer::tabButton(const char* frame, void (HeroHomeOutSideRoomRootLayer::*handler)())
{
  const std::string plain = std::string(frame) + ".png";
  const std::string selected = std::string(frame) + "_selected.png";
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(plain), Sprite::createWithSpriteFrameName(plain),
                                Sprite::createWithSpriteFrameName(selected), [this, handler](Ref*) { (this->*handler)(); });
}

void HeroHomeOutSideRoomRootLayer::createView()
{
  const Size win = winSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  _background = Sprite::createWithSpriteFrameName("ui_home_bg_big.png");
  _background->setName("HomePanel");
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);

  _buildButton = tabButton("ui_home_btn_build", &HeroHomeOutSideRoomRootLayer::onBuildButton);
  _decorationButton = tabButton("ui_home_btn_decoration", &HeroHomeOutSideRoomRootLayer::onDecorationButton);
  _furnitureButton = tabButton("ui_home_btn_furniture", &HeroHomeOutSideRoomRootLayer::onFurnitureButton);
  _buildMenu = Menu::create(_buildButton, nullptr);
  _decorationMenu = Menu::create(_decorationButton, nullptr);
  _furnitureMenu = Menu::create(_furnitureButton, nullptr);
  _buildMenu->setName("HomeBuildTab");
  _decorationMenu->setName("HomeDecorationTab");
  _furnitureMenu->setName("HomeFurnitureTab");
  // With a gap of 160 the tabs stand at x 132, 292 and 452 on the panel.
  _buildMenu->setPosition(132, 120);
  _decorationMenu->setPosition(132 + kTabGap, 120);
  _furnitureMenu->setPosition(132 + 2 * kTabGap, 120);
  for (Menu* menu : {_buildMenu, _decorationMenu, _furnitureMenu}) _background->addChild(menu, kTabZ);

  // Has to follow the creation of the buttons and menus, since it enables or hides them.
  refreshView();

  Sprite* up = Sprite::createWithSpriteFrameName("ui_home_up.png");
  up->setAnchorPoint(Vec2(0.5f, 0));
  up->setPosition(win.width / 2, win.height / 2 - 349);
  addChild(up, kUpZ);

  Sprite* pressed = Sprite::createWithSpriteFrameName("ui_btn_help.png");
  const Size plain = pressed->getContentSize();
  pressed->setScale(1.1f);
  // The pressed image is 1.1 times larger but sits centred in a holder of the plain size, so the
  // button grows around its middle and not from a corner.
  auto* pressedHolder = Node::create();
  pressedHolder->setContentSize(plain);
  pressedHolder->addChild(pressed);
  pressed->setPosition(plain.width / 2, plain.height / 2);
  auto* help = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_help.png"), pressedHolder, nullptr,
                                      [this](Ref*) { onHelpButton(); });
  Menu* helpMenu = Menu::create(help, nullptr);
  helpMenu->setName("HomeHelp");
  const Size panel = _background->getContentSize();
  helpMenu->setPosition(panel.width - 91, panel.height - 108);
  _background->addChild(helpMenu, kHelpZ);
}

// Only a real screen is remembered and added. For a null one the player gets the notice and
// _subScreen stays null, so the next refreshView has nothing to remove.
void HeroHomeOutSideRoomRootLayer::show(Node* screen, const char* what)
{
  if (!screen) {
    TownScreens::notAvailable(what);
    return;
  }
  _subScreen = screen;
  addChild(screen);
}

// Removes the old sub-screen before making the new one, so there is at most one. An unknown view
// type leaves the panel empty.
void HeroHomeOutSideRoomRootLayer::refreshView()
{
  if (_subScreen) {
    _subScreen->removeFromParent();
    _subScreen = nullptr;
  }
  // Disabling the current tab both gives it its selected look and stops a second tap from
  // rebuilding the same view.
  const auto tabs = [this](MenuItemSprite* current) {
    for (MenuItemSprite* button : {_buildButton, _decorationButton, _furnitureButton}) button->setEnabled(button != current);
  };
  switch (_viewType) {
    case kUnlockView:
    case kDockUnlockView:
      // The unlock views offer no tabs. No branch shows the menus again, so a panel opened this
      // way stays without them.
      for (Menu* menu : {_buildMenu, _decorationMenu, _furnitureMenu}) menu->setVisible(false);
      show(screens().unlock ? screens().unlock(_viewType) : nullptr, "hero home unlock");
      break;
    case kBuildView:
      tabs(_buildButton);
      // The build task is brought up to date before the build screen is created.
      HomeManager::getInstance()->refreshBuildTask();
      show(screens().build ? screens().build(HomeIds::kBuildHouse) : nullptr, "hero home build");
      break;
    case kDecorationView:
      tabs(_decorationButton);
      show(screens().decoration ? screens().decoration(_itemType) : nullptr, "hero home decorations");
      break;
    case kFurnitureView:
      tabs(_furnitureButton);
      show(screens().furniture ? screens().furniture(_itemType) : nullptr, "hero home furniture");
      break;
    default: break;
  }
}

void HeroHomeOutSideRoomRootLayer::onBuildButton()
{
  SoundController::PlaySoundWithType(kButtonSound);
  _viewType = kBuildView;
  refreshView();
}

void HeroHomeOutSideRoomRootLayer::onDecorationButton()
{
  SoundController::PlaySoundWithType(kButtonSound);
  _viewType = kDecorationView;
  // All tabs share _itemType, so a type from another tab has to be replaced: coming from furniture
  // with the bed chosen, this falls back to the house number. A type that already belongs here is
  // kept.
  if (_itemType != HomeIds::kHouseNumber && _itemType != HomeIds::kStreetLamp && _itemType != HomeIds::kFence) {
    _itemType = HomeIds::kHouseNumber;
  }
  refreshView();
}

void HeroHomeOutSideRoomRootLayer::onFurnitureButton()
{
  SoundController::PlaySoundWithType(kButtonSound);
  _viewType = kFurnitureView;
  // The same rule for furniture: a fence left over from the decoration tab becomes the sofa, while
  // a table stays a table.
  if (_itemType != HomeIds::kSofa && _itemType != HomeIds::kTable && _itemType != HomeIds::kBed) _itemType = HomeIds::kSofa;
  refreshView();
}

// Only kUnlockView has its own help; kDockUnlockView gets the general one along with the tabs.
int HeroHomeOutSideRoomRootLayer::getHelpKind() const
{
  return _viewType == kUnlockView ? HELPER_HOME_FIRST_HOUSE : HELPER_HOME_OUTSIDE;
}

void HeroHomeOutSideRoomRootLayer::onHelpButton()
{
  SoundController::PlaySoundWithType(kButtonSound);
  if (Scene* scene = Director::getInstance()->getRunningScene()) {
    if (HelperLayer* help = HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(getHelpKind()))) scene->addChild(help, kTabZ);
  }
}

// The area that does not close the panel, measured on a 640 x 1136 layout centred in the window.
// It leaves out 35 at each side and 70 at the top and bottom: in a window of that size, a panel
// 900 high gives x 35 to 605 and y 188 to 948.
Rect HeroHomeOutSideRoomRootLayer::innerRect() const
{
  const Size win = winSize();
  const float height = _background->getContentSize().height;
  return Rect(win.width / 2 - 320 + 35, win.height / 2 - 568 + (1136 - height) / 2 + 70, 570, height - 140);
}

// A drag never closes the panel, even if it ends outside.
void HeroHomeOutSideRoomRootLayer::touchEndedAt(const Vec2& point, bool tap)
{
  if (tap && !innerRect().containsPoint(point)) close();
}

// The callback runs first because removeFromParent can destroy the layer, and the stored function
// with it.
void HeroHomeOutSideRoomRootLayer::close()
{
  if (_onClose) _onClose();
  removeFromParent();
}
