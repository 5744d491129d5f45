/*
 * Declares an interval action that wraps one finite-time action together with a run count, both
 * handed over through create() or initWithAction().
 */
#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned int times);

  ~Repeat() override;

  FiniteTimeAction* getInnerAction() const { return _innerAction; }
  void setInnerAction(FiniteTimeAction* action);

  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  bool isDone() const override;

  bool initWithAction(FiniteTimeAction* action, unsigned int times);

 private:
  unsigned int _times = 0;
  unsigned int _total = 0;  // runs completed
  bool _actionInstant = false;
  // Null until an action is supplied; setInnerAction() can exchange it later.
  FiniteTimeAction* _innerAction = nullptr;
};

NS_CC_END
