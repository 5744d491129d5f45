#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Pulls back at the start and overshoots at the end.
class EaseBackInOut : public EaseCurve<EaseBackInOut, tweenfunc::backEaseInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
