#pragma once

#include "cocos2d/action/FiniteTimeAction.h"

NS_CC_BEGIN

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return true; }
  void step(float dt) override;

  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override = 0;

 protected:
  ActionInstant() = default;
};

NS_CC_END
