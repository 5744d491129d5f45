/*
 * Defines a vector of four floats in which w counts like the other three: it enters sums, dot
 * products, lengths and normalising on equal terms. Methods such as add() and scale() go through
 * the compound operators and change the object, while the plain operators return a new value.
 * lengthSquared() is the base for length(), both distances and normalize().
 */
#pragma once

#include "cocos2d/math/MathBase.h"

NS_CC_BEGIN

class Vec4 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
  // The pointer must refer to at least four floats.
  explicit Vec4(const float* a) : x(a[0]), y(a[1]), z(a[2]), w(a[3]) {}

  void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
  void set(const float* a) { set(a[0], a[1], a[2], a[3]); }
  void set(const Vec4& v) { *this = v; }
  // Exact test on all four components, w included, so (0, 0, 0, 1) is not zero.
  bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
  bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

  void add(const Vec4& v) { *this += v; }
  void subtract(const Vec4& v) { *this -= v; }
  void scale(float s) { *this *= s; }
  void negate() { x = -x; y = -y; z = -z; w = -w; }
  float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
  static float dot(const Vec4& v1, const Vec4& v2) { return v1.dot(v2); }
  float length() const { return std::sqrt(lengthSquared()); }
  // The dot product of a vector with itself is the sum of its squares.
  float lengthSquared() const { return dot(*this); }
  float distance(const Vec4& v) const { return (v - *this).length(); }
  float distanceSquared(const Vec4& v) const { return (v - *this).lengthSquared(); }
  // Leaves a zero vector unchanged.
  void normalize()
  {
    float n = lengthSquared();
    // Unit vectors need no work, and tiny ones would mean dividing by almost zero. For (2, 2, 2,
    // 2) n is 16, so each component is scaled by 0.25 to 0.5.
    if (n == 1.0f || n < MATH_TOLERANCE) return;
    *this *= 1.0f / std::sqrt(n);
  }
  // Leaves this object unchanged by normalising a copy.
  Vec4 getNormalized() const
  {
    Vec4 v(*this);
    v.normalize();
    return v;
  }

  constexpr Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
  constexpr Vec4& operator+=(const Vec4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
  constexpr Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
  constexpr Vec4& operator-=(const Vec4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
  constexpr Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
  constexpr Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
  constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  // s is not checked, so the caller must rule out zero.
  constexpr Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
  constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
  // Exact comparison, with no tolerance for rounding.
  constexpr bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  constexpr bool operator!=(const Vec4& v) const { return !(*this == v); }

  static const Vec4 ZERO;
  static const Vec4 ONE;
  static const Vec4 UNIT_X;
  static const Vec4 UNIT_Y;
  static const Vec4 UNIT_Z;
  static const Vec4 UNIT_W;
};

// Lets the scalar stand on the left, as in 2.0f * v.
constexpr Vec4 operator*(float s, const Vec4& v) { return v * s; }

// One shared object across all including files, ready before dynamic initialisation starts.
inline constexpr Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr Vec4 Vec4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Vec4 Vec4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
inline constexpr Vec4 Vec4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
inline constexpr Vec4 Vec4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);

NS_CC_END
