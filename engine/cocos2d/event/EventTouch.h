/*
 * Carries a touch phase together with the touches it concerns.
 */
#pragma once

#include "cocos2d/event/Event.h"

#include <vector>

NS_CC_BEGIN

class Touch;

class EventTouch : public Event {
 public:
  static const int MAX_TOUCHES = 15;

  enum class EventCode {
    BEGAN,
    MOVED,
    ENDED,
    CANCELLED,
  };

  EventTouch();

  EventCode getEventCode() const { return _eventCode; }
  const std::vector<Touch*>& getTouches() const { return _touches; }

  void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
  /* Copies the pointers, not the touches, and retains nothing, so the Touch objects must stay
     alive while the event is in use. */
  void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

 private:
  EventCode _eventCode = EventCode::BEGAN;
  std::vector<Touch*> _touches;
};

NS_CC_END
