#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseRateAction.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Ends slowly: progress to the power 1 / rate.
class EaseOut : public EaseParameterCurve<EaseOut, EaseRateAction, tweenfunc::easeOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
