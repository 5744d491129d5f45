#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Runs an inner action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;

  virtual ActionInterval* getInnerAction() const { return _inner; }

  ActionEase* clone() const override = 0;
  ActionEase* reverse() const override = 0;
  void startWithTarget(Node* target) override;
  void stop() override;
  // Without easing; subclasses apply their curve.
  void update(float time) override;

  bool initWithAction(ActionInterval* action);

 protected:
  ActionEase() = default;

  ActionInterval* _inner = nullptr;
};

NS_CC_END
