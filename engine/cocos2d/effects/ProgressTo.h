#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

class ProgressTimer;

// Moves a ProgressTimer's percentage from its value at start to percent.
class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percent);

  bool initWithDuration(float duration, float percent);

  ProgressTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  ProgressTo* reverse() const override;
  // Logs when the target is not a ProgressTimer; the action then does nothing.
  void startWithTarget(Node* target) override;
  void update(float time) override;

 protected:
  ProgressTimer* _timer = nullptr;
  float _to = 0.0f;
  float _from = 0.0f;
};

NS_CC_END
