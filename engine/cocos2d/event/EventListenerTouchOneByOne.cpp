/*
 * Sets up, validates and copies the listener that is handed touches singly.
 */
#include "cocos2d/event/EventListenerTouchOneByOne.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

bool EventListenerTouchOneByOne::init()
{
  return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::checkAvailable()
{
  // Only this callback is demanded, because its return value decides whether a touch is claimed.
  if (!onTouchBegan) {
    log("EventListenerTouchOneByOne: onTouchBegan is required");
    return false;
  }
  return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
  auto* copy = create();
  if (!copy) {
    return nullptr;
  }
  // Callbacks and the swallow flag carry over; _claimedTouches does not, so the copy starts with
  // no touch claimed.
  copy->onTouchBegan = onTouchBegan;
  copy->onTouchMoved = onTouchMoved;
  copy->onTouchEnded = onTouchEnded;
  copy->onTouchCancelled = onTouchCancelled;
  copy->_needSwallow = _needSwallow;
  return copy;
}

NS_CC_END
