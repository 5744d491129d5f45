/*
 * Answers path questions about a floor by reading it live, with no copy of its cells. getPathCell
 * describes one cell to the search, and canReach floods the same cells itself when only yes or no
 * is wanted. Both judge cells through tileIn, isBlockingTile and isPathObstacle, so a change to
 * these rules reaches both answers. The MapData and the monster query are held by reference and
 * pointer and must outlive the grid.
 */
#include "dungeon/model/FloorPathGrid.h"

#include "dungeon/model/AStarFindPath.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

FloorPathGrid::FloorPathGrid(const MapData& mapData, const HiddenMonsterQuery* hiddenMonsters)
    : floor(mapData), monsters(hiddenMonsters)
{
}

int FloorPathGrid::getPathWidth() const { return floor.width; }

int FloorPathGrid::getPathHeight() const { return floor.height; }

const TileData* FloorPathGrid::tileIn(int x, int y) const
{
  const TileData* tile = floor.tileAt(x, y);
  return tile && tile->x == x && tile->y == y ? tile : nullptr;
}

PathCell FloorPathGrid::getPathCell(int x, int y) const
{
  PathCell cell;
  const TileData* tile = tileIn(x, y);
  // Without a tile the default cell goes back before the explored grid is read, as
  // isExploredInside does not check its range.
  if (!tile) {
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
  // For a hidden monster only its shown state counts: the cell is open until the monster shows
  // itself, even when unexplored. Without a query, monsters go by the ordinary kind test.
  if (tile.occupyType == OCCUPY_MONSTER && monsters && monsters->isHiddenMonster(tile.objectID)) {
    return monsters->isMonsterShown(tile.x, tile.y);
  }
  return AStarFindPath::isObstacleKind(tile.type, tile.occupyType) || !explored;
}

bool FloorPathGrid::canReach(const cocos2d::Vec2& start, const cocos2d::Vec2& target) const
{
  const int width = floor.width;
  const int height = floor.height;
  const int sx = static_cast<int>(start.x);
  const int sy = static_cast<int>(start.y);
  const int tx = static_cast<int>(target.x);
  const int ty = static_cast<int>(target.y);
  // The casts drop fractions, so 2.5 becomes 2 and no longer equals its source.
  const bool integral = static_cast<float>(sx) == start.x && static_cast<float>(sy) == start.y && static_cast<float>(tx) == target.x &&
                        static_cast<float>(ty) == target.y;
  if (!integral || !floor.containsCell(sx, sy) || !floor.containsCell(tx, ty)) {
    AStarFindPath search(*this);  // the search's own rules for cells between or off the grid
    return search.findPath(start, target, true) != nullptr;
  }
  if (sx == tx && sy == ty) {
    return false;  // the search never steps onto its own start
  }
  const TileData* goal = tileIn(tx, ty);
  // The target is tested for blocking only, not as an obstacle, so a cell with an occupant can
  // still be reached.
  if (!goal || AStarFindPath::isBlockingTile(*goal)) {
    return false;
  }
  // Each cell is looked at once: seen marks the cells queued and the cells refused.
  const int targetIndex = ty * width + tx;
  std::vector<std::uint8_t> seen(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  std::vector<int> queue;
  queue.reserve(seen.size());
  // The start is queued untested, since the walker already stands there. Cells are numbered row by
  // row: at width 10, (3, 2) is 23, and 23 % 10 and 23 / 10 give 3 and 2 back.
  queue.push_back(sy * width + sx);
  seen[static_cast<size_t>(queue.back())] = 1;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head] % width;
    const int y = queue[head] / width;
    const int next[4][2] = {{x, y + 1}, {x, y - 1}, {x - 1, y}, {x + 1, y}};
    for (const auto& [nx, ny] : next) {
      // This must come before the index is worked out, or x = -1 would name the last cell of the
      // row below.
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
        continue;
      }
      const int index = ny * width + nx;
      if (seen[static_cast<size_t>(index)]) {
        continue;
      }
      if (index == targetIndex) {
        return true;
      }
      seen[static_cast<size_t>(index)] = 1;
      const TileData* tile = tileIn(nx, ny);
      if (tile && !AStarFindPath::isBlockingTile(*tile) &&
          !isPathObstacle(*tile, floor.exploredCells.isExploredInside(nx, ny), monsters)) {
        queue.push_back(index);
      }
    }
  }
  return false;
}
