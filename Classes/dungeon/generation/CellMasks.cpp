/*
 * Turns a grid of solid and open cells into neighbour masks, with everything outside the grid
 * counting as open. Both fill functions go through getCellMask, which tests the cell itself before
 * its neighbours.
 */
#include "dungeon/generation/CellMasks.h"

#include <algorithm>

namespace {

bool isSolid(const CellGrid& grid, int columns, int rows, int x, int y)
{
  return x >= 0 && y >= 0 && x < columns && y < rows && grid[y][x] != 0;
}

} // namespace

int getNeighbourMask(const CellGrid& grid, int columns, int rows, int x, int y)
{
  if (x < 0 || y < 0 || x >= columns || y >= rows) {
    return 0;
  }
  int mask = 0;
  // Solid cells above and to the left give 1 + 8 = 9.
  mask |= isSolid(grid, columns, rows, x, y + 1) ? 1 : 0;
  mask |= isSolid(grid, columns, rows, x + 1, y) ? 2 : 0;
  mask |= isSolid(grid, columns, rows, x, y - 1) ? 4 : 0;
  mask |= isSolid(grid, columns, rows, x - 1, y) ? 8 : 0;
  return mask;
}

int getCellMask(const CellGrid& grid, int columns, int rows, int x, int y)
{
  if (!isSolid(grid, columns, rows, x, y)) {
    // Lies outside 0 to 15, so an open cell differs from a solid one without neighbours, which
    // gets 0.
    return 16;
  }
  return getNeighbourMask(grid, columns, rows, x, y);
}

// The caller must have sized mask to the grid.
void fillMaskRegion(const CellGrid& grid, int columns, int rows, int firstX, int firstY, int lastX, int lastY, CellGrid& mask)
{
  const int x0 = std::max(0, firstX);
  const int y0 = std::max(0, firstY);
  const int x1 = std::min(columns - 1, lastX);
  const int y1 = std::min(rows - 1, lastY);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      mask[y][x] = getCellMask(grid, columns, rows, x, y);
    }
  }
}

void fillMaskGrid(const CellGrid& grid, int columns, int rows, CellGrid& mask)
{
  fillMaskRegion(grid, columns, rows, 0, 0, columns - 1, rows - 1, mask);
}
