/*
 * Declares a relative rotation whose X and Y skews may turn by different amounts.
 */
#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Turns the target by an angle in degrees (clockwise).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);
  static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);

  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

 protected:
  // Change over the whole duration, set at init; clone() and reverse() need nothing else but the
  // duration.
  float _deltaAngleX = 0.0f;
  float _deltaAngleY = 0.0f;
  // Read from the target at each start.
  float _startAngleX = 0.0f;
  float _startAngleY = 0.0f;
};

NS_CC_END
