#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Runs an action on another node than the one it was started on (inside a Sequence, say).
// Retains that node and the action.
class TargetedAction : public ActionInterval {
 public:
  static TargetedAction* create(Node* target, FiniteTimeAction* action);

  ~TargetedAction() override;

  Node* getForcedTarget() const { return _forcedTarget; }
  void setForcedTarget(Node* forcedTarget);

  TargetedAction* clone() const override;
  TargetedAction* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float time) override;

  bool initWithTarget(Node* target, FiniteTimeAction* action);

 private:
  FiniteTimeAction* _action = nullptr;
  Node* _forcedTarget = nullptr;
};

NS_CC_END
