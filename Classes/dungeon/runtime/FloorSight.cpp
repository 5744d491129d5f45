/*
 * Turns hero steps and reveal effects into fog openings on the map record. An opening is a centre
 * filed under its radius: recordOpening refuses one already filed, otherwise its cells are marked
 * explored and the listener is told. The record lives in the map data, while the hero cell, the
 * sight lists and the centre index belong to this object and are reset by setMapData, which must
 * come first for anything to be opened.
 */
#include "dungeon/runtime/FloorSight.h"

#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/generation/SightShape.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kNarrowSightEffect = 4;
constexpr int kGoldenTouchObject = 7000;
constexpr int kEnchantObject = 8000;
constexpr int kRevealRadius = 5;

bool contains(const std::vector<cocos2d::Vec2>& cells, const cocos2d::Vec2& cell)
{
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

void FloorSight::setMapData(MapData* data)
{
  mapData = data;
  centreIndex.clear();
  // No cell on the map equals (-1, -1), so the first updateHeroCell on a new floor is not taken
  // for standing still.
  heroCell = cocos2d::Vec2(-1, -1);
  sightCells.clear();
  outerSightCells.clear();
}

TileData* FloorSight::tileAt(const cocos2d::Vec2& cell) const
{
  if (!mapData) {
    return nullptr;
  }
  return mapData->tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

bool FloorSight::updateHeroCell(const cocos2d::Vec2& cell)
{
  if (cell == heroCell) {
    return false;
  }
  heroCell = cell;
  const int radius = getSightRadius(cell);
  // The outer list reaches one step beyond what is opened: 6 for the usual radius of 5, or 3 for
  // the narrow 2. Both lists are filled before openSight calls the listener, so a listener reading
  // them sees the new cell.
  outerSightCells = SightShape::getSightCells(cell, radius + 1);
  sightCells = SightShape::getSightCells(cell, radius);
  // The result is ignored because stepping back onto a recorded centre opens nothing yet is still
  // a move.
  openSight(cell, radius, sightCells);
  return true;
}

int FloorSight::getSightRadius(const cocos2d::Vec2& cell) const
{
  const TileData* tile = tileAt(cell);
  if (tile) {
    for (const TriggerObjectData* record : tile->triggerObjects) {
      if (record->effect_type == kNarrowSightEffect && !record->isGroupOrigin) {
        return kNarrowSightRadius;
      }
    }
  }
  // Also the answer when no map is set or the cell has no tile.
  return kSightRadius;
}

// Centres are filed per radius, so a cell opened with radius 2 can be opened again with radius 5,
// but not twice with either.
bool FloorSight::recordOpening(const cocos2d::Vec2& cell, int radius)
{
  if (!mapData) {
    return false;
  }
  if (isRecordedCentre(cell, radius)) {
    return false;
  }
  mapData->openedShadows[radius].push_back(cell);
  // isRecordedCentre has just brought this index level with the record, so adding one key and one
  // to the count keeps them in step without a rebuild.
  CentreIndex& index = centreIndex[radius];
  index.keys.insert(centreKey(cell));
  ++index.indexed;
  return true;
}

std::uint64_t FloorSight::centreKey(const cocos2d::Vec2& cell)
{
  // Adding 0 folds -0 into 0, so keys match exactly when the cells compare equal.
  const float x = cell.x + 0.0f;
  const float y = cell.y + 0.0f;
  std::uint32_t bx = 0;
  std::uint32_t by = 0;
  static_assert(sizeof(float) == sizeof(std::uint32_t));
  std::memcpy(&bx, &x, sizeof bx);
  std::memcpy(&by, &y, sizeof by);
  // The bits of x fill the upper half and those of y the lower, so (1, 0) and (0, 1) get different
  // keys.
  return (static_cast<std::uint64_t>(bx) << 32) | by;
}

// Needs a map; the callers test for one. It is const for them although it may rebuild the mutable
// index.
bool FloorSight::isRecordedCentre(const cocos2d::Vec2& cell, int radius) const
{
  const auto found = mapData->openedShadows.find(radius);
  if (found == mapData->openedShadows.end()) {
    // Without this, keys from an earlier record would survive and be counted along with the next
    // centre pushed under this radius.
    centreIndex.erase(radius);
    return false;
  }
  CentreIndex& index = centreIndex[radius];
  // The length is the only sign looked at for an outside change to the record; a different map is
  // handled by setMapData clearing the index.
  if (index.indexed != found->second.size()) {
    index.keys.clear();
    for (const auto& centre : found->second) {
      index.keys.insert(centreKey(centre));
    }
    index.indexed = found->second.size();
  }
  return index.keys.count(centreKey(cell)) != 0;
}

// The cells come from the caller and are passed on to the listener as a list, whereas openFog
// computes them and announces just centre and radius.
bool FloorSight::openSight(const cocos2d::Vec2& cell, int radius, const std::vector<cocos2d::Vec2>& cells)
{
  if (!recordOpening(cell, radius)) {
    return false;
  }
  for (const auto& c : cells) {
    markExplored(c);
  }
  if (listener) {
    listener->openFogCells(cells);
  }
  return true;
}

bool FloorSight::openFog(const cocos2d::Vec2& cell, int radius)
{
  if (!recordOpening(cell, radius)) {
    return false;
  }
  markCellsExplored(cell, radius);
  if (listener) {
    listener->openFogAround(cell, radius);
  }
  return true;
}

void FloorSight::markCellsExplored(const cocos2d::Vec2& cell, int radius)
{
  if (!mapData) {
    return;
  }
  for (const auto& c : SightShape::getSightCells(cell, radius)) {
    markExplored(c);
  }
}

// Needs a map. The bounding box only ever grows: with bounds 3 to 8 in x, a cell at x 10 moves the
// maximum to 10 and leaves the minimum at 3.
void FloorSight::markExplored(const cocos2d::Vec2& cell)
{
  mapData->exploredCells[cell] = true;
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  mapData->exploredMinX = std::min(mapData->exploredMinX, x);
  mapData->exploredMinY = std::min(mapData->exploredMinY, y);
  mapData->exploredMaxX = std::max(mapData->exploredMaxX, x);
  mapData->exploredMaxY = std::max(mapData->exploredMaxY, y);
}

// Marks the cells directly, since openSight and openFog would refuse centres that are already
// recorded. The listener is not told.
void FloorSight::replayOpenings()
{
  if (!mapData) {
    return;
  }
  for (const auto& [radius, centres] : mapData->openedShadows) {
    for (const auto& centre : centres) {
      markCellsExplored(centre, radius);
    }
  }
}

// Tests a square around each centre, not the explored cells: a centre at (10, 10) covers (15, 5)
// but not (16, 10). Openings from the hero's normal sight count as well, being filed under the
// same radius.
bool FloorSight::isCovered(const cocos2d::Vec2& cell) const
{
  if (!mapData) {
    return false;
  }
  const auto found = mapData->openedShadows.find(kRevealRadius);
  if (found == mapData->openedShadows.end()) {
    return false;
  }
  return std::any_of(found->second.begin(), found->second.end(), [&](const cocos2d::Vec2& centre) {
    return std::fabs(centre.x - cell.x) <= kRevealRadius && std::fabs(centre.y - cell.y) <= kRevealRadius;
  });
}

bool FloorSight::isCellExplored(const cocos2d::Vec2& cell) const
{
  if (!mapData) {
    return false;
  }
  return mapData->exploredCells.isExplored(cell);
}

// Uses the outer list, so a cell just past the opened radius counts as in sight even while
// unexplored.
bool FloorSight::isCellInHeroSight(const cocos2d::Vec2& cell) const
{
  return contains(outerSightCells, cell);
}

bool FloorSight::isOpeningCentre(const cocos2d::Vec2& cell) const
{
  if (!mapData) {
    return false;
  }
  return std::any_of(mapData->openedShadows.begin(), mapData->openedShadows.end(),
                     [&](const auto& entry) { return isRecordedCentre(cell, entry.first); });
}

// Only the first exit tile found is opened; the result is 0 when it already was a radius-5 centre.
int FloorSight::revealExit()
{
  if (!mapData) {
    return 0;
  }
  for (const TileData* tile : mapData->tiles) {
    if (tile->type == TILE_EXIT) {
      return endReveal(openFog(tile->getCell(), kRevealRadius) ? 1 : 0);
    }
  }
  return endReveal(0);
}

int FloorSight::revealObjectsById(int count, int objectID)
{
  if (!mapData) {
    return 0;
  }
  int opened = 0;
  for (const TileData* tile : mapData->paintedTiles) {
    // Openings made earlier in this loop count too: after one at (10, 10), an object at (12, 11)
    // is skipped and does not use up the count.
    if (tile->objectID != objectID || isCovered(tile->getCell())) {
      continue;
    }
    opened += openFog(tile->getCell(), kRevealRadius) ? 1 : 0;
    // Tested after an opening, so a count of 0 or less still opens one object.
    if (--count <= 0) {
      break;
    }
  }
  return endReveal(opened);
}

int FloorSight::revealBySmell()
{
  if (!mapData) {
    return 0;
  }
  int opened = 0;
  for (const TileData* tile : mapData->paintedTiles) {
    const bool smelt = tile->objectID == kGoldenTouchObject || tile->objectID == kEnchantObject || tile->backRoomType == 1;
    if (smelt && !isCovered(tile->getCell())) {
      opened += openFog(tile->getCell(), kRevealRadius) ? 1 : 0;
    }
  }
  return endReveal(opened);
}

int FloorSight::revealFloor()
{
  if (!mapData) {
    return 0;
  }
  int opened = 0;
  for (const TileData* tile : mapData->paintedTiles) {
    if (!tile->reachable()) {
      // There is no isCovered test here, unlike in the two object reveals, so neighbouring tiles
      // each become a centre of their own.
      opened += openFog(tile->getCell(), kRevealRadius) ? 1 : 0;
    }
  }
  return endReveal(opened);
}

// Reveals end here even when nothing opened, so the listener still hears of it; without a map they
// return before this.
int FloorSight::endReveal(int opened) const
{
  if (listener) {
    listener->revealEnded(heroCell);
  }
  return opened;
}
