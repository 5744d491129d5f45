#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Bounces at the end, like a dropped ball.
class EaseBounceOut : public EaseCurve<EaseBounceOut, tweenfunc::bounceEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
