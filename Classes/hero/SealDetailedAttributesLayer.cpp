/*
 * Shows the album's seal list in a framed window over a dimmed screen. init builds the picture,
 * takes the finished panel from PicturealbumManager, and then installs one touch listener that
 * decides when to close. The listener's callbacks share tap and touchStart: a touch starts out as
 * a tap, movement can revoke that, and the end of the touch acts on what is left.
 */
#include "hero/SealDetailedAttributesLayer.h"

#include "hero/PicturealbumManager.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <new>

USING_NS_CC;

SealDetailedAttributesLayer::SealDetailedAttributesLayer()
{
  setName("SealDetailedAttributesLayer");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picturealbum_ui.plist");
}

SealDetailedAttributesLayer::~SealDetailedAttributesLayer() = default;

SealDetailedAttributesLayer* SealDetailedAttributesLayer::create()
{
  auto* layer = new (std::nothrow) SealDetailedAttributesLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool SealDetailedAttributesLayer::init()
{
  if (!Layer::init()) return false;
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  const Size win = Director::getInstance()->getWinSize();
  frame = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_8.png");
  frame->setName("SealAttributesFrame");
  frame->setPosition(win.width / 2, win.height / 2);
  addChild(frame);
  const Size size = frame->getContentSize();
  // One line goes on each side of the title, with the right one mirrored.
  for (const float dx : {-148.0f, 148.0f}) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_picturealbum_splitline.png");
    line->setPosition(size.width / 2 + dx, size.height - 37);
    line->setFlippedX(dx > 0);
    frame->addChild(line);
  }
  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("522002"));
  title->setColor(Color3B(57, 42, 4));
  title->setScale(0.75f);
  title->setPosition(size.width / 2, size.height - 37);
  frame->addChild(title);
  ui::Scale9Sprite* panel = PicturealbumManager::getInstance()->createSealListPanel(Size(473, 302));
  // For the panel of 302 this gives 151 + 35 = 186, which puts its lower edge 35 above the
  // frame's.
  panel->setPosition(size.width / 2, panel->getContentSize().height / 2 + 35);
  frame->addChild(panel);

  auto* listener = EventListenerTouchOneByOne::create();
  // onTouchBegan accepts whatever touch it gets, and swallowing then keeps it from the views
  // underneath while the window is open.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    tap = true;
    touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // A touch that has moved by (6, 8) is exactly 10 away and no longer a tap; moving back does
    // not restore it.
    if (touch->getLocation().distance(touchStart) >= 10) tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Vec2 point = frame->getParent()->convertToNodeSpace(touch->getLocation());
    const Size frameSize = frame->getContentSize();
    const Size winSize = Director::getInstance()->getWinSize();
    const Rect inside(winSize.width / 2 - frameSize.width / 2, winSize.height / 2 - frameSize.height / 2, frameSize.width,
                      frameSize.height);
    // Removal can destroy this layer, so it has to stay the last step of the callback.
    if (!inside.containsPoint(point) && tap) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside closes it; the back key stops here.
  BackKey::bind(this, nullptr);
  return true;
}
