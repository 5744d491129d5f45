/*
 * Builds runes from the rune table, where an entry holds the shared fields and one nested map per
 * level, and prepares the SQL that stores a rune's level and in-use flag. Loading reads the shared
 * fields first and then the values of one level; a later level change reads only the level values
 * again. The SQL methods return statements for the caller to run and execute nothing themselves.
 */
#include "battle/RunesData.h"

#include "battle/SkillManager.h"
#include "battle/SkillTables.h"

#include "ui/LocalString.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kRuneTable = "runes";

// A missing key and a value that isn't a map both give null, so callers need one test. The result
// points into the given map and is valid only while that entry exists.
const ValueMap* mapAt(const ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

// Anything but a vector gives an empty list; a single number is not wrapped into one.
std::vector<int> intList(const Value& value)
{
  std::vector<int> list;
  if (value.getType() == Value::Type::VECTOR) {
    for (const Value& element : value.asValueVector()) list.push_back(element.asInt());
  }
  return list;
}

}  // namespace

// Returns null for an id without an entry. The failed object is deleted directly because it isn't
// in the autorelease pool yet. A caller that keeps the rune must retain it.
RunesData* RunesData::create(int runeId)
{
  auto* rune = new RunesData();
  rune->init();
  if (!rune->initWithId(runeId)) {
    delete rune;
    return nullptr;
  }
  rune->autorelease();
  return rune;
}

// Looks the entry up afresh by _runeId, so the id has to be set before the call.
const ValueMap* RunesData::entry() const
{
  return mapAt(SkillManager::getInstance()->getRunePlist(), std::to_string(_runeId));
}

bool RunesData::initWithId(int runeId)
{
  _runeId = runeId;
  const ValueMap* found = entry();
  if (found == nullptr) return false;
  loadFromEntry(*found);
  return true;
}

void RunesData::loadFromEntry(const ValueMap& e)
{
  if (const auto f = e.find("skill_id"); f != e.end()) _skillId = f->second.asInt();
  if (const auto f = e.find("icon"); f != e.end()) _icon = f->second.asString();
  if (const auto f = e.find("name"); f != e.end()) _name = LocalString::getLocalString(f->second.asString());
  if (const auto f = e.find("order"); f != e.end()) _order = f->second.asInt();
  // A rune at level 0 shows the values of level 1, and its unlock price also comes from entry "1".
  // At level 3 the values come from "3" and the price from "4".
  const int used = level < 1 ? 1 : level;
  const ValueMap* levelEntry = mapAt(e, std::to_string(used));
  if (levelEntry == nullptr) return;
  applyLevelValues(*levelEntry, mapAt(e, std::to_string(level + 1)));
}

// A key the entry lacks leaves the field as it was, so values can carry over from the level
// applied before. Without a next entry the unlock price stays too, so it doesn't tell whether a
// further level exists.
void RunesData::applyLevelValues(const ValueMap& levelEntry, const ValueMap* nextEntry)
{
  if (const auto f = levelEntry.find("des"); f != levelEntry.end()) _des = LocalString::getLocalString(f->second.asString());
  if (nextEntry != nullptr) {
    if (const auto f = nextEntry->find("unlock_price"); f != nextEntry->end()) _unlockPrice = f->second.asInt();
  }
  if (const auto f = levelEntry.find("heroeffect"); f != levelEntry.end()) _heroEffect = f->second.asInt();
  if (const auto f = levelEntry.find("value_type"); f != levelEntry.end()) _valueTypes = intList(f->second);
  if (const auto f = levelEntry.find("value"); f != levelEntry.end()) _values = intList(f->second);
  if (const auto f = levelEntry.find("replaceEffect"); f != levelEntry.end()) _replaceEffect = f->second.asString();
  if (const auto f = levelEntry.find("addEffect"); f != levelEntry.end()) _addEffect = f->second.asString();
}

// The level is stored even when the table has no entry for it; the other fields then keep their
// values.
void RunesData::setLevel(int newLevel)
{
  level = newLevel;
  const ValueMap* e = entry();
  if (e == nullptr) return;
  if (const ValueMap* levelEntry = mapAt(*e, std::to_string(newLevel))) {
    applyLevelValues(*levelEntry, mapAt(*e, std::to_string(newLevel + 1)));
  }
  // Level 0 takes its values from entry "1", passed as the next entry too, so the price is that of
  // the first level.
  if (newLevel == 0) {
    if (const ValueMap* first = mapAt(*e, "1")) applyLevelValues(*first, first);
  }
}

// Level and in-use flag count for every race, though ignoreInUse waives the flag. The linked skill
// is checked by race: Naga heroes need it active, others need it learned to at least level 1.
bool RunesData::isActive(bool ignoreInUse) const
{
  if (level <= 0) return false;
  SkillManager* manager = SkillManager::getInstance();
  if (manager->isNagaRace()) {
    return manager->hero().isActiveNagaSkill(_skillId) && (_inUse || ignoreInUse);
  }
  const SkillData* skill = manager->getSkillData(_skillId);
  return skill != nullptr && skill->getLevel() > 0 && (_inUse || ignoreInUse);
}

bool RunesData::hasValueType(int type) const
{
  return std::find(_valueTypes.begin(), _valueTypes.end(), type) != _valueTypes.end();
}

// An empty table name yields an empty batch, here and in the methods below. The name is joined
// into the text because SQL can't bind identifiers as parameters.
SqlBatch RunesData::getCreateTableSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kRuneTable, mode, temp);
  if (t.empty()) return {};
  return {{"create table if not exists " + t +
               " (runes_id integer primary key,runes_level integer default 0,runes_judge_use integer default 0 ) ;",
           {}}};
}

SqlBatch RunesData::getDropTableSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kRuneTable, mode, temp);
  if (t.empty()) return {};
  return {{"drop table  if exists " + t + " ;", {}}};
}

// Empties the table but keeps it, so it needn't be created again before the next save.
SqlBatch RunesData::getDeleteAllSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kRuneTable, mode, temp);
  if (t.empty()) return {};
  return {{"delete from " + t + " ;", {}}};
}

SqlBatch RunesData::getCopyTableSql(int mode, bool fromTemp, bool toTemp)
{
  return SkillTables::copySql(kRuneTable, mode, fromTemp, toTemp);
}

// The delete must run first, or inserting an id already stored would break the primary key. The
// insert names no columns, so its values must follow the column order of the create statement.
// Mode 2 saves only to the temporary table.
SqlBatch RunesData::getSaveSql(int mode, bool temp) const
{
  const std::string t = SkillTables::tableFor(kRuneTable, mode, temp);
  if (t.empty() || (mode == 2 && !temp)) return {};
  return {{"delete from " + t + " where runes_id = ? ;", {static_cast<long long>(_runeId)}},
          {"insert into " + t + " values (?,?,?) ;",
           {static_cast<long long>(_runeId), static_cast<long long>(level), static_cast<long long>(_inUse ? 1 : 0)}}};
}

// ValueMap is unordered, so the keys are sorted first to give a stable order. Entries that aren't
// maps and runes without a positive skill id are left out. The vector retains its runes, which
// keeps them alive after the autorelease pool is drained.
cocos2d::Vector<RunesData*> RunesData::loadAllRunes()
{
  cocos2d::Vector<RunesData*> runes;
  const ValueMap& table = SkillManager::getInstance()->getRunePlist();
  for (const std::string& key : SkillTables::keysInIdOrder(table)) {
    if (table.at(key).getType() != Value::Type::MAP) continue;
    RunesData* rune = create(std::atoi(key.c_str()));
    if (rune != nullptr && rune->getSkillId() > 0) runes.pushBack(rune);
  }
  return runes;
}
