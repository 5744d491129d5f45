/*
 * Builds pet records from two sources and turns them back into SQL. Fixed values come from
 * PetManager's tables by pet id and level, while progress such as level, life and skins comes from
 * a database row. loadAll() joins the two in a set order: skills, row columns, list entry, then
 * level values, because each later step reads what an earlier one stored. Buff bonuses are never
 * written into the record; the getters at the end add them on each read. The temp flag in the SQL
 * methods picks which of two tables is used.
 */
#include "pets/PetData.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "hero/HeroManager.h"
#include "pets/PetManager.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Returns null both for a missing key and for a value that is not a map, so callers need a single
// test.
const cocos2d::ValueMap* mapOf(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  return found != map.end() && found->second.getType() == cocos2d::Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

int intOf(const cocos2d::ValueMap& row, const std::string& key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

float floatOf(const cocos2d::ValueMap& row, const std::string& key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0.0f : found->second.asFloat();
}

std::string textOf(const cocos2d::ValueMap& row, const std::string& key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

// The position in this list is the index into skillLevels and into the loaded skill list, so the
// order must not change.
constexpr std::array<const char*, 5> kSkillColumns = {"skill_one_level", "skill_two_level", "skill_three_level",
                                                      "skill_four_level", "skill_five_level"};
// The order must match the fields in elementField(), because the two are paired by index alone.
constexpr std::array<const char*, 10> kElementKeys = {"atk_fire", "atk_water", "atk_wood", "atk_light", "atk_dark",
                                                      "def_fire", "def_water", "def_wood", "def_light", "def_dark"};

int* elementField(BaseData& record, size_t index)
{
  std::array<int*, 10> fields = {&record.atk_fire, &record.atk_water, &record.atk_wood, &record.atk_light,
                                 &record.atk_dark, &record.def_fire,  &record.def_water, &record.def_wood,
                                 &record.def_light, &record.def_dark};
  return fields[index];
}

// Text is read as far as it forms a whole number: "250.5" gives 250, and text without a leading
// number gives 0.
int leadingInt(const std::string& text) { return cocos2d::Value(text).asInt(); }

VornBuffManager* buffs() { return VornBuffManager::getInstance(); }

}  // namespace

// The record is autoreleased, so a caller that keeps it past the current pool must retain it.
PetData* PetData::create()
{
  auto* record = new (std::nothrow) PetData();
  if (record && record->init()) {
    record->autorelease();
    return record;
  }
  delete record;
  return nullptr;
}

bool PetData::init()
{
  if (!BaseData::init()) return false;
  resetAttributes();
  return true;
}

void PetData::resetData() { resetAttributes(); }

void PetData::resetAttributes()
{
  BaseData::resetData();
  id = 0;
  name.clear();
  spine.clear();
  icon.clear();
  usingSkin = "normal";
  exploreNumber = 0;
  beanLimit = 1;
  atkType = 1;
  hpBase = defBase = maxAtkBase = minAtkBase = 0.0f;
  // A fresh record starts with its first, fourth and fifth skills at level 1 and the other two at
  // 0.
  const int levels[5] = {1, 0, 0, 1, 1};
  std::copy(std::begin(levels), std::end(levels), std::begin(skillLevels));
  nowLevel = 1;
  nowHp = 0.0f;
  nowMp = 0;
  nowExp = 0;
  skillBeans = 0;
  skinIds.clear();
  actStatus = kAtRest;
  energy = 0;
  skills.clear();
}

PetData* PetData::createFromPetList(int petId) { return loadFromPetList(nullptr, petId); }

// Fills the given record, or a new one when it is null. Without a table entry it returns null and
// leaves a given record untouched. Only the fixed columns are written, so level, experience and
// other progress survive a call on a loaded record.
PetData* PetData::loadFromPetList(PetData* record, int petId)
{
  const cocos2d::ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  if (!entry) return nullptr;
  if (!record) record = create();
  if (!record) return nullptr;
  record->id = petId;
  record->name = textOf(*entry, "name");
  record->spine = textOf(*entry, "spine");
  record->icon = textOf(*entry, "icon");
  record->speed = floatOf(*entry, "speed");
  record->beanLimit = intOf(*entry, "skillenergy");
  record->atkType = intOf(*entry, "atk_type");
  return record;
}

// The id must be set first, since the level rows sit inside the pet's own entry under the level as
// text, "12" for level 12. The new level is stored even when no such row exists, and the
// attributes then keep their former values. With a row, attributes are overwritten and not added
// to, so bonuses added to these fields earlier are lost and must be applied again.
void PetData::applyLevel(PetData* record, int level)
{
  if (!record || level <= 0) return;
  record->nowLevel = level;
  const cocos2d::ValueMap* entry = PetManager::getInstance()->getPetEntry(record->id);
  const cocos2d::ValueMap* row = entry ? mapOf(*entry, std::to_string(level)) : nullptr;
  if (!row) return;
  record->minAtkBase = static_cast<float>(intOf(*row, "min_atk_base"));
  record->maxAtkBase = static_cast<float>(intOf(*row, "max_atk_base"));
  record->defBase = static_cast<float>(intOf(*row, "def_base"));
  record->hpBase = static_cast<float>(intOf(*row, "hp_base"));
  for (size_t i = 0; i < kElementKeys.size(); ++i) *elementField(*record, i) = intOf(*row, kElementKeys[i]);
  record->hp = static_cast<int>(record->hpBase);
  record->defence = static_cast<int>(record->defBase);
  record->atk_min = static_cast<int>(record->minAtkBase);
  record->atk_max = static_cast<int>(record->maxAtkBase);
}

// Current life and magic are raised to the record's own limits, without buff bonuses, so this
// belongs after applyLevel().
void PetData::fillCurrentValues(PetData* record)
{
  if (!record) return;
  record->nowHp = static_cast<float>(record->hp);
  record->nowMp = record->mage;
}

// The pet id is passed separately because loadAll() calls this before the record has its own. The
// old list is cleared first, so a repeated call does not double the skills, and an unknown pet
// ends with none.
cocos2d::Vector<PetSkillData*> PetData::loadSkills(PetData* record, int petId)
{
  if (!record) return {};
  record->skills.clear();
  const cocos2d::ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  const auto found = entry ? entry->find("skills") : cocos2d::ValueMap::const_iterator();
  // The entry is tested first, because without one the iterator is only a placeholder that must
  // not be compared.
  if (entry && found != entry->end() && found->second.getType() == cocos2d::Value::Type::VECTOR) {
    for (const cocos2d::Value& value : found->second.asValueVector()) {
      if (PetSkillData* skill = PetSkillData::create(value.asInt())) record->skills.pushBack(skill);
    }
  }
  return record->skills;
}

// An unknown pet gives 1, but a known pet whose entry has no "perform" column gives 0.
int PetData::getPerformType(int petId)
{
  const cocos2d::ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  return entry ? intOf(*entry, "perform") : 1;
}

int PetData::getLevelUpExp(int level, bool /*reload*/)
{
  // The manager keeps the table for the process; a reload is its own reload.
  const cocos2d::ValueMap* row = mapOf(PetManager::getInstance()->getPetExpTable(), std::to_string(level));
  // A missing row and an exp below 1 both become kUnreachableExp, so a 0 in the table is not
  // handed on as a free level.
  if (!row) return kUnreachableExp;
  const int exp = intOf(*row, "exp");
  return exp < 1 ? kUnreachableExp : exp;
}

// Skill 1045 turns a percentage of the pet's minimum attack into light attack: with atk_min 205
// and a value of 15, 30.75 is cut to 30. The amount is added to the record, so a second call
// without applyLevel() in between adds it again. Skills must be loaded and have their levels by
// now.
void PetData::applyPassiveSkills(PetData* record)
{
  if (!record) return;
  for (PetSkillData* skill : record->skills) {
    if (skill->getType() != PetSkillData::kPassive || skill->getSkillId() != 1045 || skill->getLevel() <= 0) continue;
    BaseData* bonus = BaseData::create();
    bonus->atk_light = static_cast<int>(record->atk_min * skill->value(1) / 100.0);
    record->addOneData(bonus, 1.0f);
  }
  // The hero takes its share of the pet again.
  if (Hero* hero = FightScene::hero()) hero->updateAttributes(false);
}

// Attributes and base values are taken over, but addStateFrom() adds life, magic and experience to
// what the target holds after that. A target holding 50 experience and a source with 30 end at 80.
void PetData::copyFrom(PetData* target, PetData* source)
{
  if (!target || !source) return;
  target->initOneData(source);
  target->id = source->id;
  target->name = source->name;
  target->spine = source->spine;
  target->icon = source->icon;
  target->hpBase = source->hpBase;
  target->defBase = source->defBase;
  target->maxAtkBase = source->maxAtkBase;
  target->minAtkBase = source->minAtkBase;
  for (size_t i = 0; i < kElementKeys.size(); ++i) *elementField(*target, i) = *elementField(*source, i);
  addStateFrom(target, source);
}

void PetData::addFrom(PetData* target, PetData* source)
{
  if (!target || !source) return;
  target->addOneData(source, 1.0f);
  addStateFrom(target, source);
}

// Life, magic and experience are summed, while level, act state, beans and energy are replaced by
// the source's.
void PetData::addStateFrom(PetData* target, PetData* source)
{
  if (!target || !source) return;
  target->nowHp += source->nowHp;
  target->nowMp += source->nowMp;
  // The sum is made in 64 bits and capped, so 2147483600 plus 100 stops at 2147483647 instead of
  // overflowing.
  target->nowExp = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(target->nowExp) + source->nowExp));
  target->nowLevel = source->nowLevel;
  target->actStatus = source->actStatus;
  target->skillBeans = source->skillBeans;
  target->energy = source->energy;
}

// Ids are joined with "_" and split on it again by getSkinIdList(), so an id must not contain that
// character. Duplicates are not filtered.
void PetData::addSkinId(const std::string& skinId)
{
  if (skinId.empty()) return;
  skinIds = skinIds.empty() ? skinId : skinIds + "_" + skinId;
}

std::vector<std::string> PetData::getSkinIdList() const
{
  if (skinIds.empty()) return {};
  return ValueLookup::fields(skinIds, '_');
}

void PetData::setUsingSkinId(const std::string& skin)
{
  // An empty name is ignored, so the skin in use keeps its last value.
  if (!skin.empty()) usingSkin = skin;
}

std::string PetData::tableName(bool temp) { return DataController::makeTableName(kTable, temp); }

// The id column carries no uniqueness rule; one row per pet comes from getSaveSql() deleting
// before it inserts. An existing table is left as it is, so a column added here does not reach it.
SqlStatement PetData::getCreateTableSql(bool temp)
{
  return {"create table if not exists " + tableName(temp) +
              " (id integer, now_level integer default 1, now_hp integer default 0, now_mp integer default 0,"
              " now_exp integer default 0, now_act_status integer default 0, skill_one_level integer default 0,"
              " skill_two_level integer default 0, skill_three_level integer default 1,"
              " skill_four_level integer default 1, skill_five_level integer default 1,"
              " now_skillbean integer default 0, pet_skin_ids text default '', pet_using_skin_id text default '',"
              " pet_explore_number integer default 0, now_energy integer default 0)",
          {}};
}

SqlStatement PetData::getDeleteSql(bool temp, int petId)
{
  return {"delete from " + tableName(temp) + " where id = ?", {static_cast<long long>(petId)}};
}

SqlBatch PetData::getSaveSql(const PetData* record, bool temp)
{
  if (!record) return {};
  // The delete must stay first in the batch, or it would remove the row just inserted. The values
  // below are bound by position and have to follow the column list exactly.
  SqlBatch batch{getDeleteSql(temp, record->id)};
  // "now_hp" goes in as a real number's text; the column's integer affinity keeps it exact.
  char hpText[32];
  std::snprintf(hpText, sizeof hpText, "%f", static_cast<double>(record->nowHp));
  batch.push_back({"insert into " + tableName(temp) +
                       " (id, now_level, now_hp, now_mp, now_exp, now_act_status, skill_one_level, skill_two_level,"
                       " skill_three_level, skill_four_level, skill_five_level, now_skillbean, pet_skin_ids,"
                       " pet_using_skin_id, pet_explore_number, now_energy) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?)",
                   {static_cast<long long>(record->id), static_cast<long long>(record->nowLevel), std::string(hpText),
                    static_cast<long long>(record->nowMp), static_cast<long long>(record->nowExp),
                    static_cast<long long>(record->actStatus), static_cast<long long>(record->skillLevels[0]),
                    static_cast<long long>(record->skillLevels[1]), static_cast<long long>(record->skillLevels[2]),
                    static_cast<long long>(record->skillLevels[3]), static_cast<long long>(record->skillLevels[4]),
                    static_cast<long long>(record->skillBeans), record->skinIds, record->usingSkin,
                    static_cast<long long>(record->exploreNumber), static_cast<long long>(record->energy)}});
  return batch;
}

SqlBatch PetData::getCopySql(bool sourceTemp, bool targetTemp)
{
  // Source and target are the same table here, so there is nothing to move and the batch is empty.
  if (sourceTemp == targetTemp) return {};
  return DataController::makeTransferSql(kTable, sourceTemp, targetTemp);
}

// Appends to out and returns false only when the database cannot be opened or read, in which case
// out is unchanged; an empty table is a success. The pointers in out do not retain their
// autoreleased records, so the caller has to.
bool PetData::loadAll(bool temp, std::vector<PetData*>& out)
{
  int rc = DBUtil::OK;
  std::vector<SqlRow> rows;
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    rows = DBUtil::searchData({"select * from " + tableName(temp), {}}, &rc);
  } else {
    rc = DBUtil::ERROR;
  }
  // The rows are already held in memory, so the database is closed on success and failure alike
  // before any record is built.
  DBUtil::closeDB();
  if (rc != DBUtil::OK) return false;
  for (const SqlRow& row : rows) {
    const auto idColumn = row.find("id");
    const int petId = idColumn == row.end() ? 0 : leadingInt(idColumn->second);
    // A row without an id counts as 0 and goes through the same range test as the others.
    if (petId < kMinId || petId > kMaxId) continue;
    PetData* record = create();
    if (!record) continue;
    (void)loadSkills(record, petId);
    // The skills have to exist by now, because a level column is also passed to the skill at its
    // index.
    for (const auto& [column, value] : row) setColumnValue(record, column, value);
    (void)loadFromPetList(record, petId);
    // Needs both the level from the row and the id, so it comes after those steps.
    applyLevel(record, record->nowLevel);
    // Records from the lasting table start at full life with no beans or energy, whatever was
    // saved; temp records keep their saved values. hpBase is only known after applyLevel().
    if (!temp) {
      record->nowHp = record->hpBase;
      record->skillBeans = 0;
      record->energy = 0;
    }
    out.push_back(record);
  }
  return true;
}

void PetData::setColumnValue(PetData* record, const std::string& column, const std::string& value)
{
  if (!record || column.empty()) return;
  // This column is handled before the empty test because an empty skin has a meaning, "normal".
  // For other columns an empty value leaves the record's default in place.
  if (column == "pet_using_skin_id") {
    record->usingSkin = value.empty() ? "normal" : value;
    return;
  }
  if (value.empty()) return;
  const int n = leadingInt(value);
  if (column == "id") record->id = n;
  else if (column == "now_level") record->nowLevel = n;
  else if (column == "now_hp") record->nowHp = static_cast<float>(n);
  else if (column == "now_mp") record->nowMp = n;
  else if (column == "now_exp") record->nowExp = n;
  else if (column == "now_act_status") record->actStatus = n;
  else if (column == "now_skillbean") record->skillBeans = n;
  else if (column == "pet_explore_number") record->exploreNumber = n;
  else if (column == "now_energy") record->energy = n;
  else if (column == "pet_skin_ids") record->skinIds = value;
  else {
    // For "skill_three_level" with "4", skillLevels[2] becomes 4 and the third loaded skill is set
    // to level 4. With fewer skills loaded only the array is written. Unknown columns match
    // nothing and are ignored.
    for (size_t i = 0; i < kSkillColumns.size(); ++i) {
      if (column != kSkillColumns[i]) continue;
      record->skillLevels[i] = n;
      if (static_cast<size_t>(record->skills.size()) > i) record->skills.at(static_cast<ssize_t>(i))->setLevel(n);
    }
  }
}

// The active buffs' pet bonuses (equipment and the like); the totals add the fighting and cherub ones.
int PetData::getMaxHpWithBuff() const { return hp + buffs()->getPetMaxHp(); }
int PetData::getMinAtkWithBuff() const { return atk_min + buffs()->getPetMinAtk(); }
int PetData::getTotalMinAtk() const
{
  return getMinAtkWithBuff() + buffs()->getPetFightingMinAtk() + buffs()->getPetCherubMinAtk();
}
int PetData::getMaxAtkWithBuff() const { return atk_max + buffs()->getPetMaxAtk(); }
// Bonuses come in layers: atk_max 100 with a pet bonus of 10 is 110 with buffs, and a fighting
// bonus of 5 and a cherub bonus of 3 make the total 118.
int PetData::getTotalMaxAtk() const
{
  return getMaxAtkWithBuff() + buffs()->getPetFightingMaxAtk() + buffs()->getPetCherubMaxAtk();
}
int PetData::getDefWithBuff() const { return defence + buffs()->getPetDef(); }
int PetData::getTotalPenetrate() const { return penetrate + buffs()->getPetCherubIgnoreDefence(); }

// Elements are numbered 1 fire, 2 water, 3 wood, 4 light and 5 dark; other numbers give 0. Only
// the cherub bonus is added here.
int PetData::getTotalAtkElement(int element) const
{
  const VornBuffManager* b = buffs();
  switch (element) {
    case 1: return atk_fire + b->getPetCherubAtkFireAttr();
    case 2: return atk_water + b->getPetCherubAtkWaterAttr();
    case 3: return atk_wood + b->getPetCherubAtkWoodAttr();
    case 4: return atk_light + b->getPetCherubAtkOpticalAttr();
    case 5: return atk_dark + b->getPetCherubAtkDarkAttr();
    default: return 0;
  }
}

// Uses the same numbering as getTotalAtkElement(), so one element number serves for both attack
// and defence.
int PetData::getTotalDefElement(int element) const
{
  const VornBuffManager* b = buffs();
  switch (element) {
    case 1: return def_fire + b->getPetCherubDefenceFireAttr();
    case 2: return def_water + b->getPetCherubDefenceWaterAttr();
    case 3: return def_wood + b->getPetCherubDefenceWoodAttr();
    case 4: return def_light + b->getPetCherubDefenceOpticalAttr();
    case 5: return def_dark + b->getPetCherubDefenceDarkAttr();
    default: return 0;
  }
}
