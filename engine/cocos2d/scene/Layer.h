#pragma once

#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/scene/Node.h"

#include <vector>

NS_CC_BEGIN

class Event;
class Touch;

// A window-sized node, positioned by its bottom left corner. The touch and key handlers are
// empty hooks for subclasses to bind to their own listeners.
class Layer : public Node {
 public:
  static Layer* create();

  bool init() override;

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
  virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
  virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

  std::string getDescription() const override;

 protected:
  Layer();
};

NS_CC_END
