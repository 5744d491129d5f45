#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Starts very slowly, then speeds up exponentially.
class EaseExponentialIn : public EaseCurve<EaseExponentialIn, tweenfunc::expoEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
