/*
 * Defines a pair of floats used for points, offsets and directions alike; Point is just another
 * name for it. Arithmetic comes as operators and as methods such as add() and scale() that change
 * the object in place. Lengths, dot and cross products are the base for normalising, projection
 * and angles. Rotation treats a vector as a complex number: forAngle() yields a unit vector and
 * rotate() multiplies by it.
 */
#pragma once

#include "cocos2d/math/MathBase.h"

NS_CC_BEGIN

class Vec2 {
 public:
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}
  // The pointer must refer to at least two floats.
  explicit Vec2(const float* array) : x(array[0]), y(array[1]) {}
  // The vector from p1 to p2.
  constexpr Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
  constexpr Vec2(const Vec2&) = default;
  constexpr Vec2& operator=(const Vec2&) = default;

  void set(float xx, float yy) { x = xx; y = yy; }
  void set(const float* array) { x = array[0]; y = array[1]; }
  void set(const Vec2& v) { *this = v; }
  void set(const Vec2& p1, const Vec2& p2) { x = p2.x - p1.x; y = p2.y - p1.y; }
  void setZero() { x = y = 0.0f; }
  void setPoint(float xx, float yy) { set(xx, yy); }

  // Exact test, so a tiny remainder left by arithmetic makes it false.
  bool isZero() const { return x == 0.0f && y == 0.0f; }
  bool isOne() const { return x == 1.0f && y == 1.0f; }

  void add(const Vec2& v) { x += v.x; y += v.y; }
  // dst may be one of the operands, since the sum is complete before it is stored; it must not be
  // null.
  static void add(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = v1 + v2; }
  void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
  static void subtract(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = v1 - v2; }
  void scale(float s) { x *= s; y *= s; }
  void scale(const Vec2& s) { x *= s.x; y *= s.y; }
  void negate() { x = -x; y = -y; }
  void clamp(const Vec2& min, const Vec2& max);
  static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);

  float length() const { return std::sqrt(x * x + y * y); }
  // Needs no square root and orders vectors the same way as length(), so it suits comparisons.
  float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& v) const { return (v - *this).length(); }
  float distanceSquared(const Vec2& v) const { return (v - *this).lengthSquared(); }
  float dot(const Vec2& v) const { return x * v.x + y * v.y; }
  static float dot(const Vec2& v1, const Vec2& v2) { return v1.dot(v2); }
  // Unsigned angle in radians between two vectors.
  static float angle(const Vec2& v1, const Vec2& v2);

  // Leaves a zero vector unchanged.
  void normalize();
  // Works on a copy, so a zero vector comes back as zero.
  Vec2 getNormalized() const;

  // This and the next three forward to the shorter-named methods above.
  float getLength() const { return length(); }
  float getLengthSq() const { return lengthSquared(); }
  float getDistance(const Vec2& other) const { return distance(other); }
  float getDistanceSq(const Vec2& other) const { return distanceSquared(other); }
  // Angle of this vector from the X axis, in radians.
  float getAngle() const { return std::atan2(y, x); }
  // Signed angle in radians from this vector to other.
  float getAngle(const Vec2& other) const;
  // Z part of the 3D cross product: positive when other lies counter-clockwise with Y up, zero
  // when both are parallel.
  float cross(const Vec2& other) const { return x * other.y - y * other.x; }
  // Quarter turn counter-clockwise with Y up: (1, 0) becomes (0, 1), while getRPerp() gives (0,
  // -1).
  Vec2 getPerp() const { return Vec2(-y, x); }
  Vec2 getRPerp() const { return Vec2(y, -x); }
  Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) * 0.5f, (y + other.y) * 0.5f); }
  Vec2 getClampPoint(const Vec2& min, const Vec2& max) const
  {
    // Each axis is clamped on its own, so min and max may be swapped on one axis and not the
    // other.
    return Vec2(clampf(x, min.x, max.x), clampf(y, min.y, max.y));
  }
  // The part of this vector along other: (3, 4) onto (2, 0) scales it by 6 / 4 and gives (3, 0).
  // other must not be zero, as its squared length is the divisor.
  Vec2 project(const Vec2& other) const { return other * (dot(other) / other.dot(other)); }
  // Complex multiplication: rotates this by other's angle and scales by its length.
  Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
  // Multiplies by the conjugate of other, which undoes rotate() when other has unit length;
  // otherwise the result also carries its squared length.
  Vec2 unrotate(const Vec2& other) const { return Vec2(x * other.x + y * other.y, y * other.x - x * other.y); }
  // Rotates this point in place by angle radians around point.
  void rotate(const Vec2& point, float angle);
  // Returns the turned point and leaves this one unchanged, unlike rotate() with a point and an
  // angle.
  Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
  // An alpha of 0 gives this vector and 1 gives other; values outside that range extrapolate.
  Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
  // Allows less than FLT_EPSILON per axis; fuzzyEquals() takes the tolerance from the caller and
  // accepts a difference equal to it.
  bool equals(const Vec2& target) const;
  bool fuzzyEquals(const Vec2& target, float variance) const;
  // Covers half the gap when elapsedTime equals responseTime; an elapsedTime of zero or less
  // changes nothing.
  void smooth(const Vec2& target, float elapsedTime, float responseTime);

  // Always of unit length up to rounding, so passing it to rotate() turns without scaling.
  static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

  // Lines A-B and C-D; S and T receive the hit parameters along each line.
  static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S = nullptr,
                              float* T = nullptr);
  // True when both pairs lie on the same infinite line, even if the stretches between the points
  // do not meet.
  static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  // Coincident lines give false here.
  static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

  constexpr Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
  constexpr Vec2& operator+=(const Vec2& v) { x += v.x; y += v.y; return *this; }
  constexpr Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
  constexpr Vec2& operator-=(const Vec2& v) { x -= v.x; y -= v.y; return *this; }
  constexpr Vec2 operator-() const { return Vec2(-x, -y); }
  constexpr Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
  constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Orders by x and uses y only to break ties, so (1, 9) < (2, 0); length plays no part.
  constexpr bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
  constexpr bool operator>(const Vec2& v) const { return x == v.x ? y > v.y : x > v.x; }
  constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
  constexpr bool operator!=(const Vec2& v) const { return !(*this == v); }

  // Only declared here because Vec2 is still incomplete inside its own body; the definitions
  // follow the class.
  static const Vec2 ZERO;
  static const Vec2 ONE;
  static const Vec2 UNIT_X;
  static const Vec2 UNIT_Y;
  // Anchors are fractions of width and height, from (0, 0) at bottom left to (1, 1) at top right.
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

// Inline lets all files that include the header share one object, and constexpr sets it before any
// dynamic initialisation runs.
inline constexpr Vec2 Vec2::ZERO(0.0f, 0.0f);
inline constexpr Vec2 Vec2::ONE(1.0f, 1.0f);
inline constexpr Vec2 Vec2::UNIT_X(1.0f, 0.0f);
inline constexpr Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

NS_CC_END
