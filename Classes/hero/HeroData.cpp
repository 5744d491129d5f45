#include "hero/HeroData.h"

#include "data/DataController.h"

#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <new>

namespace {

// The stored columns after "hp", in table order.
const char* const kBonusColumns[] = {"mp",       "atk",      "atk_min",  "atk_max",   "defence",  "dodge",
                                     "mage",     "reply_hp", "reply_mp", "atk_fire",  "atk_water", "atk_wood",
                                     "atk_light", "atk_dark", "def_fire", "def_water", "def_wood", "def_light",
                                     "def_dark", "crit",     "penetrate", "luck",     "exp_extra", "coin_extra"};

int columnValue(const cocos2d::ValueMap& values, const std::string& column)
{
  const auto found = values.find(column);
  return found == values.end() ? 0 : found->second.asInt();
}

bool inModes(int mode) { return mode >= 1 && mode <= 5; }

}  // namespace

HeroData* HeroData::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) HeroData(), [](HeroData* object) { return object->init(); });
}

cocos2d::ValueMap HeroData::getAttributeDict(int mode)
{
  return cocos2d::FileUtils::getInstance()->getValueMapFromFile(mode == 2 ? "heroAttribute_dl.plist"
                                                                          : "heroAttribute.plist");
}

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
  const auto found = table.find(std::to_string(level));
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return nullptr;
  }
  return createFromDict(&found->second.asValueMap(), level);
}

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

SqlBatch HeroData::getCopyTableSql(int mode, bool sourceTemp, bool destinationTemp)
{
  if (sourceTemp == destinationTemp || !inModes(mode) || (mode == 2 && sourceTemp)) {
    return {};
  }
  SqlBatch batch = getCreateTableSql(mode, destinationTemp);
  const std::string source = getBonusTableName(mode, sourceTemp);
  const std::string destination = getBonusTableName(mode, destinationTemp);
  batch.push_back({"delete from " + destination, {}});
  batch.push_back({"insert into " + destination + " select * from " + source, {}});
  return batch;
}

HeroData* HeroData::loadFromTable(int mode, bool temp)
{
  const std::string table = getBonusTableName(mode, temp);
  if (table.empty()) {
    return nullptr;
  }
  const auto rows = DataController::selectExc({"select * from " + table, {}}, "VornMaster.db");
  if (rows.empty()) {
    return nullptr;
  }
  HeroData* record = create();
  for (const auto& [column, value] : rows.front()) {
    if (std::atoi(value.c_str()) == 0) {
      continue;
    }
    auto* key = cocos2d::__String::create(column);
    auto* text = cocos2d::__String::create(value);
    record->caseKeyToAttr(key, text);
  }
  return record;
}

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
    if (value > 0) {
      columns += std::string(", ") + column;
      marks += ", ?";
      values.emplace_back(static_cast<long long>(value));
    }
  }
  return {{"delete from " + table, {}}, {"insert into " + table + " (" + columns + ") values (" + marks + ")", values}};
}
