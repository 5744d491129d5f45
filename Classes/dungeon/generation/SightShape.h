#pragma once

#include "cocos2d/math/Vec2.h"

#include <vector>

// The octagon-like area of radius r around a cell that the hero sees and the fog opens.
// Rows at distance d from the centre hold min(3r - 2d, 2r + 1) cells; the shape is not clipped.
class SightShape {
 public:
  // Half width of the row ry (0 = the bottom row, 2r = the top row).
  static int rowHalfWidth(int radius, int row);
  // The cells around the centre, rows from the bottom up, each row left to right.
  static std::vector<cocos2d::Vec2> getSightCells(const cocos2d::Vec2& centre, int radius);
};
