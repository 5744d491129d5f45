/*
 * Supplies the float constants, degree and radian conversions and the clamp that the vector and
 * rectangle code builds on.
 */
#pragma once

#include "cocos2d/base/Macros.h"

#include <cfloat>
#include <cmath>

#define MATH_PI 3.14159265358979323846f
#define MATH_PIOVER2 1.57079632679489661923f
#define MATH_PIX2 6.28318530717958647693f
#define MATH_E 2.71828182845904523536f
#define MATH_FLOAT_SMALL 1.0e-37f
// The normalize() methods compare squared lengths with this and leave shorter vectors as they are.
#define MATH_TOLERANCE 2e-37f
#define MATH_EPSILON 0.000001f
#define MATH_DEG_TO_RAD(x) ((x) * 0.0174532925f)
#define MATH_RAD_TO_DEG(x) ((x) * 57.29577951f)

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)

NS_CC_BEGIN

// Clamps value into [a, b]; the bounds may come in either order.
inline float clampf(float value, float minInclusive, float maxInclusive)
{
  // Swapping reversed bounds keeps the range usable: clampf(5, 10, 0) clamps to [0, 10] and gives
  // 5.
  if (minInclusive > maxInclusive) {
    float t = minInclusive;
    minInclusive = maxInclusive;
    maxInclusive = t;
  }
  return value < minInclusive ? minInclusive : (value < maxInclusive ? value : maxInclusive);
}

NS_CC_END
