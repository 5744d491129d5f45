#pragma once

#include "cocos2d/action/FadeTo.h"

NS_CC_BEGIN

// Fades the target to full opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);

  FadeIn* clone() const override;
  // A FadeOut.
  FadeTo* reverse() const override;
};

NS_CC_END
