/*
 * Declares an instant action that holds its callback in one of two forms, a selector with its
 * target or a std::function, and calls it through execute.
 */
#pragma once

#include "cocos2d/action/ActionInstant.h"

#include <functional>

NS_CC_BEGIN

// Calls a function when it runs.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(const std::function<void()>& func);
  // Calls (selectorTarget->*selector)(); the target is retained.
  static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);

  ~CallFunc() override;

  // Called by update; a subclass can override it to call back with other arguments.
  virtual void execute();
  Ref* getTargetCallback() const { return _selectorTarget; }

  CallFunc* clone() const override;
  CallFunc* reverse() const override;
  void update(float time) override;

  bool initWithFunction(const std::function<void()>& func);
  bool initWithTarget(Ref* selectorTarget);

 protected:
  void setSelectorTarget(Ref* selectorTarget);

  // Owned reference; change it through setSelectorTarget to keep the count right.
  Ref* _selectorTarget = nullptr;
  SEL_CallFunc _callFunc = nullptr;
  std::function<void()> _function;
};

NS_CC_END
