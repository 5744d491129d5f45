#pragma once

#include "cocos2d/action/CallFunc.h"

NS_CC_BEGIN

// Calls a function with the target node when it runs.
class CallFuncN : public CallFunc {
 public:
  static CallFuncN* create(const std::function<void(Node*)>& func);
  // Calls (selectorTarget->*selector)(node); the target is retained.
  static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);

  void execute() override;

  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;

  bool initWithFunction(const std::function<void(Node*)>& func);

 protected:
  SEL_CallFuncN _callFuncN = nullptr;
  std::function<void(Node*)> _functionN;
};

NS_CC_END
