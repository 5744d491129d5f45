#pragma once

#include "cocos2d/event/EventListener.h"

#include <vector>

NS_CC_BEGIN

class Touch;

// Touches one at a time: a touch claimed by returning true from onTouchBegan is followed
// by this listener through moved/ended/cancelled; a swallowing claimer hides it from the
// listeners after it.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static const ListenerID LISTENER_ID;

  CREATE_FUNC(EventListenerTouchOneByOne);

  // May be changed inside onTouchBegan; it applies to the touch being claimed.
  void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
  bool isSwallowTouches() const { return _needSwallow; }

  EventListenerTouchOneByOne* clone() override;
  bool checkAvailable() override;

  using TouchBeganCallback = std::function<bool(Touch*, Event*)>;
  using TouchCallback = std::function<void(Touch*, Event*)>;

  TouchBeganCallback onTouchBegan;
  TouchCallback onTouchMoved;
  TouchCallback onTouchEnded;
  TouchCallback onTouchCancelled;

 protected:
  EventListenerTouchOneByOne() = default;
  bool init();

 private:
  friend class EventDispatcher;
  std::vector<Touch*> _claimedTouches;
  bool _needSwallow = false;
};

NS_CC_END
