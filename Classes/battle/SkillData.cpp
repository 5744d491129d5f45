/*
 * Builds hero skills from the skill tables, works out what they cost in mana and whether they can
 * be used now, and supplies the SQL for their levels. create reads the entry, loads the values of
 * level 1 and computes the cost; setLevel repeats the last two steps for another level. The cost
 * is stored, not computed on reading, and depends on the hero's level, the active runes and the
 * worn suits. refreshCost therefore has to run again when one of these changes, before canUse or
 * getCost is asked.
 */
#include "battle/SkillData.h"

#include "battle/SkillManager.h"
#include "battle/SkillTables.h"
#include "battle/VornBuffManager.h"

#include "state/GameController.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

constexpr const char* kSkillTable = "skill";

// Null stands both for a missing key and for a value that is not a map. The pointer leads into the
// table and is valid only as long as that entry is.
const ValueMap* mapAt(const ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

}  // namespace

SkillData::SkillData() : _levelValues(std::make_unique<SkillLevelValues>()) { level = 1; }

SkillData* SkillData::create(int skillId)
{
  auto* skill = new SkillData();
  skill->init();
  skill->level = 1;
  if (!skill->initWithId(skillId)) {
    // The object is not in the autorelease pool yet, so it is deleted directly; with autorelease
    // called earlier it would be freed twice.
    delete skill;
    return nullptr;
  }
  skill->autorelease();
  skill->refreshCost();
  return skill;
}

bool SkillData::initWithId(int skillId)
{
  _skillId = skillId;
  const ValueMap* entry = mapAt(SkillManager::getInstance()->getSkillPlist(), std::to_string(skillId));
  if (entry == nullptr) return false;
  readEntry(*entry);
  loadLevelValues(1);
  return true;
}

void SkillData::readEntry(const ValueMap& entry)
{
  // An absent key leaves the field as it was: without "maxlv" a new skill keeps a highest level of
  // 1.
  const auto number = [&](const char* key, int& field) {
    const auto found = entry.find(key);
    if (found != entry.end()) field = found->second.asInt();
  };
  number("type", _kind);
  number("require", _requireKind);
  number("requirepoint", _requirePoint);
  number("minlv", _minLevel);
  number("maxlv", _maxLevel);
  number("order", _order);
  if (const auto found = entry.find("icon"); found != entry.end()) _icon = found->second.asString();
  if (const auto found = entry.find("name"); found != entry.end()) _name = LocalString::getLocalString(found->second.asString());
  if (const auto found = entry.find("des1"); found != entry.end()) {
    _description = LocalString::getLocalString(found->second.asString());
  }
}

void SkillData::setLevel(int newLevel)
{
  level = newLevel;
  loadLevelValues(newLevel);
  // Level rows start at 1, so the load for level 0 has just cleared the values. An unlearned skill
  // thus shows the values of level 1 while its level stays 0.
  if (newLevel == 0) loadLevelValues(1);
  refreshCost();
}

void SkillData::loadLevelValues(int atLevel)
{
  const ValueMap* skillEntry = mapAt(SkillManager::getInstance()->getSkillLevelPlist(), std::to_string(_skillId));
  // A skill with no level table keeps its present values, whereas a missing row for one level,
  // below, resets them all to 0.
  if (skillEntry == nullptr) return;
  const ValueMap* levelEntry = mapAt(*skillEntry, std::to_string(atLevel));
  if (levelEntry == nullptr) {
    _levelValues = std::make_unique<SkillLevelValues>();
    return;
  }
  const auto number = [&](const char* key, int& field) {
    const auto found = levelEntry->find(key);
    if (found != levelEntry->end()) field = found->second.asInt();
  };
  number("attribute1", _levelValues->attribute1);
  number("attribute2", _levelValues->attribute2);
  number("mpcost", _levelValues->mpCost);
}

void SkillData::refreshCost()
{
  SkillManager* manager = SkillManager::getInstance();
  const int heroLevel = manager->hero().heroLevel();
  // A skill without a base mana cost keeps its stored cost, 0 in fresh values; runes and suits do
  // not apply to it.
  if (_levelValues->mpCost < 1) return;
  float factor = 0.0f;
  for (RunesData* rune : manager->getActiveRunesOfSkill(_skillId)) {
    const auto& types = rune->getValueTypes();
    const auto& values = rune->getValues();
    for (size_t i = 0; i < types.size(); ++i) {
      // The value is in ten-thousandths, so -2000 gives a factor of -0.2. If several active runes
      // carry this kind, the last one found counts; they are not added up.
      if (types[i] == 1053 && i < values.size()) factor = static_cast<float>(values[i]) / 10000.0f;
    }
  }
  // Integer division adds one mana for every two hero levels above the first: at hero level 10 a
  // base of 20 becomes 20 + 9 / 2 = 24.
  const int base = _levelValues->mpCost + (heroLevel - 1) / 2;
  int cost = base;
  // A change of 100 percent or more either way is ignored and the base stands. With a base of 24
  // and a factor of -0.2 the cost is 19.2, cut to 19.
  if (factor > -1.0f && factor < 1.0f) {
    cost = static_cast<int>(base * (1.0 + factor));
  }
  VornBuffManager* buffs = VornBuffManager::getInstance();
  if (buffs->combat().hasHero()) {
    int reduction = 0;
    bool found = false;
    // The last active suit of kind 405 decides, without adding up. Its value1 is a flat amount
    // taken off after the rune factor: 19 less 5 is 14, and 19 less 30 stops at 0.
    for (const SuitEffect& suit : buffs->equipment().getActiveSuits()) {
      if (suit.kind == 405) {
        reduction = suit.value1;
        found = true;
      }
    }
    if (found && reduction > 0) cost = std::max(cost - reduction, 0);
  }
  _levelValues->cost = cost;
}

bool SkillData::canUse() const
{
  // The level has to be tested on its own, since an unlearned skill carries the values and the
  // cost of level 1.
  if (level < 1) return false;
  const CombatPort& hero = VornBuffManager::getInstance()->combat();
  const int status = hero.heroStatus();
  if (status == 1 || (status >= 3 && status <= 7)) return false;
  const int floor = GameController::getInstance()->getCurrentFloor();
  // Integer division: this refuses floors 1000 to 1999.
  if (floor / 1000 == 1) return false;
  return _levelValues->cost <= hero.heroMp();
}

SqlBatch SkillData::getCreateTableSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kSkillTable, mode, temp);
  if (t.empty()) return {};
  return {{"create table if not exists " + t + " (skill_id integer primary key,skill_level integer ) ;", {}}};
}

SqlBatch SkillData::getDropTableSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kSkillTable, mode, temp);
  if (t.empty()) return {};
  return {{"drop table  if exists " + t + " ;", {}}};
}

SqlBatch SkillData::getDeleteAllSql(int mode, bool temp)
{
  const std::string t = SkillTables::tableFor(kSkillTable, mode, temp);
  if (t.empty()) return {};
  return {{"delete from " + t + " ;", {}}};
}

SqlBatch SkillData::getCopyTableSql(int mode, bool fromTemp, bool toTemp)
{
  return SkillTables::copySql(kSkillTable, mode, fromTemp, toTemp);
}

SqlBatch SkillData::getSaveSql(int mode, bool temp) const
{
  const std::string t = SkillTables::tableFor(kSkillTable, mode, temp);
  // For mode 2 a level is written to the temporary table only; the other request gives an empty
  // batch.
  if (t.empty() || (mode == 2 && !temp)) return {};
  // skill_id is the primary key, so the old row has to go before the insert, which would otherwise
  // fail on a skill saved before.
  return {{"delete from " + t + " where skill_id = ? ;", {static_cast<long long>(_skillId)}},
          {"insert into " + t + " values (?,?) ;", {static_cast<long long>(_skillId), static_cast<long long>(level)}}};
}

cocos2d::Vector<SkillData*> SkillData::loadAll()
{
  cocos2d::Vector<SkillData*> skills;
  const ValueMap& table = SkillManager::getInstance()->getSkillPlist();
  for (const std::string& key : SkillTables::keysInIdOrder(table)) {
    if (table.at(key).getType() != Value::Type::MAP) continue;
    if (SkillData* skill = create(std::atoi(key.c_str()))) skills.pushBack(skill);
  }
  return skills;
}
