/*
 * Builds the common frame of a full-window screen: background, banners, back button, tab places,
 * touch block and the way out. initFrame comes first, since it loads the sheets and sets the tab
 * gap. createBackButton must run before placeBackButton and tabPlaceX, which read the width it
 * stores. The back key is offered to pageTakesBack and reaches closeScreen only if that declines.
 */
#include "ui/PackageRootLayer.h"

#include "ui/FrameButton.h"
#include "ui/SoundController.h"

USING_NS_CC;

bool PackageRootLayer::initFrame(const std::string& name, std::initializer_list<const char*> sheets, bool tabletScreen)
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = name;
  setName(name);
  auto* frames = SpriteFrameCache::getInstance();
  // The sheets come before the sprites below, which look their frames up by name and are used
  // without a null check.
  for (const char* sheet : sheets) frames->addSpriteFramesWithFile(sheet);

  const Size size = Director::getInstance()->getWinSize();
  auto* background = Sprite::createWithSpriteFrameName("bg_package.png");
  background->setName(kBackgroundName);
  background->setPosition(size.width / 2, size.height / 2);
  // Stretches the height only: a window 1136 high gives a scale of 1, one 960 high about 0.85.
  if (!tabletScreen) background->setScaleY(size.height / 1136.0f);
  background->setOpaque(true);  // every texel opaque: what the screen covers is not drawn
  addChild(background);
  _bottomBanner = Sprite::createWithSpriteFrameName("ui_banner_package_bottom.png");
  _bottomBanner->setPosition(size.width / 2, _bottomBanner->getContentSize().height / 2);
  if (tabletScreen) _bottomBanner->setScaleX(kTabletBannerScaleX);
  addChild(_bottomBanner);
  _tabGap = tabletScreen ? kTabletTabGap : kTabGap;
  auto* backBanner = Sprite::createWithSpriteFrameName("ui_banner_package_back.png");
  backBanner->setPosition(size.width - backBanner->getContentSize().width / 2, backBanner->getContentSize().height / 2);
  addChild(backBanner);
  return true;
}

MenuItem* PackageRootLayer::createBackButton(const std::string& name, std::function<void()> onBack)
{
  auto* back = FrameButton::create("ui_icon_package_back.png", [onBack = std::move(onBack)](Ref*) { onBack(); });
  back->setName(name);
  _backWidth = back->getContentSize().width;
  _backMenu = Menu::create(back, nullptr);
  return back;
}

void PackageRootLayer::placeBackButton(float y)
{
  // A menu's position is the origin for its items, so the button's centre lands half its width in
  // from the right edge.
  _backMenu->setPosition(Director::getInstance()->getWinSize().width - _backWidth / 2, y);
  addChild(_backMenu, kRowZOrder);
}

float PackageRootLayer::tabPlaceX(int place, float tabWidth) const
{
  const float width = Director::getInstance()->getWinSize().width;
  // One gap fewer than there are tabs. The row is centred in the space left of the back button,
  // plus 7 points: a window 640 wide and a button 107 wide put the middle at 270. The result is
  // the centre of a tab, with place counted from 0.
  const float rowWidth = kTabPlaces * tabWidth + (kTabPlaces - 1) * _tabGap;
  const float x0 = (width - _backWidth + 7) / 2 - rowWidth / 2;
  return x0 + tabWidth / 2 + place * (tabWidth + _tabGap);
}

void PackageRootLayer::swallowTouches()
{
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Claiming the touch is what makes the listener swallow it; listeners on nodes drawn above this
  // layer are still asked first.
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
}

void PackageRootLayer::closeFrame(const std::function<void()>& tell)
{
  SoundController::PlaySoundWithType(kClickSound);
  // tell may take this layer out of its parent, and without the extra reference removeFromParent
  // could then run on a destroyed object. The release may destroy the layer, so no member may be
  // used after it.
  retain();
  if (tell) tell();
  removeFromParent();
  release();
}

void PackageRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) {
    BaseLayer::onKeyReleased(keyCode, event);
    return;
  }
  // The screen takes the key: the one beneath must not act on it too.
  if (event) event->stopPropagation();
  // A page that uses the key keeps the screen open; the key has been stopped by then either way.
  if (pageTakesBack()) return;
  closeScreen();
}
