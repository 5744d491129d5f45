#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Bounces at the end, like a dropped ball.
class EaseBounceOut : public EaseCurve<EaseBounceOut, tweenfunc::bounceEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
