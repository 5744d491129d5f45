/*
 * Holds up to four callbacks for touches delivered as a group; a listener with at least one of
 * them set passes checkAvailable.
 */
#include "cocos2d/event/EventListenerTouchAllAtOnce.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN

const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

bool EventListenerTouchAllAtOnce::init()
{
  // _onEvent stays empty, so it must not be called for this type; the dispatcher has
  // dispatchTouchesToAllAtOnce for these listeners.
  return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

bool EventListenerTouchAllAtOnce::checkAvailable()
{
  if (!onTouchesBegan && !onTouchesMoved && !onTouchesEnded && !onTouchesCancelled) {
    log("EventListenerTouchAllAtOnce: no callback set");
    return false;
  }
  return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone()
{
  auto* copy = create();
  if (!copy) {
    return nullptr;
  }
  copy->onTouchesBegan = onTouchesBegan;
  copy->onTouchesMoved = onTouchesMoved;
  copy->onTouchesEnded = onTouchesEnded;
  copy->onTouchesCancelled = onTouchesCancelled;
  return copy;
}

NS_CC_END
