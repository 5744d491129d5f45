/*
 * Builds a window-sized overlay whose touch listener claims touches while _released is false. lock
 * and unLock flip that flag; the view stays in the scene until its holder removes it. create
 * stores the two options before init runs, because init reads them for the backdrop's opacity and
 * the circle's visibility.
 */
#include "ui/LockViewLayer.h"

#include "ui/LocalString.h"

USING_NS_CC;

LockViewLayer* LockViewLayer::create(bool withBackdrop, bool withCircle)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LockViewLayer(), [&](LockViewLayer* object) {
    object->_withBackdrop = withBackdrop;
    object->_withCircle = withCircle;
    return object->init();
  });
}

bool LockViewLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "LockViewLayer";
  const Size size = Director::getInstance()->getWinSize();
  // The backdrop is added even at alpha 0, because the touch listener is bound to it.
  auto* backdrop = LayerColor::create(Color4B(0, 0, 0, _withBackdrop ? 128 : 0), size.width, size.height);
  addChild(backdrop);

  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_icon_loadingcircle.plist");
  _circle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  if (!_circle) {
    // An empty sprite stands in for a missing frame, since the layout below, lock and unLock use
    // _circle without a null check.
    _circle = Sprite::create();
  }
  _circle->setName("LoadingCircle");
  _circle->setPosition(size.width / 2, size.height / 2);
  addChild(_circle, 333);
  auto* text = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("521189"));
  text->setName("WaitingText");
  text->setPosition(_circle->getPositionX(), _circle->getPositionY() - _circle->getContentSize().height / 2 - 40);
  addChild(text, 333);
  _circle->setVisible(_withCircle);
  text->setVisible(_withCircle);
  // Half a turn a second, so a full turn takes two seconds.
  _circle->runAction(RepeatForever::create(RotateBy::create(1.0f, 180)));

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, backdrop);
  return true;
}

bool LockViewLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
  // Returning true claims the touch, and the listener then swallows it. After unLock the result is
  // false and the touch goes on to what lies below, even while the view is still in the scene.
  return !_released;
}

void LockViewLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void LockViewLayer::lock()
{
  _released = false;
  if (_withCircle) {
    _circle->setVisible(true);
  }
}

void LockViewLayer::unLock()
{
  _released = true;
  _circle->setVisible(false);
}
