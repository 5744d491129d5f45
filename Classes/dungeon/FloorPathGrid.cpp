/*
 * Answers the path search's questions about a floor, working out each cell afresh from its tile,
 * the explored cells and an optional monster query. The floor and the query are not owned, so both
 * must outlive the grid.
 */
#include "dungeon/FloorPathGrid.h"

#include "dungeon/AStarFindPath.h"
#include "dungeon/MapData.h"
#include "dungeon/MapObjectData.h"
#include "dungeon/TileData.h"
#include "dungeon/TriggerObjectData.h"

#include <algorithm>

FloorPathGrid::FloorPathGrid(const MapData& mapData, const HiddenMonsterQuery* hiddenMonsters)
    : floor(mapData), monsters(hiddenMonsters)
{
}

int FloorPathGrid::getPathWidth() const { return floor.width; }

int FloorPathGrid::getPathHeight() const { return floor.height; }

PathCell FloorPathGrid::getPathCell(int x, int y) const
{
  PathCell cell;
  const TileData* tile = floor.tileAt(x, y);
  // The tile must carry the very coordinates asked for; otherwise the cell goes back in its
  // default state.
  if (!tile || tile->x != x || tile->y != y) {
    return cell;
  }
  cell.hasTile = true;
  cell.blocking = AStarFindPath::isBlockingTile(*tile);
  cell.visibleTrap = std::any_of(tile->triggerObjects.begin(), tile->triggerObjects.end(),
                                 [](const TriggerObjectData* record) { return record->not_hide; });
  cell.obstacle = isPathObstacle(*tile, floor.exploredCells.isExploredInside(x, y), monsters);
  return cell;
}

bool FloorPathGrid::isPathObstacle(const TileData& tile, bool explored, const HiddenMonsterQuery* monsters)
{
  // For a hidden monster only its shown state counts: until it shows itself the cell is no
  // obstacle, even when unexplored. Without a query this case is passed over and the general rule
  // below applies.
  if (tile.occupyType == OCCUPY_MONSTER && monsters && monsters->isHiddenMonster(tile.objectID)) {
    return monsters->isMonsterShown(tile.x, tile.y);
  }
  return AStarFindPath::isObstacleKind(tile.type, tile.occupyType) || !explored;
}
