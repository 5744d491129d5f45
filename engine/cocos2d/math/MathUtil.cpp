/*
 * Moves a float towards a target by the share elapsedTime / (elapsedTime + response time), which
 * stays below 1 for positive times.
 */
#include "cocos2d/math/MathUtil.h"

NS_CC_BEGIN

void MathUtil::smooth(float* x, float target, float elapsedTime, float responseTime)
{
  // With 1 elapsed and a response of 3, a value at 0 heading for 8 moves to 2.
  if (elapsedTime > 0) *x += (target - *x) * elapsedTime / (elapsedTime + responseTime);
}

void MathUtil::smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime)
{
  if (elapsedTime > 0) {
    const float delta = target - *x;
    *x += delta * elapsedTime / (elapsedTime + (delta > 0 ? riseTime : fallTime));
  }
}

NS_CC_END
