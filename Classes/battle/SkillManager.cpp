/*
 * Keeps the hero's skills and runes in memory, applies the rules for raising, choosing and
 * resetting them, and stores the result. The tables say which skills and runes exist, and the
 * database says how far each is raised, so reloadForMode builds the lists first and then fills in
 * the levels. Changes go the other way: the object is altered first and its row is written
 * afterwards. Facts about the hero come in through _hero, and SkillData::refreshCost calls back
 * into this manager for the hero's level and the active runes.
 */
#include "battle/SkillManager.h"

#include "battle/SkillTables.h"
#include "battle/VornBuffManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kSkillPlist = "skill.plist";
constexpr const char* kSkillLevelPlist = "skilllvup.plist";
constexpr const char* kSkillEffectPlist = "skillEffect.plist";
constexpr const char* kRunePlist = "rune.plist";
constexpr int kRuneMaxLevel = 12;
constexpr int kNagaRuneMaxLevel = 7;
constexpr int kNagaRace = 6;
// Rune ids above this belong to the naga race, below it to the others.
constexpr int kNagaRuneIds = 4000;

// Used while no source is installed, so that _hero is never null and its callers need no test.
SkillHeroSource& noHero()
{
  static SkillHeroSource none;
  return none;
}

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

}  // namespace

SkillManager* SkillManager::getInstance()
{
  // The lambda runs once, and init and _hero are done before the pointer is handed out. Code
  // called inside it must not ask for getInstance, because entering a static's initialiser again
  // is undefined.
  static SkillManager* instance = [] {
    auto* manager = new SkillManager();
    manager->init();
    manager->_hero = &noHero();
    return manager;
  }();
  return instance;
}

// The source is not owned or retained. Its owner has to pass nullptr here before destroying it.
void SkillManager::setHeroSource(SkillHeroSource* source) { _hero = source != nullptr ? source : &noHero(); }

namespace {

// Stated bounds of the rune table: rune levels 1 to 100, prices and values well above the game's.
constexpr TableRange kRuneLevelRange{1, 100, 1};
constexpr TableRange kRunePriceRange{0, 1000000, 0};
constexpr TableRange kRuneValueRange{-10000000, 10000000, 0};  // wide enough for the buff ids some kinds give
constexpr TableRange kRuneKindRange{0, 100000, 0};

// Stated bounds of the skill tables: levels 1 to 100, effect values as wide as the runes'.
constexpr TableRange kSkillKindRange{0, 1000, 0};
constexpr TableRange kSkillPointsRange{0, 1000, 0};
constexpr TableRange kSkillLevelRange{1, 100, 1};
constexpr TableRange kSkillOrderRange{0, 100000, 0};
constexpr TableRange kSkillLevelKeyRange{1, 100, 1};
constexpr TableRange kSkillValueRange{-10000000, 10000000, 0};
constexpr TableRange kManaCostRange{0, 100000, 0};
constexpr TableRange kMountRange{0, 5, 0};    // where an effect is mounted on the actor
constexpr TableRange kRepeatRange{0, 2, 0};   // once or start then loop
constexpr TableRange kBarRowRange{0, 2, 0};   // the buff icon bar's row

// A table as the manager keeps it: level rows keyed outside 1 to 100 are left out and the numbers
// kept in range; other tables as they are.
ValueMap checkedPlist(const std::string& name, ValueMap table)
{
  // Tables read from files and tables set by overridePlist both pass through here, so the same
  // limits hold for both. The table is taken by value, which leaves the caller's copy unchanged.
  if (name == kRunePlist) {
    keepNestedRowsInRange(table, kRunePlist, "rune", kRuneLevelRange,
                          {{"unlock_price", kRunePriceRange}, {"value", kRuneValueRange}, {"value_type", kRuneKindRange}});
  } else if (name == kSkillPlist) {
    keepRowsInRange(table, kSkillPlist,
                    {{"type", kSkillKindRange}, {"require", kSkillKindRange}, {"requirepoint", kSkillPointsRange},
                     {"minlv", kSkillLevelRange}, {"maxlv", kSkillLevelRange}, {"order", kSkillOrderRange}});
  } else if (name == kSkillLevelPlist) {
    keepNestedRowsInRange(table, kSkillLevelPlist, "skill", kSkillLevelKeyRange,
                          {{"attribute1", kSkillValueRange}, {"attribute2", kSkillValueRange}, {"mpcost", kManaCostRange}});
  } else if (name == kSkillEffectPlist) {
    keepRowsInRange(table, kSkillEffectPlist,
                    {{"role_node", kMountRange}, {"repeat", kRepeatRange}, {"buff_type", kBarRowRange}});
  }
  return table;
}

}  // namespace

const ValueMap& SkillManager::plist(const std::string& name)
{
  // An override hides the file's table without removing it from _plists, so clearing the overrides
  // brings the file's values back.
  if (const auto found = _overrides.find(name); found != _overrides.end()) return found->second;
  auto found = _plists.find(name);
  if (found == _plists.end()) {
    // Whatever the file gives is kept, even an empty table, and the file is not read a second
    // time.
    found = _plists.emplace(name, checkedPlist(name, FileUtils::getInstance()->getValueMapFromFile(name))).first;
  }
  return found->second;
}

const ValueMap& SkillManager::getSkillPlist() { return plist(kSkillPlist); }
const ValueMap& SkillManager::getSkillLevelPlist() { return plist(kSkillLevelPlist); }
const ValueMap& SkillManager::getSkillEffectPlist() { return plist(kSkillEffectPlist); }
const ValueMap& SkillManager::getRunePlist() { return plist(kRunePlist); }

void SkillManager::overridePlist(const std::string& name, ValueMap table)
{
  // Skills already loaded hold copies of their entry's fields; reloadForMode builds them anew from
  // the override.
  _overrides[name] = checkedPlist(name, std::move(table));
}
// This ends the life of the override tables, and with it references that plist has returned to
// them.
void SkillManager::clearPlistOverrides() { _overrides.clear(); }

// --- Loading and saving ---

void SkillManager::reloadForMode(int mode, bool temp)
{
  // The order matters: the saved levels are written into the objects of the new list, and the
  // skill points are what the hero's level leaves after those levels.
  loadSkillList();
  loadSkillLevels(mode, temp);
  refreshSkillPoints();
  loadRuneList();
  loadRuneLevels(mode, temp);
}

void SkillManager::loadSkillList()
{
  _skills = SkillData::loadAll();
  // Each later field breaks ties of the earlier ones, and the id comes last, so the order does not
  // depend on the order of the table.
  std::stable_sort(_skills.begin(), _skills.end(), [](const SkillData* a, const SkillData* b) {
    if (a->getOrder() != b->getOrder()) return a->getOrder() < b->getOrder();
    if (a->getRequireKind() != b->getRequireKind()) return a->getRequireKind() < b->getRequireKind();
    if (a->getRequirePoint() != b->getRequirePoint()) return a->getRequirePoint() < b->getRequirePoint();
    return a->getSkillId() < b->getSkillId();
  });
}

void SkillManager::loadSkillLevels(int mode, bool temp)
{
  // Skills without a saved row count as not learned. The field is set directly, which keeps the
  // level 1 values from create, just as setLevel(0) would load them.
  for (SkillData* skill : _skills) skill->level = 0;
  const std::string table = SkillTables::tableFor("skill", mode, temp);
  if (table.empty()) return;
  for (const SqlRow& row : DataController::selectExc({"select * from " + table + " ;", {}}, kSaveDatabaseName)) {
    const auto id = row.find("skill_id");
    const auto level = row.find("skill_level");
    // Rows without both columns, and rows for a skill id no longer in the table, are passed over.
    if (id == row.end() || level == row.end()) continue;
    if (SkillData* skill = getSkillData(std::atoi(id->second.c_str()))) skill->setLevel(std::atoi(level->second.c_str()));
  }
}

void SkillManager::loadRuneList() { _runes = RunesData::loadAllRunes(); }

void SkillManager::loadRuneLevels(int mode, bool temp)
{
  for (RunesData* rune : _runes) rune->level = 0;
  const std::string table = SkillTables::tableFor("runes", mode, temp);
  if (table.empty()) return;
  for (const SqlRow& row : DataController::selectExc({"select * from " + table + " ;", {}}, kSaveDatabaseName)) {
    // A missing column reads as "0", so such a row matches no rune unless one has the id 0.
    const int id = std::atoi(row.count("runes_id") ? row.at("runes_id").c_str() : "0");
    for (RunesData* rune : _runes) {
      if (rune->getRuneId() != id) continue;
      rune->setInUse(std::atoi(row.count("runes_judge_use") ? row.at("runes_judge_use").c_str() : "0") > 0);
      rune->setLevel(std::atoi(row.count("runes_level") ? row.at("runes_level").c_str() : "0"));
      break;
    }
  }
}

bool SkillManager::createTables()
{
  SqlBatch skills, runes;
  // Pairs of mode and temp: modes 1 and 2 each have a lasting and a temporary table.
  for (const auto& [mode, temp] : {std::pair{1, false}, {1, true}, {2, true}, {2, false}}) {
    append(skills, SkillData::getCreateTableSql(mode, temp));
    append(runes, RunesData::getCreateTableSql(mode, temp));
  }
  // Both results are taken before they are combined; written inside the && below, a failure for
  // the skills would keep the rune tables from being created.
  const bool skillsOk = DataController::excSqlVec(skills);
  const bool runesOk = DataController::excSqlVec(runes);
  return skillsOk && runesOk;
}

bool SkillManager::dropTables()
{
  SqlBatch skills, runes;
  for (const auto& [mode, temp] : {std::pair{1, false}, {1, true}, {2, true}, {2, false}}) {
    append(skills, SkillData::getDropTableSql(mode, temp));
    append(runes, RunesData::getDropTableSql(mode, temp));
  }
  // As in createTables, the rune tables are dropped even when dropping the skill tables fails.
  const bool skillsOk = DataController::excSqlVec(skills);
  const bool runesOk = DataController::excSqlVec(runes);
  return skillsOk && runesOk;
}

bool SkillManager::copySkillTables(int mode, bool fromTemp, bool toTemp)
{
  // Copying a table onto itself would delete the very rows it is meant to read.
  if (fromTemp == toTemp) return false;
  SqlBatch batch = SkillData::getCopyTableSql(mode, fromTemp, toTemp);
  append(batch, RunesData::getCopyTableSql(mode, fromTemp, toTemp));
  // One transaction: a copy stopped between its delete and its insert leaves the old rows.
  return DataController::excSqlVec(batch);
}

bool SkillManager::saveAll(int mode)
{
  // Runes first, then skills, in one transaction: a save stopped part-way leaves the last whole one.
  SqlBatch batch = RunesData::getDeleteAllSql(mode, _useTempTable);
  // The tables are emptied first, so rows of runes no longer in the list disappear as well. The
  // deletes have to stand before the inserts in the batch.
  for (RunesData* rune : _runes) append(batch, rune->getSaveSql(mode, _useTempTable));
  append(batch, SkillData::getDeleteAllSql(mode, _useTempTable));
  for (SkillData* skill : _skills) append(batch, skill->getSaveSql(mode, _useTempTable));
  return DataController::excSqlVec(batch);
}

bool SkillManager::saveSkill(int mode, SkillData* skill, bool temp)
{
  // With _whriteToDb off nothing is written and the result is false, though the change already
  // made to the object stays.
  if (!_whriteToDb || skill == nullptr) return false;
  return DataController::excSqlVec(skill->getSaveSql(mode, temp));
}

bool SkillManager::saveSkillRows(int mode, bool temp)
{
  if (!_whriteToDb) return false;
  SqlBatch batch;
  // Each skill replaces its own row and the table is not emptied, so, unlike in saveAll, rows of
  // ids outside the list remain.
  for (SkillData* skill : _skills) append(batch, skill->getSaveSql(mode, temp));
  return DataController::excSqlVec(batch);
}

bool SkillManager::saveRune(int mode, RunesData* rune, bool temp)
{
  if (!_whriteToDb || rune == nullptr) return false;
  return DataController::excSqlVec(rune->getSaveSql(mode, temp));
}

bool SkillManager::saveRuneRows(int mode, bool temp)
{
  if (!_whriteToDb) return false;
  SqlBatch batch;
  for (RunesData* rune : _runes) append(batch, rune->getSaveSql(mode, temp));
  return DataController::excSqlVec(batch);
}

// --- Skills ---

SkillData* SkillManager::getSkillData(int skillId) const
{
  for (SkillData* skill : _skills) {
    if (skill->getSkillId() == skillId) return skill;
  }
  return nullptr;
}

cocos2d::Vector<SkillData*> SkillManager::getPassiveSkills() const
{
  cocos2d::Vector<SkillData*> list;
  for (SkillData* skill : _skills) {
    // These are the kinds paid for with skill points, see upgradeSkill and refreshSkillPoints.
    if (skill->getKind() == 10 || skill->getKind() == 20) list.pushBack(skill);
  }
  return list;
}

cocos2d::Vector<SkillData*> SkillManager::getActiveSkills() const
{
  cocos2d::Vector<SkillData*> list;
  for (SkillData* skill : _skills) {
    const int kind = skill->getKind();
    // These kinds cost no points; upgradeSkill admits them through isSkillUnlocked.
    if (kind == 11 || kind == 12 || kind == 21 || kind == 22) list.pushBack(skill);
  }
  return list;
}

int SkillManager::getTotalLevelOfKind(int kind) const
{
  int total = 0;
  for (SkillData* skill : _skills) {
    if (skill->getKind() == kind) total += skill->getLevel();
  }
  return total;
}

bool SkillManager::canUnlock(const SkillData* skill) const
{
  // The requirement counts levels, not skills: for "require" 10 and "requirepoint" 5, kind 10
  // skills at levels 2, 2 and 1 are enough.
  return skill != nullptr && getTotalLevelOfKind(skill->getRequireKind()) >= skill->getRequirePoint();
}

bool SkillManager::isSkillUnlocked(const SkillData* skill) const
{
  if (skill == nullptr) return false;
  // Tested first, so a learned skill can be raised further without meeting the conditions again.
  if (skill->getLevel() > 0) return true;
  if (!canUnlock(skill)) return false;
  for (SkillData* other : _skills) {
    // Skills of the same kind and the same required points form a choice of one. Of two kind 11
    // skills that both need 5 points, learning the first locks the second until the levels are
    // reset.
    if (other != skill && other->getKind() == skill->getKind() && other->getRequirePoint() == skill->getRequirePoint() &&
        other->getLevel() > 0) {
      return false;
    }
  }
  return true;
}

bool SkillManager::isUsableKind21Skill(const SkillData* skill)
{
  // Skill 2021 is excluded by id, so upgradeSkill does not offer it on the item bar.
  return skill != nullptr && skill->getKind() == 21 && skill->getLevel() > 0 && skill->getSkillId() != 2021;
}

bool SkillManager::isBattleSkill(const SkillData* skill)
{
  return skill != nullptr && skill->getKind() == 11 && skill->getLevel() > 0;
}

void SkillManager::refreshSkillPoints()
{
  // Computed from the levels, not saved: a hero of level 10 with 4 levels in kind 10 and 3 in kind
  // 20 has 3 points left. If the levels exceed the hero's, the result is negative, and
  // upgradeSkill refuses that too.
  _skillPoints = _hero->heroLevel() - getTotalLevelOfKind(10) - getTotalLevelOfKind(20);
}

void SkillManager::refreshSkillCosts()
{
  // Costs are stored in the skills, so this is to be called after the hero's level, the runes in
  // use or the suits change.
  for (SkillData* skill : _skills) skill->refreshCost();
}

bool SkillManager::upgradeSkill(int mode, SkillData* skill)
{
  // The refusals come before the level changes, so a refused call leaves the skill as it was.
  if (skill == nullptr || skill->getLevel() >= skill->getMaxLevel()) return false;
  const int kind = skill->getKind();
  if (kind == 10 || kind == 20) {
    if (_skillPoints < 1) return false;
    // Kept in step with the level raised below: one point per level gives the same number
    // refreshSkillPoints would compute.
    _skillPoints -= 1;
  } else if (kind == 11 || kind == 12 || kind == 21 || kind == 22) {
    if (!isSkillUnlocked(skill)) return false;
  }
  skill->setLevel(skill->getLevel() + 1);
  if (VornBuffManager::getInstance()->combat().hasHero()) _hero->onSkillRaised(skill->getSkillId());
  if (isUsableKind21Skill(skill)) _hero->offerOnItemBar(skill->getSkillId());
  // The result tells whether the row was saved. The level has been raised and the point spent even
  // when it is false.
  return saveSkill(mode, skill, _useTempTable);
}

bool SkillManager::resetSkills(int mode)
{
  // setLevel(0) also puts the level 1 values and their cost back, which writing the field alone
  // would not do.
  for (SkillData* skill : _skills) skill->setLevel(0);
  (void)saveSkillRows(mode, false);
  // Has to follow the loop: with the levels at 0, all points spent on kinds 10 and 20 come back.
  refreshSkillPoints();
  _hero->onSkillsReset();
  _hero->updateHeroAttribute();
  return true;
}

// --- Runes ---

RunesData* SkillManager::getRuneData(int skillId) const
{
  for (RunesData* rune : _runes) {
    // Takes the first active rune and does not look at the forced ids that getActiveRunesOfSkill
    // honours; null if none is active.
    if (rune->getSkillId() == skillId && rune->isActive(false)) return rune;
  }
  return nullptr;
}

cocos2d::Vector<RunesData*> SkillManager::getActiveRunesOfSkill(int skillId) const
{
  cocos2d::Vector<RunesData*> list;
  const std::vector<int> forced = VornBuffManager::getInstance()->getUseRuneVector();
  for (RunesData* rune : _runes) {
    if (rune->getSkillId() != skillId) continue;
    // Forced ids come from VornBuffManager. They lift just the in-use condition in isActive, so
    // more than one rune of a skill can be returned.
    const bool force = std::find(forced.begin(), forced.end(), rune->getRuneId()) != forced.end();
    if (rune->isActive(force)) list.pushBack(rune);
  }
  return list;
}

cocos2d::Vector<RunesData*> SkillManager::getRunesOfSkill(int skillId) const
{
  cocos2d::Vector<RunesData*> list;
  for (RunesData* rune : _runes) {
    if (rune->getSkillId() == skillId) list.pushBack(rune);
  }
  // Runes of equal order keep their order in _runes. The list is a new one, so sorting it leaves
  // _runes alone.
  std::stable_sort(list.begin(), list.end(), [](const RunesData* a, const RunesData* b) { return a->getOrder() < b->getOrder(); });
  return list;
}

cocos2d::Vector<RunesData*> SkillManager::getLearnedRunesOfSkill(int skillId) const
{
  cocos2d::Vector<RunesData*> list;
  for (RunesData* rune : getRunesOfSkill(skillId)) {
    if (rune->getLevel() > 0) list.pushBack(rune);
  }
  return list;
}

void SkillManager::unlockRune(int mode, RunesData* rune)
{
  // Runes without a skill and runes already unlocked are left alone. The price is not charged
  // here.
  if (rune == nullptr || rune->getSkillId() == 0 || rune->getLevel() != 0) return;
  rune->setLevel(1);
  (void)saveRune(mode, rune, _useTempTable);
}

void SkillManager::upgradeRune(int mode, RunesData* rune)
{
  if (rune == nullptr || rune->getSkillId() == 0) return;
  // The cap depends on the hero's race: a rune at level 7 stays there for the naga and can go on
  // to 12 for the others. At the cap nothing is changed or saved.
  const int highest = isNagaRace() ? kNagaRuneMaxLevel : kRuneMaxLevel;
  if (rune->getLevel() >= highest) return;
  rune->setLevel(rune->getLevel() + 1);
  (void)saveRune(mode, rune, _useTempTable);
}

void SkillManager::selectRune(int mode, RunesData* rune, int skillId)
{
  if (rune == nullptr) return;
  // One transaction: a kill between the rows never leaves two runes of a skill in use.
  SqlBatch batch;
  for (RunesData* other : getRunesOfSkill(skillId)) {
    // One comparison switches the chosen rune on and the others off. A rune that does not belong
    // to skillId matches none, which leaves all runes of that skill off.
    other->setInUse(other->getRuneId() == rune->getRuneId());
    append(batch, other->getSaveSql(mode, _useTempTable));
  }
  // The flags in memory have changed by now, whether or not the rows are written.
  if (_whriteToDb) (void)DataController::excSqlVec(batch);
  _hero->refreshNagaSkills();
}

int SkillManager::resetRunes(int mode)
{
  int refund = 0;
  const bool naga = _hero->raceInUse() == kNagaRace;
  const ValueMap& table = getRunePlist();
  for (RunesData* rune : _runes) {
    const int id = rune->getRuneId();
    // Resets the runes of the race in use alone. For the naga, 4001 qualifies and 3999 does not,
    // for the others the reverse; 4000 itself belongs to neither.
    if (!((naga && id > kNagaRuneIds) || (!naga && id < kNagaRuneIds))) continue;
    const auto entry = table.find(std::to_string(id));
    if (rune->getLevel() > 0 && entry != table.end() && entry->second.getType() == Value::Type::MAP) {
      const ValueMap& levels = entry->second.asValueMap();
      // The refund is the sum over the levels reached: with prices of 100, 200 and 400, a rune at
      // level 3 gives back 700. A level without a row or a price adds nothing.
      for (int i = 1; i <= rune->getLevel(); ++i) {
        const auto level = levels.find(std::to_string(i));
        if (level == levels.end() || level->second.getType() != Value::Type::MAP) continue;
        const ValueMap& values = level->second.asValueMap();
        if (const auto price = values.find("unlock_price"); price != values.end()) refund += price->second.asInt();
      }
    }
    // Cleared after the refund is summed, because the loop above counts up to the current level.
    rune->setLevel(0);
    rune->setInUse(false);
  }
  (void)saveRuneRows(mode, false);
  // Runs after all the runes are reset, so the hero's values are worked out without them. The
  // refund is handed to the caller and not credited here.
  _hero->updateHeroAttribute();
  return refund;
}
