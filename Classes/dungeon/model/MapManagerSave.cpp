// The floor save: the whole floor in one transaction, so a failure or a kill keeps the previous one.
#include "dungeon/model/MapManager.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

namespace {

SqlStatement fogOpeningSql(const cocos2d::Vec2& cell, int radius)
{
  return {"insert into open_shadow(x,y,radius) values(?,?,?);",
          {static_cast<long long>(cell.x), static_cast<long long>(cell.y), static_cast<long long>(radius)}};
}

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

} // namespace

int MapManager::saveOpenCount = 0;

int MapManager::runInTransaction(const SqlBatch& batch)
{
  if (batch.empty()) {
    return -1;
  }
  ++saveOpenCount;
  if (DBUtil::initDB(DataController::getSavePath()) != 0 || DBUtil::beginTransaction() != 0) {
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

SqlBatch MapManager::getBaseMapDataSql(int floor, bool tablesCurrent) const
{
  SqlBatch batch = tablesCurrent ? getClearTablesSql() : getDropTablesSql();
  if (!tablesCurrent) {
    append(batch, getCreateTablesSql());
  }
  batch.push_back(getInsertMapSql(*current.mapData, false, floor));
  for (const TileData* tile : current.mapData->paintedTiles) {
    batch.push_back(getInsertTileDataSql(*tile, false, 0));
  }
  for (const auto& [radius, cells] : current.mapData->openedShadows) {
    for (const cocos2d::Vec2& cell : cells) {
      batch.push_back(fogOpeningSql(cell, radius));
    }
  }
  const auto [first, last] = getLevelGroup(floor);
  for (int i = first; i <= last; ++i) {
    const auto it = plan.floorConfigs.find(i);
    if (it != plan.floorConfigs.end()) {
      batch.push_back(getInsertMapConfigSql(it->second, i));
    }
  }
  return batch;
}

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
  return {getUpdateMapEntranceSql(*current.mapData, false, floor),
          {"delete from open_shadow where x=? and y=?;", {static_cast<long long>(heroCoord.x), static_cast<long long>(heroCoord.y)}},
          fogOpeningSql(heroCoord, 5)};
}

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
  SqlBatch batch = getBaseMapDataSql(floor, floorTablesAreCurrent());
  const size_t baseEnd = batch.size();
  append(batch, getBackRoomDataSql());
  const size_t backRoomEnd = batch.size();
  append(batch, getHeroCoordDataSql(current.heroCell, floor));
  const int failed = runInTransaction(batch);
  if (failed < 0) {
    return true;
  }
  const size_t at = static_cast<size_t>(failed);
  cocos2d::log("%s", at < baseEnd       ? "save base map data failed"
                     : at < backRoomEnd ? "save back romm data failed"
                                        : "save hero coord related data failded");
  return false;
}

bool MapManager::saveBaseMapData()
{
  return current.mapData && runInTransaction(getBaseMapDataSql(gameState().getCurrentFloor(), floorTablesAreCurrent())) < 0;
}

bool MapManager::saveBackRoomData() { return current.mapData && runInTransaction(getBackRoomDataSql()) < 0; }

bool MapManager::saveHeroCoordData(const cocos2d::Vec2& heroCoord)
{
  return current.mapData && runInTransaction(getHeroCoordDataSql(heroCoord, gameState().getCurrentFloor())) < 0;
}
