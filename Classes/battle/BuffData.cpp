/*
 * Turns a row of the buff tables into a BuffData record, and a record into SQL. makeBuff creates
 * the record and setBuffData fills it through BuffTables::findRow, which looks the id up in the
 * table DropListManager gives for it. Missing keys read as 0, false, or an empty text or list, so
 * a sparse row still loads. The SQL functions only build statements with their bound values;
 * running them is left to the caller.
 */
#include "battle/BuffData.h"

#include "state/DropListManager.h"
#include "state/GameController.h"

#include <map>
#include <sstream>

USING_NS_CC;

namespace {

int intOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

// A missing key and a value that is not an array both give an empty list with length 0, which then
// counts in the length check of setBuffData.
std::vector<int> intList(const ValueMap& row, const char* key, size_t& length)
{
  std::vector<int> list;
  const auto found = row.find(key);
  if (found != row.end() && found->second.getType() == Value::Type::VECTOR) {
    for (const Value& element : found->second.asValueVector()) {
      list.push_back(element.asInt());
    }
  }
  length = list.size();
  return list;
}

}  // namespace

const ValueMap& BuffTables::getBuffPlistMap(int id)
{
  return DropListManager::getInstance()->getVornEventBuffConf(id);
}

const ValueMap* BuffTables::findRow(int id)
{
  const ValueMap& table = getBuffPlistMap(id);
  const auto found = table.find(std::to_string(id));
  if (found == table.end() || found->second.getType() != Value::Type::MAP) {
    return nullptr;
  }
  // The pointer leads into the table itself, so it must not be kept across a change of that table.
  return &found->second.asValueMap();
}

void BuffTables::overrideTable(const std::string& tableName, ValueMap table)
{
  DropListManager::getInstance()->overrideBuffTable(tableName, std::move(table));
}

void BuffTables::clearOverrides() { DropListManager::getInstance()->clearBuffOverrides(); }

// Refilling a used record puts stackCount back to 1 but leaves secondAccumulator and cooldownLeft
// as they were.
void BuffData::setBuffData(int buffId, bool notStoredFlag)
{
  notStored = notStoredFlag;
  const ValueMap* row = BuffTables::findRow(buffId);
  if (row == nullptr) {
    return;
  }
  target_type.clear();
  target_value.clear();
  target_value2.clear();
  target_value3.clear();
  id = buffId;
  timer_type = intOf(*row, "timer_type");
  timer_value = intOf(*row, "timer_value");
  stacking_time = intOf(*row, "stacking_time");
  source = intOf(*row, "source");
  stackCount = 1;
  const auto text = [&](const char* key) {
    const auto found = row->find(key);
    return found == row->end() ? std::string() : found->second.asString();
  };
  const auto flag = [&](const char* key) {
    const auto found = row->find(key);
    return found != row->end() && found->second.asBool();
  };
  icon = text("icon");
  is_icon = flag("is_icon") ? 1 : 0;
  updown = intOf(*row, "updown");
  effect = text("effect");
  battle_empty = flag("battle_empty");
  size_t types = 0, values = 0, values2 = 0, values3 = 0;
  std::vector<int> t = intList(*row, "target_type", types);
  std::vector<int> v = intList(*row, "target_value", values);
  std::vector<int> v2 = intList(*row, "target_value2", values2);
  std::vector<int> v3 = intList(*row, "target_value3", values3);
  // The lists are kept only when all four have the same length. Lengths 2, 2, 2 and 1 turn each
  // list into a single 0; four missing lists agree at length 0 and stay empty. firstEffectType
  // gives 0 either way, but hasEffect(0) is true only for the first.
  if (types == values && types == values2 && types == values3) {
    target_type = std::move(t);
    target_value = std::move(v);
    target_value2 = std::move(v2);
    target_value3 = std::move(v3);
  } else {
    target_type = {0};
    target_value = {0};
    target_value2 = {0};
    target_value3 = {0};
  }
  const int cd = intOf(*row, "cd");
  hasCooldown = cd >= 1;
  cooldown = hasCooldown ? static_cast<float>(cd) : 0.0f;
}

// The copy takes over running state too, such as stackCount and cooldownLeft, and later changes to
// it do not reach the source record.
BuffPtr BuffData::clone() const { return std::make_shared<BuffData>(*this); }

bool BuffData::hasEffect(int effectType) const
{
  for (int type : target_type) {
    if (type == effectType) return true;
  }
  return false;
}

SqlBatch BuffData::getCreateTableSql()
{
  return {{"create table if not exists table_Vorn_Buff (vorn_buff_id integer, vorn_buff_taget_value text,"
           "vorn_buff_timer_value integer, vorn_buff_have_stacking_time integer);",
           {}}};
}

SqlBatch BuffData::getInsertSql(const BuffData& record)
{
  // The values are bound by position, so their order must follow the column list. The last column
  // takes stackCount, not stacking_time.
  return {{"insert into table_Vorn_Buff (vorn_buff_id, vorn_buff_taget_value, vorn_buff_timer_value, "
           "vorn_buff_have_stacking_time) values (?, ?, ?, ?);",
           {static_cast<long long>(record.id), joinValues(record.target_value),
            static_cast<long long>(record.timer_value), static_cast<long long>(record.stackCount)}}};
}

std::string BuffData::joinValues(const std::vector<int>& values)
{
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

// A piece that does not start with a number becomes 0, so "5,x,7" gives 5, 0, 7.
std::vector<int> BuffData::splitValues(const std::string& text)
{
  std::vector<int> values;
  for (const std::string& piece : GameController::split(text, ",")) {
    values.push_back(std::atoi(piece.c_str()));
  }
  return values;
}

// An unknown id still returns a record, not null: its id stays 0 and its stackCount 0.
BuffPtr makeBuff(int id, bool notStored)
{
  auto record = std::make_shared<BuffData>();
  record->setBuffData(id, notStored);
  return record;
}
