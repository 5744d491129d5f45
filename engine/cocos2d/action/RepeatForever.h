#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Restarts an action each time it ends; never done (stop it through the ActionManager).
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);

  ~RepeatForever() override;

  ActionInterval* getInnerAction() const { return _innerAction; }
  void setInnerAction(ActionInterval* action);

  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }

  bool initWithAction(ActionInterval* action);

 private:
  ActionInterval* _innerAction = nullptr;
};

NS_CC_END
