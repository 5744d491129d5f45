/*
 * Declares a listener that pairs one event name with one callback. Both are given to create, and
 * clone passes the same pair on to a second listener.
 */
#pragma once

#include "cocos2d/event/EventListener.h"

NS_CC_BEGIN

class EventCustom;

// Receives the EventCustom events whose name is the listener ID.
class EventListenerCustom : public EventListener {
 public:
  using Callback = std::function<void(EventCustom*)>;

  static EventListenerCustom* create(const std::string& eventName, const Callback& callback);

  bool checkAvailable() override;
  EventListenerCustom* clone() override;

 protected:
  EventListenerCustom() = default;
  bool init(const ListenerID& listenerID, const Callback& callback);

  Callback _onCustomEvent;
};

NS_CC_END
