#pragma once

#include "dungeon/model/PathGrid.h"

#include "cocos2d/math/Vec2.h"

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

  // Whether AStarFindPath::findPath(start, target, true) on this grid finds a path, answered by a
  // breadth-first flood: the search's retry without trap avoidance reaches every cell connected
  // under its rules, so visible traps do not change the answer.
  bool canReach(const cocos2d::Vec2& start, const cocos2d::Vec2& target) const;

  // Not passed through, though it may be the target.
  static bool isPathObstacle(const TileData& tile, bool explored, const HiddenMonsterQuery* monsters);

 private:
  // The tile at (x, y) when it stands in its own cell.
  const TileData* tileIn(int x, int y) const;

  const MapData& floor;
  const HiddenMonsterQuery* monsters;
};
