#pragma once

#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// The base of the ui widgets: a node anchored at its centre that can claim touches inside its
// content rectangle (a one-by-one listener, swallowing, off until setTouchEnabled(true)).
class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

  static Widget* create();
  bool init() override;

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return _touchListener != nullptr; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return _swallowTouches; }

  // true: the widget sizes itself to its content; false: it keeps the size it is given.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }

  // Whether a point in world space lies in the content rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;
  // The widget and all its ancestors are visible.
  bool isShownInTree() const;

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

 protected:
  Widget() = default;
  ~Widget() override;

  EventListenerTouchOneByOne* _touchListener = nullptr;
  bool _swallowTouches = true;
  bool _ignoreSize = false;
};

}  // namespace ui
NS_CC_END
