#pragma once

#include "action/EaseCurve.h"
#include "action/EaseRateAction.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Starts slowly: progress to the power rate.
class EaseIn : public EaseParameterCurve<EaseIn, EaseRateAction, tweenfunc::easeIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
