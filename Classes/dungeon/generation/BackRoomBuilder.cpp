/*
 * Turns the rectangle reserved for the back room into a reachable room by editing the shared
 * MapData record and then posting events about it. Both kinds of room collect their touched tiles
 * in one list, open the door and entrance, refresh the walls in retileArea and end in postEvents,
 * so a step that changes tiles belongs before the events. The plain room draws its contents at
 * random, while the stamped one reads them character by character from a template placed at the
 * room's origin.
 */
#include "dungeon/generation/BackRoomBuilder.h"

#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "dungeon/generation/FloorGeometry.h"
#include "dungeon/generation/FloorTemplates.h"
#include "dungeon/model/MapManager.h"

#include <algorithm>

namespace {

constexpr int kTreasureList = 1;  // element ids 2000 to 2999
constexpr int kBackRoomCell = 2;

// Grows the room by one cell on each side to take in its walls: a 4 x 3 room at (5, 5) gives 6 x 5
// at (4, 4). The result can reach past the floor's edge, so callers clamp it.
cocos2d::Rect ringAround(const cocos2d::Rect& room)
{
  return cocos2d::Rect(room.origin.x - 1, room.origin.y - 1, room.size.width + 2, room.size.height + 2);
}

bool listed(const std::vector<TileData*>& tiles, const TileData* tile)
{
  return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

}  // namespace

BackRoomBuilder::BackRoomBuilder(MapManager& floorManager, RandomSource& floorRandom) : manager(floorManager), random(floorRandom) {}

bool BackRoomBuilder::openBackRoom()
{
  MapData* map = manager.getMapData();
  if (!map || map->backRoomHasShown) {
    return false;
  }
  map->backRoomHasShown = true;
  updateMapDataForBackRoom(true);
  return true;
}

// Mode 2 stamps its template whatever open says; other modes act only when open is true.
// backRoomHasShown is not consulted here, so the limit to one opening comes from openBackRoom
// alone.
void BackRoomBuilder::updateMapDataForBackRoom(bool open)
{
  const MapData* map = manager.getMapData();
  if (!map || map->backRoomRect.equals(cocos2d::Rect::ZERO)) {
    return;
  }
  if (manager.getBackRoomMode() == 2) {
    layOutBackRoom();
    return;
  }
  if (open) {
    openPlainRoom();
  }
}

// Can be null. The chest step then sees an empty treasure list, and layOutBackRoom falls back to a
// default MapConfig.
const MapConfig* BackRoomBuilder::currentFloorConfig() const
{
  return manager.findFloorConfig(manager.gameState().getCurrentFloor());
}

// Relies on updateMapDataForBackRoom having checked the map record. The entrance can be in the
// result twice, on its own and within the block around it.
std::vector<TileData*> BackRoomBuilder::openBackRoomEntrance()
{
  MapData* map = manager.getMapData();
  std::vector<TileData*> opened;
  for (const cocos2d::Vec2& cell : {map->backRoomDoor, map->backRoomEntrance}) {
    TileData* tile = manager.getTileData(cell);
    if (!tile) {
      continue;
    }
    tile->type = TILE_GROUND;
    tile->occupyType = OCCUPY_NONE;
    tile->triggerObjects.clear();
    opened.push_back(tile);
  }
  const auto around = manager.getTilesAround(map->backRoomEntrance);
  opened.insert(opened.end(), around.begin(), around.end());
  return opened;
}

void BackRoomBuilder::retileArea(const std::vector<TileData*>& changed)
{
  MapData* map = manager.getMapData();
  manager.brushTiles(changed, 1);
  // Clamping has to come before the wallGrid writes: a ring cell at -1 cast to size_t would become
  // a huge index.
  const cocos2d::Rect area = manager.clampRectToFloor(ringAround(map->backRoomRect));
  for (TileData* tile : manager.getTilesInRect(area)) {
    map->wallGrid[static_cast<size_t>(tile->y)][static_cast<size_t>(tile->x)] = MapManager::wallValueOf(tile);
  }
  manager.rebrushRect(area);
}

// The events carry the addresses of lists local to openPlainRoom or layOutBackRoom. Those lists
// end with the calling function, so a receiver that needs them longer has to copy them.
void BackRoomBuilder::postEvents(std::vector<TileData*>& changed, std::vector<TileData*>& placed)
{
  manager.getMapData()->refreshExitCells();  // the room may hold a second exit
  manager.postFloorEvent(MapUpdate, &changed, true, 1.0f);
  manager.postFloorEvent(TileOccupyUpdate, &placed, true, 1.0f);
  manager.postFloorEvent(AtlasMapUpdate, &changed, false, 0.0f);
}

void BackRoomBuilder::openPlainRoom()
{
  MapData* map = manager.getMapData();
  std::vector<TileData*> changed = manager.getTilesInRect(manager.clampRectToFloor(ringAround(map->backRoomRect)));
  const auto entrance = openBackRoomEntrance();
  changed.insert(changed.end(), entrance.begin(), entrance.end());
  // The openings are made before this call so that the wall values come from the opened tiles. The
  // chests follow it because their placement tests the tile types.
  retileArea(changed);
  std::vector<TileData*> chests;
  placeChestsAndExit(changed, chests);
  postEvents(changed, chests);
}

void BackRoomBuilder::placeChestsAndExit(std::vector<TileData*>& changed, std::vector<TileData*>& chests)
{
  MapData* map = manager.getMapData();
  const std::vector<TileData*> inside = manager.getTilesInRect(map->backRoomRect);
  std::vector<int> order(inside.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<int>(i);
  }
  const FloorGeometry geometry(*map, FloorGeometry::carveRectOf(*map, manager.getCarvedSize()), random);
  // Draws cells without repetition: the drawn index leaves order whether or not the cell is
  // accepted, so the search ends. With order {0, 1, 2}, drawing p = 1 tries cell 1 and leaves {0,
  // 2}. Null means that no usable cell is left.
  auto nextFreeCell = [&]() -> TileData* {
    while (!order.empty()) {
      const int p = random.getRandomNum(0, static_cast<int>(order.size()) - 1);
      TileData* tile = inside[static_cast<size_t>(order[static_cast<size_t>(p)])];
      order.erase(order.begin() + p);
      if (!geometry.isPassageCell(tile->getCell()) && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) {
        return tile;
      }
    }
    return nullptr;
  };
  const MapConfig* config = currentFloorConfig();
  const std::vector<OccupyConfig> noTreasure;
  const std::vector<OccupyConfig>& treasures = config ? config->elementLists[kTreasureList] : noTreasure;
  // A floor without treasure entries gets no chests rather than a read past its list.
  TileData* first = treasures.empty() ? nullptr : nextFreeCell();
  if (first) {
    first->occupyType = OCCUPY_ITEM;
    // The first chest takes the last entry of the treasure list; the second draws from the whole
    // list and may get the same id.
    first->objectID = treasures.back().id;
    chests.push_back(first);
  }
  map->paintedTiles.insert(map->paintedTiles.end(), changed.begin(), changed.end());
  TileData* second = treasures.empty() ? nullptr : nextFreeCell();
  if (second) {
    second->occupyType = OCCUPY_ITEM;
    second->objectID = treasures[static_cast<size_t>(random.getRandomNum(0, static_cast<int>(treasures.size()) - 1))].id;
    chests.push_back(second);
  }
  // With no treasures nothing has been drawn yet, so the exit can still use the whole room. Its
  // tile needs no entry in changed, which already covers the room and its ring.
  if (TileData* exit = nextFreeCell()) {
    exit->type = TILE_EXIT;
  }
}

void BackRoomBuilder::layOutBackRoom()
{
  MapData* map = manager.getMapData();
  const MapConfig* current = currentFloorConfig();
  // Copied so that the code below can read one config whether or not the floor has its own.
  const MapConfig config = current ? *current : MapConfig();
  const int difficulty = manager.getLoadedDifficulty();
  const std::string& text = FloorTemplates::getBackRoomTemplate(config.isEventBackRoom, difficulty, map->style);
  const std::vector<std::string> rows = FloorTemplates::rows(text);
  const int width = static_cast<int>(FloorTemplates::measure(text).x);
  const cocos2d::Vec2 origin = map->backRoomRect.origin;
  std::vector<int> chain = config.eventChainDialogueIDs;
  size_t nextChain = 0;
  std::vector<TileData*> changed;
  std::vector<TileData*> placed;
  for (int ty = 0; ty < static_cast<int>(rows.size()); ++ty) {
    // Text rows run from top to bottom while y grows upwards, so they are read from the end: with
    // 5 rows, ty 0 takes rows[4] and ty 4 takes rows[0].
    const std::string& row = rows[rows.size() - 1 - static_cast<size_t>(ty)];
    for (int tx = 0; tx < width; ++tx) {
      const cocos2d::Vec2 cell(origin.x + static_cast<float>(tx), origin.y + static_cast<float>(ty));
      TileData* tile = manager.getTileData(cell);
      if (!tile) {
        continue;  // the reservation keeps the room on the floor
      }
      if (!(cell == map->backRoomEntrance)) {
        tile->backRoomType = kBackRoomCell;
      }
      if (tx >= static_cast<int>(row.size())) {
        // A text row shorter than the template's width leaves the rest of its cells empty, and
        // these are not listed as changed.
        tile->type = TILE_NONE;
        continue;
      }
      stampCell(row[static_cast<size_t>(tx)], cocos2d::Vec2(static_cast<float>(tx), static_cast<float>(ty)), tile, config, chain,
                nextChain, changed, placed);
    }
  }
  // Comes after the stamping so that no template character can leave the door or entrance blocked.
  // Tiles already stamped are filtered out to keep changed free of repeats.
  for (TileData* tile : openBackRoomEntrance()) {
    if (!listed(changed, tile)) {
      changed.push_back(tile);
    }
  }
  retileArea(changed);
  map->paintedTiles.insert(map->paintedTiles.end(), changed.begin(), changed.end());
  postEvents(changed, placed);
}

// Applies one template character to its floor tile. Objects and links are looked up by template
// cell, counted from the lower left corner, and nextChain carries over between calls so that
// successive cells take successive dialogue ids.
void BackRoomBuilder::stampCell(char c, const cocos2d::Vec2& templateCell, TileData* tile, const MapConfig& floorConfig,
                                std::vector<int>& chain, size_t& nextChain, std::vector<TileData*>& changed,
                                std::vector<TileData*>& placed)
{
  MapData* map = manager.getMapData();
  const auto& objects = FloorTemplates::getBackRoomObjects(floorConfig.isEventBackRoom, manager.getVornMode());
  const auto& links = FloorTemplates::getBackRoomLinks(manager.getLoadedDifficulty(), map->style);
  const auto objectAt = objects.find(templateCell);
  const bool hasObject = objectAt != objects.end();
  const auto linkAt = links.find(templateCell);
  const bool hasLink = linkAt != links.end();
  auto setContent = [&](int type, int occupyType) {
    tile->type = type;
    tile->occupyType = occupyType;
  };
  bool isPlaced = false;
  switch (c) {
    case 'x':
      // An existing floor or wall tile keeps its type here; only an empty one becomes wall.
      if (tile->type == TILE_NONE) {
        tile->type = TILE_WALL;
      }
      break;
    case '.': tile->type = TILE_GROUND; break;
    case 'I':
      tile->type = TILE_ENTRANCE;
      map->entranceX = tile->x;
      map->entranceY = tile->y;
      break;
    case 'O':
      // The floor record's exit becomes the room's.
      tile->type = TILE_EXIT;
      map->exitX = tile->x;
      map->exitY = tile->y;
      break;
    case 'B': break;
    case 'T':
      setContent(TILE_GROUND, OCCUPY_ITEM);
      // Without an object entry the id is reset to 0, unlike the decorations below, which keep the
      // id the tile had.
      tile->objectID = hasObject ? objectAt->second : 0;
      isPlaced = true;
      break;
    case 'L': setContent(TILE_GROUND, OCCUPY_PILLAR); break;
    case 'W': setContent(TILE_WALL, OCCUPY_PILLAR); break;
    case 'D':
    case 'a':
    case 'P':
    case 'f':
      setContent(TILE_GROUND, (c == 'D' || c == 'a') ? OCCUPY_DECORATION : OCCUPY_WALKABLE_DECORATION);
      if (hasObject) {
        tile->objectID = objectAt->second;
      }
      isPlaced = c == 'D' || c == 'a';
      break;
    case 'H': setContent(TILE_GROUND, OCCUPY_BACKROOM_FIXTURE); break;
    case 'b':
      setContent(TILE_GROUND, OCCUPY_TALL_PILLAR);
      isPlaced = true;
      break;
    case 'e':
      setContent(TILE_GROUND, OCCUPY_BACKROOM_LINK);
      if (hasLink) {
        // Link targets are template cells too and need the room's origin: with origin (20, 8), a
        // link to (3, 2) points at floor cell (23, 10).
        tile->relatedCoordinates.push_back(map->backRoomRect.origin + linkAt->second);
      }
      isPlaced = true;
      break;
    case 'c':
      tile->type = TILE_GROUND;
      // Once the ids run out, further cells of this kind stay plain ground.
      if (nextChain < chain.size()) {
        tile->occupyType = OCCUPY_EVENT_DIALOGUE;
        tile->objectID = chain[nextChain++];
        isPlaced = true;
      }
      break;
    case 'd': {
      tile->type = TILE_GROUND;
      if (!currentFloorConfig()) {
        return;  // neither linked nor placed, and not reported
      }
      if (!floorConfig.mainDramaID.empty() && manager.getVornMode() == 1) {
        const bool story = manager.placeStoryObject(tile, floorConfig.mainDramaID.back(), true);
        if (story) {
          tile->occupyType = OCCUPY_BACKROOM_STORY;
        }
        if (story && hasLink) {
          const cocos2d::Vec2 partner = map->backRoomRect.origin + linkAt->second;
          tile->relatedCoordinates.push_back(partner);
          // The link is stored on both ends. The partner may be stamped later, which does no harm
          // because stamping only appends to relatedCoordinates.
          if (TileData* partnerTile = manager.getTileData(partner)) {
            partnerTile->relatedCoordinates.push_back(tile->getCell());
          }
        }
      }
      isPlaced = true;
      break;
    }
    default:
      break;
  }
  changed.push_back(tile);
  if (isPlaced) {
    placed.push_back(tile);
  }
}
