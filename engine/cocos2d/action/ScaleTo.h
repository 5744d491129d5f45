#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Scales the target to a factor (uniform or per axis).
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float s);
  static ScaleTo* create(float duration, float sx, float sy);

  ScaleTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  ScaleTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  // Depth scales to sz too: a node scaled to 0 whole keeps its depth at 0 otherwise, and its
  // transform stays singular (no hit tests) after the action ends.
  bool initWithDuration(float duration, float sx, float sy, float sz = 1.0f);

 protected:
  float _startScaleX = 1.0f;
  float _startScaleY = 1.0f;
  float _endScaleX = 1.0f;
  float _endScaleY = 1.0f;
  float _startScaleZ = 1.0f;
  float _endScaleZ = 1.0f;
  float _deltaZ = 0.0f;
  float _deltaX = 0.0f;
  float _deltaY = 0.0f;
};

NS_CC_END
