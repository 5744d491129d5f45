#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseRateAction.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Slow at both ends: EaseIn for the first half, mirrored for the second.
class EaseInOut : public EaseParameterCurve<EaseInOut, EaseRateAction, tweenfunc::easeInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
