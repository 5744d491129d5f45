#pragma once

#include "action/EaseCurve.h"
#include "action/EaseElastic.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Oscillates with growing amplitude, then snaps to the end.
class EaseElasticIn : public EaseParameterCurve<EaseElasticIn, EaseElastic, tweenfunc::elasticEaseIn> {
 public:
  using EaseParameterCurve::create;
  static EaseElasticIn* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
