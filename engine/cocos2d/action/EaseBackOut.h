#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Overshoots the end a little, then settles.
class EaseBackOut : public EaseCurve<EaseBackOut, tweenfunc::backEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
