/*
 * Describes the account table and the two copies of the game table as lists of columns and turns
 * the lists into SQL. One list per table holds the builder's columns with their first-row values;
 * upgradeSteps() holds the columns that come on top. A new save gets both at once through
 * createSql and insertSql, called by the init methods, while updateTable runs the steps one by one
 * on a save that already has its tables. A column added as a new step therefore reaches both kinds
 * of save. The init and drop methods open the connection, work in a transaction and close it
 * again.
 */
#include "state/GameController.h"

#include "data/DataController.h"
#include "state/GameControllerColumns.h"

#include <algorithm>
#include <cctype>

using namespace GameColumns;

namespace {

// firstRow is what insertSql binds for the first row; it is not a default in the table definition,
// as createSql writes none for these columns. Numbers are given as long long and texts as
// std::string, so that insertSql can tell them apart.
struct ColumnDefault {
  const char* name;
  bool isText;
  SqlValue firstRow;
};

// Parameters of the game table's first row, filled in by the table builder.
enum Parameter : long long { kGold = -1001, kCurrentFloor = -1002, kDeepestFloor = -1003, kBagPages = -1004,
                             kWarehousePages = -1005 };

// Order matters here and in gameColumns(): columns are created in this sequence, and createSql
// declares the last one integer whatever isText says, so a text column must not come last.
const std::vector<ColumnDefault>& rootColumns()
{
  static const std::vector<ColumnDefault> columns = {
      {_version, true, std::string()},
      {_account_id, true, std::string()},
      {_gems, false, 0LL},
      {COL_NAME_ISGOT_GIVECOMMENT_FLAG, false, 0LL},
      {COL_NAME_ISFIRST_PAY, false, 1LL},
      {COL_NAME_ISGIVEN_ISFIRST_PAY_GIFT, false, 0LL},
      {COL_NAME_MOREGAME_FLAG, false, 0LL},
      {_icloud_download_time, false, 0LL},
      {COL_NAME_PREVIOUS_PAY_GIFT_TIME, false, 1400000000LL},
      {COL_NAME_CURRENT_PAY_GIFT_TIME, false, 1400000000LL},
      {COL_NAME_TIME_RESET, false, 0LL},
  };
  return columns;
}

// The negative k values are placeholders that insertSql swaps for arguments. The plain numbers in
// the list are -1, 0 and 1, so none is mistaken for one; a real default from -1005 to -1001 would
// be replaced. One placeholder can serve several columns: kDeepestFloor fills the max floor of
// both difficulty 1 and difficulty 2.
const std::vector<ColumnDefault>& gameColumns()
{
  const std::string zeroText = "0";
  const std::string empty;
  static const std::vector<ColumnDefault> columns = {
      {_id, false, 1LL}, {_gold, false, kGold}, {COL_NAME_DREAM_SCORE, false, 0LL}, {COL_NAME_MAX_DREAM_SCORE, false, 0LL},
      {_currentFloor, false, kCurrentFloor}, {_maxFloor_diffculty1, false, kDeepestFloor},
      {_maxFloor_diffculty2, false, kDeepestFloor}, {_checkPoint_1, false, 0LL}, {_checkPoint_2, false, 0LL},
      {_choose_difficulty, false, 1LL}, {_unlock_difficulty, false, 1LL}, {COL_NAME_FINISH_DIFFICULTY, false, 0LL},
      {_refresh_shop_time, false, 0LL}, {_bagPageCount, false, kBagPages}, {_warehousePageCount, false, kWarehousePages},
      {COL_NAME_MAX_HAVEID, false, 0LL}, {COL_NAME_REVIVAL_TIMES, false, 0LL}, {COL_NAME_MUSIC_FLAG, false, 1LL},
      {COL_NAME_SHOW_NEXT_FLOOR_STAGE, false, 1LL}, {COL_NAME_SOUND_FLAG, false, 1LL}, {COL_NAME_CONTROL_PANEL, false, 1LL},
      {COL_NAME_SHARE_TIME, false, 0LL}, {COL_NAME_GIVECOMMENT_TIME, false, 0LL}, {COL_NAME_IS_CREATE_CHARACTER, false, 0LL},
      {COL_NAME_VISIT_MAX_FLOOR, false, 1LL}, {COL_NAME_PURCHASED_GEMS, false, 0LL}, {COL_NAME_ENDLESS_SCORE, false, 0LL},
      {_ermn, false, 0LL}, {_erms, false, 0LL}, {COL_NAME_RUNES_SCORE, false, 0LL},
      {COL_NAME_UNLOCK_DAILY_DUPLICATE, false, 0LL}, {COL_NAME_UNLOCK_RUNES, false, 0LL},
      {COL_NAME_DAILY_DUPLICATE_TIME, true, zeroText}, {COL_NAME_NEW_TASK_STRING, true, empty},
      {COL_NAME_SARTOS_TASK_ID, true, empty}, {COL_NAME_IS_KILL_BOSS_IDS, true, empty}, {COL_NAME_IS_KILL_BOSS, false, 0LL},
      {COL_NAME_ENDLESS_ACHIEVEMENTS_DIFFICULTY, false, 0LL}, {COL_NAME_ENDLESS_DIFFICULTY, false, 0LL},
      {COL_NAME_DAILY_DUNGEON_STYLE_INDEX, false, -1LL}, {COL_NAME_ENDLESS_EQUIPMENT_TIME, true, zeroText},
      {COL_NAME_ENDLESS_GOLD_TIME, true, zeroText}, {COL_NAME_IS_FIRST_PAY_ONE, false, 1LL},
      {COL_NAME_IS_FIRST_PAY_TWO, false, 1LL}, {COL_NAME_IS_FIRST_PAY_THREE, false, 1LL},
      {COL_NAME_IS_FIRST_PAY_FOUR, false, 1LL}, {COL_NAME_IS_FIRST_PAY_FIVE, false, 1LL},
      {COL_NAME_Is_First_Pay_Six, false, 1LL}, {COL_NAME_REFRESH_CROSS_DAYS_TIME, true, zeroText},
      {COL_NAME_REFRESH_EVERY_WEEK_TIME, true, zeroText}, {COL_NAME_LIMITED_TIME, true, zeroText},
      {COL_NAME_LIFELONG_LIMITED_TIME, true, zeroText}, {COL_NAME_LIFELONG_LIMITED_PACKAGES_ID, true, empty},
      {COL_NAME_ALL_PACKAGES_ID, true, empty}, {COL_NAME_PURCHASED_NUMBER, true, empty},
      {COL_NAME_AMANDA_TASK_ID, true, empty}, {COL_NAME_UNLOCK_PET, false, 0LL}, {COL_NAME_PET_BOOK, false, 0LL},
      {COL_NAME_ONE_TIME_PACKAGES_ID, true, empty}, {COL_NAME_CRACK_EVETN_ID, true, empty},
      {COL_NAME_PLAYER_MARK_ID, true, empty}, {COL_NAME_UNLOCK_PET_EXPLORE, false, 0LL},
      {COL_NAME_WEB_PACKAGES_ID_AND_LIMIT_NUM, true, empty}, {COL_NAME_IS_FIRST_COUPON_PAY_ONE, false, 1LL},
      {COL_NAME_IS_FIRST_COUPON_PAY_TWO, false, 1LL}, {COL_NAME_IS_FIRST_COUPON_PAY_THREE, false, 1LL},
      {COL_NAME_IS_FIRST_COUPON_PAY_FOUR, false, 1LL}, {COL_NAME_IS_FIRST_COUPON_PAY_FIVE, false, 1LL},
      {COL_NAME_IS_FIRST_COUPON_PAY_SIX, false, 1LL}, {COL_NAME_IS_FIRST_COUPON_PAY_SEVEN, false, 1LL},
      {COL_NAME_IS_FIRST_COUPON_PAY_EIGHT, false, 1LL}, {COL_NAME_FIND_RELIC_IDS, true, empty},
      {COL_NAME_SLOT_MACHINE_MONEY, false, 0LL}, {COL_NAME_HUGE_GOLD_COIN, false, 0LL},
      {COL_NAME_STRENGTHENING_STONE, false, 0LL}, {COL_NAME_MODIFICATION_HAMMER, false, 0LL},
      {COL_NAME_UNLOCK_HOME, false, 0LL}, {COL_NAME_LAOTAIPO_TASK_ID, true, empty}, {COL_NAME_MERLIN_TASK_ID, true, empty},
      {COL_NAME_UNLOCK_CARD, false, 0LL}, {COL_NAME_GASHAPON_ONCE_OWNED, true, empty},
      {COL_NAME_SOUL_CURRENCY, false, 0LL}, {COL_NAME_UNLOCK_TETRIS, false, 0LL},
  };
  return columns;
}

// Tells which tables a step touches. Root is the account table alone; TwinThenMain is both copies
// of the game table, the twin altered first; MainOnly leaves the twin without the column.
enum class Target { Root, TwinThenMain, MainOnly };

struct UpgradeStep {
  Target target;
  std::vector<AlterData> columns;
};

// The value is SQL text that createSql puts straight after the word default, so an empty text has
// to be written as two single quotes; with an empty C++ string nothing would follow the word.
AlterData integer(const char* name, const char* value) { return {name, "integer", value}; }
AlterData text(const char* name, const char* value) { return {name, "text", value}; }

// SQLite appends added columns at the end of a table, so a new step belongs at the end of this
// list to keep the order the same everywhere. Steps may name columns gameColumns() already has,
// such as COL_NAME_DREAM_SCORE; createSql leaves those out. insertSql does not name the columns
// found only here, so a new first row takes their defaults: COL_NAME_GOLD_DREAM starts at 300.
const std::vector<UpgradeStep>& upgradeSteps()
{
  static const std::vector<UpgradeStep> steps = {
      {Target::Root, {integer(COL_NAME_IS_IN_BLACKLIST, "0")}},
      {Target::TwinThenMain,
       {integer(_maxFloor_diffculty3, "0"), integer(COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3, "1"), integer(_checkPoint_3, "0")}},
      {Target::TwinThenMain,
       {integer(COL_NAME_CHOOSE_VORN_MODE, "1"), integer(COL_NAME_UNLOCK_VORN_MODE, "1"), integer(COL_NAME_GOLD_DREAM, "300"),
        integer(COL_NAME_CHOOSE_DIFFICULTY_DREAM, "1"), integer(COL_NAME_UNLOCK_DIFFICULTY_DREAM, "0"),
        integer(COL_NAME_FINISH_DIFFICULTY_DREAM, "0"), integer(COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY1, "0"),
        integer(COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY2, "0"), integer(COL_NAME_DREAM_SHOP_TIME, "1400000000"),
        integer(COL_NAME_DREAM_ISSUCCESS_TO_TOWN, "0"), integer(COL_NAME_NEED_SHOW_DREAM_GAMEOVER, "0"),
        integer(COL_NAME_REACH_DREAMLAND_FLOOR, "0"), integer(COL_NAME_COMPLETE_DREAMLAND_FLOOR, "0"),
        integer(COL_NAME_DREAM_SCORE, "0"), integer(COL_NAME_MAX_DREAM_SCORE, "0")}},
      {Target::TwinThenMain, {integer(COL_NAME_PURCHASED_GEMS, "0")}},
      {Target::Root, {integer(COL_NAME_IS_NEW_VERSION, "0"), integer(COL_NAME_IS_NEW_VERSION_PAYED, "0")}},
      {Target::TwinThenMain, {integer(COL_NAME_EQUIP_ID, "1"), integer(COL_NAME_SAVE_EQUIPMENTS_ID_DREAM, "1")}},
      {Target::TwinThenMain, {integer(_maxFloor_diffculty4, "0"), integer(_checkPoint_4, "0")}},
      {Target::TwinThenMain,
       {integer(COL_NAME_REACH_ENDLESSLAND_FLOOR, "0"), integer(COL_NAME_GOLD_ENDLESS, "500"),
        integer(COL_NAME_ENDLESS_SCORE, "0"), integer(COL_NAME_NEED_SHOW_ENDLESS_GAMEOVER, "0"),
        integer(COL_NAME_SAVE_EQUIPMENTS_ID_ENDLESS, "1")}},
      {Target::TwinThenMain,
       {integer(_ermn, "0"), integer(_erms, "0"), integer(COL_NAME_RUNES_SCORE, "0"),
        integer(COL_NAME_UNLOCK_DAILY_DUPLICATE, "0"), integer(COL_NAME_UNLOCK_RUNES, "0"),
        text(COL_NAME_DAILY_DUPLICATE_TIME, "0"), text(COL_NAME_NEW_TASK_STRING, "''"), text(COL_NAME_SARTOS_TASK_ID, "''"),
        text(COL_NAME_IS_KILL_BOSS_IDS, "''"), integer(COL_NAME_IS_KILL_BOSS, "0"),
        integer(COL_NAME_ENDLESS_ACHIEVEMENTS_DIFFICULTY, "0"), integer(COL_NAME_ENDLESS_DIFFICULTY, "0"),
        integer(COL_NAME_DAILY_DUNGEON_STYLE_INDEX, "-1"), text(COL_NAME_ENDLESS_EQUIPMENT_TIME, "0"),
        text(COL_NAME_ENDLESS_GOLD_TIME, "0"), integer(COL_NAME_IS_FIRST_PAY_ONE, "1"), integer(COL_NAME_IS_FIRST_PAY_TWO, "1"),
        integer(COL_NAME_IS_FIRST_PAY_THREE, "1"), integer(COL_NAME_IS_FIRST_PAY_FOUR, "1"),
        integer(COL_NAME_IS_FIRST_PAY_FIVE, "1"), integer(COL_NAME_Is_First_Pay_Six, "1"),
        text(COL_NAME_REFRESH_CROSS_DAYS_TIME, "0"), text(COL_NAME_REFRESH_EVERY_WEEK_TIME, "0"),
        text(COL_NAME_LIMITED_TIME, "0"), text(COL_NAME_LIFELONG_LIMITED_TIME, "0"),
        text(COL_NAME_LIFELONG_LIMITED_PACKAGES_ID, "''"), text(COL_NAME_ALL_PACKAGES_ID, "''"),
        text(COL_NAME_PURCHASED_NUMBER, "''")}},
      {Target::MainOnly, {integer(COL_NAME_PELMORA_INVESTIGATION, "1")}},
      {Target::TwinThenMain,
       {text(COL_NAME_AMANDA_TASK_ID, "''"), integer(COL_NAME_UNLOCK_PET, "0"), integer(COL_NAME_PET_BOOK, "0"),
        text(COL_NAME_ONE_TIME_PACKAGES_ID, "''")}},
      {Target::TwinThenMain, {text(COL_NAME_CRACK_EVETN_ID, "''")}},
      {Target::TwinThenMain, {text(COL_NAME_PLAYER_MARK_ID, "''")}},
      {Target::TwinThenMain, {integer(COL_NAME_UNLOCK_PET_EXPLORE, "0")}},
      {Target::TwinThenMain, {text(COL_NAME_WEB_PACKAGES_ID_AND_LIMIT_NUM, "''")}},
      {Target::TwinThenMain,
       {integer(COL_NAME_IS_FIRST_COUPON_PAY_ONE, "1"), integer(COL_NAME_IS_FIRST_COUPON_PAY_TWO, "1"),
        integer(COL_NAME_IS_FIRST_COUPON_PAY_THREE, "1"), integer(COL_NAME_IS_FIRST_COUPON_PAY_FOUR, "1"),
        integer(COL_NAME_IS_FIRST_COUPON_PAY_FIVE, "1"), integer(COL_NAME_IS_FIRST_COUPON_PAY_SIX, "1"),
        integer(COL_NAME_IS_FIRST_COUPON_PAY_SEVEN, "1"), integer(COL_NAME_IS_FIRST_COUPON_PAY_EIGHT, "1")}},
      {Target::TwinThenMain,
       {text(COL_NAME_FIND_RELIC_IDS, "''"), integer(COL_NAME_SLOT_MACHINE_MONEY, "0"), integer(COL_NAME_HUGE_GOLD_COIN, "0"),
        integer(COL_NAME_STRENGTHENING_STONE, "0"), integer(COL_NAME_MODIFICATION_HAMMER, "0"),
        integer(COL_NAME_UNLOCK_HOME, "0"), text(COL_NAME_LAOTAIPO_TASK_ID, "''")}},
      {Target::Root, {integer(COL_NAME_IS_REFILL_GIFT_PACK, "0"), integer(COL_NAME_RECHARGE_CUMULATIVE_AMOUNT, "0")}},
      {Target::TwinThenMain, {text(COL_NAME_MERLIN_TASK_ID, "''"), integer(COL_NAME_UNLOCK_CARD, "0")}},
      {Target::TwinThenMain, {text(COL_NAME_GASHAPON_ONCE_OWNED, "''"), integer(COL_NAME_SOUL_CURRENCY, "0")}},
      {Target::Root, {integer(COL_NAME_IS_REFILL_GIFT_PACK_TWO, "0")}},
      {Target::TwinThenMain, {integer(COL_NAME_UNLOCK_TETRIS, "0")}},
  };
  return steps;
}

bool sameName(const std::string& a, const std::string& b)
{
  // SQLite ignores the case of ASCII letters in column names, so spellings that differ only in
  // case are one column. The size test comes first because std::equal here reads as many
  // characters from b as a has. The casts keep tolower away from negative values, for which it is
  // undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The columns the upgrade gives a table, in the order it adds them.
std::vector<AlterData> upgradedColumns(bool root, bool twin)
{
  std::vector<AlterData> columns;
  for (const auto& step : upgradeSteps()) {
    // When root is set, twin has no effect. Of the game tables, both take the TwinThenMain steps
    // and the main one takes the MainOnly steps as well, so COL_NAME_PELMORA_INVESTIGATION is
    // created in the main table and not in its twin.
    const bool applies = root ? step.target == Target::Root
                              : step.target == Target::TwinThenMain || (!twin && step.target == Target::MainOnly);
    if (!applies) continue;
    for (const auto& column : step.columns) {
      // A column named by two steps is taken once, with the type and default of the first, since a
      // repeated name would make the create statement fail.
      const bool listed = std::any_of(columns.begin(), columns.end(),
                                      [&column](const AlterData& c) { return sameName(c.columnName, column.columnName); });
      if (!listed) columns.push_back(column);
    }
  }
  return columns;
}

// A table at its current layout: the builder's columns, then those the upgrade adds to a table of
// the builder's, with their defaults. A new save so matches an upgraded old one column for column.
std::string createSql(const std::string& table, const std::vector<ColumnDefault>& columns,
                      const std::vector<AlterData>& upgraded)
{
  // For a table t with built columns a text and b integer, and upgrades B and c, both integer
  // default 0, the result is "create table t(a text, b integer, c integer default 0);". B is
  // dropped because it is already built.
  std::string sql = "create table " + table + "(";
  for (size_t i = 0; i < columns.size(); ++i) {
    const bool last = i + 1 == columns.size();
    sql += std::string(i == 0 ? "" : ", ") + columns[i].name + (columns[i].isText && !last ? " text" : " integer");
  }
  for (const auto& column : upgraded) {
    const bool built = std::any_of(columns.begin(), columns.end(),
                                   [&column](const ColumnDefault& c) { return sameName(c.name, column.columnName); });
    if (!built) sql += ", " + column.columnName + " " + column.columnType + " default " + column.defaultValue;
  }
  return sql + ");";
}

SqlStatement insertSql(const std::string& table, const std::vector<ColumnDefault>& columns,
                       const std::map<long long, int>& parameters)
{
  SqlStatement statement{"insert into " + table + " (", {}};
  std::string marks;
  for (const auto& column : columns) {
    const bool first = statement.values.empty();
    statement.sql += (first ? "" : ", ") + std::string(column.name);
    marks += first ? "?" : ", ?";
    SqlValue value = column.firstRow;
    // get_if gives null for a text, which passes through unchanged. A number is replaced only when
    // it is a key of parameters: with currentFloor 2001, the placeholder -1002 becomes 2001. The
    // account table passes an empty map, so its values stay as listed.
    if (const auto* number = std::get_if<long long>(&value); number && parameters.count(*number)) {
      value = static_cast<long long>(parameters.at(*number));
    }
    statement.values.push_back(std::move(value));
  }
  statement.sql += ") values (" + marks + ")";
  return statement;
}

} // namespace

void GameController::initRootTable()
{
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) {
    DBUtil::closeDB();
    return;
  }
  if (!DBUtil::tableIsExist(TABLE_ROOT)) {
    // rc carries the first failure along: each step runs only while it is OK, and the block ends
    // in a commit or a rollback. Without the transaction a failed insert could leave a table
    // without its row, which the test above would take as finished.
    int rc = DBUtil::beginTransaction();
    rc = rc == DBUtil::OK ? DBUtil::createTable(createSql(TABLE_ROOT, rootColumns(), upgradedColumns(true, false)), TABLE_ROOT)
                          : rc;
    // The count reports failure through rc; otherwise a failed count of 0 would pass for an empty
    // table.
    const int rows = rc == DBUtil::OK ? DBUtil::getDataCount({std::string("select count(*) from ") + TABLE_ROOT, {}}, &rc) : 0;
    if (rc == DBUtil::OK && rows == 0) {
      rc = DBUtil::insertData(insertSql(TABLE_ROOT, rootColumns(), {}));
    }
    rc = rc == DBUtil::OK ? DBUtil::endTransaction() : rc;
    if (rc != DBUtil::OK) {
      DBUtil::rollbackTransaction();
    }
  }
  DBUtil::closeDB();
}

void GameController::initGameControllerTable(int gold, int currentFloor, int deepestFloor, int bagPages,
                                             int warehousePages)
{
  const std::string main = TABLE_GAME_CONTROLLER;
  const std::string twin = DataController::makeTableName(main, true);
  const std::map<long long, int> parameters = {{kGold, gold}, {kCurrentFloor, currentFloor},
                                               {kDeepestFloor, deepestFloor}, {kBagPages, bagPages},
                                               {kWarehousePages, warehousePages}};
  int rc = DBUtil::initDB(DataController::getSavePath());
  rc = rc == DBUtil::OK ? DBUtil::beginTransaction() : rc;
  rc = rc == DBUtil::OK ? DBUtil::createTable(createSql(main, gameColumns(), upgradedColumns(false, false)), main) : rc;
  rc = rc == DBUtil::OK ? DBUtil::createTable(createSql(twin, gameColumns(), upgradedColumns(false, true)), twin) : rc;
  // Only the main table is counted, and the answer holds for the twin too: the first row goes into
  // both or into neither. A main table that has a row keeps its values, and the arguments then go
  // unused.
  const int rows = rc == DBUtil::OK ? DBUtil::getDataCount({"select count(*) from " + main, {}}, &rc) : 0;
  if (rc == DBUtil::OK && rows == 0) {
    rc = DBUtil::insertData(insertSql(twin, gameColumns(), parameters));
    rc = rc == DBUtil::OK ? DBUtil::insertData(insertSql(main, gameColumns(), parameters)) : rc;
  }
  rc = rc == DBUtil::OK ? DBUtil::endTransaction() : rc;
  // rows is 0 after an early failure as well, so rc is tested first and _maxHaveId is reset only
  // once the new rows are committed.
  if (rc != DBUtil::OK) {
    DBUtil::rollbackTransaction();
  } else if (rows == 0) {
    // The highest goods id held in memory belonged to the table replaced.
    _maxHaveId = -1;
  }
  DBUtil::closeDB();
}

void GameController::createDefaultTable()
{
  // The defaults are 100 gold, floor 2001, deepest floor 0, one bag page and one warehouse page.
  // 2001 is also the lowest floor saveVornArchivePoint accepts.
  initGameControllerTable(100, 2001, 0, 1, 1);
}

// After a commit the save has no game table until initGameControllerTable builds one. _maxHaveId
// is left as it is here and is reset there.
void GameController::dropGameControllerTable()
{
  const std::string main = TABLE_GAME_CONTROLLER;
  const std::string twin = DataController::makeTableName(main, true);
  // Both tables go in one transaction, or neither does.
  int rc = DBUtil::initDB(DataController::getSavePath());
  rc = rc == DBUtil::OK ? DBUtil::beginTransaction() : rc;
  rc = rc == DBUtil::OK ? DBUtil::deleteTable("drop table " + main + ";", main) : rc;
  // SQLite can roll back a dropped table like other changes, so a failure here brings the main
  // table back.
  rc = rc == DBUtil::OK ? DBUtil::deleteTable("drop table " + twin + ";", twin) : rc;
  rc = rc == DBUtil::OK ? DBUtil::endTransaction() : rc;
  if (rc != DBUtil::OK) {
    DBUtil::rollbackTransaction();
  }
  DBUtil::closeDB();
}

bool GameController::updateTable()
{
  const std::string main = TABLE_GAME_CONTROLLER;
  // No record is kept of steps already done: every step runs on each call, so this relies on
  // alterColumnVec coping with columns that exist. Unlike the init methods, it opens no connection
  // itself and puts no transaction around the steps.
  for (const auto& step : upgradeSteps()) {
    switch (step.target) {
      case Target::Root:
        DataController::alterColumnVec(step.columns, TABLE_ROOT);
        break;
      case Target::TwinThenMain:
        DataController::alterColumnVec(step.columns, DataController::makeTableName(main, true));
        DataController::alterColumnVec(step.columns, main);
        break;
      case Target::MainOnly:
        DataController::alterColumnVec(step.columns, main);
        break;
    }
  }
  return true;
}
