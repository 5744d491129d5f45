#pragma once

#include "cocos2d/math/Rect.h"

#include <cstddef>

NS_CC_BEGIN

// Area geometry for culling and for counting how often the screen is covered.
namespace ScreenCoverage {

// The area of triangle abc inside the rect (0 when they do not overlap).
float clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, const Rect& clip);

// The bounding box of a local rect under the 2D part of a column-major transform.
Rect transformedBounds(const float* m, const Rect& local);

// Whether the boxes together cover the whole box (a box without area is not covered). False as
// well when what is left of it falls apart into more pieces than are followed.
[[nodiscard]] bool coveredByBoxes(const Rect& box, const Rect* boxes, size_t count);

}  // namespace ScreenCoverage

NS_CC_END
