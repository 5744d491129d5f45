// The floor save: the whole floor in one transaction, so a failure or a kill keeps the previous one.
// Over the rows the last save of the floor left, untouched since, only the changed rows are written.
#include "dungeon/model/MapManager.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

namespace {

// Writes the current floor to the save database and keeps an in-memory copy of the rows it left
// there. saveMapData builds the wanted rows, then writes their difference from the kept copy if
// that still holds, or else the full set of statements. saveFogOpening and saveHeroCoordData write
// small changes and repeat them on the copy. Each of the three drops the copy before writing and
// keeps it again after success, so a failed write leads to a full save next time.
SqlStatement fogOpeningSql(const cocos2d::Vec2& cell, int radius)
{
  return {"insert into open_shadow(x,y,radius) values(?,?,?);",
          {static_cast<long long>(cell.x), static_cast<long long>(cell.y), static_cast<long long>(radius)}};
}

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

} // namespace

// Counts attempts to open the database; an empty batch is not counted.
int MapManager::saveOpenCount = 0;

// Returns -1 for success, otherwise the index of the failed statement: 0 if opening or beginning
// fails, the batch size if the commit fails. For 12 statements, 5 means the sixth failed and 12
// means the commit did. Callers therefore test for a result of 0 or more.
int MapManager::runInTransaction(const SqlBatch& batch, const std::string& path)
{
  // Nothing to change counts as success, without touching the database.
  if (batch.empty()) {
    return -1;
  }
  ++saveOpenCount;
  if (DBUtil::initDB(path) != 0 || DBUtil::beginTransaction() != 0) {
    DBUtil::closeDB();
    return 0;
  }
  // Each distinct statement text is prepared once: a floor's tile rows share one insert.
  size_t failed = 0;
  if (!DBUtil::excSqlBatch(batch, &failed)) {
    DBUtil::rollbackTransaction();
    DBUtil::closeDB();
    return static_cast<int>(failed);
  }
  const int committed = DBUtil::endTransaction();
  DBUtil::closeDB();
  return committed == 0 ? -1 : static_cast<int>(batch.size());
}

// Emptying or recreating the tables comes first, so the inserts meet no old rows. Tables in the
// current layout are just emptied; others are dropped and created anew.
SqlBatch MapManager::getBaseMapDataSql(int floor, bool tablesCurrent) const
{
  SqlBatch batch = tablesCurrent ? getClearTablesSql() : getDropTablesSql();
  if (!tablesCurrent) {
    append(batch, getCreateTablesSql());
  }
  batch.push_back(getInsertMapSql(*current.mapData, false, floor));
  // Tiles that are not painted get no row.
  for (const TileData* tile : current.mapData->paintedTiles) {
    batch.push_back(getInsertTileDataSql(*tile, false, 0));
  }
  for (const auto& [radius, cells] : current.mapData->openedShadows) {
    for (const cocos2d::Vec2& cell : cells) {
      batch.push_back(fogOpeningSql(cell, radius));
    }
  }
  // The configs of the whole level group are stored, both ends included; floors without one are
  // skipped.
  const auto [first, last] = getLevelGroup(floor);
  for (int i = first; i <= last; ++i) {
    const auto it = plan.floorConfigs.find(i);
    if (it != plan.floorConfigs.end()) {
      batch.push_back(getInsertMapConfigSql(it->second, i));
    }
  }
  return batch;
}

// Updates by cell, so it has to follow the tile inserts; a cell whose tile has no row changes
// nothing.
SqlBatch MapManager::getBackRoomDataSql() const
{
  SqlBatch batch;
  for (const cocos2d::Vec2& cell : {current.mapData->backRoomDoor, current.mapData->backRoomEntrance}) {
    if (const TileData* tile = getTileData(cell)) {
      batch.push_back(getUpdateTileDataSql(*tile, false, 0));
    }
  }
  return batch;
}

SqlBatch MapManager::getHeroCoordDataSql(const cocos2d::Vec2& heroCoord, int floor) const
{
  // Before the hero stands on the floor the generated entrance stays the resume cell.
  if (!getTileData(heroCoord)) {
    return {};
  }
  // The delete before the insert leaves the hero's cell with one opening, whatever radius it had
  // before.
  return {getUpdateMapEntranceSql(*current.mapData, false, floor),
          {"delete from open_shadow where x=? and y=?;", {static_cast<long long>(heroCoord.x), static_cast<long long>(heroCoord.y)}},
          fogOpeningSql(heroCoord, 5)};
}

// The mark shows whether the tables changed since the rows were kept. If floor, path or mark
// differs, the copy cannot be trusted as a base for differences.
bool MapManager::savedRowsHold(int floor, const std::string& path) const
{
  return saved.held && saved.floor == floor && saved.path == path && saved.mark == DBUtil::changeMark(floorTableNames());
}

// Call this after the commit, so the mark includes the write just made. The rows come by value,
// which lets callers move saved.rows in and have it stored back.
void MapManager::keepSavedRows(int floor, const std::string& path, FloorSaveRows rows)
{
  saved.rows = std::move(rows);
  saved.floor = floor;
  saved.path = path;
  saved.mark = DBUtil::changeMark(floorTableNames());
  saved.held = true;
}

// Does to the rows what getBackRoomDataSql does to the table; the two must stay alike or the copy
// drifts from the database.
void MapManager::applyBackRoomRows(FloorSaveRows& rows) const
{
  for (const cocos2d::Vec2& cell : {current.mapData->backRoomDoor, current.mapData->backRoomEntrance}) {
    if (const TileData* tile = getTileData(cell)) {
      // The update's values: every column after the cell, then the cell.
      FloorSaveRows::Row values = getUpdateTileDataSql(*tile, false, 0).values;
      // The update has 19 values: 17 to set and then x and y. The last two become the key, and the
      // rest go to the columns from index 2 on.
      const FloorSaveRows::Row key(values.end() - 2, values.end());
      values.resize(values.size() - 2);
      rows.update(FloorSaveRows::TileData, key, 2, values);
    }
  }
}

// The counterpart of getHeroCoordDataSql for the rows, including the early exit for a cell without
// a tile.
void MapManager::applyHeroCoordRows(FloorSaveRows& rows, const cocos2d::Vec2& heroCoord, int floor) const
{
  if (!getTileData(heroCoord)) {
    return;
  }
  // The entrance update's values: entranceX, entranceY, backRoomHasShown, then the key.
  const FloorSaveRows::Row entrance = getUpdateMapEntranceSql(*current.mapData, false, floor).values;
  const FloorSaveRows::Row key{entrance[3]};
  // 1 and 5 are column positions in the "map" table: entranceX, followed by entranceY, and
  // backRoomHasShown.
  rows.update(FloorSaveRows::Map, key, 1, {entrance[0], entrance[1]});
  rows.update(FloorSaveRows::Map, key, 5, {entrance[2]});
  const FloorSaveRows::Row cell{static_cast<long long>(heroCoord.x), static_cast<long long>(heroCoord.y)};
  rows.erase(FloorSaveRows::OpenShadow, cell);
  rows.insert(FloorSaveRows::OpenShadow, fogOpeningSql(heroCoord, 5).values);
}

// Builds the rows in the order getBaseMapDataSql and its followers write them. Later differences
// are matched by row id, so a new step there needs its twin here.
FloorSaveRows MapManager::getFloorRows(int floor) const
{
  FloorSaveRows rows;
  rows.insert(FloorSaveRows::Map, getInsertMapSql(*current.mapData, false, floor).values);
  for (const TileData* tile : current.mapData->paintedTiles) {
    rows.insert(FloorSaveRows::TileData, getTileDataRow(*tile, 0));
  }
  for (const auto& [radius, cells] : current.mapData->openedShadows) {
    for (const cocos2d::Vec2& cell : cells) {
      rows.insert(FloorSaveRows::OpenShadow, fogOpeningSql(cell, radius).values);
    }
  }
  const auto [first, last] = getLevelGroup(floor);
  for (int i = first; i <= last; ++i) {
    const auto it = plan.floorConfigs.find(i);
    if (it != plan.floorConfigs.end()) {
      rows.insert(FloorSaveRows::MapConfig, getInsertMapConfigSql(it->second, i).values);
    }
  }
  applyBackRoomRows(rows);
  applyHeroCoordRows(rows, current.heroCell, floor);
  return rows;
}

// Returns true once the floor is stored. A boss floor with its boss alive can be skipped on
// request, which gives false without a log line.
bool MapManager::saveMapData(bool skipUnbeatenBossFloor)
{
  const int floor = gameState().getCurrentFloor();
  if (skipUnbeatenBossFloor && getMapKind(floor) == 1 && current.mapData && !current.mapData->isBossDead) {
    return false;
  }
  if (!current.mapData) {
    cocos2d::log("save base map data failed");
    return false;
  }
  const std::string path = DataController::getSavePath();
  FloorSaveRows rows = getFloorRows(floor);
  SqlBatch batch;
  size_t baseEnd = 0;
  size_t backRoomEnd = 0;
  if (savedRowsHold(floor, path)) {
    batch = getRowChangesSql(saved.rows, rows);
    // Both limits sit at the end, so a failing statement among the differences is logged as base
    // data.
    baseEnd = backRoomEnd = batch.size();
  } else {
    ++saved.fullSaves;
    batch = getBaseMapDataSql(floor, floorTablesAreCurrent());
    baseEnd = batch.size();
    append(batch, getBackRoomDataSql());
    backRoomEnd = batch.size();
    append(batch, getHeroCoordDataSql(current.heroCell, floor));
  }
  // Dropped before the write: if it fails, the next save starts from scratch.
  forgetSavedRows();
  const int failed = runInTransaction(batch, path);
  if (failed < 0) {
    keepSavedRows(floor, path, std::move(rows));
    return true;
  }
  const size_t at = static_cast<size_t>(failed);
  // The limits tell which part failed. With 40 base, 2 back room and 3 hero statements, index 41
  // is a back room failure, and both 42 and a failed commit at 45 fall to the last message.
  cocos2d::log("%s", at < baseEnd       ? "save base map data failed"
                     : at < backRoomEnd ? "save back romm data failed"
                                        : "save hero coord related data failded");
  return false;
}

// A step keeps the saved rows: the same change is made to them.
bool MapManager::saveFogOpening(const cocos2d::Vec2& cell, int radius)
{
  if (!current.mapData) {
    return false;
  }
  const int floor = gameState().getCurrentFloor();
  const std::string path = DataController::getSavePath();
  // Asked before the write, which itself changes the tables.
  const bool held = savedRowsHold(floor, path);
  forgetSavedRows();
  const FloorSaveRows::Row key{static_cast<long long>(cell.x), static_cast<long long>(cell.y)};
  // One row per centre: the last radius wins.
  const SqlBatch batch{{"delete from open_shadow where x=? and y=?;", key}, fogOpeningSql(cell, radius)};
  if (runInTransaction(batch, path) >= 0) {
    cocos2d::log("the fog opening at %d,%d was not saved", static_cast<int>(cell.x), static_cast<int>(cell.y));
    return false;
  }
  // The copy gets the same delete and insert. This relies on forgetSavedRows leaving the rows
  // themselves in place.
  if (held) {
    saved.rows.erase(FloorSaveRows::OpenShadow, key);
    saved.rows.insert(FloorSaveRows::OpenShadow, fogOpeningSql(cell, radius).values);
    keepSavedRows(floor, path, std::move(saved.rows));
  }
  return true;
}

// A cell without a tile gives an empty batch, so the call succeeds with nothing written.
bool MapManager::saveHeroCoordData(const cocos2d::Vec2& heroCoord)
{
  if (!current.mapData) {
    return false;
  }
  const int floor = gameState().getCurrentFloor();
  const std::string path = DataController::getSavePath();
  const bool held = savedRowsHold(floor, path);
  forgetSavedRows();
  if (runInTransaction(getHeroCoordDataSql(heroCoord, floor), path) >= 0) {
    return false;
  }
  if (held) {
    applyHeroCoordRows(saved.rows, heroCoord, floor);
    keepSavedRows(floor, path, std::move(saved.rows));
  }
  return true;
}
