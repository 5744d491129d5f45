#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Starts fast and slows down exponentially.
class EaseExponentialOut : public EaseCurve<EaseExponentialOut, tweenfunc::expoEaseOut> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
