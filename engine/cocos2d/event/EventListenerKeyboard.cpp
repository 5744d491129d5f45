/*
 * Routes a key event to the press or release callback. Both are read at delivery, so they can be
 * assigned after create.
 */
#include "cocos2d/event/EventListenerKeyboard.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

bool EventListenerKeyboard::init()
{
  auto dispatchKey = [this](Event* event) {
    auto* keyEvent = static_cast<EventKeyboard*>(event);
    const auto& callback = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
    // One of the two may be empty, as checkAvailable accepts either alone, and an empty
    // std::function must not be called.
    if (callback) {
      callback(keyEvent->getKeyCode(), event);
    }
  };
  return EventListener::init(Type::KEYBOARD, LISTENER_ID, dispatchKey);
}

bool EventListenerKeyboard::checkAvailable()
{
  if (!onKeyPressed && !onKeyReleased) {
    log("EventListenerKeyboard: neither onKeyPressed nor onKeyReleased is set");
    return false;
  }
  return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone()
{
  // The copy's own init binds its lambda to the copy, so _onEvent is not copied here.
  auto* copy = create();
  if (!copy) {
    return nullptr;
  }
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  return copy;
}

NS_CC_END
