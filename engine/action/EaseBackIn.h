#pragma once

#include "action/EaseCurve.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Pulls back a little before moving.
class EaseBackIn : public EaseCurve<EaseBackIn, tweenfunc::backEaseIn> {
 public:
  ActionEase* reverse() const override;
};

NS_CC_END
