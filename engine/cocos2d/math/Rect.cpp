/*
 * Tests points and circles against a rectangle and joins two rectangles into one that covers both.
 */
#include "cocos2d/math/Rect.h"

#include <algorithm>

NS_CC_BEGIN

bool Rect::containsPoint(const Vec2& point) const
{
  return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const
{
  // Clamping the centre to the rect gives the rect's closest point, which is the centre itself
  // when it lies inside.
  const Vec2 nearest(clampf(center.x, getMinX(), getMaxX()), clampf(center.y, getMinY(), getMaxY()));
  // Comparing squares avoids a square root; a circle that just touches an edge counts.
  return nearest.distanceSquared(center) <= radius * radius;
}

Rect Rect::unionWithRect(const Rect& rect) const
{
  // With a negative width getMaxX() is the left edge, so both ends of each rect compete.
  const float left = std::min({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
  const float right = std::max({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
  const float bottom = std::min({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
  const float top = std::max({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
  return Rect(left, bottom, right - left, top - bottom);
}

void Rect::merge(const Rect& rect) { *this = unionWithRect(rect); }

NS_CC_END
