/*
 * Swaps single tiles of the floor being played for fresh ones that carry an object, a monster or
 * an exit. A make method gets a blank tile from freshTile, sets its fields, copies what must
 * survive from the old tile and passes both to putInPlace, which updates the floor record and the
 * lists before it calls the host. The Near variants first search the eight neighbours for a free
 * cell. The direct ones ask only that the cell has a tile, so they replace whatever stands there.
 */
#include "dungeon/runtime/RuntimeObjectPlacer.h"

#include "dungeon/model/MapManager.h"

#include <algorithm>

namespace {

// Neighbour order of the free-cell search.
// The mark the floor placer leaves on the back room's entrance cell.
constexpr int kBackRoomEntranceMark = 1;

// Straight neighbours come before diagonal ones and the first free cell wins, without a random
// draw. Around (5, 5) the search tries (5, 6), (5, 4), (4, 5) and (6, 5), then the corners from
// (4, 4) on.
const cocos2d::Vec2 kNeighbours[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

void copyLook(const TileData& from, TileData& to)
{
  to.category = from.category;
  to.mapObjects = from.mapObjects;
  to.mapObjectID = from.mapObjectID;
}

void copyFishing(const TileData& from, TileData& to)
{
  to.fishingNumber = from.fishingNumber;
  to.fishPondRefreshNumber = from.fishPondRefreshNumber;
}

}  // namespace

RuntimeObjectPlacer::RuntimeObjectPlacer(MapManager& floorManager, PlacedCallback placed, PlacedCallback transmitted)
    : manager(floorManager), onPlaced(std::move(placed)), onTransmitted(std::move(transmitted))
{
}

// Four fixed ids have their own type and a whole id range means dialogue: 2000015 gives
// OCCUPY_EVENT_DIALOGUE, 3000000 gives OCCUPY_NONE.
int RuntimeObjectPlacer::occupyTypeOfNpcObject(int id)
{
  switch (id) {
    case 7000: return OCCUPY_GOLDEN_TOUCH;
    case 8000: return OCCUPY_ENCHANT;
    case 8500: return OCCUPY_EXPLORER;
    case 9100: return OCCUPY_FISH_POND;
    default: return id >= 2000000 && id <= 2999999 ? OCCUPY_EVENT_DIALOGUE : OCCUPY_NONE;
  }
}

// Sets old to the tile now on the cell. Without one the result is null and the floor is unchanged,
// so callers can simply stop. The new tile belongs to nobody until putInPlace hands it to the
// floor record.
TileData* RuntimeObjectPlacer::freshTile(const cocos2d::Vec2& cell, TileData*& old) const
{
  old = manager.getTileData(cell);
  if (!old) {
    return nullptr;
  }
  auto* fresh = new TileData(static_cast<int>(cell.x), static_cast<int>(cell.y));
  const MapData& map = *manager.getMapData();
  // The grid is indexed row first: y, then x.
  fresh->neighbourMask = {map.maskGrid[static_cast<size_t>(fresh->y)][static_cast<size_t>(fresh->x)]};
  return fresh;
}

// Takes ownership of fresh. old is still used after the swap, to find it in the painted list,
// which works because the record keeps replaced tiles alive.
void RuntimeObjectPlacer::putInPlace(TileData* fresh, TileData* old, bool listPainted, bool isMonster, const PlacedCallback& placed)
{
  MapData& map = *manager.getMapData();
  // The old tile leaves the floor manager's lists; the record keeps it until the floor goes.
  manager.unlistTile(old);
  map.replaceTile(std::unique_ptr<TileData>(fresh));  // in tiles and tileByCell
  if (listPainted) {
    auto& painted = map.paintedTiles;
    painted.erase(std::remove(painted.begin(), painted.end(), old), painted.end());
    painted.push_back(fresh);
  }
  manager.listTile(fresh, isMonster);
  // Comes last, so the host already finds the fresh tile in the record and the lists when it is
  // told.
  if (placed) {
    placed(fresh);
  }
}

TileData* RuntimeObjectPlacer::makeEventTreasure(const cocos2d::Vec2& cell, int id)
{
  TileData* old = nullptr;
  TileData* fresh = freshTile(cell, old);
  if (!fresh) {
    return nullptr;
  }
  fresh->type = TILE_GROUND;
  fresh->occupyType = OCCUPY_ITEM;
  fresh->objectID = id;
  copyLook(*old, *fresh);
  putInPlace(fresh, old, true, false, onPlaced);
  return fresh;
}

TileData* RuntimeObjectPlacer::makeRelict(const cocos2d::Vec2& cell, const std::string& key)
{
  TileData* old = nullptr;
  TileData* fresh = freshTile(cell, old);
  if (!fresh) {
    return nullptr;
  }
  fresh->type = TILE_GROUND;
  fresh->occupyType = OCCUPY_RELICT;
  fresh->objectID = kRelictObject;
  fresh->expandField = key;
  // A relic covers two cells. The companion tile is changed in place, not replaced, and each of
  // the two stores the other's cell. Where no tile exists there, the relic is placed alone and
  // without a link.
  const cocos2d::Vec2 right = MapManager::stepCell(cell, 2, 1);
  if (TileData* companion = manager.getTileData(right)) {
    companion->type = TILE_GROUND;
    companion->occupyType = OCCUPY_RELICT_SECOND;
    companion->relatedCoordinates.push_back(cell);
    fresh->relatedCoordinates.push_back(right);
  }
  putInPlace(fresh, old, true, false, onPlaced);
  return fresh;
}

// Also true for a floor without relics and when there is no map: only a relic still untriggered
// makes it false.
bool RuntimeObjectPlacer::areRelictsTriggered() const
{
  const MapData* map = manager.getMapData();
  return !map || std::none_of(map->tiles.begin(), map->tiles.end(),
                              [](const TileData* tile) { return tile->occupyType == OCCUPY_RELICT && !tile->isTriggered; });
}

TileData* RuntimeObjectPlacer::makeTransmitted(const cocos2d::Vec2& cell, int id, int occupyType, int type)
{
  TileData* old = nullptr;
  TileData* fresh = freshTile(cell, old);
  if (!fresh) {
    return nullptr;
  }
  fresh->type = type;
  fresh->occupyType = occupyType;
  fresh->objectID = id;
  copyLook(*old, *fresh);
  copyFishing(*old, *fresh);
  // A host that gave just the first callback still hears of transmitted objects through it.
  putInPlace(fresh, old, true, false, onTransmitted ? onTransmitted : onPlaced);
  return fresh;
}

TileData* RuntimeObjectPlacer::makeEventMonsterTransmitNPCObject(const cocos2d::Vec2& cell, int id)
{
  if (id == kExitObject) {
    return makeTransmitted(cell, id, OCCUPY_NONE, TILE_EXIT);
  }
  return makeTransmitted(cell, id, occupyTypeOfNpcObject(id), TILE_GROUND);
}

TileData* RuntimeObjectPlacer::makeEventMonsterTransmitEventObject(const cocos2d::Vec2& cell, int id)
{
  return makeTransmitted(cell, id, OCCUPY_EVENT_DIALOGUE, TILE_GROUND);
}

// Keeps more of the old tile than the other make methods: its type, triggers, transmit objects and
// links stay on the cell under the monster.
TileData* RuntimeObjectPlacer::makeEventMonster(const cocos2d::Vec2& cell, int monsterId)
{
  TileData* old = nullptr;
  TileData* fresh = freshTile(cell, old);
  if (!fresh) {
    return nullptr;
  }
  fresh->type = old->type;
  fresh->occupyType = OCCUPY_EVENT_MONSTER;
  fresh->objectID = monsterId;
  fresh->isEventMonster = true;
  copyLook(*old, *fresh);
  copyFishing(*old, *fresh);
  fresh->triggerObjects = old->triggerObjects;
  fresh->triggerObjectID = old->triggerObjectID;
  fresh->needBack = old->needBack;
  fresh->transmitNPCObject = old->transmitNPCObject;
  fresh->transmitEventObject = old->transmitEventObject;
  // The old tile's links are already floor cells: they are kept as they are.
  fresh->relatedCoordinates = old->relatedCoordinates;
  // A cell of another type, such as an exit, leaves the painted list as it was.
  putInPlace(fresh, old, fresh->type == TILE_GROUND, true, onPlaced);
  return fresh;
}

bool RuntimeObjectPlacer::isFreeCell(const cocos2d::Vec2& cell, bool markAllowed) const
{
  const TileData* tile = manager.getTileData(cell);
  if (!tile) {
    return false;
  }
  // A reachable cell that is not the hero's, and never the floor's exit or entrance. Only an empty
  // one: a monster, a coin or a trap next to the event stays where it is.
  const bool marked = markAllowed && tile->backRoomType == kBackRoomEntranceMark;
  // On the marked entrance three fields are tested directly instead of asking isEmpty: no
  // occupier, no trigger object and no map object.
  const bool empty = marked ? tile->occupyType == OCCUPY_NONE && tile->triggerObjectID.empty() && tile->mapObjectID.empty()
                            : tile->isEmpty();
  return tile->reachable() && tile->type != TILE_ENTRANCE && empty && !(cell == manager.getHeroCoord());
}

// Runs place at most once, on the cell it then returns.
cocos2d::Vec2 RuntimeObjectPlacer::placeNear(const cocos2d::Vec2& cell, const std::function<void(const cocos2d::Vec2&)>& place)
{
  for (const auto& offset : kNeighbours) {
    const cocos2d::Vec2 candidate = cell + offset;
    if (isFreeCell(candidate)) {
      place(candidate);
      return candidate;
    }
  }
  return cocos2d::Vec2::ZERO;
}

cocos2d::Vec2 RuntimeObjectPlacer::makeEventTreasureNear(const cocos2d::Vec2& cell, int id)
{
  return placeNear(cell, [&](const cocos2d::Vec2& at) { makeEventTreasure(at, id); });
}

cocos2d::Vec2 RuntimeObjectPlacer::makeEventMonsterNear(const cocos2d::Vec2& cell, int monsterId)
{
  return placeNear(cell, [&](const cocos2d::Vec2& at) { makeEventMonster(at, monsterId); });
}

cocos2d::Vec2 RuntimeObjectPlacer::makeTransmitNPCObjectNear(const cocos2d::Vec2& cell, int id)
{
  return placeNear(cell, [&](const cocos2d::Vec2& at) { makeEventMonsterTransmitNPCObject(at, id); });
}

cocos2d::Vec2 RuntimeObjectPlacer::makeEventMonsterAtBackRoomEntrance(int monsterId)
{
  const cocos2d::Vec2 entrance = manager.getMapData() ? manager.getMapData()->backRoomEntrance : cocos2d::Vec2::ZERO;
  if (isFreeCell(entrance, true)) {
    makeEventMonster(entrance, monsterId);
  }
  // Returned whether or not the monster was placed, so the result does not tell the caller which
  // happened.
  return entrance;
}
