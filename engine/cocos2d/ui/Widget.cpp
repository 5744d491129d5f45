/*
 * Turns touch handling on and off by adding and removing a one-by-one listener, whose pointer
 * doubles as the enabled flag. onTouchBegan() claims a touch only when the widget and its
 * ancestors are visible and the point falls in the content rectangle. The other touch handlers do
 * nothing here and are there to be overridden.
 */
#include "cocos2d/ui/Widget.h"

#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/event/TouchListenerFor.h"

NS_CC_BEGIN
namespace ui {

Widget* Widget::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Widget(), [](Widget* object) { return object->init(); });
}

Widget::~Widget()
{
  if (_touchListener) {
    _eventDispatcher->removeEventListener(_touchListener);
  }
}

bool Widget::init()
{
  if (!Node::init()) {
    return false;
  }
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void Widget::setTouchEnabled(bool enabled)
{
  // Leaving early on an unchanged state keeps a second listener from being registered over the
  // first.
  if (enabled == isTouchEnabled()) {
    return;
  }
  if (!enabled) {
    _eventDispatcher->removeEventListener(_touchListener);
    _touchListener = nullptr;
    return;
  }
  _touchListener = addTouchListenerFor(this, _swallowTouches);
}

void Widget::setSwallowTouches(bool swallow)
{
  // Kept even without a listener, since setTouchEnabled() passes it to the next one.
  _swallowTouches = swallow;
  if (_touchListener) {
    _touchListener->setSwallowTouches(swallow);
  }
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
  _ignoreSize = ignore;
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
  const Vec2 local = convertToNodeSpace(worldPoint);
  return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isShownInTree() const
{
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) {
      return false;
    }
  }
  return true;
}

bool Widget::onTouchBegan(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  return isShownInTree() && hitTest(touch->getLocation());
}

void Widget::onTouchMoved(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
}

void Widget::onTouchEnded(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
}

void Widget::onTouchCancelled(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
}

}  // namespace ui
NS_CC_END
