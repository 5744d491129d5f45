/*
 * Declares a keyboard listener whose two public callbacks are assigned after create. Instances
 * share one listener ID, so the dispatcher keeps them in the same group.
 */
#pragma once

#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/event/EventListener.h"

NS_CC_BEGIN

class EventListenerKeyboard : public EventListener {
 public:
  static const ListenerID LISTENER_ID;

  CREATE_FUNC(EventListenerKeyboard);

  EventListenerKeyboard* clone() override;
  bool checkAvailable() override;

  using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

  KeyCallback onKeyPressed;
  KeyCallback onKeyReleased;

 protected:
  EventListenerKeyboard() = default;
  bool init();
};

NS_CC_END
