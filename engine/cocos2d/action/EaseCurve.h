#pragma once

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/ActionEase.h"

NS_CC_BEGIN

// The body of an ease with a fixed curve; Self adds reverse().
template <class Self, float (*Curve)(float)>
class EaseCurve : public ActionEase {
 public:
  static Self* create(ActionInterval* action)
  {
    return createAutoreleased<Self>([&](Self* ease) { return ease->initWithAction(action); });
  }

  ActionEase* clone() const override { return create(_inner->clone()); }
  void update(float time) override { _inner->update(Curve(time)); }
};

// The body of an ease whose curve takes the parameter of Base (a rate or a period).
template <class Self, class Base, float (*Curve)(float, float)>
class EaseParameterCurve : public Base {
 public:
  static Self* create(ActionInterval* action, float parameter)
  {
    return createAutoreleased<Self>([&](Self* ease) { return ease->initWithAction(action, parameter); });
  }

  ActionEase* clone() const override { return create(this->_inner->clone(), this->parameter()); }
  void update(float time) override { this->_inner->update(Curve(time, this->parameter())); }
};

NS_CC_END
