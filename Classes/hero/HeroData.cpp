/*
 * Reads the hero's level rows from the attribute plists and builds the SQL that keeps the lasting
 * bonus. On the plist side, a row is converted to a record, brought into its stated ranges and
 * compared with the level below before it is handed out. On the database side, the statement
 * builders return batches for the caller to run, while loading runs its query itself. They all
 * take their table name from getBonusTableName, whose empty answer for an unknown mode turns into
 * an empty batch or a null record.
 */
#include "hero/HeroData.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"

#include <cstdlib>
#include <new>

namespace {

// The stored columns after "hp", in table order.
const char* const kBonusColumns[] = {"mp",       "atk",      "atk_min",  "atk_max",   "defence",  "dodge",
                                     "mage",     "reply_hp", "reply_mp", "atk_fire",  "atk_water", "atk_wood",
                                     "atk_light", "atk_dark", "def_fire", "def_water", "def_wood", "def_light",
                                     "def_dark", "crit",     "penetrate", "luck",     "exp_extra", "coin_extra"};

// A column missing from the map counts as 0, which getSaveSql treats as nothing to store.
int columnValue(const cocos2d::ValueMap& values, const std::string& column)
{
  const auto found = values.find(column);
  return found == values.end() ? 0 : found->second.asInt();
}

bool inModes(int mode) { return mode >= 1 && mode <= 5; }

// Stated bounds of a level row, well above the game's top row; a value outside is refused by name
// and the key's default used.
constexpr TableRange kRowHealthRange{1, 1000000, 1};
constexpr TableRange kRowPointsRange{0, 1000000, 0};  // magic points
constexpr TableRange kRowBlowRange{0, 100000, 0};     // attacks, magic, defence
constexpr TableRange kRowExpRange{0, 1000000000, 0};  // experience that completes the level

// Only mode 2 has a level table of its own. Other numbers, even those outside 1 to 5, read the
// common one; the mode check guards the bonus tables only.
std::string levelTableOf(int mode) { return mode == 2 ? "heroAttribute_dl.plist" : "heroAttribute.plist"; }

// Corrects the record in place. The row's level serves as the key in the table's messages, so it
// must be set before this is called.
void keepRowInRange(HeroData& row, const std::string& table)
{
  const std::string key = std::to_string(row.level);
  const std::pair<int BaseData::*, std::pair<const char*, TableRange>> fields[] = {
      {&BaseData::hp, {"hp", kRowHealthRange}},          {&BaseData::mp, {"mp", kRowPointsRange}},
      {&BaseData::atk_min, {"atk_min", kRowBlowRange}},  {&BaseData::atk_max, {"atk_max", kRowBlowRange}},
      {&BaseData::mage, {"mage", kRowBlowRange}},        {&BaseData::defence, {"defence", kRowBlowRange}}};
  for (const auto& [field, named] : fields) {
    row.*field = named.second.apply(row.*field, table, key, named.first);
  }
  // Handled apart from the list because exp is a member of HeroData, while the list holds pointers
  // to BaseData members.
  row.exp = kRowExpRange.apply(row.exp, table, key, "exp");
}

}  // namespace

HeroData* HeroData::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) HeroData(), [](HeroData* object) { return object->init(); });
}

cocos2d::ValueMap HeroData::getAttributeDict(int mode)
{
  return GameController::getInstance()->getPlistDictionary(levelTableOf(mode));
}

// A key missing from the row leaves the field at its default. Nothing is checked against the
// ranges here; createForLevel does that afterwards.
HeroData* HeroData::createFromDict(const cocos2d::ValueMap* row, int level)
{
  if (!row) {
    return nullptr;
  }
  HeroData* record = create();
  record->level = level;
  auto read = [&](const char* key) -> const cocos2d::Value* {
    const auto found = row->find(key);
    return found == row->end() ? nullptr : &found->second;
  };
  const std::pair<const char*, int BaseData::*> ints[] = {{"hp", &BaseData::hp},          {"atk_min", &BaseData::atk_min},
                                                          {"atk_max", &BaseData::atk_max}, {"mage", &BaseData::mage},
                                                          {"mp", &BaseData::mp},          {"defence", &BaseData::defence}};
  for (const auto& [key, field] : ints) {
    if (const cocos2d::Value* value = read(key)) {
      record->*field = value->asInt();
    }
  }
  if (const cocos2d::Value* value = read("speed")) {
    record->speed = value->asFloat();
  }
  if (const cocos2d::Value* value = read("exp")) {
    record->exp = value->asInt();
  }
  return record;
}

HeroData* HeroData::createForLevel(int mode, int level)
{
  const cocos2d::ValueMap table = getAttributeDict(mode);
  auto rowOf = [&](int number) -> HeroData* {
    const auto found = table.find(std::to_string(number));
    // A missing row and an entry that is not a dictionary are treated alike, so asValueMap is
    // called only on a real map.
    if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
      return nullptr;
    }
    HeroData* row = createFromDict(&found->second.asValueMap(), number);
    keepRowInRange(*row, levelTableOf(mode));
    return row;
  };
  HeroData* row = rowOf(level);
  // A level completes at more experience than the one below it, or no level-up could stop there.
  if (HeroData* below = row && level > 1 ? rowOf(level - 1) : nullptr; below && row->exp <= below->exp) {
    cocos2d::log("table %s, row %d, key exp: %d is not above row %d's %d; the row is left out",
                 levelTableOf(mode).c_str(), level, row->exp, level - 1, below->exp);
    return nullptr;
  }
  return row;
}

// Modes 1, 3, 4 and 5 share one table, so statements built for one of them affect the bonus of the
// others.
std::string HeroData::getBonusTableName(int mode, bool temp)
{
  if (!inModes(mode)) {
    return {};
  }
  return DataController::makeTableName(mode == 2 ? "hero_plus_dl" : "hero_plus", temp);
}

SqlBatch HeroData::getCreateTableSql(int mode, bool temp)
{
  const std::string table = getBonusTableName(mode, temp);
  if (table.empty()) {
    return {};
  }
  // Here hp has no default, unlike the other columns, so an insert that left it out would store
  // null; getSaveSql always writes it.
  std::string sql = "create table if not exists " + table + " (id integer primary key autoincrement, hp integer";
  for (const char* column : kBonusColumns) {
    sql += std::string(", ") + column + " integer default 0";
  }
  return {{sql + ")", {}}};
}

SqlBatch HeroData::getDeleteAllSql(int mode, bool temp)
{
  const std::string table = getBonusTableName(mode, temp);
  return table.empty() ? SqlBatch() : SqlBatch{{"delete from " + table, {}}};
}

SqlBatch HeroData::getDropTableSql(int mode, bool temp)
{
  const std::string table = getBonusTableName(mode, temp);
  return table.empty() ? SqlBatch() : SqlBatch{{"drop table if exists " + table, {}}};
}

// Copies between the temporary and the lasting table. The batch is empty when both sides are the
// same, when the mode is unknown, and for mode 2 when the temporary table is the source.
SqlBatch HeroData::getCopyTableSql(int mode, bool sourceTemp, bool destinationTemp)
{
  if (sourceTemp == destinationTemp || !inModes(mode) || (mode == 2 && sourceTemp)) {
    return {};
  }
  // The order matters: the destination must exist before it is emptied, and be empty before the
  // insert, because the ids are copied too and would clash with rows already there. The source
  // table is not created here and must exist.
  SqlBatch batch = getCreateTableSql(mode, destinationTemp);
  const std::string source = getBonusTableName(mode, sourceTemp);
  const std::string destination = getBonusTableName(mode, destinationTemp);
  batch.push_back({"delete from " + destination, {}});
  // Using select * matches columns by position, so both tables must have the same columns in the
  // same order. A column added to the create statement does not reach a table that already exists.
  batch.push_back({"insert into " + destination + " select * from " + source, {}});
  return batch;
}

HeroData* HeroData::loadFromTable(int mode, bool temp)
{
  const std::string table = getBonusTableName(mode, temp);
  if (table.empty()) {
    return nullptr;
  }
  // Only the first row returned is used, in keeping with getSaveSql, which leaves a single row.
  const auto rows = DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  if (rows.empty()) {
    return nullptr;
  }
  HeroData* record = create();
  for (const auto& [column, value] : rows.front()) {
    // A text that reads as 0, including an empty or non-numeric one, is skipped, and the new
    // record's own default stands.
    if (std::atoi(value.c_str()) == 0) {
      continue;
    }
    auto* key = cocos2d::__String::create(column);
    auto* text = cocos2d::__String::create(value);
    record->caseKeyToAttr(key, text);
  }
  return record;
}

// Replaces the stored bonus rather than adding to it. Both statements belong together, since
// running only the delete would lose the bonus.
SqlBatch HeroData::getSaveSql(int mode, bool temp) const
{
  const std::string table = getBonusTableName(mode, temp);
  if (table.empty()) {
    return {};
  }
  std::string columns = "hp";
  std::string marks = "?";
  std::vector<SqlValue> values = {static_cast<long long>(hp)};
  const cocos2d::ValueMap attributes = getAttrsMap();
  for (const char* column : kBonusColumns) {
    const int value = columnValue(attributes, column);
    // The column, its mark and its value are added together, so the three lists stay in step. With
    // hp 120 and only atk 5 above zero, the columns are "hp, atk", the marks "?, ?" and the values
    // 120 and 5; the rest take the table's default 0.
    if (value > 0) {
      columns += std::string(", ") + column;
      marks += ", ?";
      values.emplace_back(static_cast<long long>(value));
    }
  }
  return {{"delete from " + table, {}}, {"insert into " + table + " (" + columns + ") values (" + marks + ")", values}};
}
