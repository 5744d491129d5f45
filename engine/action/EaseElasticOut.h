#pragma once

#include "action/EaseCurve.h"
#include "action/EaseElastic.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Snaps past the end and oscillates into it, like a spring.
class EaseElasticOut : public EaseParameterCurve<EaseElasticOut, EaseElastic, tweenfunc::elasticEaseOut> {
 public:
  using EaseParameterCurve::create;
  static EaseElasticOut* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
