#pragma once

#include "cocos2d/event/Event.h"

#include <string>

NS_CC_BEGIN

// A named event; the user data pointer is only valid while the event is dispatched.
class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& eventName);

  void setUserData(void* data) { _userData = data; }
  void* getUserData() const { return _userData; }
  const std::string& getEventName() const { return _eventName; }

 protected:
  void* _userData = nullptr;
  std::string _eventName;
};

NS_CC_END
