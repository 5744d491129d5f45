#pragma once

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/base/Vector.h"

#include <cstdarg>

NS_CC_BEGIN

// Runs actions one after the other; made of nested pairs.
class Sequence : public ActionInterval {
 public:
  // The list ends with nullptr.
  static Sequence* create(FiniteTimeAction* action1, ...) __attribute__((sentinel));
  static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
  static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
  static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

  ~Sequence() override;

  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

 private:
  FiniteTimeAction* _actions[2] = {nullptr, nullptr};
  float _split = 0.0f;  // the progress at which the second action starts
  int _last = -1;       // the action updated last, -1 before the first update
};

NS_CC_END
