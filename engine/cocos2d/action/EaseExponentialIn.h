#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Starts very slowly, then speeds up exponentially.
class EaseExponentialIn : public EaseCurve<EaseExponentialIn, tweenfunc::expoEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
