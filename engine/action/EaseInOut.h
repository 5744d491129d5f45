#pragma once

#include "action/EaseCurve.h"
#include "action/EaseRateAction.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Slow at both ends: EaseIn for the first half, mirrored for the second.
class EaseInOut : public EaseParameterCurve<EaseInOut, EaseRateAction, tweenfunc::easeInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
