#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Starts slowly along a quarter sine wave.
class EaseSineIn : public EaseCurve<EaseSineIn, tweenfunc::sineEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
