// Statements of the four floor tables "map", "tile_data", "open_shadow" and "map_config".
#include "dungeon/model/MapManager.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "ui/AUtils.h"

#include <iterator>
#include <map>

namespace {

// Builds the SQL for the four floor tables and checks whether the tables in the save have the
// expected layout. The column arrays supply the text of the create statements, the tile statements
// and the statements by row id, while values are bound by position, so the code that lists values
// has to follow the arrays' order. A full save uses the create, drop, clear and insert statements;
// a later one uses getRowChangesSql, which compares two sets of rows. Tables are numbered in the
// order of FloorSaveRows::Table.
const char* const kMapTable = "map";
const char* const kTileDataTable = "tile_data";
const char* const kOpenShadowTable = "open_shadow";
const char* const kMapConfigTable = "map_config";

// Both texts go into the SQL unchanged, so a definition carries the type and any default.
struct Column {
  const char* name;
  const char* definition;
};

// The order is a contract. The cell must stay in the first two places, since updateByCellText and
// applyBackRoomRows start at index 2, and addTileValues has to list its values in the same order.
// Changing a column also changes the create text, so floorTablesAreCurrent reports false for
// existing tables and the next full save recreates them.
const Column kTileDataColumns[] = {
    {"x", "integer"},
    {"y", "integer"},
    {"type", "integer"},
    {"occupyType", "integer"},
    {"backRoomType", "integer"},
    {"category", "integer"},
    {"objectID", "integer"},
    {"mapObjectID", "text default '0'"},
    {"triggerObjectID", "text default '0'"},
    {"relatedCoordinates", "text default '0'"},
    {"isTriggered", "integer default 0"},
    {"rare", "integer default 0"},
    {"belong", "integer"},
    {"fishingNumber", "integer default 0"},
    {"fishPondRefreshNumber", "integer default 0"},
    {"needBack", "integer default 0"},
    {"transmitNPCObject", "integer default 0"},
    {"transmitEventObject", "integer default 0"},
    {"expandField", "text default ''"},
};

// The floor's own size follows the twelve columns, so a restore builds the grid the floor had.
const Column kMapColumns[] = {
    {"mapID", "integer primary key"},
    {"entranceX", "integer"},
    {"entranceY", "integer"},
    {"exitX", "integer"},
    {"exitY", "integer"},
    {"backRoomHasShown", "integer"},
    {"backRoomEntranceDirection", "integer"},
    {"backRoomEntrance", "text"},
    {"backRoomDoor", "text"},
    {"backRoomAdjustChecking", "text"},
    {"backRoomRect", "text"},
    {"isBossDead", "integer"},
    {"width", "integer default 0"},
    {"height", "integer default 0"},
};

// fogOpeningSql lists its values in this order, and openings are looked up by the first two.
const Column kOpenShadowColumns[] = {
    {"x", "integer default 0"},
    {"y", "integer default 0"},
    {"radius", "integer default 0"},
};

// getInsertMapConfigSql must add its values in this order: they are reused by position in the
// statements by row id.
const Column kMapConfigColumns[] = {
    {"mapConfigID", "integer default 0"},
    {"hasBackRoom", "integer default 0"},
    {"hasGoldenTouch", "integer default 0"},
    {"hasExplorer", "integer default 0"},
    {"mainDramaID", "text default ''"},
    {"subDramaID", "text default ''"},
    {"eventDialogueIDs", "text default ''"},
    {"eventMonsterIDs", "text default ''"},
    {"eventChainDialogueIDs", "text default ''"},
    {"isEventBackRoom", "integer default 0"},
    {"eventBackRoomAndCarpet", "integer default 0"},
    {"hasFishPond", "text default ''"},
};

// The array is taken by reference so its length N is deduced. floorTablesAreCurrent cuts the
// opening words off this text and compares the rest with the stored schema, so a change in wording
// or spacing here has to be matched there.
template <size_t N>
SqlStatement createSql(const std::string& table, const Column (&columns)[N])
{
  std::string sql = "create table if not exists " + table + "(";
  for (size_t i = 0; i < N; ++i) {
    sql += std::string(i ? "," : "") + columns[i].name + " " + columns[i].definition;
  }
  return {sql + ");", {}};
}

// Column names and bound values, built in order.
struct Row {
  // The two lists run in parallel: entry i of one belongs to entry i of the other.
  std::vector<std::string> names;
  std::vector<SqlValue> values;

  void add(const char* name, long long value) { names.emplace_back(name), values.emplace_back(value); }
  void add(const char* name, const std::string& value) { names.emplace_back(name), values.emplace_back(value); }

  // For names a and b this gives "insert into t(a,b) values(?,?);", with the values in the same
  // order.
  SqlStatement insertInto(const std::string& table) const
  {
    std::string columns;
    std::string marks;
    for (size_t i = 0; i < names.size(); ++i) {
      columns += (i ? "," : "") + names[i];
      marks += i ? ",?" : "?";
    }
    return {"insert into " + table + "(" + columns + ") values(" + marks + ");", values};
  }

  // Placeholders are filled by position, so the key values go after the set values. For the map's
  // entrance that puts the map id at index 3, where applyHeroCoordRows reads it.
  SqlStatement update(const std::string& table, const std::string& condition, const std::vector<SqlValue>& keys) const
  {
    std::string sets;
    for (size_t i = 0; i < names.size(); ++i) {
      sets += (i ? "," : "") + names[i] + "=?";
    }
    SqlStatement statement{"update " + table + " set " + sets + " where " + condition + ";", values};
    statement.values.insert(statement.values.end(), keys.begin(), keys.end());
    return statement;
  }
};

// Also catches a list that has entries but joins to an empty text.
std::string listOrZero(const std::string& text) { return text.empty() ? "0" : text; }

// The list's text, "0" for an empty one (most tiles' lists are empty: no text is joined for them).
template <typename T, typename Join>
std::string listText(const std::vector<T>& list, Join join)
{
  return list.empty() ? std::string("0") : listOrZero(join(list));
}

// Names every column, so the bound values must cover the whole array. For open_shadow the text
// ends in "(x,y,radius) values(?,?,?);".
template <size_t N>
std::string insertText(const std::string& table, const Column (&columns)[N])
{
  std::string sql = "insert into " + table + "(";
  for (size_t i = 0; i < N; ++i) {
    sql += std::string(i ? "," : "") + columns[i].name;
  }
  sql += ") values(";
  for (size_t i = 0; i < N; ++i) {
    sql += i ? ",?" : "?";
  }
  return sql + ");";
}

// Every column after the cell, keyed by the cell.
template <size_t N>
std::string updateByCellText(const std::string& table, const Column (&columns)[N])
{
  std::string sql = "update " + table + " set ";
  // Starts behind x and y, which appear in the condition instead; the comma test uses 2 for the
  // same reason.
  for (size_t i = 2; i < N; ++i) {
    sql += std::string(i > 2 ? "," : "") + columns[i].name + "=?";
  }
  return sql + " where x=? and y=?;";
}

// Insert and update both bind this many values, 19, so both can reserve their list in one go.
constexpr size_t kTileColumnCount = std::size(kTileDataColumns);

// The tile texts are the same for every tile of a table: made once.
const std::string& tileInsertText(bool temp)
{
  // Built at the first call and then shared; index 0 is the normal table, 1 the temporary one.
  static const std::string texts[] = {insertText(DataController::makeTableName(kTileDataTable, false), kTileDataColumns),
                                      insertText(DataController::makeTableName(kTileDataTable, true), kTileDataColumns)};
  return texts[temp ? 1 : 0];
}

const std::string& tileUpdateText(bool temp)
{
  static const std::string texts[] = {updateByCellText(DataController::makeTableName(kTileDataTable, false), kTileDataColumns),
                                      updateByCellText(DataController::makeTableName(kTileDataTable, true), kTileDataColumns)};
  return texts[temp ? 1 : 0];
}

// The values of every tile_data column after the cell, in column order; an empty list is written
// as "0", the column's default.
void addTileValues(const TileData& tile, int belong, std::vector<SqlValue>& values)
{
  values.emplace_back(static_cast<long long>(tile.type));
  values.emplace_back(static_cast<long long>(tile.occupyType));
  values.emplace_back(static_cast<long long>(tile.backRoomType));
  values.emplace_back(static_cast<long long>(tile.category));
  values.emplace_back(static_cast<long long>(tile.objectID));
  // Lists are stored as text. readIntList and applyTileRow turn "0" back into no entries.
  values.emplace_back(listText(tile.mapObjectID, AUtils::intVecToString));
  values.emplace_back(listText(tile.triggerObjectID, AUtils::intVecToString));
  values.emplace_back(listText(tile.relatedCoordinates, AUtils::vec2VectorToString));
  values.emplace_back(tile.isTriggered ? 1LL : 0LL);
  values.emplace_back(static_cast<long long>(tile.rare));
  // belong comes from the caller rather than from the tile; the floor save passes 0.
  values.emplace_back(static_cast<long long>(belong));
  values.emplace_back(static_cast<long long>(tile.fishingNumber));
  values.emplace_back(static_cast<long long>(tile.fishPondRefreshNumber));
  values.emplace_back(tile.needBack ? 1LL : 0LL);
  values.emplace_back(static_cast<long long>(tile.transmitNPCObject));
  values.emplace_back(static_cast<long long>(tile.transmitEventObject));
  values.emplace_back(tile.expandField);
}

// Statements on one row by its row id, every column written; the map's key column is its row id.
struct RowIdTexts {
  std::string update;
  std::string insert;
  std::string erase;
};

// In SQLite an "integer primary key" column is the row id itself, so for the map the id is already
// among its columns. Other tables name rowid first: open_shadow gives "(rowid,x,y,radius)
// values(?,?,?,?)".
template <size_t N>
RowIdTexts rowIdTexts(const std::string& table, const Column (&columns)[N], bool keyIsRowId)
{
  RowIdTexts texts;
  std::string sets;
  std::string names = keyIsRowId ? "" : "rowid";
  std::string marks = keyIsRowId ? "" : "?";
  for (size_t i = 0; i < N; ++i) {
    sets += std::string(i ? "," : "") + columns[i].name + "=?";
    // With keyIsRowId the list starts empty, so the comma depends on the text so far and not on i.
    names += std::string(names.empty() ? "" : ",") + columns[i].name;
    marks += marks.empty() ? "?" : ",?";
  }
  // The row id is the last placeholder, behind all columns.
  texts.update = "update " + table + " set " + sets + " where rowid=?;";
  texts.insert = "insert into " + table + "(" + names + ") values(" + marks + ");";
  texts.erase = "delete from " + table + " where rowid=?;";
  return texts;
}

// In the order of FloorSaveRows::Table.
const RowIdTexts& rowIdTextsOf(int table)
{
  // Built once, at the first call. The flag is true for the map alone, as getRowChangesSql assumes
  // when it binds the values.
  static const RowIdTexts texts[] = {rowIdTexts(kMapTable, kMapColumns, true), rowIdTexts(kTileDataTable, kTileDataColumns, false),
                                     rowIdTexts(kOpenShadowTable, kOpenShadowColumns, false),
                                     rowIdTexts(kMapConfigTable, kMapConfigColumns, false)};
  return texts[table];
}

} // namespace

// The list whose change mark tells the save whether its kept rows still match the tables.
const std::vector<std::string>& MapManager::floorTableNames()
{
  static const std::vector<std::string> names{kMapTable, kTileDataTable, kOpenShadowTable, kMapConfigTable};
  return names;
}

// Walks both row sets side by side in ascending row id and emits what turns the first into the
// second. From {1:A, 2:B, 4:D} to {1:A, 2:C, 3:E} it skips 1, updates 2, inserts 3 and deletes 4.
// Equal sets give an empty batch, which runInTransaction treats as success.
SqlBatch MapManager::getRowChangesSql(const FloorSaveRows& from, const FloorSaveRows& to)
{
  SqlBatch batch;
  for (int table = 0; table < FloorSaveRows::TableCount; ++table) {
    const RowIdTexts& texts = rowIdTextsOf(table);
    const bool keyIsRowId = table == FloorSaveRows::Map;
    const FloorSaveRows::Rows& before = from.rows(static_cast<FloorSaveRows::Table>(table));
    const FloorSaveRows::Rows& after = to.rows(static_cast<FloorSaveRows::Table>(table));
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
      // The end tests come before the ids are read. Past this branch the new set still has a row,
      // so the next condition may read it.
      if (now == after.end() || (old != before.end() && old->first < now->first)) {
        batch.push_back({texts.erase, {old->first}});
        ++old;
      } else if (old == before.end() || now->first < old->first) {
        SqlStatement insert{texts.insert, {}};
        // For the map the id is already the first of the row's values; the other tables bind it in
        // front.
        if (!keyIsRowId) {
          insert.values.emplace_back(now->first);
        }
        insert.values.insert(insert.values.end(), now->second.begin(), now->second.end());
        batch.push_back(std::move(insert));
        ++now;
      } else {
        // An unchanged row costs no statement. A changed one is written with all its columns, and
        // its id comes last to fill the condition.
        if (old->second != now->second) {
          SqlStatement update{texts.update, now->second};
          update.values.emplace_back(now->first);
          batch.push_back(std::move(update));
        }
        ++old;
        ++now;
      }
    }
  }
  return batch;
}

SqlStatement MapManager::getCreateTileDataSql(bool temp)
{
  return createSql(DataController::makeTableName(kTileDataTable, temp), kTileDataColumns);
}

SqlStatement MapManager::getCreateMapSql(bool temp) { return createSql(DataController::makeTableName(kMapTable, temp), kMapColumns); }

SqlStatement MapManager::getCreateOpenShadowSql() { return createSql(kOpenShadowTable, kOpenShadowColumns); }

SqlStatement MapManager::getCreateMapConfigSql() { return createSql(kMapConfigTable, kMapConfigColumns); }

// The full row in column order, cell first. Both the insert statement and the rows kept in memory
// use it, so the two agree.
std::vector<SqlValue> MapManager::getTileDataRow(const TileData& tile, int belong)
{
  std::vector<SqlValue> values;
  values.reserve(kTileColumnCount);
  values.emplace_back(static_cast<long long>(tile.x));
  values.emplace_back(static_cast<long long>(tile.y));
  addTileValues(tile, belong, values);
  return values;
}

SqlStatement MapManager::getInsertTileDataSql(const TileData& tile, bool temp, int belong)
{
  return {tileInsertText(temp), getTileDataRow(tile, belong)};
}

// The same values as the insert but with the cell at the end, where the condition expects it;
// applyBackRoomRows cuts these last two off as its key.
SqlStatement MapManager::getUpdateTileDataSql(const TileData& tile, bool temp, int belong)
{
  SqlStatement statement{tileUpdateText(temp), {}};
  statement.values.reserve(kTileColumnCount);
  addTileValues(tile, belong, statement.values);
  statement.values.emplace_back(static_cast<long long>(tile.x));
  statement.values.emplace_back(static_cast<long long>(tile.y));
  return statement;
}

// The order of the adds must follow kMapColumns: getFloorRows takes the values alone, and the
// statements by row id bind them to that array's columns.
SqlStatement MapManager::getInsertMapSql(const MapData& floorData, bool temp, int mapID)
{
  Row row;
  row.add("mapID", mapID);
  row.add("entranceX", floorData.entranceX);
  row.add("entranceY", floorData.entranceY);
  row.add("exitX", floorData.exitX);
  row.add("exitY", floorData.exitY);
  row.add("backRoomHasShown", floorData.backRoomHasShown ? 1 : 0);
  row.add("backRoomEntranceDirection", floorData.backRoomEntranceDirection);
  row.add("backRoomEntrance", AUtils::vec2String(floorData.backRoomEntrance));
  row.add("backRoomDoor", AUtils::vec2String(floorData.backRoomDoor));
  row.add("backRoomAdjustChecking", AUtils::vec2String(floorData.backRoomAdjustChecking));
  row.add("backRoomRect", AUtils::rect2String(floorData.backRoomRect));
  row.add("isBossDead", floorData.isBossDead ? 1 : 0);
  // With the size stored, readFloorTables need not fall back to the config's minimum and margin.
  row.add("width", floorData.width);
  row.add("height", floorData.height);
  return row.insertInto(DataController::makeTableName(kMapTable, temp));
}

// The entrance written is current.heroCell, not the entrance in floorData, so a restored floor
// resumes where the hero stood. floorData supplies just backRoomHasShown.
SqlStatement MapManager::getUpdateMapEntranceSql(const MapData& floorData, bool temp, int mapID) const
{
  Row row;
  row.add("entranceX", static_cast<int>(current.heroCell.x));
  row.add("entranceY", static_cast<int>(current.heroCell.y));
  row.add("backRoomHasShown", floorData.backRoomHasShown ? 1 : 0);
  return row.update(DataController::makeTableName(kMapTable, temp), "mapID=?", {static_cast<long long>(mapID)});
}

SqlStatement MapManager::getInsertMapConfigSql(const MapConfig& floorConfig, int mapConfigID)
{
  Row row;
  row.add("mapConfigID", mapConfigID);
  row.add("hasBackRoom", floorConfig.hasBackRoom ? 1 : 0);
  row.add("hasGoldenTouch", floorConfig.hasGoldenTouch ? 1 : 0);
  row.add("hasExplorer", floorConfig.hasExplorer ? 1 : 0);
  // These lists are stored as joined, without the "0" used for tiles; readIntList accepts an empty
  // text as well.
  row.add("mainDramaID", AUtils::intVecToString(floorConfig.mainDramaID));
  row.add("subDramaID", AUtils::intVecToString(floorConfig.subDramaID));
  row.add("eventDialogueIDs", AUtils::intVecToString(floorConfig.eventDialogueIDs));
  row.add("eventMonsterIDs", AUtils::intVecToString(floorConfig.eventMonsterIDs));
  row.add("eventChainDialogueIDs", AUtils::intVecToString(floorConfig.eventChainDialogueIDs));
  row.add("isEventBackRoom", floorConfig.isEventBackRoom ? 1 : 0);
  row.add("eventBackRoomAndCarpet", floorConfig.eventBackRoomAndCarpet);
  // The column is declared as text, so SQLite stores the number as "1" or "0", and readBool parses
  // that back.
  row.add("hasFishPond", floorConfig.hasFishPond ? 1 : 0);
  return row.insertInto(kMapConfigTable);
}

// These texts also serve floorTablesAreCurrent as the expected layout, so a new table has to be
// added here as well as to the drop and clear lists.
SqlBatch MapManager::getCreateTablesSql()
{
  return {getCreateMapSql(false), getCreateTileDataSql(false), getCreateOpenShadowSql(), getCreateMapConfigSql()};
}

// "if exists" lets the batch run on a save that has no floor tables yet.
SqlBatch MapManager::getDropTablesSql()
{
  SqlBatch batch;
  for (const char* table : {kMapTable, kTileDataTable, kOpenShadowTable, kMapConfigTable}) {
    batch.push_back({"drop table if exists " + DataController::makeTableName(table, false) + ";", {}});
  }
  return batch;
}

// Fails if a table is missing, so getBaseMapDataSql uses it just when told that the tables are
// current.
SqlBatch MapManager::getClearTablesSql()
{
  SqlBatch batch;
  for (const char* table : {kMapTable, kTileDataTable, kOpenShadowTable, kMapConfigTable}) {
    batch.push_back({"delete from " + DataController::makeTableName(table, false) + ";", {}});
  }
  return batch;
}

// Compares the schema text SQLite keeps with the text the create statements would leave. A
// difference, a missing table or a failed read gives false, and the full save then drops and
// recreates the tables instead of emptying them.
bool MapManager::floorTablesAreCurrent()
{
  // A table made by "create table if not exists NAME(...);" is kept as "CREATE TABLE NAME(...)".
  static const std::map<std::string, std::string> kept = [] {
    const std::string prefix = "create table if not exists ";
    std::map<std::string, std::string> texts;
    for (const SqlStatement& create : getCreateTablesSql()) {
      // Takes off the opening words and the final semicolon, leaving for example "open_shadow(x
      // integer default 0,...)". The part before the first bracket becomes the key.
      const std::string body = create.sql.substr(prefix.size(), create.sql.size() - prefix.size() - 1);
      texts[body.substr(0, body.find('('))] = "CREATE TABLE " + body;
    }
    return texts;
  }();
  // Opens and closes the database itself, so it must not be called inside a transaction;
  // saveMapData asks before it starts one.
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) {
    DBUtil::closeDB();
    return false;
  }
  int rc = DBUtil::OK;
  // Matching on tbl_name also returns indexes and triggers attached to these tables, which raises
  // the row count above four. The map's integer primary key adds no index entry.
  const auto rows = DBUtil::searchData(
      {"select type, name, sql from sqlite_master where tbl_name in (?,?,?,?);",
       {std::string(kMapTable), std::string(kTileDataTable), std::string(kOpenShadowTable), std::string(kMapConfigTable)}},
      &rc);
  DBUtil::closeDB();
  // An index or a trigger on a table, or another layout, would not stay as a drop leaves it.
  if (rc != DBUtil::OK || rows.size() != kept.size()) {
    return false;
  }
  for (const SqlRow& row : rows) {
    const auto it = kept.find(row.at("name"));
    // The text is compared character by character, so a table with the same columns in another
    // order counts as different.
    if (row.at("type") != "table" || it == kept.end() || it->second != row.at("sql")) {
      return false;
    }
  }
  return true;
}

void MapManager::createTables() { DataController::excSqlVec(getCreateTablesSql()); }

void MapManager::dropTables() { DataController::excSqlVecNoUseTransaction(getDropTablesSql()); }
