#pragma once

#include "action/EaseCurve.h"
#include "action/EaseRateAction.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Ends slowly: progress to the power 1 / rate.
class EaseOut : public EaseParameterCurve<EaseOut, EaseRateAction, tweenfunc::easeOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
