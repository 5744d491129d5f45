#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseElastic.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Snaps past the end and oscillates into it, like a spring.
class EaseElasticOut : public EaseParameterCurve<EaseElasticOut, EaseElastic, tweenfunc::elasticEaseOut> {
 public:
  using EaseParameterCurve::create;
  static EaseElasticOut* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
