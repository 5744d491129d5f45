#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Toggles the target's visibility blinks times; the original visibility comes back at stop.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int blinks);

  Blink* clone() const override;
  Blink* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float time) override;

  bool initWithDuration(float duration, int blinks);

 protected:
  int _times = 0;
  bool _originalState = true;
};

NS_CC_END
