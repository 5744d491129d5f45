/*
 * Works out exit and depth answers from the map record and the arguments alone, changing neither
 * map nor sight. The exit tests go from cheap to dear: mode before tiles, tiles before the floor
 * number, and a blocked exit before the path search.
 */
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/model/FloorConstants.h"

#include "dungeon/model/AStarFindPath.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>
#include <cmath>

bool FloorChecks::isExitSighted(const MapData& mapData, const FloorSight& sight, const cocos2d::Vec2& heroCell, int mode, int floor)
{
  // Wraps the known number in a reader so that both overloads share one set of rules.
  return isExitSighted(mapData, sight, heroCell, mode, [floor] { return floor; });
}

bool FloorChecks::isExitSighted(const MapData& mapData, const FloorSight& sight, const cocos2d::Vec2& heroCell, int mode,
                                const std::function<int()>& readFloor)
{
  if (mode != 1) {
    return false;
  }
  const std::vector<const TileData*> exits = mapData.exitTiles();
  const bool near = std::any_of(exits.begin(), exits.end(), [&](const TileData* tile) {
    return tile->type == TILE_EXIT && std::fabs(static_cast<float>(tile->x) - heroCell.x) <= kExitNearCells &&
           std::fabs(static_cast<float>(tile->y) - heroCell.y) <= kExitNearCells && sight.isCellExplored(tile->getCell());
  });
  if (!near) {
    return false;
  }
  const int floor = readFloor();
  return floor >= 1 && floor <= 100;
}

bool FloorChecks::isExitReachable(const MapData& mapData, const cocos2d::Vec2& heroCell, const HiddenMonsterQuery* monsters)
{
  const TileData* exitTile = mapData.firstExit();
  if (!exitTile || exitTile->getCell() == heroCell) {
    return true;
  }
  // A blocking exit tile is answered here, without building the path grid.
  if (AStarFindPath::isBlockingTile(*exitTile)) {
    return false;
  }
  return FloorPathGrid(mapData, monsters).canReach(heroCell, exitTile->getCell());
}

int FloorChecks::getFloorLevel(int mode, int floor, int ghostDungeonRows)
{
  // Modes 3 and 5 have a single boss floor, and mode 4 as many as the rows given. A restCount of 0
  // leaves the rest range empty, so such a number falls through to the next test.
  int bossCount = 5;
  int restCount = 10;
  if (mode == 3 || mode == 5) {
    bossCount = 1;
    restCount = 0;
  } else if (mode == 4) {
    bossCount = ghostDungeonRows;
    restCount = 0;
  }
  int level = floor;
  if (floor >= FloorConstants::kFirstBossFloor && floor < FloorConstants::kFirstBossFloor + bossCount) {
    // Neighbouring boss floors count 20 levels apart: 1003 in this range gives 1003 * 20 - 20000 =
    // 60. Rest floors below step by 10 in the same way.
    level = floor * 20 - 20000;
  } else if (floor >= FloorConstants::kFirstRestFloor && floor < FloorConstants::kFirstRestFloor + restCount) {
    level = floor * 10 - 20000;
  } else if (floor >= FloorConstants::kFixedFloor && floor <= FloorConstants::kLastSpecialRandomFloor) {
    level = mode == 3 ? 5 : 100;
  }
  // The cap covers the computed levels too: a boss floor worth 20 comes out as 5 in mode 3.
  return std::min(level, mode == 3 ? 5 : 100);
}
