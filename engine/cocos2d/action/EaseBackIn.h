#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Pulls back a little before moving.
class EaseBackIn : public EaseCurve<EaseBackIn, tweenfunc::backEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
