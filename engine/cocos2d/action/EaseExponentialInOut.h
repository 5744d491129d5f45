/*
 * Binds the two-ended exponential curve to EaseCurve, whose update() feeds curved progress to the
 * inner action.
 */
#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Exponentially slow at both ends.
class EaseExponentialInOut : public EaseCurve<EaseExponentialInOut, tweenfunc::expoEaseInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
