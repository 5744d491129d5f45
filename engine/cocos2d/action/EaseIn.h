#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseRateAction.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Starts slowly: progress to the power rate.
class EaseIn : public EaseParameterCurve<EaseIn, EaseRateAction, tweenfunc::easeIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
