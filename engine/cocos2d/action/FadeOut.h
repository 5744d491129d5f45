#pragma once

#include "cocos2d/action/FadeTo.h"

NS_CC_BEGIN

// Fades the target to transparent.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);

  FadeOut* clone() const override;
  // A FadeIn.
  FadeTo* reverse() const override;
};

NS_CC_END
