/*
 * Builds a dungeon floor as a tile map in one of three ways: corridors carved at random and then
 * filled with content, a text template stamped character by character, or a layout with hard-coded
 * cells. Each way starts from an empty map sized by the configuration and ends by building the
 * grids. The random and template ways also share a step that measures the painted area and moves
 * it to the middle of the carve rectangle. The work passes along in a BuiltFloor, which holds the
 * map, the carved size and the object lists. Random choices draw on one shared source, so the
 * order of steps is part of what a seed produces.
 */
#include "dungeon/generation/FloorGenerator.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorGeometry.h"
#include "dungeon/generation/FloorObjectPlacer.h"
#include "dungeon/generation/FloorPlacer.h"
#include "dungeon/generation/FloorTemplates.h"
#include "dungeon/model/FloorTiling.h"
#include "dungeon/model/FloorTables.h"
#include "dungeon/views/PaintedTileDraw.h"

#include <algorithm>
#include <cmath>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kFixedRoleModeSize = 30;
constexpr int kFixedFloorSize = 30;

// Decides which tiles centreCarvedArea lists as painted in the new map. Entrance and exit count
// because a stamped template already has them when it is centred.
bool isOpen(int type) { return type == TILE_GROUND || type == TILE_ENTRANCE || type == TILE_EXIT; }

} // namespace

FloorGenerator::FloorGenerator(const FloorBuildInputs& inputs, RandomSource& random) : _inputs(inputs), _random(random) {}

// Use the result only within one step: centreCarvedArea replaces floor.mapData and destroys the
// map this was built on.
FloorGeometry FloorGenerator::geometry(const BuiltFloor& floor) const
{
  return FloorGeometry(*floor.mapData, getCarveRect(floor), _random);
}

// Content goes on after the layout is settled, so rejected layouts never receive any, and the
// grids come last, when the tiles no longer change.
BuiltFloor FloorGenerator::generateRandomFloor(const MapConfig& config) const
{
  return buildGrids(placeContent(config, layOutRandomFloor(config)));
}

BuiltFloor FloorGenerator::layOutRandomFloor(const MapConfig& config) const
{
  BuiltFloor floor;
  // A floor without entrance or exit cannot be played: draw it again (the seed still decides).
  for (int attempt = 1; !layOutOnce(config, floor) && attempt < kLayoutAttempts; ++attempt) {
  }
  // After kLayoutAttempts failures the last draw is returned as it stands, so callers can receive
  // a floor without entrance or exit.
  return floor;
}

// One attempt. It replaces the floor's map and size, so nothing of a rejected map carries over.
// Centring must precede the entrance and exit, which are chosen from the new map's painted tiles.
bool FloorGenerator::layOutOnce(const MapConfig& config, BuiltFloor& floor) const
{
  floor = createMapData(config);
  carveCorridors(config, floor);
  if (!measureCarvedArea(*floor.mapData)) {
    return false;
  }
  centreCarvedArea(floor);
  FloorTiling::brushTiles(*floor.mapData, std::vector<TileData*>(floor.mapData->tiles), 1, _random);
  // Both calls run before the test. Joined directly with &&, a missing entrance would skip the
  // exit, and the last attempt is kept even when it fails.
  const bool hasEntrance = placeEntrance(floor);
  const bool hasExit = placeExit(floor);
  return hasEntrance && hasExit;
}

// Fills a laid-out floor. The placers share one random source, so moving a step can change
// everything after it for the same seed. Several configured features count only in mode 1 and are
// ignored in other modes.
BuiltFloor FloorGenerator::placeContent(const MapConfig& config, BuiltFloor floor) const
{
  const MapConfig& c = config;
  const int mode = _inputs.vornMode;
  FloorPlacer placer(_inputs, config, floor, _random);
  if (!c.subDramaID.empty() && mode == 1) {
    placer.makeSubDramas();
  }
  if (c.hasGoldenTouch) {
    placer.placeWallObject(OCCUPY_GOLDEN_TOUCH, 7000);
  }
  if (c.hasEnchantNpc) {
    placer.placeWallObject(OCCUPY_ENCHANT, 8000);
  }
  if (c.hasSmithNpc) {
    placer.placeWallObject(OCCUPY_NPC, 9000);
  }
  if (c.hasExplorer && mode == 1) {
    placer.placeWallObject(OCCUPY_EXPLORER, 8500);
  }
  if (!c.eventDialogueIDs.empty() && mode == 1) {
    for (int id : c.eventDialogueIDs) {
      placer.placeWallObject(OCCUPY_EVENT_DIALOGUE, id);
    }
  }
  if (c.hasFishPond && mode == 1) {
    placer.placeWallObject(OCCUPY_FISH_POND, 9100);
  }
  placer.makeItems();
  placer.makeMonsters();
  placer.makeCoins();
  if (mode == 1) {
    placer.makeCrystals();
  } else {
    placer.makeDreamEssences();
  }
  // Reserved before the decorations are made, while their tiles are still undecided.
  if (c.hasBackRoom) {
    placer.reserveBackRoom(2);
  }
  placer.makeDecorations();
  // Works on the same map and lists as the placer above, so it starts from what that one has
  // already put down.
  FloorObjectPlacer objects(_inputs, *floor.mapData, floor.carvedSize, floor.lists, _random);
  objects.makeElementTriggers(config);
  objects.placeTriggerObjects();
  if (!c.mapObjectIdsByType.empty()) {
    objects.makeMapObjects(config);
  }
  return floor;
}

BuiltFloor FloorGenerator::buildGrids(BuiltFloor floor) const
{
  FloorTiling::brushTiles(*floor.mapData, std::vector<TileData*>(floor.mapData->tiles), 1, _random);
  FloorTiling::buildGrids(*floor.mapData);
  return floor;
}

BuiltFloor FloorGenerator::createMapData(const MapConfig& config) const
{
  const MapConfig& c = config;
  const int mode = _inputs.vornMode;
  const bool fixedSize = mode == 3 || mode == 5;
  // Width is drawn before height; swapping the two would give another floor for the same seed.
  const int w = fixedSize ? _random.getRandomNum(kFixedRoleModeSize, kFixedRoleModeSize)
                          : _random.getRandomNum(c.widthMin, c.widthMax);
  const int h = fixedSize ? _random.getRandomNum(kFixedRoleModeSize, kFixedRoleModeSize)
                          : _random.getRandomNum(c.heightMin, c.heightMax);
  BuiltFloor floor;
  floor.carvedSize = Size(static_cast<float>(w), static_cast<float>(h));
  // The map is larger than the carved size by the margins: a width of 30 with a margin of 10 gives
  // 40 columns, while carvedSize stays 30.
  auto data = std::make_unique<MapData>(w + c.widthMargin, h + c.heightMargin, c.tileWidth, c.tileHeight);
  data->mapName = c.name;
  data->terrainCategoryLevel = c.categoryLevel;
  data->backRoomCategory = c.backRoomCategory;
  // A table entry under the map's name can replace the two category values taken from the
  // configuration.
  if (const cocos2d::ValueMap* overrides = FloorTables::findMap(_inputs.tables.mapConfig, data->mapName)) {
    FloorTables::readInt(*overrides, "terrainCategoryLevel", data->terrainCategoryLevel);
    FloorTables::readInt(*overrides, "backRoomCategory", data->backRoomCategory);
  }
  data->style = c.style;
  data->useGroundObjectAtlas = c.useGroundObjectAtlas;
  data->useWallObjectAtlas = c.useWallObjectAtlas;
  floor.mapData = std::move(data);
  return floor;
}

Rect FloorGenerator::getCarveRect(const BuiltFloor& floor)
{
  return FloorGeometry::carveRectOf(*floor.mapData, floor.carvedSize);
}

// Carves extendingTime corridors. The first starts at a random cell of the carve rectangle, later
// ones at a tile already painted, which keeps the corridors joined. With extendingTime at 0
// nothing is painted and the attempt fails in measureCarvedArea.
void FloorGenerator::carveCorridors(const MapConfig& config, BuiltFloor& floor) const
{
  const MapConfig& c = config;
  MapData& map = *floor.mapData;
  const Rect rect = getCarveRect(floor);
  const FloorGeometry geo = geometry(floor);
  floor.lists.corridorEnds.clear();
  const int minX = static_cast<int>(rect.origin.x);
  const int minY = static_cast<int>(rect.origin.y);
  const int maxX = static_cast<int>(rect.origin.x + rect.size.width);
  const int maxY = static_cast<int>(rect.origin.y + rect.size.height);
  for (int i = 0; i < c.extendingTime; ++i) {
    Vec2 start;
    if (map.paintedTiles.empty()) {
      // The right and top edges are exclusive: an origin of 5 and a width of 30 allow columns 5 to
      // 34.
      const int x = _random.getRandomNum(minX, maxX - 1);
      const int y = _random.getRandomNum(minY, maxY - 1);
      start = Vec2(static_cast<float>(x), static_cast<float>(y));
    } else {
      start = FloorTiling::pickRandomTile(map.paintedTiles, _random)->getCell();
    }
    const int length = _random.getRandomNum(c.pathLengthMin, c.pathLengthMax);
    const auto path = geo.makePath(start, rect, length, c.basicTurningChance, c.increasingTurningChance, false);
    for (const auto& cell : path) {
      if (TileData* tile = geo.getTileData(cell)) {
        FloorTiling::paintTile(map, tile, TILE_GROUND, 1);
      }
    }
    // An empty path has no last cell, so back() must not be reached for it.
    if (!path.empty()) {
      floor.lists.corridorEnds.push_back(path.back());
    }
  }
}

// Finds the inclusive bounds of the painted tiles. Returns false with the bounds unchanged when
// nothing is painted, and centring must then be skipped because it relies on them.
bool FloorGenerator::measureCarvedArea(MapData& map)
{
  if (map.paintedTiles.empty()) {
    return false;
  }
  map.minX = map.maxX = map.paintedTiles.front()->x;
  map.minY = map.maxY = map.paintedTiles.front()->y;
  for (const TileData* tile : map.paintedTiles) {
    map.minX = std::min(map.minX, tile->x);
    map.maxX = std::max(map.maxX, tile->x);
    map.minY = std::min(map.minY, tile->y);
    map.maxY = std::max(map.maxY, tile->y);
  }
  // Halves round down: columns 4 to 9 give 6.5, so the centre is 6.
  map.centreX = static_cast<int>(std::floor((map.minX + map.maxX) * 0.5));
  map.centreY = static_cast<int>(std::floor((map.minY + map.maxY) * 0.5));
  return true;
}

// Copies the measured area into a new map so that it sits in the middle of the carve rectangle.
// Everything held as an absolute cell must move by the same shift: entrance, exit, related cells
// and corridor ends.
void FloorGenerator::centreCarvedArea(BuiltFloor& floor)
{
  const MapData& old = *floor.mapData;
  const int bw = old.maxX - old.minX + 1;
  const int bh = old.maxY - old.minY + 1;
  const Rect rect = getCarveRect(floor);
  // With an origin of 5, a width of 30 and an area 21 wide, this is 9.5, cut to 9. If the area
  // began at column 8, dx is 1.
  const int nx = static_cast<int>(rect.origin.x + (rect.size.width - bw) / 2.0f);
  const int ny = static_cast<int>(rect.origin.y + (rect.size.height - bh) / 2.0f);
  const int dx = nx - old.minX;
  const int dy = ny - old.minY;
  const Vec2 shift(static_cast<float>(dx), static_cast<float>(dy));

  auto data = MapData::copyHeaderOf(old);
  data->minX = nx;
  // One past the last column here, unlike the inclusive value from measureCarvedArea: an area of
  // 21 columns from 9 ends at column 29 and gives 30.
  data->maxX = nx + bw;
  data->minY = ny;
  data->maxY = ny + bh;
  data->centreX = static_cast<int>(std::floor(bw * 0.5 + nx));
  data->centreY = static_cast<int>(std::floor(bh * 0.5 + ny));
  // Matters for templates, which set the entrance and exit while stamping. A random layout chooses
  // them after centring and overwrites these.
  data->entranceX = old.entranceX + dx;
  data->entranceY = old.entranceY + dy;
  data->exitX = old.exitX + dx;
  data->exitY = old.exitY + dy;
  for (TileData* tile : data->tiles) {
    if (tile->x < nx || tile->x >= nx + bw || tile->y < ny || tile->y >= ny + bh) {
      continue;
    }
    // Walks the new tiles and looks back by the shift, so each target tile is written at most
    // once.
    const TileData* source = old.tileAt(tile->x - dx, tile->y - dy);
    if (source == nullptr) {
      continue;
    }
    tile->type = source->type;
    tile->occupyType = source->occupyType;
    tile->objectID = source->objectID;
    tile->category = source->category;
    tile->mapObjects = source->mapObjects;
    tile->triggerObjects = source->triggerObjects;
    for (const auto& cell : source->relatedCoordinates) {
      tile->relatedCoordinates.push_back(cell + shift);
    }
    // The painted list is rebuilt rather than copied, since the old one points at tiles of the map
    // about to be deleted. Stamped walls drop out of it here.
    if (isOpen(tile->type)) {
      data->paintedTiles.push_back(tile);
    }
  }
  floor.mapData = std::move(data);  // deletes old
  for (auto& cell : floor.lists.corridorEnds) {
    cell += shift;
  }
}

// Takes the first drawn tile that is free ground with at least one reachable side. If the draw
// runs out, it returns false and leaves the map's entrance unset.
bool FloorGenerator::placeEntrance(BuiltFloor& floor) const
{
  MapData& map = *floor.mapData;
  const FloorGeometry geo = geometry(floor);
  PaintedTileDraw draw(map.paintedTiles, _random);
  while (TileData* tile = draw.next()) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && geo.countReachableSides(tile->getCell()) > 0) {
      tile->type = TILE_ENTRANCE;
      map.entranceX = tile->x;
      map.entranceY = tile->y;
      return true;
    }
  }
  return false;
}

bool FloorGenerator::placeExit(BuiltFloor& floor) const
{
  MapData& map = *floor.mapData;
  const FloorGeometry geo = geometry(floor);
  PaintedTileDraw draw(map.paintedTiles, _random);
  while (TileData* tile = draw.next()) {
    const Vec2 cell = tile->getCell();
    // The entrance was placed first and is no longer TILE_GROUND, so this test also keeps the exit
    // off it.
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE &&
        geo.countMatchingSides(cell, FloorGeometry::kAnyType, 0, 1) == 0 && !geo.isPassageCell(cell)) {
      tile->type = TILE_EXIT;
      map.exitX = tile->x;
      map.exitY = tile->y;
      return true;
    }
  }
  return false;
}

// Stamps at the map's origin, then centres. There is no retry, and objects come from the legend
// and the trigger step, not from placeContent.
BuiltFloor FloorGenerator::generateMap(const std::string& floorTemplate, const MapConfig& config) const
{
  BuiltFloor floor = createMapData(config);
  stampTemplate(floorTemplate, config, *floor.mapData);
  if (measureCarvedArea(*floor.mapData)) {
    centreCarvedArea(floor);
  }
  FloorObjectPlacer(_inputs, *floor.mapData, floor.carvedSize, floor.lists, _random).placeTriggerObjects();
  return buildGrids(std::move(floor));
}

// Needs a map of at least 22 columns and 5 rows, because cells up to (21, 4) are used without a
// null check.
BuiltFloor FloorGenerator::buildFixedFloor(const MapConfig& config) const
{
  BuiltFloor floor = createMapData(config);
  MapData& map = *floor.mapData;
  // Set after createMapData, so the table overrides were looked up under the configured name, not
  // this one.
  map.mapName = "map" + std::to_string(_random.getRandomNum(1, 5));
  const int last = std::min(map.width, map.height) - 1;
  for (TileData* tile : map.tiles) {
    const bool border = tile->x == 0 || tile->y == 0 || tile->x == last || tile->y == last;
    tile->type = border ? TILE_WALL : TILE_GROUND;
    // Walls are listed as painted too; the search keeps each tile in the list once.
    if (std::find(map.paintedTiles.begin(), map.paintedTiles.end(), tile) == map.paintedTiles.end()) {
      map.paintedTiles.push_back(tile);
    }
  }
  FloorTiling::brushTiles(map, map.tiles, 1, _random);
  auto place = [&map](int x, int y, int occupy, int object) {
    TileData* tile = map.tileAt(x, y);
    tile->occupyType = occupy;
    tile->objectID = object;
    return tile;
  };
  place(1, 2, OCCUPY_GOLDEN_TOUCH, 7000);
  place(2, 2, OCCUPY_ENCHANT, 8000);
  place(2, 1, OCCUPY_EXPLORER, 8500);
  place(3, 2, OCCUPY_NPC, 6001)->relatedCoordinates.push_back(Vec2(4, 2));
  place(4, 2, OCCUPY_NPC_SECOND, 0)->relatedCoordinates.push_back(Vec2(3, 2));
  // Two plus-shaped groups around (10, 2) and (12, 2). They share (11, 2), so ten entries fill
  // nine cells.
  const std::vector<std::pair<Vec2, int>> monsters = {
      {{10, 2}, 1015}, {{9, 2}, 1009}, {{11, 2}, 1009}, {{10, 1}, 1009}, {{10, 3}, 1009},
      {{12, 2}, 1034}, {{11, 2}, 1009}, {{13, 2}, 1009}, {{12, 1}, 1009}, {{12, 3}, 1009}};
  for (const auto& [cell, id] : monsters) {
    place(static_cast<int>(cell.x), static_cast<int>(cell.y), OCCUPY_MONSTER, id);
  }
  // A second pass, so that each link is made with all of these monsters already on their tiles.
  for (const auto& [cell, id] : monsters) {
    FloorPlacer::linkGuardZone(map, map.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y)), id);
  }
  for (int y = 1; y <= 4; ++y) {
    for (int x = 18; x <= 21; ++x) {
      map.tileAt(x, y)->occupyType = OCCUPY_NONE;
    }
  }
  // Gives the trigger id to a block of 3 by 3 tiles inside the area just cleared, ahead of
  // placeTriggerObjects.
  for (int y = 2; y <= 4; ++y) {
    for (int x = 19; x <= 21; ++x) {
      map.tileAt(x, y)->triggerObjectID.push_back(97101);
    }
  }
  FloorObjectPlacer(_inputs, map, floor.carvedSize, floor.lists, _random).placeTriggerObjects();
  FloorTiling::brushTiles(map, map.tiles, 1, _random);
  // Set after the last brushTiles call, so brushing cannot change these two types.
  map.tileAt(1, 1)->type = TILE_ENTRANCE;
  map.tileAt(6, 2)->type = TILE_EXIT;
  map.entranceX = 20;
  map.entranceY = 1;
  map.exitX = 2;
  map.exitY = 2;
  // Ids 4101 to 4104 go, in list order, to the four tiles around the exit tile at (6, 2).
  int essence = 4101;
  for (const Vec2& cell : {Vec2(6, 1), Vec2(5, 2), Vec2(7, 2), Vec2(6, 3)}) {
    TileData* tile = place(static_cast<int>(cell.x), static_cast<int>(cell.y), OCCUPY_ESSENCE, essence++);
    tile->type = TILE_GROUND;
  }
  FloorPlacer(_inputs, config, floor, _random).makeMonsters();
  FloorTiling::buildGrids(map);
  return floor;
}

// Writes the template from cell (0, 0). Each stamped tile is listed as painted, even when its
// character has no legend entry, so the measured area spans the whole template, walls included.
void FloorGenerator::stampTemplate(const std::string& floorTemplate, const MapConfig& config, MapData& map) const
{
  std::vector<int> treasures;
  for (const auto& rule : config.elementLists[1]) {
    treasures.push_back(rule.id);
  }
  const auto rows = FloorTemplates::rows(floorTemplate);
  const int n = static_cast<int>(rows.size());
  const bool specialScene = _inputs.state.inSpecialFloorScene();
  for (int y = 0; y < n; ++y) {
    // The text's last row becomes y = 0: with 20 rows, y = 0 reads row 19 and y = 19 reads row 0.
    const std::string& row = rows[n - 1 - y];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      TileData* tile = map.tileAt(x, y);
      if (tile == nullptr) {
        continue;
      }
      const LegendEntry* entry =
          specialScene ? FloorTemplates::specialSceneLegend(row[x]) : FloorTemplates::floorLegend(row[x]);
      if (entry != nullptr) {
        applyLegend(*tile, *entry, config, map, treasures);
      }
      map.paintedTiles.push_back(tile);
    }
  }
}

// Applies one legend entry: choose the object id, write the tile, then claim the footprint around
// it. Tiles are visited left to right and upwards in y, so a footprint tile reached later is still
// subject to its own character's entry.
void FloorGenerator::applyLegend(TileData& tile, const LegendEntry& entry, const MapConfig& config, MapData& map,
                                 std::vector<int>& treasures) const
{
  const MapConfig& c = config;
  int objectId = tile.objectID;
  switch (entry.object) {
  case LegendObject::Keep:
    break;
  case LegendObject::Fixed:
    objectId = entry.objectId;
    break;
  case LegendObject::BossMonster: {
    // The lookup uses the cell before centring, so the table's keys are template coordinates.
    const auto it = FloorTemplates::BOSS_MAP_MONSTERS.find(tile.getCell());
    objectId = it == FloorTemplates::BOSS_MAP_MONSTERS.end() ? 0 : it->second;
    break;
  }
  case LegendObject::LastBoss:
    // Without a configured entry the tile keeps its type and occupant, and no footprint is laid.
    if (c.elementLists[5].empty()) {
      return;
    }
    objectId = c.elementLists[5].back().id;
    break;
  case LegendObject::LastNpc:
    if (c.elementLists[6].empty()) {
      tile.type = TILE_GROUND;  // no NPC configured: plain floor
      return;
    }
    objectId = c.elementLists[6].back().id;
    break;
  case LegendObject::Treasure:
    objectId = 0;
    if (!treasures.empty()) {
      const int p = _random.getRandomNum(0, static_cast<int>(treasures.size()) - 1);
      objectId = treasures[p];
      // Removes one occurrence, so each configured entry is handed out once per stamp. When the
      // list runs out, further treasure tiles get id 0.
      treasures.erase(treasures.begin() + p);
    }
    break;
  }
  if (entry.type != LegendEntry::kKeep) {
    tile.type = entry.type;
  }
  if (entry.occupyType != LegendEntry::kKeep) {
    tile.occupyType = entry.occupyType;
  }
  tile.objectID = objectId;
  if (entry.isEntrance) {
    map.entranceX = tile.x;
    map.entranceY = tile.y;
  }
  if (entry.isExit) {
    map.exitX = tile.x;
    map.exitY = tile.y;
  }
  if (!footprintAllowed(entry, objectId)) {
    return;
  }
  for (const auto& offset : entry.footprint) {
    TileData* other = map.tileAt(tile.x + static_cast<int>(offset.x), tile.y + static_cast<int>(offset.y));
    if (other == nullptr) {
      continue;
    }
    other->type = TILE_GROUND;
    other->occupyType = entry.footprintOccupyType;
    // The link is stored on both tiles, so either leads to the other. These are absolute cells,
    // which centreCarvedArea shifts later.
    tile.addRelatedCell(other->getCell());
    other->addRelatedCell(tile.getCell());
  }
}

bool FloorGenerator::footprintAllowed(const LegendEntry& entry, int objectId) const
{
  switch (entry.footprintRule) {
  case LegendFootprint::Always:
    return true;
  case LegendFootprint::NpcShop:
    // Both limits are exclusive: 6001 to 6999 pass, 6000 and 7000 do not.
    return objectId > 6000 && objectId < 7000;
  case LegendFootprint::TallPillarRule: {
    const FloorGameState& state = _inputs.state;
    // The mode comes from the game state here, not from _inputs.vornMode, and it selects which
    // difficulty is read.
    const int mode = state.getChooseVornMode();
    return FloorTemplates::allowsTallPillar(mode, state.getChooseDifficulty(mode), _inputs.floor);
  }
  }
  // A rule without a case above lays no footprint.
  return false;
}
