#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Pulls back at the start and overshoots at the end.
class EaseBackInOut : public EaseCurve<EaseBackInOut, tweenfunc::backEaseInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
