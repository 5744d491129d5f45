/*
 * Lists the cells in sight of a centre row by row, with rowHalfWidth giving how far each row
 * reaches to either side.
 */
#include "dungeon/generation/SightShape.h"

#include <algorithm>

int SightShape::rowHalfWidth(int radius, int row)
{
  const int fromEdge = row <= radius ? row : 2 * radius - row;
  // Radius 3 gives widths 3, 5, 7, 7, 7, 5, 3, so half widths 1, 2, 3, 3, 3, 2, 1.
  const int width = std::min(radius + 2 * fromEdge, 2 * radius + 1);
  return (width - 1) / 2;
}

std::vector<cocos2d::Vec2> SightShape::getSightCells(const cocos2d::Vec2& centre, int radius)
{
  std::vector<cocos2d::Vec2> cells;
  const int cx = static_cast<int>(centre.x);
  const int bottom = static_cast<int>(centre.y - static_cast<float>(radius));
  for (int row = 0; row <= 2 * radius; ++row) {
    const int half = rowHalfWidth(radius, row);
    for (int x = cx - half; x <= cx + half; ++x) {
      cells.emplace_back(static_cast<float>(x), static_cast<float>(bottom + row));
    }
  }
  return cells;
}
