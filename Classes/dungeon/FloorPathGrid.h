#pragma once

#include "dungeon/PathGrid.h"

class MapData;
class TileData;

// Which monsters hide until they show themselves, and whether the one on a cell has.
class HiddenMonsterQuery {
 public:
  virtual ~HiddenMonsterQuery() = default;
  virtual bool isHiddenMonster(int objectID) const = 0;
  virtual bool isMonsterShown(int x, int y) const = 0;
};

// A floor record as the path search sees it: each cell is read from the tiles, explored cells and
// monsters when the search asks for it, so making one costs nothing and it follows the floor.
class FloorPathGrid : public PathGrid {
 public:
  explicit FloorPathGrid(const MapData& mapData, const HiddenMonsterQuery* monsters = nullptr);

  int getPathWidth() const override;
  int getPathHeight() const override;
  PathCell getPathCell(int x, int y) const override;

  // Not passed through, though it may be the target.
  static bool isPathObstacle(const TileData& tile, bool explored, const HiddenMonsterQuery* monsters);

 private:
  const MapData& floor;
  const HiddenMonsterQuery* monsters;
};
