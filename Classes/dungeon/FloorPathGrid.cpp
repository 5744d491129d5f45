#include "dungeon/FloorPathGrid.h"

#include "dungeon/AStarFindPath.h"
#include "dungeon/MapData.h"
#include "dungeon/MapObjectData.h"
#include "dungeon/TileData.h"
#include "dungeon/TriggerObjectData.h"

#include <algorithm>

FloorPathGrid::FloorPathGrid(const MapData& mapData, const HiddenMonsterQuery* monsters)
    : width(mapData.width), height(mapData.height)
{
  std::vector<bool> explored(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  for (const auto& [cell, open] : mapData.exploredCells) {
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    if (open && mapData.containsCell(x, y)) {
      explored[static_cast<size_t>(y * width + x)] = true;
    }
  }
  cells.assign(explored.size(), PathCell());
  for (const TileData* tile : mapData.tiles) {
    if (!tile || !mapData.containsCell(tile->x, tile->y)) {
      continue;
    }
    const size_t index = static_cast<size_t>(tile->y * width + tile->x);
    PathCell& cell = cells[index];
    cell.hasTile = true;
    cell.blocking = AStarFindPath::isBlockingTile(*tile);
    cell.visibleTrap = std::any_of(tile->triggerObjects.begin(), tile->triggerObjects.end(),
                                   [](const TriggerObjectData* record) { return record->not_hide; });
    cell.obstacle = isPathObstacle(*tile, explored[index], monsters);
  }
}

bool FloorPathGrid::isPathObstacle(const TileData& tile, bool explored, const HiddenMonsterQuery* monsters)
{
  if (tile.occupyType == OCCUPY_MONSTER && monsters && monsters->isHiddenMonster(tile.objectID)) {
    return monsters->isMonsterShown(tile.x, tile.y);
  }
  return AStarFindPath::isObstacleKind(tile.type, tile.occupyType) || !explored;
}
