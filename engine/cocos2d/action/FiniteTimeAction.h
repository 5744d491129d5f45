#pragma once

#include "cocos2d/action/Action.h"

NS_CC_BEGIN

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  void setDuration(float duration) { _duration = duration; }

  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override = 0;

 protected:
  FiniteTimeAction() = default;

  float _duration = 0.0f;
};

NS_CC_END
