/*
 * Puts triggers and decorations on a laid-out floor. Rule ids go onto tiles first, a second pass
 * resolves the ids to records and spreads their groups and ranges, and decorations take what is
 * still free. The passes share their results through the tiles, so makeElementTriggers,
 * placeTriggerObjects and makeMapObjects need this order: run earlier, the decorations would not
 * see trigger records and ranges as obstacles. The inputs, map, lists and random source are held
 * by reference and must outlive the placer.
 */
#include "dungeon/generation/FloorObjectPlacer.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorPlacer.h"
#include "dungeon/model/FloorRecords.h"
#include "dungeon/views/PaintedTileDraw.h"

#include <algorithm>
#include <map>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kTriggerList = 11;

bool rangeAboveOne(const Size& range) { return range.width > 1 || range.height > 1; }

// The centre is included and cells may lie off the grid. Halving rounds down, so bounds 3 and 4
// both give 3 x 3 cells and 5 gives 5 x 5.
std::vector<Vec2> squareAround(int x, int y, int bound)
{
  const int b = (bound - 1) / 2;
  std::vector<Vec2> cells;
  for (int yy = y - b; yy <= y + b; ++yy) {
    for (int xx = x - b; xx <= x + b; ++xx) {
      cells.emplace_back(static_cast<float>(xx), static_cast<float>(yy));
    }
  }
  return cells;
}

} // namespace

FloorObjectPlacer::FloorObjectPlacer(const FloorBuildInputs& inputs, MapData& map, const Size& carvedSize,
                                     FloorTileLists& lists, RandomSource& random)
    : _inputs(inputs), _map(map), _lists(lists), _random(random),
      _geometry(map, FloorGeometry::carveRectOf(map, carvedSize), random)
{
}

void FloorObjectPlacer::makeElementTriggers(const MapConfig& config)
{
  const auto& rules = config.elementLists[kTriggerList];
  if (rules.empty()) {
    return;
  }
  std::map<int, int> placed;
  std::map<int, int> target;
  // All targets are rolled before anything is placed, one per rule. Rules sharing an id also share
  // its target and count: rolls of 2 and then 4 leave a target of 4 for both together.
  for (const auto& rule : rules) {
    target[rule.id] = _random.getRandomNum(rule.min, rule.max);
  }
  for (const auto& rule : rules) {
    const TriggerObjectData* record = FloorRecords::getTriggerObjectData(_inputs.tables, rule.id);
    if (record == nullptr) {
      continue;
    }
    if (record->relation != 0) {
      // A related trigger ignores its rolled count and goes to every listed monster of that object
      // id that has no trigger yet, so the earlier rule wins.
      for (TileData* monster : _lists.monsterTiles) {
        if (monster->objectID == record->relation && monster->triggerObjectID.empty()) {
          monster->triggerObjectID.push_back(rule.id);
        }
      }
      continue;
    }
    PaintedTileDraw draw(_map.paintedTiles, _random);
    while (placed[rule.id] < target[rule.id]) {
      TileData* tile = draw.next();
      // When the draw runs out, the rule ends below its target instead of looping forever.
      if (tile == nullptr) {
        break;
      }
      // A trigger with an area only needs a reachable centre, while a single-cell one needs
      // unoccupied ground.
      const bool fits = record->bound > 1 ? tile->reachable()
                                          : tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE;
      if (fits && tile->triggerObjectID.empty()) {
        tile->triggerObjectID.push_back(rule.id);
        ++placed[rule.id];
      }
    }
  }
}

void FloorObjectPlacer::placeTriggerObjects()
{
  MapData& map = _map;
  for (TileData* tile : map.paintedTiles) {
    if (tile->occupyType == OCCUPY_ITEM) {
      map.cellsByObject[tile->objectID].push_back(tile->getCell());
    }
    if (tile->occupyType == OCCUPY_MONSTER) {
      FloorPlacer::linkGuardZone(_map, tile, tile->objectID);
    }
    // The loop runs over a copy, so a change to the tile's own list while records are placed
    // cannot invalidate it.
    const std::vector<int> ids = tile->triggerObjectID;
    for (int id : ids) {
      if (id == 0) {
        continue;
      }
      if (TriggerObjectData* record = FloorRecords::getTriggerObjectData(_inputs.tables, id)) {
        placeTriggerRecord(tile, id, record);
      }
    }
  }
}

// Two different ids clash only if both records are on the ground. The test reads the ids on the
// cell, not the records placed so far, so it does not depend on which tile is handled first.
bool FloorObjectPlacer::conflictsOnGround(const TileData* cell, int id, const TriggerObjectData* record)
{
  if (!record->onGround) {
    return false;
  }
  for (int other : cell->triggerObjectID) {
    if (other == id) {
      continue;
    }
    const TriggerObjectData* otherRecord = FloorRecords::getTriggerObjectData(_inputs.tables, other);
    if (otherRecord != nullptr && otherRecord->onGround) {
      return true;
    }
  }
  return false;
}

void FloorObjectPlacer::placeTriggerRecord(TileData* tile, int id, TriggerObjectData* record)
{
  const Size range = record->triggerRange;
  if (record->bound <= 1) {
    if (rangeAboveOne(range)) {
      spreadTriggerRange(tile, range);
    }
    tile->triggerObjects.pushBack(record);
    return;
  }
  std::vector<Vec2> groupCells;
  for (const Vec2& cell : squareAround(tile->x, tile->y, record->bound)) {
    TileData* u = _geometry.getTileData(cell);
    // The null test has to come first, since the checks after it dereference the tile.
    if (u == nullptr || conflictsOnGround(u, id, record) || !u->reachable() || u->backRoomType != 0) {
      continue;
    }
    if (record->relation == 0) {
      if (!u->hasTriggerObjectWithType(record->type)) {
        if (rangeAboveOne(range)) {
          spreadTriggerRange(u, range);
        }
        u->triggerObjects.pushBack(record);
      }
      continue;
    }
    groupCells.push_back(cell);
    if (u == tile) {
      // At its own centre a group replaces an object of the same type left there earlier; on its
      // other cells the earlier object stays. The loop must stop after the erase, which
      // invalidates its iterators.
      for (TriggerObjectData* existing : u->triggerObjects) {
        if (existing->type == record->type) {
          u->triggerObjects.eraseObject(existing);
          break;
        }
      }
      record->isGroupOrigin = true;
      u->triggerObjects.pushBack(record);
    } else if (!u->hasTriggerObjectWithType(record->type)) {
      TriggerObjectData* copy = TriggerObjectData::clone(record);
      if (rangeAboveOne(range)) {
        spreadTriggerRange(u, range);
      }
      u->triggerObjects.pushBack(copy);
    }
  }
  if (record->relation != 0) {
    // Assignment, not appending: a second related id on the same tile replaces the stored group.
    _map.triggerGroups[tile->getCell()] = groupCells;
  }
}

void FloorObjectPlacer::spreadTriggerRange(TileData* tile, const Size& range)
{
  if (!rangeAboveOne(range)) {
    return;
  }
  // A range of width 5 and height 3 gives b = 2 and a = 1, so 14 cells around the centre. All of
  // them are stored in triggerRanges, even blocked or off-grid ones, but only free cells are
  // marked.
  const int a = static_cast<int>((range.height - 1) / 2);
  const int b = static_cast<int>((range.width - 1) / 2);
  std::vector<Vec2> cells;
  for (int yy = tile->y - a; yy <= tile->y + a; ++yy) {
    for (int xx = tile->x - b; xx <= tile->x + b; ++xx) {
      if (xx == tile->x && yy == tile->y) {
        continue;
      }
      const Vec2 cell(static_cast<float>(xx), static_cast<float>(yy));
      cells.push_back(cell);
      TileData* u = _geometry.getTileData(cell);
      if (u != nullptr && (u->type == TILE_GROUND || u->type == TILE_ENTRANCE) &&
          (u->occupyType == OCCUPY_NONE || u->occupyType == OCCUPY_TRIGGER_RANGE)) {
        // Ranges may overlap, as a marked cell still accepts further owners. The mark also makes
        // isFreeGround reject the cell for larger map objects.
        u->occupyType = OCCUPY_TRIGGER_RANGE;
        u->addRelatedCell(tile->getCell());
        tile->addRelatedCell(cell);
      }
    }
  }
  _map.triggerRanges[tile->getCell()] = cells;
}

bool FloorObjectPlacer::isFreeGround(const Vec2& cell) const
{
  const TileData* t = _geometry.getTileData(cell);
  return t != nullptr && (t->type == TILE_GROUND || t->type == TILE_ENTRANCE) && t->occupyType == OCCUPY_NONE &&
         t->triggerObjectID.empty() && t->mapObjectID.empty() && t->triggerObjects.empty();
}

bool FloorObjectPlacer::hasMapObjectNear(const Vec2& cell) const
{
  // For cell (5, 5) this gives 3, so the block spans 3 to 5 on both axes; the side loop then adds
  // (6, 5) and (5, 6).
  const int firstX = static_cast<int>(cell.x - 1.5f);
  const int firstY = static_cast<int>(cell.y - 1.5f);
  for (int y = firstY; y < firstY + 3; ++y) {
    for (int x = firstX; x < firstX + 3; ++x) {
      const TileData* t = _map.tileAt(x, y);
      if (t != nullptr && !t->mapObjectID.empty()) {
        return true;
      }
    }
  }
  for (int d : {0, 1, 3, 2}) {
    const TileData* t = _geometry.getTileData(FloorGeometry::stepCell(cell, d, 1));
    if (t != nullptr && !t->mapObjectID.empty()) {
      return true;
    }
  }
  return false;
}

void FloorObjectPlacer::makeMapObjects(const MapConfig& config)
{
  const MapConfig& c = config;
  const int mode = _inputs.vornMode;
  std::map<int, std::vector<MapObjectData*>> candidates;
  for (int kind : {TILE_WALL, TILE_GROUND}) {
    std::vector<int> ids;
    const auto append = [&](const std::map<int, std::vector<int>>& lists) {
      if (const auto it = lists.find(kind); it != lists.end()) {
        ids.insert(ids.end(), it->second.begin(), it->second.end());
      }
    };
    append(c.mapObjectIdsByType);
    if (mode == 2) {
      append(c.mapObjectIdsByTypeDl);
    } else if (mode == 3 || mode == 5) {
      append(c.mapObjectIdsByTypeRole);
    }
    for (int id : ids) {
      // An id found in both the general and the mode list is entered twice and so is drawn twice
      // as often. Ids without a record may enter as null, which is tested after the draw.
      candidates[kind].push_back(FloorRecords::getCachedMapObjectData(_inputs.tables, id));
    }
  }
  for (TileData* tile : _map.paintedTiles) {
    if (!tile->isEmpty() || (tile->type != TILE_WALL && tile->type != TILE_GROUND)) {
      continue;
    }
    const Vec2 cell = tile->getCell();
    if (tile->type == TILE_WALL) {
      // A wall is passed over when the cell one step towards -y exists and is not reachable.
      const TileData* below = _geometry.getTileData(FloorGeometry::stepCell(cell, 1, 1));
      if (below != nullptr && !below->reachable()) {
        continue;
      }
    }
    const auto& list = candidates[tile->type];
    if (list.empty()) {
      continue;
    }
    const MapObjectData* object = list[_random.getRandomNum(0, static_cast<int>(list.size()) - 1)];
    // The probability is rolled last and only if the other tests pass, so reordering them changes
    // the random sequence. A probability of 30 accepts rolls 0 to 29.
    if (object == nullptr || tile->type == TILE_EXIT || _geometry.countMatchingSides(cell, TILE_EXIT, 0, 0) > 0 ||
        hasMapObjectNear(cell) || _random.getRandomNum(0, 99) >= object->probability) {
      continue;
    }
    const int width = static_cast<int>(object->size.width);
    const int height = static_cast<int>(object->size.height);
    bool fits = true;
    for (int j = 0; fits && j < std::max(height, 1); ++j) {
      for (int i = 0; fits && i < width; ++i) {
        // Larger objects extend from this tile towards +x and +y, and the tile itself is tested
        // too, so a 2 x 1 object never fits on a wall. A 1 x 1 object skips the test.
        if ((width > 1 || height > 1) && !isFreeGround(cell + Vec2(static_cast<float>(i), static_cast<float>(j)))) {
          fits = false;
        }
      }
    }
    if (fits) {
      tile->mapObjectID.push_back(object->id);
    }
  }
}
