/*
 * Binds the two-ended bounce curve to EaseCurve, leaving only reverse() to define here.
 */
#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Bounces at both ends.
class EaseBounceInOut : public EaseCurve<EaseBounceInOut, tweenfunc::bounceEaseInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
