// Cell queries and cell changes of the current floor.
#include "dungeon/model/MapManager.h"

#include "data/RandomSource.h"
#include "dungeon/generation/CellMasks.h"
#include "dungeon/model/FloorTiling.h"

#include "cocos2d/base/Director.h"
#include "data/HeaderStringConstants.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Looks up cells of the loaded floor and changes them while keeping tiles, wall grid, masks and
// zones in step. Lookups go through getTileData, which yields null off the floor. A change enters
// at breakWall, setTileOccupied or clearTileContent, or directly at setOccupyType or setTileType;
// these two write the tile, refresh the wall grid where needed, let zones reclaim the cell and
// then post events. All of them work on current.mapData. Masks are computed from the wall grid, so
// the wall grid has to be written first.
bool isOneOf(int value, std::initializer_list<int> values)
{
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool contains(const std::vector<cocos2d::Vec2>& cells, const cocos2d::Vec2& cell)
{
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Cell (5,7) gives origin (4,6) and size 3, so columns 4 to 6 and rows 6 to 8. At the floor's edge
// the block reaches outside; getTilesInRect and clampRectToFloor cut it back.
cocos2d::Rect blockAround(const cocos2d::Vec2& cell) { return cocos2d::Rect(cell.x - 1, cell.y - 1, 3, 3); }

} // namespace

// Null means either that no floor is loaded or that the cell is not on it. The lookup uses find,
// so asking for an unknown cell adds no entry.
TileData* MapManager::getTileData(const cocos2d::Vec2& cell) const
{
  if (!current.mapData) {
    return nullptr;
  }
  const auto it = current.mapData->tileByCell.find(cell);
  return it == current.mapData->tileByCell.end() ? nullptr : it->second;
}

// 999 stands for "no tile", which lets a caller compare types without a null check.
int MapManager::getTileType(const cocos2d::Vec2& cell) const
{
  const TileData* tile = getTileData(cell);
  return tile ? tile->type : 999;
}

// The direction codes are 0 for +y, 1 for -y, 2 for +x and 3 for -x; another code returns the cell
// unchanged. Stepping from (4,4) in direction 3 by 2 gives (2,4). The result is not checked
// against the floor, so it may name a cell for which getTileData returns null.
cocos2d::Vec2 MapManager::stepCell(const cocos2d::Vec2& cell, int direction, int n)
{
  const float step = static_cast<float>(n);
  switch (direction) {
    case 0: return cocos2d::Vec2(cell.x, cell.y + step);
    case 1: return cocos2d::Vec2(cell.x, cell.y - step);
    case 2: return cocos2d::Vec2(cell.x + step, cell.y);
    case 3: return cocos2d::Vec2(cell.x - step, cell.y);
    default: return cell;
  }
}

// The margin shrinks the accepted area on all four sides. A rect at (2,3) sized 4 by 5 covers
// columns 2 to 5 and rows 3 to 7; with margin 1 it accepts columns 3 to 4 and rows 4 to 6.
bool MapManager::isCellInRect(const cocos2d::Vec2& cell, const cocos2d::Rect& rect, bool allowCorners, int margin)
{
  const int x0 = static_cast<int>(rect.getMinX());
  // The rect's maximum is exclusive, so 1 is taken off to get the last cell inside.
  const int x1 = static_cast<int>(rect.getMaxX() - 1);
  const int y0 = static_cast<int>(rect.getMinY());
  const int y1 = static_cast<int>(rect.getMaxY() - 1);
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  if (x < x0 + margin || x > x1 - margin || y < y0 + margin || y > y1 - margin) {
    return false;
  }
  if (allowCorners) {
    return true;
  }
  // Corners are those of the full rect, not of the shrunken one. From margin 1 upwards no accepted
  // cell lies on them, so allowCorners then makes no difference.
  const bool cornerColumn = x == x0 || x == x1;
  const bool cornerRow = y == y0 || y == y1;
  return !(cornerColumn && cornerRow);
}

// On a 10 by 8 floor margin 1 accepts columns 1 to 8 and rows 1 to 6, leaving out the outer ring.
bool MapManager::isCellOnFloor(const cocos2d::Vec2& cell, int margin) const
{
  if (!current.mapData) {
    return false;
  }
  return isCellInRect(cell, cocos2d::Rect(0, 0, static_cast<float>(current.mapData->width), static_cast<float>(current.mapData->height)), true, margin);
}

// Tiles come row by row, with x running fastest. A rect that hangs over the edge yields just the
// part on the floor: the block around (0,0) has origin (-1,-1) and gives the four tiles of columns
// 0 to 1 and rows 0 to 1.
std::vector<TileData*> MapManager::getTilesInRect(const cocos2d::Rect& rect) const
{
  std::vector<TileData*> result;
  if (!current.mapData) {
    return result;
  }
  const int x0 = std::max(0, static_cast<int>(rect.origin.x));
  const int y0 = std::max(0, static_cast<int>(rect.origin.y));
  const int x1 = std::min(current.mapData->width - 1, static_cast<int>(rect.origin.x + rect.size.width - 1));
  const int y1 = std::min(current.mapData->height - 1, static_cast<int>(rect.origin.y + rect.size.height - 1));
  // For a rect wholly off the floor the clipped end lies before the start, so the loops do not run
  // and the list stays empty.
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      result.push_back(current.mapData->tileAt(x, y));
    }
  }
  return result;
}

std::vector<TileData*> MapManager::getTilesAround(const cocos2d::Vec2& cell) const { return getTilesInRect(blockAround(cell)); }

// Needs a loaded floor, which rebrushRect checks before calling. The rect (-1,-1,3,3) becomes
// (0,0,2,2); the +1 turns the inclusive last cell back into a size.
cocos2d::Rect MapManager::clampRectToFloor(const cocos2d::Rect& rect) const
{
  const int x0 = std::max(0, static_cast<int>(rect.getMinX()));
  const int x1 = std::min(current.mapData->width - 1, static_cast<int>(rect.getMaxX() - 1));
  const int y0 = std::max(0, static_cast<int>(rect.getMinY()));
  const int y1 = std::min(current.mapData->height - 1, static_cast<int>(rect.getMaxY() - 1));
  return cocos2d::Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
}

TileData* MapManager::pickRandomTile(const std::vector<TileData*>& list)
{
  return FloorTiling::pickRandomTile(list, *RandomSource::getInstance());
}

// The range 0 to 3 matches the four direction codes of stepCell.
int MapManager::randomDirection() { return RandomSource::getInstance()->getRandomNum(0, 3); }

// Draws tiles in random order without repeating one, so the search ends after at most one draw per
// tile. (-1,-1) reports that no tile qualifies or no floor is loaded; a caller has to test for it
// before using the cell.
cocos2d::Vec2 MapManager::findRandomFreeCell()
{
  if (!current.mapData) {
    return cocos2d::Vec2(-1, -1);
  }
  std::vector<int> indices(current.mapData->tiles.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<int>(i);
  }
  while (!indices.empty()) {
    const int p = RandomSource::getInstance()->getRandomNum(0, static_cast<int>(indices.size()) - 1);
    const TileData* tile = current.mapData->tiles[indices[p]];
    // The drawn index is removed whether or not the tile fits; this is what makes the loop finish
    // on a full floor.
    indices.erase(indices.begin() + p);
    if (tile->reachable() && tile->occupyType != OCCUPY_MONSTER && tile->occupyType != OCCUPY_EVENT_MONSTER) {
      return tile->getCell();
    }
  }
  return cocos2d::Vec2(-1, -1);
}

// Returns the first match in tile order. setOccupyType writes 0 to the objectID of an emptied
// tile, so 0 does not identify an object.
TileData* MapManager::findTileByObjectId(int id) const
{
  if (!current.mapData) {
    return nullptr;
  }
  const auto it = std::find_if(current.mapData->tiles.begin(), current.mapData->tiles.end(), [id](const TileData* tile) { return tile->objectID == id; });
  return it == current.mapData->tiles.end() ? nullptr : *it;
}

// The cast cuts toward zero: with tiles 50 wide, x 149 gives column 2, and x -10 still gives
// column 0. A floor must be loaded.
cocos2d::Vec2 MapManager::positionToCell(const cocos2d::Vec2& point) const
{
  return cocos2d::Vec2(static_cast<float>(static_cast<int>(point.x / current.mapData->tileWidth)),
                       static_cast<float>(static_cast<int>(point.y / current.mapData->tileHeight)));
}

// Gives the middle of the cell, hence the 0.5: with tiles 50 wide, column 2 maps to x 125, which
// positionToCell turns back into 2.
cocos2d::Vec2 MapManager::cellToPosition(const cocos2d::Vec2& cell) const
{
  return cocos2d::Vec2((cell.x + 0.5f) * current.mapData->tileWidth, (cell.y + 0.5f) * current.mapData->tileHeight);
}

// The layer position that brings the cell's middle to the middle of the window. For a window 800
// wide and a cell middle at 125 it is 275, as 275 + 125 = 400.
cocos2d::Vec2 MapManager::getCenteringOffset(const cocos2d::Vec2& cell) const
{
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 centre = cellToPosition(cell);
  return cocos2d::Vec2(window.width / 2 - centre.x, window.height / 2 - centre.y);
}

// Inverse of getCenteringOffset: at layer x 275 in a window 800 wide, the point is 125.
cocos2d::Vec2 MapManager::getCellAtWindowCenter(const cocos2d::Vec2& layerPosition) const
{
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  return positionToCell(cocos2d::Vec2(window.width / 2 - layerPosition.x, window.height / 2 - layerPosition.y));
}

// Hands out a copy, so the caller can call removeTriggerGroup while walking the list.
std::vector<cocos2d::Vec2> MapManager::getTriggerGroupCells(const cocos2d::Vec2& cell) const
{
  if (!current.mapData) {
    return {};
  }
  const auto it = current.mapData->triggerGroups.find(cell);
  return it == current.mapData->triggerGroups.end() ? std::vector<cocos2d::Vec2>() : it->second;
}

// The reverse of getTriggerGroupCells: it scans the lists of all groups and returns the keys of
// those naming the cell. One cell can belong to several groups.
std::vector<cocos2d::Vec2> MapManager::getTriggerGroupsCovering(const cocos2d::Vec2& cell) const
{
  std::vector<cocos2d::Vec2> keys;
  if (!current.mapData) {
    return keys;
  }
  for (const auto& [key, cells] : current.mapData->triggerGroups) {
    if (contains(cells, cell)) {
      keys.push_back(key);
    }
  }
  return keys;
}

int MapManager::wallValueOf(const TileData* tile) { return FloorTiling::wallValueOf(tile); }

// Records the link on both ends; if one cell has no tile, the other still gets its entry. Existing
// entries are not looked up, so linking a pair twice stores it twice.
void MapManager::linkCells(const cocos2d::Vec2& a, const cocos2d::Vec2& b)
{
  TileData* first = getTileData(a);
  TileData* second = getTileData(b);
  if (first) {
    first->relatedCoordinates.push_back(b);
  }
  if (second) {
    second->relatedCoordinates.push_back(a);
  }
}

namespace {

// Cells listed by a zone whose key is not the cell itself take the zone's content again.
void rejoinZones(MapManager& manager, const MapData::CellGroups& zones, const cocos2d::Vec2& cell, int zoneContent)
{
  for (const auto& [key, cells] : zones) {
    if (contains(cells, cell)) {
      // Written directly, as going through setOccupyType with OCCUPY_NONE is what leads here. The
      // callers have already checked that the cell has a tile.
      manager.getTileData(cell)->occupyType = zoneContent;
      manager.linkCells(key, cell);
    }
  }
}

} // namespace

void MapManager::setOccupyType(const cocos2d::Vec2& cell, int occupyType, bool notify)
{
  // Margin 1 refuses the outer ring, so the 3 by 3 block around an accepted cell lies wholly on
  // the floor. Without a loaded floor the tile is null too, which is why current.mapData needs no
  // further check below.
  TileData* tile = isCellOnFloor(cell, 1) ? getTileData(cell) : nullptr;
  if (!tile) {
    return;
  }
  // Kept before the write, because the pillar test below needs the previous content.
  const int old = tile->occupyType;
  tile->occupyType = occupyType;
  if (old == OCCUPY_PILLAR) {
    // The wall value has to be in the grid before rebrushAround, which derives the masks from it.
    current.mapData->wallGrid[tile->y][tile->x] = wallValueOf(tile);
    rebrushAround(cell);
  }
  // An emptied cell may not stay empty. Its own zones are erased first, so they cannot reclaim it;
  // then zones keyed elsewhere that list it do. A cell in both a guard zone and a trigger range
  // ends as OCCUPY_TRIGGER_RANGE, since that pass runs last.
  if (occupyType == OCCUPY_NONE) {
    tile->objectID = 0;
    removeGuardZone(cell);
    rejoinZones(*this, current.mapData->guardZones, cell, OCCUPY_GUARDED);
    removeTriggerRange(cell);
    rejoinZones(*this, current.mapData->triggerRanges, cell, OCCUPY_TRIGGER_RANGE);
  }
  if (notify) {
    // Posted after the zones are settled, so receivers see the final content. The list is a local
    // passed by address and must not be kept beyond the call.
    std::vector<TileData*> changed{tile};
    postFloorEvent(TileOccupyUpdate, &changed, false, 0);
    postFloorEvent(MapUpdate, &changed, false, 0);
    postFloorEvent(AtlasMapUpdate, &changed, false, 0);
  }
}

// Changes the ground itself. Neighbours are brushed as well, because masks depend on the cells
// around them.
void MapManager::setTileType(const cocos2d::Vec2& cell, int type, bool notify)
{
  TileData* tile = isCellOnFloor(cell, 1) ? getTileData(cell) : nullptr;
  if (!tile) {
    return;
  }
  tile->type = type;
  current.mapData->noteTileType(*tile);
  std::vector<TileData*> block = getTilesAround(cell);
  brushTiles(block, 1);
  // All the block's wall values are refreshed before rebrushRect, so no mask is computed from a
  // half-updated grid.
  for (TileData* neighbour : block) {
    current.mapData->wallGrid[neighbour->y][neighbour->x] = wallValueOf(neighbour);
  }
  rebrushRect(blockAround(cell));
  rejoinZones(*this, current.mapData->guardZones, cell, OCCUPY_GUARDED);
  rejoinZones(*this, current.mapData->triggerRanges, cell, OCCUPY_TRIGGER_RANGE);
  if (notify) {
    std::vector<TileData*> changed{tile};
    postFloorEvent(TileOccupyUpdate, &changed, false, 0);
    // The two map events carry the whole block, while TileOccupyUpdate carries just the changed
    // tile.
    postFloorEvent(MapUpdate, &block, false, 0);
    postFloorEvent(AtlasMapUpdate, &block, false, 0);
  }
}

// Uses up the content of a cell in one of two ways: the listed types are removed through
// clearTileContent, the others stay on the floor and are marked isTriggered.
void MapManager::setTileOccupied(const cocos2d::Vec2& cell, bool notify)
{
  TileData* tile = isCellOnFloor(cell, 1) ? getTileData(cell) : nullptr;
  if (!tile) {
    return;
  }
  if (isOneOf(tile->occupyType, {1, 10, 12, 13, 16, 35, 36, 38, 41, 45, 47, 49, 57, 58, 59, 61, 69, 101})) {
    // Removal posts its events whatever the notify argument says.
    clearTileContent(cell, true);
    return;
  }
  tile->isTriggered = true;
  if (notify) {
    std::vector<TileData*> changed{tile};
    postFloorEvent(TileOccupyUpdate, &changed, false, 0);
    postFloorEvent(AtlasMapUpdate, &changed, false, 0);
  }
}

void MapManager::clearTileContent(const cocos2d::Vec2& cell, bool notify)
{
  TileData* tile = getTileData(cell);
  if (!tile) {
    return;
  }
  if (tile->occupyType == OCCUPY_BOSS) {
    // The boss spans several cells, found through its links, so this loop has to run before the
    // links are cleared below. The parts are reset directly, without events of their own.
    for (const cocos2d::Vec2& part : tile->relatedCoordinates) {
      if (TileData* other = getTileData(part)) {
        other->type = TILE_GROUND;
        other->occupyType = OCCUPY_NONE;
        other->relatedCoordinates.clear();
      }
    }
    // This flag is saved with the floor; saveMapData and readFloorTables both act on it.
    current.mapData->isBossDead = true;
    // The fallen boss opens the blocks of its floor, as a reload of the floor does.
    if (getMapKind(current.floor) == 1) {
      std::vector<TileData*> opened;
      for (TileData* block : current.mapData->tiles) {
        if (block->occupyType != OCCUPY_BLOCK) continue;
        block->occupyType = OCCUPY_NONE;
        opened.push_back(block);
      }
      if (notify && !opened.empty()) {
        postFloorEvent(TileOccupyUpdate, &opened, false, 0);
        postFloorEvent(AtlasMapUpdate, &opened, false, 0);
      }
    }
  }
  // Has to come before setOccupyType: zones that reclaim the cell there append new links, which a
  // later clear would wipe out.
  tile->relatedCoordinates.clear();
  setOccupyType(cell, OCCUPY_NONE, notify);
}

// The bare write: objectID, zones, wall grid and events are left alone, unlike in setOccupyType.
void MapManager::clearOccupyType(const cocos2d::Vec2& cell)
{
  if (TileData* tile = getTileData(cell)) {
    tile->occupyType = OCCUPY_NONE;
  }
}

// Returns true if the cell was opened. It must lie inside the outer ring, touch at least one
// reachable tile on its four sides, be a wall or hold a pillar, and not have backRoomType 1.
bool MapManager::breakWall(const cocos2d::Vec2& cell)
{
  if (!isCellOnFloor(cell, 1)) {
    return false;
  }
  int openSides = 0;
  for (int direction = 0; direction < 4; ++direction) {
    const TileData* neighbour = getTileData(stepCell(cell, direction, 1));
    openSides += neighbour && neighbour->reachable() ? 1 : 0;
  }
  TileData* tile = getTileData(cell);
  if (openSides == 0 || !tile || (tile->type != TILE_WALL && tile->occupyType != OCCUPY_PILLAR) || tile->backRoomType == 1) {
    return false;
  }
  // The ids are cleared along with the objects because mapObjectID goes into the save; ids left
  // behind would come back on a restore.
  tile->mapObjectID.clear();
  tile->mapObjects.clear();
  // A pillar on another ground needs its content removed, and setOccupyType then refreshes the
  // wall grid. A wall needs a new ground type; its content is emptied before setTileType, as zones
  // may fill it again in there.
  if (tile->type != TILE_WALL) {
    setOccupyType(cell, OCCUPY_NONE, true);
  } else {
    tile->occupyType = OCCUPY_NONE;
    tile->triggerObjectID.clear();
    setTileType(cell, TILE_GROUND, true);
  }
  return true;
}

// Erases the zone keyed by this cell, if there is one. The tiles it covered keep their content and
// links.
void MapManager::removeGuardZone(const cocos2d::Vec2& cell)
{
  if (current.mapData) {
    current.mapData->guardZones.erase(cell);
  }
}

void MapManager::removeTriggerRange(const cocos2d::Vec2& cell)
{
  if (current.mapData) {
    current.mapData->triggerRanges.erase(cell);
  }
}

void MapManager::removeTriggerGroup(const cocos2d::Vec2& cell)
{
  if (current.mapData) {
    current.mapData->triggerGroups.erase(cell);
  }
}

// Removes the first record of the type, and its id from triggerObjectID, so that the two lists
// stay in agreement.
void MapManager::removeTriggerObjectOfType(const cocos2d::Vec2& cell, int triggerObjectType)
{
  TileData* tile = getTileData(cell);
  if (!tile) {
    return;
  }
  const auto it = std::find_if(tile->triggerObjects.begin(), tile->triggerObjects.end(),
                               [triggerObjectType](const TriggerObjectData* record) { return record->type == triggerObjectType; });
  if (it == tile->triggerObjects.end()) {
    return;
  }
  // Read before the erase, which invalidates the iterator.
  const int id = (*it)->id;
  tile->triggerObjects.erase(it);
  const auto idIt = std::find(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), id);
  if (idIt != tile->triggerObjectID.end()) {
    tile->triggerObjectID.erase(idIt);
  }
}

void MapManager::rebrushAround(const cocos2d::Vec2& cell) { rebrushRect(blockAround(cell)); }

// Recomputes masks for the part of the rect on the floor. The wall grid must already be up to
// date.
void MapManager::rebrushRect(const cocos2d::Rect& rect)
{
  if (!current.mapData) {
    return;
  }
  const cocos2d::Rect cells = clampRectToFloor(rect);
  // fillMaskRegion is given the last column and row, not a size: the rect (0,0,2,2) is passed as
  // 0, 0, 1, 1.
  fillMaskRegion(current.mapData->wallGrid, current.mapData->width, current.mapData->height, static_cast<int>(cells.getMinX()), static_cast<int>(cells.getMinY()),
                 static_cast<int>(cells.getMaxX()) - 1, static_cast<int>(cells.getMaxY()) - 1, current.mapData->maskGrid);
  applyNeighbourMasks(cells);
}

// Does nothing while no view is attached or the cell has no tile.
void MapManager::refreshMiniMapTile(const cocos2d::Vec2& cell)
{
  TileData* tile = getTileData(cell);
  if (tile && viewHost) {
    viewHost->updateMiniMapTile(tile);
  }
}

// Rebuilds the grids for the whole floor, as restoreFloor needs once all tiles are read; single
// changes use rebrushRect instead.
void MapManager::buildGrids()
{
  if (current.mapData) {
    FloorTiling::buildGrids(*current.mapData);
  }
}
