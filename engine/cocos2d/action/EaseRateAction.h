#pragma once

#include "cocos2d/action/ActionEase.h"

NS_CC_BEGIN

// An ease whose curve has a rate (the exponent of EaseIn, EaseOut, EaseInOut).
class EaseRateAction : public ActionEase {
 public:
  void setRate(float rate) { _rate = rate; }
  float getRate() const { return _rate; }

  bool initWithAction(ActionInterval* action, float rate);

 protected:
  EaseRateAction() = default;
  float parameter() const { return _rate; }

  float _rate = 2.0f;
};

NS_CC_END
