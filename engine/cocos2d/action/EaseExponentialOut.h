#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Starts fast and slows down exponentially.
class EaseExponentialOut : public EaseCurve<EaseExponentialOut, tweenfunc::expoEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
