#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Starts slowly along a quarter sine wave.
class EaseSineIn : public EaseCurve<EaseSineIn, tweenfunc::sineEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
