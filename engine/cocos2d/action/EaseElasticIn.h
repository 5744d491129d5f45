#pragma once

#include "cocos2d/action/EaseCurve.h"
#include "cocos2d/action/EaseElastic.h"
#include "cocos2d/action/TweenFunction.h"

NS_CC_BEGIN

// Oscillates with growing amplitude, then snaps to the end.
class EaseElasticIn : public EaseParameterCurve<EaseElasticIn, EaseElastic, tweenfunc::elasticEaseIn> {
 public:
  using EaseParameterCurve::create;
  static EaseElasticIn* create(ActionInterval* action) { return create(action, 0.3f); }

  ActionEase* reverse() const override;
};

NS_CC_END
