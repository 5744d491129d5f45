#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/scene/Node.h"

#include <functional>

NS_CC_BEGIN

using ccMenuCallback = std::function<void(Ref*)>;

// Something a Menu can press: a node with a callback, anchored at its centre. Its touch area is
// its content size.
class MenuItem : public Node {
 public:
  static MenuItem* create();
  static MenuItem* create(const ccMenuCallback& callback);
  CC_DEPRECATED_ATTRIBUTE static MenuItem* create(Ref* target, SEL_MenuHandler selector);

  // The item's box in its parent's space.
  Rect rect() const;
  // Runs the callback when enabled.
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  virtual bool isEnabled() const { return _enabled; }
  virtual void setEnabled(bool enabled) { _enabled = enabled; }
  virtual bool isSelected() const { return _selected; }

  void setCallback(const ccMenuCallback& callback) { _callback = callback; }
  CC_DEPRECATED_ATTRIBUTE void setTarget(Ref* target, SEL_MenuHandler selector);

  std::string getDescription() const override;

  bool initWithCallback(const ccMenuCallback& callback);

 protected:
  MenuItem() = default;
  ~MenuItem() override = default;

  static ccMenuCallback bindSelector(Ref* target, SEL_MenuHandler selector);

  bool _selected = false;
  bool _enabled = false;
  ccMenuCallback _callback;
};

NS_CC_END
