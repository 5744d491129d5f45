#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Ends slowly along a quarter sine wave.
class EaseSineOut : public EaseCurve<EaseSineOut, tweenfunc::sineEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
