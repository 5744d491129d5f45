#include "dungeon/generation/FloorGenerator.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorGeometry.h"
#include "dungeon/generation/FloorObjectPlacer.h"
#include "dungeon/generation/FloorPlacer.h"
#include "dungeon/generation/FloorTemplates.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/PaintedTileDraw.h"

#include <algorithm>
#include <cmath>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kFixedRoleModeSize = 30;

bool isOpen(int type) { return type == TILE_GROUND || type == TILE_ENTRANCE || type == TILE_EXIT; }

void addLink(TileData& tile, const Vec2& cell)
{
  if (std::find(tile.relatedCoordinates.begin(), tile.relatedCoordinates.end(), cell) == tile.relatedCoordinates.end()) {
    tile.relatedCoordinates.push_back(cell);
  }
}

} // namespace

FloorGenerator::FloorGenerator(MapManager& manager, CurrentFloor& floor, RandomSource& random) : _manager(manager), _floor(floor), _random(random) {}

FloorGeometry FloorGenerator::geometry() const { return FloorGeometry(*_floor.mapData, getCarveRect(), _random); }

void FloorGenerator::generateRandomFloor(const MapConfig& config)
{
  _floor.config = config;
  // A floor without entrance or exit cannot be played: draw it again (the seed still decides).
  for (int attempt = 1; !layOutRandomFloor() && attempt < kLayoutAttempts; ++attempt) {
  }
  fillContent();
}

bool FloorGenerator::layOutRandomFloor()
{
  createMapData();
  carveCorridors();
  if (!measureCarvedArea()) {
    return false;
  }
  centreCarvedArea();
  _manager.brushTiles(std::vector<TileData*>(_floor.mapData->tiles), 1);
  const bool hasEntrance = placeEntrance();
  const bool hasExit = placeExit();
  return hasEntrance && hasExit;
}

void FloorGenerator::fillContent()
{
  const MapConfig& c = _floor.config;
  FloorPlacer placer(_manager, _floor, _random);
  const auto mode = [this] { return _manager.getVornMode(); };
  if (!c.subDramaID.empty() && mode() == 1) {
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
  if (c.hasExplorer && mode() == 1) {
    placer.placeWallObject(OCCUPY_EXPLORER, 8500);
  }
  if (!c.eventDialogueIDs.empty() && mode() == 1) {
    for (int id : c.eventDialogueIDs) {
      placer.placeWallObject(OCCUPY_EVENT_DIALOGUE, id);
    }
  }
  if (c.hasFishPond && mode() == 1) {
    placer.placeWallObject(OCCUPY_FISH_POND, 9100);
  }
  placer.makeItems();
  placer.makeMonsters();
  placer.makeCoins();
  if (mode() == 1) {
    placer.makeCrystals();
  } else {
    placer.makeDreamEssences();
  }
  if (c.hasBackRoom) {
    placer.reserveBackRoom(2);
  }
  placer.makeDecorations();
  FloorObjectPlacer objects(_manager, _floor, _random);
  objects.makeElementTriggers();
  objects.placeTriggerObjects();
  if (!c.mapObjectIdsByType.empty()) {
    objects.makeMapObjects();
  }
  _manager.brushTiles(std::vector<TileData*>(_floor.mapData->tiles), 1);
  _manager.buildGrids();
}

void FloorGenerator::createMapData()
{
  const MapConfig& c = _floor.config;
  const int mode = _manager.getVornMode();
  const bool fixedSize = mode == 3 || mode == 5;
  const int w = fixedSize ? _random.getRandomNum(kFixedRoleModeSize, kFixedRoleModeSize)
                          : _random.getRandomNum(c.widthMin, c.widthMax);
  const int h = fixedSize ? _random.getRandomNum(kFixedRoleModeSize, kFixedRoleModeSize)
                          : _random.getRandomNum(c.heightMin, c.heightMax);
  _floor.carvedSize = Size(static_cast<float>(w), static_cast<float>(h));
  auto data = std::make_unique<MapData>(w + c.widthMargin, h + c.heightMargin, c.tileWidth, c.tileHeight);
  data->mapName = c.name;
  data->terrainCategoryLevel = c.categoryLevel;
  data->backRoomCategory = c.backRoomCategory;
  const auto row = _manager.getTables().mapConfig.find(data->mapName);
  if (row != _manager.getTables().mapConfig.end() && row->second.getType() == cocos2d::Value::Type::MAP) {
    const auto& overrides = row->second.asValueMap();
    if (const auto it = overrides.find("terrainCategoryLevel"); it != overrides.end()) {
      data->terrainCategoryLevel = it->second.asInt();
    }
    if (const auto it = overrides.find("backRoomCategory"); it != overrides.end()) {
      data->backRoomCategory = it->second.asInt();
    }
  }
  data->style = c.style;
  data->useGroundObjectAtlas = c.useGroundObjectAtlas;
  data->useWallObjectAtlas = c.useWallObjectAtlas;
  _manager.replaceMapData(std::move(data));
}

Rect FloorGenerator::getCarveRect() const
{
  return FloorGeometry::carveRectOf(*_floor.mapData, _floor.carvedSize);
}

void FloorGenerator::carveCorridors()
{
  const MapConfig& c = _floor.config;
  const Rect rect = getCarveRect();
  const FloorGeometry geo = geometry();
  _floor.lists.corridorEnds.clear();
  const int minX = static_cast<int>(rect.origin.x);
  const int minY = static_cast<int>(rect.origin.y);
  const int maxX = static_cast<int>(rect.origin.x + rect.size.width);
  const int maxY = static_cast<int>(rect.origin.y + rect.size.height);
  for (int i = 0; i < c.extendingTime; ++i) {
    Vec2 start;
    if (_floor.mapData->paintedTiles.empty()) {
      const int x = _random.getRandomNum(minX, maxX - 1);
      const int y = _random.getRandomNum(minY, maxY - 1);
      start = Vec2(static_cast<float>(x), static_cast<float>(y));
    } else {
      start = _manager.pickRandomTile(_floor.mapData->paintedTiles)->getCell();
    }
    const int length = _random.getRandomNum(c.pathLengthMin, c.pathLengthMax);
    const auto path = geo.makePath(start, rect, length, c.basicTurningChance, c.increasingTurningChance, false);
    for (const auto& cell : path) {
      if (TileData* tile = geo.getTileData(cell)) {
        _manager.paintTile(tile, TILE_GROUND, 1);
      }
    }
    if (!path.empty()) {
      _floor.lists.corridorEnds.push_back(path.back());
    }
  }
}

bool FloorGenerator::measureCarvedArea()
{
  MapData& map = *_floor.mapData;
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
  map.centreX = static_cast<int>(std::floor((map.minX + map.maxX) * 0.5));
  map.centreY = static_cast<int>(std::floor((map.minY + map.maxY) * 0.5));
  return true;
}

void FloorGenerator::centreCarvedArea()
{
  const MapData& old = *_floor.mapData;
  const int bw = old.maxX - old.minX + 1;
  const int bh = old.maxY - old.minY + 1;
  const Rect rect = getCarveRect();
  const int nx = static_cast<int>(rect.origin.x + (rect.size.width - bw) / 2.0f);
  const int ny = static_cast<int>(rect.origin.y + (rect.size.height - bh) / 2.0f);
  const int dx = nx - old.minX;
  const int dy = ny - old.minY;
  const Vec2 shift(static_cast<float>(dx), static_cast<float>(dy));

  auto data = MapData::copyHeaderOf(old);
  data->minX = nx;
  data->maxX = nx + bw;
  data->minY = ny;
  data->maxY = ny + bh;
  data->centreX = static_cast<int>(std::floor(bw * 0.5 + nx));
  data->centreY = static_cast<int>(std::floor(bh * 0.5 + ny));
  data->entranceX = old.entranceX + dx;
  data->entranceY = old.entranceY + dy;
  data->exitX = old.exitX + dx;
  data->exitY = old.exitY + dy;
  for (TileData* tile : data->tiles) {
    if (tile->x < nx || tile->x >= nx + bw || tile->y < ny || tile->y >= ny + bh) {
      continue;
    }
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
    if (isOpen(tile->type)) {
      data->paintedTiles.push_back(tile);
    }
  }
  _manager.replaceMapData(std::move(data));  // deletes old
  for (auto& cell : _floor.lists.corridorEnds) {
    cell += shift;
  }
}

bool FloorGenerator::placeEntrance()
{
  MapData& map = *_floor.mapData;
  const FloorGeometry geo = geometry();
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

bool FloorGenerator::placeExit()
{
  MapData& map = *_floor.mapData;
  const FloorGeometry geo = geometry();
  PaintedTileDraw draw(map.paintedTiles, _random);
  while (TileData* tile = draw.next()) {
    const Vec2 cell = tile->getCell();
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

void FloorGenerator::generateMap(const std::string& floorTemplate, const MapConfig& config)
{
  _floor.config = config;
  createMapData();
  stampTemplate(floorTemplate);
  if (measureCarvedArea()) {
    centreCarvedArea();
  }
  FloorObjectPlacer(_manager, _floor, _random).placeTriggerObjects();
  _manager.brushTiles(std::vector<TileData*>(_floor.mapData->tiles), 1);
  _manager.buildGrids();
}

void FloorGenerator::stampTemplate(const std::string& floorTemplate)
{
  std::vector<int> treasures;
  for (const auto& rule : _floor.config.elementLists[1]) {
    treasures.push_back(rule.id);
  }
  const auto rows = FloorTemplates::rows(floorTemplate);
  const int n = static_cast<int>(rows.size());
  const bool specialScene = _manager.gameState().inSpecialFloorScene();
  MapData& map = *_floor.mapData;
  for (int y = 0; y < n; ++y) {
    const std::string& row = rows[n - 1 - y];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      TileData* tile = map.tileAt(x, y);
      if (tile == nullptr) {
        continue;
      }
      const LegendEntry* entry =
          specialScene ? FloorTemplates::specialSceneLegend(row[x]) : FloorTemplates::floorLegend(row[x]);
      if (entry != nullptr) {
        applyLegend(*tile, *entry, treasures);
      }
      map.paintedTiles.push_back(tile);
    }
  }
}

void FloorGenerator::applyLegend(TileData& tile, const LegendEntry& entry, std::vector<int>& treasures)
{
  const MapConfig& c = _floor.config;
  int objectId = tile.objectID;
  switch (entry.object) {
  case LegendObject::Keep:
    break;
  case LegendObject::Fixed:
    objectId = entry.objectId;
    break;
  case LegendObject::BossMonster: {
    const auto it = FloorTemplates::BOSS_MAP_MONSTERS.find(tile.getCell());
    objectId = it == FloorTemplates::BOSS_MAP_MONSTERS.end() ? 0 : it->second;
    break;
  }
  case LegendObject::LastBoss:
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
  MapData& map = *_floor.mapData;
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
    addLink(tile, other->getCell());
    addLink(*other, tile.getCell());
  }
}

bool FloorGenerator::footprintAllowed(const LegendEntry& entry, int objectId) const
{
  switch (entry.footprintRule) {
  case LegendFootprint::Always:
    return true;
  case LegendFootprint::NpcShop:
    return objectId > 6000 && objectId < 7000;
  case LegendFootprint::TallPillarRule: {
    const FloorGameState& state = _manager.gameState();
    const int mode = state.getChooseVornMode();
    return FloorTemplates::allowsTallPillar(mode, state.getChooseDifficulty(mode), _floor.floor);
  }
  }
  return false;
}
