#pragma once

#include "cocos2d/action/ScaleTo.h"

NS_CC_BEGIN

// Multiplies the target's scale by a factor (uniform or per axis).
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float s);
  static ScaleBy* create(float duration, float sx, float sy);

  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;
};

NS_CC_END
