/*
 * Holds a width and height pair with component-wise arithmetic and conversions to and from Vec2.
 */
#pragma once

#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

class Size {
 public:
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  // Explicit, while the conversion to Vec2 is implicit: a Size passes where a Vec2 is expected,
  // but a point becomes a Size only on request.
  explicit constexpr Size(const Vec2& point) : width(point.x), height(point.y) {}
  constexpr operator Vec2() const { return Vec2(width, height); }

  void setSize(float w, float h) { width = w; height = h; }
  // Equal within FLT_EPSILON on both sides.
  bool equals(const Size& target) const
  {
    // The tolerance is absolute, so from 1 upwards, where neighbouring floats lie at least
    // FLT_EPSILON apart, this amounts to exact equality.
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
  }

  constexpr Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
  constexpr Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
  constexpr Size operator*(float a) const { return Size(width * a, height * a); }
  constexpr Size operator/(float a) const { return Size(width / a, height / a); }
  // Exact comparison, with no tolerance as in equals().
  constexpr bool operator==(const Size& s) const { return width == s.width && height == s.height; }
  constexpr bool operator!=(const Size& s) const { return !(*this == s); }

  static const Size ZERO;
};

inline constexpr Size Size::ZERO(0.0f, 0.0f);

NS_CC_END
