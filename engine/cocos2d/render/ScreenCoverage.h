#pragma once

#include "cocos2d/math/Rect.h"

NS_CC_BEGIN

// Area geometry for culling and for counting how often the screen is covered.
namespace ScreenCoverage {

// The area of triangle abc inside the rect (0 when they do not overlap).
float clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, const Rect& clip);

// The bounding box of a local rect under the 2D part of a column-major transform.
Rect transformedBounds(const float* m, const Rect& local);

}  // namespace ScreenCoverage

NS_CC_END
