#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Slow at both ends along half a cosine wave.
class EaseSineInOut : public EaseCurve<EaseSineInOut, tweenfunc::sineEaseInOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
