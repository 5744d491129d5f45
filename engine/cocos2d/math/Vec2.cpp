/*
 * Implements clamping, angles, normalising, rotation, smoothing and line tests for Vec2. Rotation
 * about a pivot shifts the point to the pivot, multiplies by the unit vector from forAngle() and
 * shifts back. The line tests share lineParameters(), whose zero denominator separates parallel
 * lines from crossing ones.
 */
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

void Vec2::clamp(const Vec2& min, const Vec2& max) { *this = getClampPoint(min, max); }

void Vec2::clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst) { *dst = v.getClampPoint(min, max); }

float Vec2::angle(const Vec2& v1, const Vec2& v2)
{
  float dz = v1.x * v2.y - v1.y * v2.x;
  // The small constant keeps the first argument above zero, so a zero vector gives pi/2 rather
  // than the angle of (0, 0).
  return std::atan2(std::fabs(dz) + MATH_FLOAT_SMALL, dot(v1, v2));
}

void Vec2::normalize()
{
  float n = lengthSquared();
  // Skips vectors already of unit length and avoids dividing by a length of zero or close to it.
  if (n == 1.0f || n < MATH_TOLERANCE) return;
  float inv = 1.0f / std::sqrt(n);
  x *= inv;
  y *= inv;
}

Vec2 Vec2::getNormalized() const
{
  Vec2 v(*this);
  v.normalize();
  return v;
}

float Vec2::getAngle(const Vec2& other) const
{
  Vec2 a = getNormalized();
  Vec2 b = other.getNormalized();
  // For unit vectors cross is the sine and dot the cosine, so the sign follows the turn: (1, 0) to
  // (0, 1) gives pi/2, the reverse -pi/2.
  float result = std::atan2(a.cross(b), a.dot(b));
  return std::fabs(result) < FLT_EPSILON ? 0.0f : result;
}

void Vec2::rotate(const Vec2& point, float angle) { *this = rotateByAngle(point, angle); }

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const
{
  return pivot + (*this - pivot).rotate(forAngle(angle));
}

bool Vec2::equals(const Vec2& target) const
{
  return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool Vec2::fuzzyEquals(const Vec2& target, float variance) const
{
  return x - variance <= target.x && target.x <= x + variance && y - variance <= target.y &&
         target.y <= y + variance;
}

void Vec2::smooth(const Vec2& target, float elapsedTime, float responseTime)
{
  if (elapsedTime > 0) *this += (target - *this) * (elapsedTime / (elapsedTime + responseTime));
}

namespace {

// Solves A + S*(B-A) = C + T*(D-C); returns the denominator (zero for parallel lines).
float lineParameters(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T)
{
  // Cross product of the two directions. S and T are handed back undivided, so a caller must rule
  // out zero before dividing by it.
  const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
  *S = (D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x);
  *T = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);
  return denom;
}

}  // namespace

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T)
{
  // Two equal points have no direction and define no line.
  if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
  float s = 0, t = 0;
  const float denom = lineParameters(A, B, C, D, &s, &t);
  if (denom == 0) return false;
  if (S) *S = s / denom;
  if (T) *T = t / denom;
  return true;
}

bool Vec2::isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D)
{
  if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
  float s = 0, t = 0;
  if (lineParameters(A, B, C, D, &s, &t) != 0) return false;
  // On parallel lines a zero numerator means one line's start lies on the other, so they coincide;
  // isLineOverlap() reports that case.
  return !(s == 0 || t == 0);
}

bool Vec2::isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D)
{
  if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
  float s = 0, t = 0;
  return lineParameters(A, B, C, D, &s, &t) == 0 && (s == 0 || t == 0);
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D)
{
  float s = 0, t = 0;
  // s and t run from 0 to 1 between the endpoints, so segments that cross at an end count;
  // parallel ones give false.
  return isLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D)
{
  float s = 0, t = 0;
  // For (0, 0)-(4, 0) and (1, -1)-(1, 1), s is 2 / 8 = 0.25 and the point is (1, 0).
  if (isLineIntersect(A, B, C, D, &s, &t)) return A + (B - A) * s;
  // Lines without a single crossing give ZERO, the same value as a crossing at the origin.
  return Vec2::ZERO;
}

NS_CC_END
