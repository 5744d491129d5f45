/*
 * Eases an inner action along the elastic in-out curve, with 0.3 as the default parameter.
 */
#pragma once

#include "action/EaseCurve.h"
#include "action/EaseElastic.h"
#include "action/TweenFunction.h"

NS_CC_BEGIN

// Elastic at both ends.
class EaseElasticInOut : public EaseParameterCurve<EaseElasticInOut, EaseElastic, tweenfunc::elasticEaseInOut> {
 public:
  using EaseParameterCurve::create;
  // This create would hide the inherited one it calls without the using line above.
  static EaseElasticInOut* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
