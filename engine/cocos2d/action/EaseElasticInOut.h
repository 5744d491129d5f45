/*
 * Binds the two-ended elastic curve to the period kept in EaseElastic.
 */
#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseElastic.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Elastic at both ends.
class EaseElasticInOut : public EaseParameterCurve<EaseElasticInOut, EaseElastic, tweenfunc::elasticEaseInOut> {
 public:
  using EaseParameterCurve::create;
  // This overload would hide the inherited two-argument create() it calls, hence the using line.
  static EaseElasticInOut* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
