#pragma once

#include "cocos2d/scene/Layer.h"

#include <vector>

NS_CC_BEGIN

class EventListenerTouchOneByOne;

namespace extension {

// A layer that reacts to touches and tells registered targets about its events.
class Control : public Layer {
 public:
  enum class EventType {
    TOUCH_DOWN = 1 << 0,
    DRAG_INSIDE = 1 << 1,
    DRAG_OUTSIDE = 1 << 2,
    DRAG_ENTER = 1 << 3,
    DRAG_EXIT = 1 << 4,
    TOUCH_UP_INSIDE = 1 << 5,
    TOUCH_UP_OUTSIDE = 1 << 6,
    TOUCH_CANCEL = 1 << 7,
    VALUE_CHANGED = 1 << 8,
  };
  enum class State { NORMAL = 1 << 0, HIGH_LIGHTED = 1 << 1, DISABLED = 1 << 2, SELECTED = 1 << 3 };

  using Handler = void (Ref::*)(Ref*, EventType);

  static Control* create();
  bool init() override;

  virtual void setEnabled(bool enabled);
  virtual bool isEnabled() const { return _enabled; }
  virtual void setSelected(bool selected);
  virtual bool isSelected() const { return _selected; }
  virtual void setHighlighted(bool highlighted);
  virtual bool isHighlighted() const { return _highlighted; }
  State getState() const { return _state; }
  bool hasVisibleParents() const;
  virtual void needsLayout() {}

  // Calls every target registered for the events set in controlEvents.
  virtual void sendActionsForControlEvents(EventType controlEvents);
  virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
  // A null target or action matches any.
  virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);

  // The touch in this node's space.
  virtual Vec2 getTouchLocation(Touch* touch);
  // Inside the bounding box (in the parent's space).
  virtual bool isTouchInside(Touch* touch);

 protected:
  Control() = default;
  ~Control() override;

  struct Invocation {
    Ref* target;
    Handler action;
    EventType event;
  };

  void updateState();

  std::vector<Invocation> _invocations;
  EventListenerTouchOneByOne* _touchListener = nullptr;
  bool _enabled = true;
  bool _selected = false;
  bool _highlighted = false;
  State _state = State::NORMAL;
};

inline Control::EventType operator|(Control::EventType a, Control::EventType b)
{
  return Control::EventType(int(a) | int(b));
}

inline bool operator&(Control::EventType a, Control::EventType b)
{
  return (int(a) & int(b)) != 0;
}

}  // namespace extension
NS_CC_END

#define cccontrol_selector(_SELECTOR) static_cast<cocos2d::extension::Control::Handler>(&_SELECTOR)
