/*
 * Keeps one stone's saved state in step with the table values for its kind and level. initData
 * stores the state and loadTableData fills in the rest; addExp raises the experience, picks the
 * level again and reloads. The two statement builders turn the saved state into SQL, while table
 * values are left out of the save and read afresh.
 */
#include "hero/AttributeStoneData.h"

#include "hero/AttributeStoneManager.h"

namespace {

// A missing key reads as 0, so callers that must tell it from a real 0 check for the key
// themselves, as upgradeExpAt does.
int intOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

std::string textOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

void AttributeStoneData::initData(int stoneId, int uniqueId, int slot, int stoneLevel, int experience)
{
  id = stoneId;
  haveId = uniqueId;
  pos = slot;
  level = stoneLevel;
  exp = experience;
  // Must come last, as it looks up the row by the id and level just set.
  loadTableData();
}

void AttributeStoneData::loadTableData()
{
  if (id == 0) return;
  const cocos2d::ValueMap entry = AttributeStoneManager::getInstance()->getStoneEntry(id);
  // An unknown kind leaves the table fields as they were.
  if (entry.empty()) return;
  name = textOf(entry, "name");
  icon = textOf(entry, "icon");
  stoneType = intOf(entry, "stoneType");
  rare = intOf(entry, "rare");
  devourExp = intOf(entry, "devourExp");
  description = textOf(entry, "description");
  const std::string material = textOf(entry, "materialDescription");
  // The table writes "0" for no material text.
  materialDescription = material == "0" ? std::string() : material;
  const int buffId = intOf(entry, "buffId");
  levelCap = intOf(entry, "levelCap");
  // Cleared before the new buff is made, so a reload cannot keep the buff of an earlier level.
  buff.reset();
  if (buffId == 0) return;
  buff = makeBuff(buffId, false);
  // Level rows sit in the same map as the named fields, keyed by the level as text. Without one
  // the buff keeps the values makeBuff gave it.
  const auto row = entry.find(std::to_string(level));
  if (row == entry.end() || row->second.getType() != cocos2d::Value::Type::MAP) return;
  const int value = intOf(row->second.asValueMap(), "attributeValue");
  if (buff->target_value.empty()) {
    buff->target_value.push_back(value);
  } else {
    buff->target_value[0] = value;
  }
}

int AttributeStoneData::upgradeExpAt(int stoneLevel) const
{
  const cocos2d::ValueMap entry = AttributeStoneManager::getInstance()->getStoneEntry(id);
  const auto row = entry.find(std::to_string(stoneLevel));
  if (row == entry.end() || row->second.getType() != cocos2d::Value::Type::MAP) return -1;
  const cocos2d::ValueMap& values = row->second.asValueMap();
  return values.count("upgradeExp") ? intOf(values, "upgradeExp") : -1;
}

// Thresholds are compared with lifetime experience, so searching down from the cap can skip
// levels. With 100 needed for level 2 and 300 for level 3, 80 + 150 = 230 gives level 2. If no row
// is reached the level stays.
void AttributeStoneData::addExp(int amount)
{
  exp += amount;
  if (AttributeStoneManager::getInstance()->getStoneEntry(id).empty()) return;
  for (int candidate = levelCap; candidate >= 1; --candidate) {
    const int needed = upgradeExpAt(candidate);
    // A negative threshold marks a missing or unreachable level and must not count as reached.
    if (needed >= 0 && exp >= needed) {
      level = candidate;
      break;
    }
  }
  // Brings the buff's value up to the new level.
  loadTableData();
}

SqlBatch AttributeStoneData::getCreateStatements()
{
  return {{"create table if not exists attribute_stone_table (attribute_stone_id integer, attribute_stone_level "
           "integer,attribute_stone_exp integer, attribute_stone_pos integer, attribute_stone_hava_id integer);",
           {}}};
}

SqlBatch AttributeStoneData::getInsertStatements() const
{
  // The bound values must follow the column list's order. The column names, with "hava" spelled
  // so, must also match the create statement and the names read when loading.
  return {{"insert into attribute_stone_table (attribute_stone_id,attribute_stone_level,attribute_stone_exp,"
           "attribute_stone_pos,attribute_stone_hava_id) values (?,?,?,?,?);",
           {static_cast<long long>(id), static_cast<long long>(level), static_cast<long long>(exp),
            static_cast<long long>(pos), static_cast<long long>(haveId)}}};
}
