/*
 * Shows the stage's building view over a dimmed screen, inside a centred frame. The constructor
 * loads the sprite sheets first, because init builds the view from frames looked up by name. There
 * are two ways out: a tap outside the frame's inner area runs the stored callback and then removes
 * the layer, while the exit event removes it without the callback. Touches that reach the layer
 * are swallowed, so listeners behind it do not get them.
 */
#include "home/SongStageLayer.h"

#include "home/HomeBuildLayer.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "hero/StoneTrainingPanels.h"
#include "ui/BackKey.h"

#include <new>

USING_NS_CC;

SongStageLayer::SongStageLayer()
{
  for (const char* sheet : {"home_btn_ui.plist", "home_global_ui.plist", "home_outer_ui.plist", "home_inside_ui.plist",
                            "general_icon_item.plist", "general_ui_symbol.plist", "home_stage_ui.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

SongStageLayer::~SongStageLayer()
{
  // A custom listener is not bound to a node, so it would outlive the layer and call into freed
  // memory if it were not removed here. The touch listener is tied to the node and goes with it.
  if (_exitListener) getEventDispatcher()->removeEventListener(_exitListener);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_outer_ui.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("home_global_ui.plist");
}

SongStageLayer* SongStageLayer::create(std::function<void()> onClose)
{
  auto* layer = new (std::nothrow) SongStageLayer();
  if (layer && layer->init()) {
    layer->_onClose = std::move(onClose);
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool SongStageLayer::init()
{
  if (!Layer::init()) return false;
  setName("SongStageLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger strays 10 or more from its start the tap is off, even if it comes back; only
    // the next touch sets it again.
    if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    // The touch is in world coordinates and the inner area in the layer's, hence the conversion.
    if (_tap && !innerArea().containsPoint(convertToNodeSpace(touch->getLocation()))) closeWithCallback();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // The back key does not close the stage; it goes no further either.
  BackKey::bind(this, nullptr);
  createView();
  _exitListener = getEventDispatcher()->addCustomEventListener(HomeIds::kExitEvent, [this](EventCustom*) { removeFromParent(); });
  return true;
}

void SongStageLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_home_bg_big.png");
  _background->setPosition(visibleMiddle());
  _background->setName("SongStagePanel");
  addChild(_background);
  HomeManager::getInstance()->refreshBuildTask();
  if (HomeBuildLayer* build = HomeBuildLayer::create(HomeIds::kBuildStage)) {
    addChild(build);
  } else {
    cocos2d::log("song stage: error making the stage's building view");
  }
  // A picture of its own, not a frame of the home's sheets.
  if (Sprite* up = Sprite::create(kUpPicture)) {
    up->setName("SongStageUp");
    up->setAnchorPoint(Vec2(0.5f, 0));
    up->setPosition(visibleMiddle() - Vec2(0, 349));
    addChild(up, 100);
  }
  const Size panel = _background->getContentSize();
  Menu* help = StoneTrainingPanels::helpButton(kHelpType, Vec2(panel.width - 91, panel.height - 108));
  help->setName("SongStageHelp");
  _background->addChild(help, 10);
}

Vec2 SongStageLayer::visibleMiddle()
{
  const Director* director = Director::getInstance();
  const Size visible = director->getVisibleSize();
  return director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
}

Rect SongStageLayer::innerArea() const
{
  const Vec2 middle = visibleMiddle();
  const float height = _background->getContentSize().height;
  const float bottom = middle.y - height / 2;
  // Measured from the visible middle, where the frame sits. With the middle at y 640 and a frame
  // 1000 high, bottom is 140 and the area runs from 210 to 1070, leaving 70 at each end.
  return Rect(middle.x - 285, bottom + 70, 568, height - 140);
}

void SongStageLayer::closeWithCallback()
{
  // The callback may be empty, and calling an empty std::function would throw.
  if (_onClose) _onClose();
  removeFromParent();
}
