/*
 * Binds the bounce-in curve to EaseCurve, which supplies create(), clone() and update().
 */
#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Bounces at the start.
class EaseBounceIn : public EaseCurve<EaseBounceIn, tweenfunc::bounceEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
