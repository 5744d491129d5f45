/*
 * Declares the listener that gets a whole vector of touches per call, with one callback for each
 * touch phase.
 */
#pragma once

#include "cocos2d/event/EventListener.h"

#include <vector>

NS_CC_BEGIN

class Touch;

// All touches of an event together (those not swallowed by one-by-one listeners).
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static const ListenerID LISTENER_ID;

  CREATE_FUNC(EventListenerTouchAllAtOnce);

  EventListenerTouchAllAtOnce* clone() override;
  bool checkAvailable() override;

  using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

  // None of the four returns a value, so a listener of this kind cannot claim a touch from its
  // callback.
  TouchesCallback onTouchesBegan;
  TouchesCallback onTouchesMoved;
  TouchesCallback onTouchesEnded;
  TouchesCallback onTouchesCancelled;

 protected:
  EventListenerTouchAllAtOnce() = default;
  bool init();
};

NS_CC_END
