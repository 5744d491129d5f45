#include "dungeon/generation/CellMasks.h"

#include <gtest/gtest.h>

namespace {

CellGrid gridOf(const std::vector<std::string>& rowsTopFirst)
{
  CellGrid grid(rowsTopFirst.size(), std::vector<int>(rowsTopFirst.front().size(), 0));
  for (size_t row = 0; row < rowsTopFirst.size(); ++row) {
    for (size_t x = 0; x < rowsTopFirst[row].size(); ++x) {
      grid[rowsTopFirst.size() - 1 - row][x] = rowsTopFirst[row][x] == '#' ? 1 : 0;
    }
  }
  return grid;
}

struct MaskCase {
  std::vector<std::string> grid;
  int x;
  int y;
  int mask;
};

} // namespace

TEST(CellMasks, MasksCountSolidNeighboursUpRightDownLeft)
{
  const MaskCase cases[] = {
      {{"...", ".#.", "..."}, 1, 1, 0},   // lone solid cell
      {{".#.", ".##", "..."}, 1, 1, 3},   // solid above and to the right
      {{"###", "###", "###"}, 1, 1, 15},  // inside a block
      {{"###", "###", "###"}, 0, 0, 3},   // corner: off-grid neighbours count as open
      {{"...", ".#.", ".#."}, 1, 1, 4},   // solid below
      {{"...", "##.", "..."}, 1, 1, 8},   // solid to the left
      {{"###", "#.#", "###"}, 1, 1, 16},  // open cell whatever its neighbours
  };
  for (const MaskCase& c : cases) {
    const CellGrid grid = gridOf(c.grid);
    EXPECT_EQ(getCellMask(grid, 3, 3, c.x, c.y), c.mask) << c.x << "," << c.y;
  }
  EXPECT_EQ(getNeighbourMask(gridOf({"###", "###", "###"}), 3, 3, 3, 0), 0);
}

TEST(CellMasks, RegionIsClippedToTheGrid)
{
  const CellGrid grid = gridOf({"##", "##"});
  CellGrid mask(2, std::vector<int>(2, -1));
  fillMaskRegion(grid, 2, 2, -1, -1, 5, 5, mask);
  EXPECT_EQ(mask, (CellGrid{{3, 9}, {6, 12}}));  // bottom row first
}
