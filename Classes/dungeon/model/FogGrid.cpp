/*
 * Keeps the fog of a grid as corner weights: opening one cell writes into up to four neighbouring
 * records, and a record gathers the weights of the cells that meet at its corner. Map cells come
 * in through openAround and openCells, lose the origin once and pass through openInto to
 * setCellOpen. The returned record indices tell the caller what was written.
 */
#include "dungeon/model/FogGrid.h"

#include "dungeon/generation/SightShape.h"

FogGrid::FogGrid(const cocos2d::Size& size, const cocos2d::Vec2& gridOrigin) : origin(gridOrigin)
{
  resetGrid(size);
}

void FogGrid::resetGrid(const cocos2d::Size& size)
{
  gridSize = size;
  shadowTiles.clear();
  for (int y = 0; y < gridHeight(); ++y) {
    // Row by row, because getShadowTileData finds a record at y * width + x.
    for (int x = 0; x < gridWidth(); ++x) {
      ShadowTileData record;
      record.pos = cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y));
      shadowTiles.push_back(record);
    }
  }
}

void FogGrid::resetShadow()
{
  for (auto& record : shadowTiles) {
    record.reset();
  }
}

bool FogGrid::isInGrid(const cocos2d::Vec2& fogCell) const
{
  const int x = static_cast<int>(fogCell.x);
  const int y = static_cast<int>(fogCell.y);
  return x >= 0 && x < gridWidth() && y >= 0 && y < gridHeight();
}

ShadowTileData& FogGrid::getShadowTileData(const cocos2d::Vec2& fogCell)
{
  // There is no range check here; setCellOpen asks isInGrid first.
  return shadowTiles[static_cast<size_t>(static_cast<int>(fogCell.y * gridSize.width + fogCell.x))];
}

const ShadowTileData& FogGrid::getShadowTileData(const cocos2d::Vec2& fogCell) const
{
  return shadowTiles[static_cast<size_t>(static_cast<int>(fogCell.y * gridSize.width + fogCell.x))];
}

std::vector<int> FogGrid::setCellOpen(const cocos2d::Vec2& fogCell, bool open)
{
  const int x = static_cast<int>(fogCell.x);
  const int y = static_cast<int>(fogCell.y);
  // The cell is the top-right of its own corner, top-left of the right one, and so on.
  struct Corner {
    int dx;
    int dy;
    std::int32_t ShadowTileData::*weight;
    std::int32_t value;
  };
  static constexpr Corner kCorners[] = {
      {0, 0, &ShadowTileData::topRight, 4},
      {1, 0, &ShadowTileData::topLeft, 8},
      {0, 1, &ShadowTileData::bottomRight, 1},
      {1, 1, &ShadowTileData::bottomLeft, 2},
  };
  std::vector<int> changed;
  // In a grid 10 wide, opening (2, 3) sets topRight 4 in record 32, topLeft 8 in 33, bottomRight 1
  // in 42 and bottomLeft 2 in 43. Corners past the edge are skipped.
  for (const auto& corner : kCorners) {
    const cocos2d::Vec2 at(static_cast<float>(x + corner.dx), static_cast<float>(y + corner.dy));
    if (isInGrid(at)) {
      getShadowTileData(at).*corner.weight = open ? corner.value : 0;
      changed.push_back((y + corner.dy) * gridWidth() + x + corner.dx);
    }
  }
  return changed;
}

void FogGrid::openInto(const cocos2d::Vec2& fogCell, std::vector<int>& touched)
{
  if (!isInGrid(fogCell)) {
    return;
  }
  const auto changed = setCellOpen(fogCell, true);
  // Neighbouring cells share records, so an index can be listed more than once.
  touched.insert(touched.end(), changed.begin(), changed.end());
}

std::vector<int> FogGrid::openAround(const cocos2d::Vec2& mapCell, int radius)
{
  std::vector<int> touched;
  // The shape is asked for in fog cells, so its cells go to openInto without taking the origin off
  // again.
  for (const auto& cell : SightShape::getSightCells(mapCell - origin, radius)) {
    openInto(cell, touched);
  }
  return touched;
}

std::vector<int> FogGrid::openCells(const std::vector<cocos2d::Vec2>& mapCells)
{
  std::vector<int> touched;
  for (const auto& cell : mapCells) {
    openInto(cell - origin, touched);
  }
  return touched;
}
