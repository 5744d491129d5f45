/*
 * Defines a vector of three floats with dot and cross products, lengths, interpolation and exact
 * or tolerant comparison. Methods such as add() and scale() change the object in place, while the
 * plain arithmetic operators return a new value. Both cross() forms take their result from
 * getCross(), so the formula exists once.
 */
#pragma once

#include "cocos2d/math/MathBase.h"

NS_CC_BEGIN

class Vec3 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  // The pointer must refer to at least three floats.
  explicit Vec3(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}
  constexpr Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}

  void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
  void set(const float* array) { set(array[0], array[1], array[2]); }
  void set(const Vec3& v) { *this = v; }
  // The difference is complete before it is assigned, so p1 or p2 may be this object.
  void set(const Vec3& p1, const Vec3& p2) { *this = p2 - p1; }
  void setZero() { x = y = z = 0.0f; }
  bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
  bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

  void add(const Vec3& v) { *this += v; }
  void add(float xx, float yy, float zz) { x += xx; y += yy; z += zz; }
  void subtract(const Vec3& v) { *this -= v; }
  void scale(float s) { *this *= s; }
  void negate() { x = -x; y = -y; z = -z; }
  void clamp(const Vec3& min, const Vec3& max);

  float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
  static float dot(const Vec3& v1, const Vec3& v2) { return v1.dot(v2); }
  // getCross() returns a finished temporary, so no component is overwritten while it is still
  // being read.
  void cross(const Vec3& v) { *this = getCross(*this, v); }
  static void cross(const Vec3& v1, const Vec3& v2, Vec3* dst) { *dst = getCross(v1, v2); }
  static constexpr Vec3 getCross(const Vec3& a, const Vec3& b)
  {
    // The order of arguments sets the sign: UNIT_X with UNIT_Y gives UNIT_Z, swapped they give its
    // negative. Parallel vectors give zero.
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  }
  // Angle in radians from 0 to pi, the same for either order of arguments.
  static float angle(const Vec3& v1, const Vec3& v2);

  float length() const { return std::sqrt(lengthSquared()); }
  float lengthSquared() const { return x * x + y * y + z * z; }
  float distance(const Vec3& v) const { return (v - *this).length(); }
  float distanceSquared(const Vec3& v) const { return (v - *this).lengthSquared(); }
  // Leaves a zero vector unchanged.
  void normalize();
  Vec3 getNormalized() const;
  // alpha is not clamped: 0 gives this vector, 1 gives target, and values beyond extrapolate.
  Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }
  // Checks each axis separately rather than the distance, and a difference equal to variance still
  // passes.
  bool fuzzyEquals(const Vec3& target, float variance) const;

  constexpr Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
  constexpr Vec3& operator+=(const Vec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
  constexpr Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
  constexpr Vec3& operator-=(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  constexpr Vec3 operator-() const { return Vec3(-x, -y, -z); }
  constexpr Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
  constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact on all axes; fuzzyEquals() suits values that carry rounding errors.
  constexpr bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
  constexpr bool operator!=(const Vec3& v) const { return !(*this == v); }

  static const Vec3 ZERO;
  static const Vec3 ONE;
  static const Vec3 UNIT_X;
  static const Vec3 UNIT_Y;
  static const Vec3 UNIT_Z;
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

// Defined after the class because a constexpr object needs the complete type.
inline constexpr Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
inline constexpr Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
inline constexpr Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

NS_CC_END
