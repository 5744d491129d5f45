#pragma once

#include "cocos2d/math/MathBase.h"

NS_CC_BEGIN

class MathUtil {
 public:
  // Moves *x towards target; responseTime is the time to cover most of the distance.
  static void smooth(float* x, float target, float elapsedTime, float responseTime);
  // As above with separate response times for rising and falling.
  static void smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime);
  static float lerp(float from, float to, float alpha) { return from * (1.0f - alpha) + to * alpha; }
};

NS_CC_END
