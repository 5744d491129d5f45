#pragma once

#include "cocos2d/math/Size.h"

#include <algorithm>

NS_CC_BEGIN

class Rect {
 public:
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
  constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

  void setRect(float x, float y, float width, float height)
  {
    origin.set(x, y);
    size.setSize(width, height);
  }

  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width / 2.0f; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height / 2.0f; }
  float getMaxY() const { return origin.y + size.height; }

  bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
  // Edges count as inside.
  bool containsPoint(const Vec2& point) const;
  // Touching edges count as intersecting.
  bool intersectsRect(const Rect& rect) const
  {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() || rect.getMaxY() < getMinY());
  }
  bool intersectsCircle(const Vec2& center, float radius) const;
  // Smallest rect holding both; negative sizes are normalised first.
  Rect unionWithRect(const Rect& rect) const;
  // The part both rects share; an empty rect at the nearest corner when they do not meet.
  Rect intersection(const Rect& rect) const
  {
    const float left = std::max(getMinX(), rect.getMinX());
    const float bottom = std::max(getMinY(), rect.getMinY());
    const float right = std::min(getMaxX(), rect.getMaxX());
    const float top = std::min(getMaxY(), rect.getMaxY());
    if (right <= left || top <= bottom) {
      return Rect(left, bottom, 0, 0);
    }
    return Rect(left, bottom, right - left, top - bottom);
  }
  // Grows this rect to hold rect too.
  void merge(const Rect& rect);

  constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
  constexpr bool operator!=(const Rect& r) const { return !(*this == r); }

  static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

NS_CC_END
