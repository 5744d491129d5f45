/*
 * Implements clamping, the unsigned angle, normalising and tolerant comparison for Vec3.
 */
#include "cocos2d/math/Vec3.h"

NS_CC_BEGIN

void Vec3::clamp(const Vec3& min, const Vec3& max)
{
  x = clampf(x, min.x, max.x);
  y = clampf(y, min.y, max.y);
  z = clampf(z, min.z, max.z);
}

float Vec3::angle(const Vec3& v1, const Vec3& v2)
{
  // Cross length and dot share the same scale, so the inputs need no normalising; the constant
  // keeps atan2 away from (0, 0).
  return std::atan2(getCross(v1, v2).length() + MATH_FLOAT_SMALL, dot(v1, v2));
}

void Vec3::normalize()
{
  float n = lengthSquared();
  if (n == 1.0f || n < MATH_TOLERANCE) return;
  *this *= 1.0f / std::sqrt(n);
}

Vec3 Vec3::getNormalized() const
{
  Vec3 v(*this);
  v.normalize();
  return v;
}

bool Vec3::fuzzyEquals(const Vec3& b, float var) const
{
  return std::fabs(x - b.x) <= var && std::fabs(y - b.y) <= var && std::fabs(z - b.z) <= var;
}

NS_CC_END
