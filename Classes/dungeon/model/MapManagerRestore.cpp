// Rebuilding the saved floor from the floor tables.
#include "dungeon/model/MapManager.h"

#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/FloorTables.h"
#include "dungeon/generation/FloorObjectPlacer.h"
#include "dungeon/generation/SightShape.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/HeaderStringConstants.h"
#include "ui/AUtils.h"

#include <cstdlib>
#include <unordered_set>

namespace {

// Brings a saved floor back into memory. restoreFloor drives it: readFloorTables rebuilds the
// floor configs, creates the map data and fills its tiles and explored cells, after which trigger
// objects are placed, tiles brushed and grids built. The row helpers leave a value alone when its
// column is absent, so whatever was set before the row was applied survives. The results land in
// plan.floorConfigs and in current, and the order matters because later steps read what earlier
// ones stored.
const std::string* column(const SqlRow& row, const char* name)
{
  const auto it = row.find(name);
  return it == row.end() ? nullptr : &it->second;
}

// The fallback covers a missing column. Text that is present but does not start with a number
// gives 0, as atoi does.
int intOf(const SqlRow& row, const char* name, int fallback = 0)
{
  const std::string* text = column(row, name);
  return text ? std::atoi(text->c_str()) : fallback;
}

void readInt(const SqlRow& row, const char* name, int& value)
{
  if (column(row, name)) {
    value = intOf(row, name);
  }
}

void readBool(const SqlRow& row, const char* name, bool& value)
{
  if (column(row, name)) {
    value = intOf(row, name) != 0;
  }
}

// A missing column keeps the list, while an empty text or "0" empties it. The save writes "0" for
// a tile's empty list, so it must not be read as a list holding one zero.
void readIntList(const SqlRow& row, const char* name, std::vector<int>& values)
{
  if (const std::string* text = column(row, name)) {
    values = text->empty() || *text == "0" ? std::vector<int>() : AUtils::stringToIntVec(*text);
  }
}

// A table name cannot be bound as a parameter, so it is joined into the text; pass literals, as
// the callers here do.
std::vector<SqlRow> readTable(const char* table)
{
  return DataController::selectExc({std::string("select * from ") + table + ";", {}}, kSaveDatabaseName);
}

// Laid over a config that is already built, so the saved choices replace the generated ones.
void applyConfigRow(const SqlRow& row, MapConfig& target)
{
  readBool(row, "hasBackRoom", target.hasBackRoom);
  readBool(row, "hasGoldenTouch", target.hasGoldenTouch);
  readBool(row, "hasFishPond", target.hasFishPond);
  readBool(row, "isEventBackRoom", target.isEventBackRoom);
  readBool(row, "hasExplorer", target.hasExplorer);
  readIntList(row, "mainDramaID", target.mainDramaID);
  readIntList(row, "subDramaID", target.subDramaID);
  readIntList(row, "eventDialogueIDs", target.eventDialogueIDs);
  readIntList(row, "eventMonsterIDs", target.eventMonsterIDs);
  readIntList(row, "eventChainDialogueIDs", target.eventChainDialogueIDs);
  readInt(row, "eventBackRoomAndCarpet", target.eventBackRoomAndCarpet);
}

// The cell itself is not read here: x and y have already served to pick the tile.
void applyTileRow(const SqlRow& row, TileData& tile)
{
  readInt(row, "type", tile.type);
  readInt(row, "occupyType", tile.occupyType);
  readInt(row, "backRoomType", tile.backRoomType);
  readInt(row, "category", tile.category);
  readInt(row, "objectID", tile.objectID);
  readBool(row, "isTriggered", tile.isTriggered);
  readInt(row, "rare", tile.rare);
  readInt(row, "fishingNumber", tile.fishingNumber);
  readInt(row, "fishPondRefreshNumber", tile.fishPondRefreshNumber);
  readInt(row, "transmitNPCObject", tile.transmitNPCObject);
  readInt(row, "transmitEventObject", tile.transmitEventObject);
  readBool(row, "needBack", tile.needBack);
  if (const std::string* text = column(row, "expandField")) {
    tile.expandField = *text;
  }
  readIntList(row, "mapObjectID", tile.mapObjectID);
  readIntList(row, "triggerObjectID", tile.triggerObjectID);
  const std::string* related = column(row, "relatedCoordinates");
  // Empty text and "0" both mean no links; the text is then not parsed and the tile's list is left
  // as it is.
  if (related && !related->empty() && *related != "0") {
    tile.relatedCoordinates = AUtils::stringToVec2Vector(*related);
  }
}

// A missing column gives (0,0).
cocos2d::Vec2 cellOf(const SqlRow& row, const char* name)
{
  const std::string* text = column(row, name);
  return text ? AUtils::stringToVec(*text) : cocos2d::Vec2::ZERO;
}

} // namespace

std::vector<cocos2d::Vec2> MapManager::getSightCells(const cocos2d::Vec2& cell, int radius)
{
  return SightShape::getSightCells(cell, radius);
}

// Works on current.mapData, so a floor being restored must be installed there before its openings
// are replayed.
void MapManager::markCellsExplored(const cocos2d::Vec2& cell, int radius)
{
  FloorSight sight;
  sight.setMapData(current.mapData.get());
  sight.markCellsExplored(cell, radius);
}

// Leaves early when no map data exists after reading.
void MapManager::restoreFloor()
{
  // The rows kept from the last save must not serve as the base for the next one once the floor is
  // replaced.
  forgetSavedRows();
  readFloorTables();
  if (!current.mapData) {
    return;
  }
  const FloorBuildInputs inputs = getBuildInputs();
  FloorObjectPlacer(inputs, *current.mapData, current.carvedSize, current.lists, *RandomSource::getInstance())
      .placeTriggerObjects();
  // Brushing can assign new categories. Those of the painted tiles, the ones with a saved row, are
  // set aside and put back afterwards, so the floor looks as it did when saved.
  std::vector<std::pair<TileData*, int>> storedCategories;
  for (TileData* tile : current.mapData->paintedTiles) {
    storedCategories.emplace_back(tile, tile->category);
  }
  brushTiles(current.mapData->tiles, 1);
  for (const auto& [tile, category] : storedCategories) {
    tile->category = category;
  }
  // Comes after the tile rows and the brushing, so the grids are derived from the final tiles.
  buildGrids();
  const auto it = plan.floorConfigs.find(gameState().getCurrentFloor());
  if (it != plan.floorConfigs.end()) {
    current.config = it->second;
  }
}

// Reads the configs first, then the map row, then the tiles and fog openings, since each stage
// uses the one before. The result is true with and without a saved map, so a caller has to look at
// current.mapData.
bool MapManager::readFloorTables()
{
  const FloorGameState& state = gameState();
  const int mode = state.getChooseVornMode();
  const int difficulty = state.getChooseDifficulty(mode);
  for (const SqlRow& row : readTable("map_config")) {
    const int floor = intOf(row, "mapConfigID");
    if (getVornMode() == 3) {
      loadDailyDungeonStyle();
    } else if (getVornMode() == 5) {
      loadRuinsStyle();
    }
    // Any older entry goes first, so buildFloorConfig does not meet leftovers.
    plan.floorConfigs.erase(floor);
    buildFloorConfig(floor);
    // The index operator creates an entry if the build made none. Its floor number then differs
    // from the wanted one, and the basic fields are filled in here.
    MapConfig& restored = plan.floorConfigs[floor];
    if (restored.floor != floor) {
      restored.name = getMapName(floor, difficulty, mode);
      restored.style = getMapStyleForFloor(floor, difficulty, mode);
      restored.floor = floor;
    }
    // Applied after the build so the saved values win, and before the two calls below so they see
    // them.
    applyConfigRow(row, restored);
    setFloorNpcFlags(floor);
    buildMapObjectLists(floor);
  }

  const std::vector<SqlRow> mapRows = readTable("map");
  // No saved map: the present map data is left in place.
  if (mapRows.empty()) {
    return true;
  }
  const SqlRow& header = mapRows.front();
  current.floor = intOf(header, "mapID");
  const int width = intOf(header, "width");
  const int height = intOf(header, "height");
  const bool dailyGrid = mode == 3 || mode == 5;
  // A saved size is used as it stands; the margin is added to the fallback alone. With mode 3 and
  // margin 4, a stored width of 0 gives 34, while a stored 40 stays 40.
  auto owned = std::make_unique<MapData>(width > 0 ? width : (dailyGrid ? 30 : current.config.widthMin) + current.config.widthMargin,
                           height > 0 ? height : (dailyGrid ? 30 : current.config.heightMin) + current.config.heightMargin, current.config.tileWidth,
                           current.config.tileHeight);
  // Moving the owner does not move the object, so this pointer goes on working once replaceMapData
  // has taken it.
  MapData* data = owned.get();
  replaceMapData(std::move(owned));
  data->mapName = getMapName(current.floor, difficulty, mode);
  data->style = getMapStyleForFloor(current.floor, difficulty, mode);
  const auto floorConfig = plan.floorConfigs.find(current.floor);
  if (floorConfig != plan.floorConfigs.end()) {
    data->useGroundObjectAtlas = floorConfig->second.useGroundObjectAtlas;
    data->useWallObjectAtlas = floorConfig->second.useWallObjectAtlas;
    data->terrainCategoryLevel = floorConfig->second.categoryLevel;
    data->backRoomCategory = floorConfig->second.backRoomCategory;
  }
  // The map's table row has the last word over the categories copied from the floor config.
  if (const cocos2d::ValueMap* mapRow = FloorTables::findMap(tables.mapConfig, data->mapName)) {
    FloorTables::readInt(*mapRow, "terrainCategoryLevel", data->terrainCategoryLevel);
    FloorTables::readInt(*mapRow, "backRoomCategory", data->backRoomCategory);
  }
  readInt(header, "entranceX", data->entranceX);
  readInt(header, "entranceY", data->entranceY);
  readInt(header, "exitX", data->exitX);
  readInt(header, "exitY", data->exitY);
  readBool(header, "backRoomHasShown", data->backRoomHasShown);
  readInt(header, "backRoomEntranceDirection", data->backRoomEntranceDirection);
  data->backRoomEntrance = cellOf(header, "backRoomEntrance");
  data->backRoomDoor = cellOf(header, "backRoomDoor");
  data->backRoomAdjustChecking = cellOf(header, "backRoomAdjustChecking");
  if (const std::string* rect = column(header, "backRoomRect")) {
    data->backRoomRect = AUtils::string2Rect(*rect);
  }
  readBool(header, "isBossDead", data->isBossDead);

  // Needs isBossDead from the header row. It repeats on load what clearTileContent does when the
  // boss falls: blocks still stored as such are opened.
  const bool openBlocks = getMapKind(current.floor) == 1 && data->isBossDead;
  std::unordered_set<TileData*> painted;
  for (const SqlRow& row : readTable("tile_data")) {
    // A missing coordinate becomes -1, which lies on no floor; rows without a tile are skipped.
    TileData* tile = data->tileAt(intOf(row, "x", -1), intOf(row, "y", -1));
    if (!tile) {
      continue;
    }
    applyTileRow(row, *tile);
    if (openBlocks && tile->occupyType == OCCUPY_BLOCK) {
      tile->occupyType = OCCUPY_NONE;
    }
    // If two rows name one cell, both are applied and the later wins, but the tile is listed once,
    // so the next save writes it once.
    if (painted.insert(tile).second) {
      data->paintedTiles.push_back(tile);
    }
  }
  for (const SqlRow& row : readTable("open_shadow")) {
    const int radius = intOf(row, "radius");
    const cocos2d::Vec2 cell(static_cast<float>(intOf(row, "x")), static_cast<float>(intOf(row, "y")));
    // Recorded for the next save as well as replayed, otherwise the opening would be lost when the
    // floor is written again.
    data->openedShadows[radius].push_back(cell);
    markCellsExplored(cell, radius);
  }
  return true;
}
