#pragma once

#include "cocos2d/action/FiniteTimeAction.h"

NS_CC_BEGIN

// An action spread over its duration. The first step after start counts as elapsed 0, so the
// target shows the start state on that frame (a zero-length action ends on it); update receives
// the progress clamped to [0, 1].
class ActionInterval : public FiniteTimeAction {
 public:
  float getElapsed() const { return _elapsed; }

  void setAmplitudeRate(float amp) { _amplitudeRate = amp; }
  float getAmplitudeRate() const { return _amplitudeRate; }

  bool isDone() const override;
  void step(float dt) override;
  void startWithTarget(Node* target) override;

  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override = 0;

 protected:
  ActionInterval() = default;
  // A zero duration becomes the smallest positive one.
  bool initWithDuration(float d);

  float _elapsed = 0.0f;
  bool _firstTick = true;
  float _amplitudeRate = 1.0f;
};

NS_CC_END
