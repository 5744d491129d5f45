#pragma once

#include "cocos2d/effects/ProgressTo.h"

NS_CC_BEGIN

// Moves a ProgressTimer's percentage from one given value to another.
class ProgressFromTo : public ProgressTo {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

  bool initWithDuration(float duration, float fromPercentage, float toPercentage);

  ProgressFromTo* clone() const override;
  // From the end value back to the start value.
  ProgressFromTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  float _fromPercentage = 0.0f;
};

NS_CC_END
