#pragma once

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <algorithm>

namespace test_support {

// Which way a chevron arrow drawn on screen points, as a player sees it (flips and turns included):
// +1 right, -1 left, 0 when its tip (the brightest column of its middle row) stands over its arms'
// (the brightest column a fifth of its height higher).
inline int arrowPointing(const cocos2d::testing::TestDriver& driver, cocos2d::Node* arrow)
{
  using cocos2d::Vec2;
  const cocos2d::Size size = arrow->getContentSize();
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
    const Vec2 world = arrow->convertToWorldSpace(corner);
    left = std::min(left, world.x);
    right = std::max(right, world.x);
    bottom = std::min(bottom, world.y);
    top = std::max(top, world.y);
  }
  const auto brightestX = [&](float y) {
    float best = left;
    int bestLight = -1;
    for (float x = left + 0.5f; x < right; x += 1.0f) {
      const cocos2d::Color4B c = driver.readPixel(Vec2(x, y));
      if (c.r + c.g + c.b > bestLight) {
        bestLight = c.r + c.g + c.b;
        best = x;
      }
    }
    return best;
  };
  const float middle = (bottom + top) / 2;
  const float tip = brightestX(middle), arm = brightestX(middle + (top - bottom) * 0.2f);
  return tip > arm ? 1 : (tip < arm ? -1 : 0);
}

}  // namespace test_support
