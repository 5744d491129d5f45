/*
 * Turns the enabled, selected and highlighted flags into one state and keeps a list of targets to
 * call when events are sent. Each flag setter goes through updateState, which ends in the
 * needsLayout hook where subclasses redraw. The touch listener made in init lives until the
 * destructor.
 */
#include "cocos2d/extension/Control.h"

#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/event/TouchListenerFor.h"

NS_CC_BEGIN
namespace extension {

Control* Control::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Control(), [](Control* object) { return object->init(); });
}

Control::~Control()
{
  if (_touchListener) {
    _eventDispatcher->removeEventListener(_touchListener);
  }
}

bool Control::init()
{
  if (!Layer::init()) {
    return false;
  }
  _touchListener = addTouchListenerFor(this, true);
  // This reaches the virtual needsLayout while a subclass may still be half built, so overrides
  // must cope with unset members.
  updateState();
  return true;
}

void Control::sendActionsForControlEvents(EventType controlEvents)
{
  // A copy: a handler may add or remove targets.
  const std::vector<Invocation> invocations = _invocations;
  // A handler may drop the last outside reference to this control; the extra one keeps it alive
  // until the loop ends.
  retain();
  for (const Invocation& invocation : invocations) {
    if (invocation.event & controlEvents) {
      (invocation.target->*invocation.action)(this, invocation.event);
    }
  }
  release();
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents)
{
  if (!target || !action) {
    return;
  }
  // Stores one entry per set bit, so a handler receives a single event and removal can take out
  // one event of several. TOUCH_DOWN | VALUE_CHANGED is 1 | 256 = 257 and gives two entries, for
  // bits 0 and 8.
  for (int bit = 0; bit < 9; ++bit) {
    const EventType event = EventType(1 << bit);
    if (event & controlEvents) {
      _invocations.push_back({target, action, event});
    }
  }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents)
{
  std::erase_if(_invocations, [&](const Invocation& invocation) {
    return (invocation.event & controlEvents) && (!target || invocation.target == target) &&
           (!action || invocation.action == action);
  });
}

void Control::setEnabled(bool enabled)
{
  _enabled = enabled;
  updateState();
}

void Control::setSelected(bool selected)
{
  _selected = selected;
  updateState();
}

void Control::setHighlighted(bool highlighted)
{
  _highlighted = highlighted;
  updateState();
}

void Control::updateState()
{
  // The order sets the precedence: disabled hides highlighted, which hides selected.
  if (!_enabled) {
    _state = State::DISABLED;
  } else if (_highlighted) {
    _state = State::HIGH_LIGHTED;
  } else if (_selected) {
    _state = State::SELECTED;
  } else {
    _state = State::NORMAL;
  }
  needsLayout();
}

bool Control::hasVisibleParents() const
{
  for (const Node* p = getParent(); p; p = p->getParent()) {
    if (!p->isVisible()) {
      return false;
    }
  }
  return true;
}

Vec2 Control::getTouchLocation(Touch* touch)
{
  return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(Touch* touch)
{
  // The bounding box is in the parent's space, so the touch is taken there too; without a parent
  // the GL location is used directly.
  const Vec2 location = _parent ? _parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  return getBoundingBox().containsPoint(location);
}

}  // namespace extension
NS_CC_END
