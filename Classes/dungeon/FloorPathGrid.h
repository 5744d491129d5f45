#pragma once

#include "dungeon/PathGrid.h"

#include <cstddef>
#include <vector>

class MapData;
class TileData;

// Which monsters hide until they show themselves, and whether the one on a cell has.
class HiddenMonsterQuery {
 public:
  virtual ~HiddenMonsterQuery() = default;
  virtual bool isHiddenMonster(int objectID) const = 0;
  virtual bool isMonsterShown(int x, int y) const = 0;
};

// A snapshot of a floor record for the path search: tiles, explored cells and monsters as they
// are when it is made. Make a new one after the floor changes.
class FloorPathGrid : public PathGrid {
 public:
  explicit FloorPathGrid(const MapData& mapData, const HiddenMonsterQuery* monsters = nullptr);

  int getPathWidth() const override { return width; }
  int getPathHeight() const override { return height; }
  PathCell getPathCell(int x, int y) const override { return cells[static_cast<std::size_t>(y * width + x)]; }

  // Not passed through, though it may be the target.
  static bool isPathObstacle(const TileData& tile, bool explored, const HiddenMonsterQuery* monsters);

 private:
  int width;
  int height;
  std::vector<PathCell> cells;
};
