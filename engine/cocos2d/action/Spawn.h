#pragma once

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/base/Vector.h"

#include <cstdarg>

NS_CC_BEGIN

// Runs actions together, for as long as the longest; made of nested pairs.
class Spawn : public ActionInterval {
 public:
  // The list ends with nullptr.
  static Spawn* create(FiniteTimeAction* action1, ...) __attribute__((sentinel));
  static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
  static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
  static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

  ~Spawn() override;

  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  // The shorter action is followed by a delay so that both end together.
  bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

 private:
  FiniteTimeAction* _one = nullptr;
  FiniteTimeAction* _two = nullptr;
};

NS_CC_END
