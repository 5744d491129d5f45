/*
 * Keeps the levels of the naga's four pearls and the two carried pearl types, saves them as one
 * database row, and derives skill states, buffs and free skill points from them. updateData builds
 * the pearl and skill objects and fills them from the save table. Resets, upgrades and carry
 * changes then go through saveAndApply, which saves, recomputes and informs the rest of the game
 * in that order. The plist tables are range-checked on loading, so later code works from rows that
 * passed.
 */
#include "hero/NagaSkillManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Caps both the levels accepted from the tables and the upgrades in upgradePearl.
constexpr int kTopPearlLevel = 5;

NagaServices*& servicesSlot()
{
  // Returned by reference, so setServices can assign through it. The pointer is not owned: whoever
  // installs an object must keep it alive while it is installed.
  static NagaServices* installed = nullptr;
  return installed;
}

// saveToTable inserts by position and copyTables uses select *, so a change of column order here
// would put values into the wrong columns.
const char* const kColumns = "(table_skill_naga_index integer primary key default 1, "
                             "table_skill_naga_magic_pearl_one integer default 0, "
                             "table_skill_naga_magic_pearl_two integer default 0, "
                             "table_skill_naga_magic_pearl_three integer default 0, "
                             "table_skill_naga_magic_pearl_four integer default 0, "
                             "table_skill_naga_left_carry integer default 0, "
                             "table_skill_naga_right_carry integer default 0)";

// The text "0" means no effect, just like an empty text.
bool hasEffect(const std::string& text) { return !text.empty() && text != "0"; }

// Stated bounds of the pearl and naga skill tables: four pearl kinds of levels 1 to 5, at most 100
// skill points a level (the hero's levels), buff ids and the values a pearl gives them, a skill's
// mana cost, kind (1 on the bar, 2 lasting) and cooldown.
constexpr const char* kPearlTable = "nagaBall.plist";
constexpr const char* kNagaSkillTable = "nagaSkill.plist";
constexpr TableRange kPearlTypeRange{1, 4, 1};
constexpr TableRange kPearlLevelRange{1, kTopPearlLevel, 1};
constexpr TableRange kLimitRange{0, kTopPearlLevel, 0};
constexpr TableRange kPointsRange{0, 100, 0};  // 0: no next level
constexpr TableRange kBuffIdRange{0, 99999999, 0};
constexpr TableRange kBuffValueRange{0, 100000, 0};
constexpr TableRange kCostRange{0, 1000, 0};
constexpr TableRange kSkillTypeRange{1, 2, 1};
constexpr TableRange kCooldownRange{0, 3600, 3600};  // a refused cooldown never ends in a fight

// A pearl's buffs "id,value;id": each id and value in range, or the row is left out.
bool admitsPearlBuffs(const cocos2d::ValueMap& row, const std::string& rowName)
{
  const auto found = row.find("buffID");
  // A row without the cell simply grants no buffs and passes.
  if (found == row.end()) return true;
  for (const std::string& piece : ValueLookup::fields(found->second.asString(), ';')) {
    const std::vector<std::string> numbers = ValueLookup::fields(piece, ',');
    // The range check takes a row and a key, so each number is put into a small row made for the
    // purpose. A missing value is passed as "0", which is in range, so "102" alone is fine.
    const cocos2d::ValueMap pair{{"buffID id", cocos2d::Value(numbers.empty() ? std::string() : numbers[0])},
                                 {"buffID value", cocos2d::Value(numbers.size() > 1 ? numbers[1] : std::string("0"))}};
    // More than two numbers, as in "101,50,3", also refuse the whole row.
    if (numbers.size() > 2 || !kBuffIdRange.admitsCell(pair, "buffID id", kPearlTable, rowName) ||
        !kBuffValueRange.admitsCell(pair, "buffID value", kPearlTable, rowName)) {
      return false;
    }
  }
  return true;
}

}  // namespace

cocos2d::ValueMap NagaSkillManager::checkedPearlLevels(cocos2d::ValueMap table)
{
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    if (!kPearlTypeRange.admitsCell(row, "type", kPearlTable, id) ||
        !kPearlLevelRange.admitsCell(row, "level", kPearlTable, id) || !admitsPearlBuffs(row, id)) {
      return false;
    }
    (void)kPointsRange.keepCell(row, "skillPointToNextLevel", kPearlTable, id);
    return true;
  });
  return table;
}

cocos2d::ValueMap NagaSkillManager::checkedSkills(cocos2d::ValueMap table)
{
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    // The checks stop at the first refusal, and one refused cell removes the whole skill.
    const bool whole = kCostRange.admitsCell(row, "cost", kNagaSkillTable, id) &&
                       kSkillTypeRange.admitsCell(row, "skillType", kNagaSkillTable, id) &&
                       kPearlTypeRange.admitsPieces(row, "needBall", ";,", kNagaSkillTable, id) &&
                       kLimitRange.admitsPieces(row, "ballLevelLimit", ";", kNagaSkillTable, id) &&
                       kBuffIdRange.admitsPieces(row, "effect", ";", kNagaSkillTable, id) &&
                       kBuffIdRange.admitsCell(row, "replaceSkilId", kNagaSkillTable, id);
    if (whole) (void)kCooldownRange.keepSeconds(row, "CD", kNagaSkillTable, id);
    return whole;
  });
  // A skill replaces only a skill of the table.
  for (auto& [id, entry] : table) {
    // Runs after the refusals, so a skill removed above also counts as missing here.
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    const auto replaced = entry.asValueMap().find("replaceSkilId");
    if (replaced == entry.asValueMap().end()) continue;
    const int replacedId = replaced->second.asInt();
    // 0 means the skill replaces nothing. If row 12 names skill 15 and no row 15 remains, its cell
    // becomes 0 and the skill itself stays.
    if (replacedId != 0 && table.count(std::to_string(replacedId)) == 0) {
      cocos2d::log("table %s, row %s, key replaceSkilId: skill %d is in no row; 0 is used", kNagaSkillTable, id.c_str(),
                   replacedId);
      replaced->second = cocos2d::Value(0);
    }
  }
  return table;
}

NagaServices& NagaSkillManager::services()
{
  static NagaServices none;
  // Falls back to a default object, so callers need no null test; installedServices below returns
  // the bare pointer, which can be null.
  return servicesSlot() ? *servicesSlot() : none;
}

void NagaSkillManager::setServices(NagaServices* services) { servicesSlot() = services; }

NagaServices* NagaSkillManager::installedServices() { return servicesSlot(); }

NagaSkillManager* NagaSkillManager::getInstance()
{
  static NagaSkillManager* instance = [] {
    auto* manager = new NagaSkillManager();
    // init runs while the static is still being made, so it must not call getInstance itself.
    manager->init();
    return manager;
  }();
  return instance;
}

NagaSkillManager::NagaSkillManager()
{
  reloadTables();
}

void NagaSkillManager::reloadTables()
{
  // Replaces the tables alone. Existing objects show new cells after refreshSkills, but a newly
  // added skill appears after updateData, which builds the list again.
  _pearlLevels = checkedPearlLevels(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kPearlTable));
  _skillTable = checkedSkills(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kNagaSkillTable));
}

std::string NagaSkillManager::getTableName(int mode, bool temp)
{
  // An unknown mode gives an empty name, which the callers take as nothing to do.
  if (mode < 1 || mode > 5) {
    return {};
  }
  // Mode 2 has tables of its own; modes 1, 3, 4 and 5 share the other pair.
  return DataController::makeTableName(mode == 2 ? "skill_naga_dl" : "skill_naga", temp);
}

SqlBatch NagaSkillManager::getCreateTableSql(int mode, bool temp) const
{
  const std::string table = getTableName(mode, temp);
  return table.empty() ? SqlBatch() : SqlBatch{{"create table if not exists " + table + " " + kColumns, {}}};
}

bool NagaSkillManager::createTables()
{
  SqlBatch batch;
  // Modes 1 and 2 stand for every valid mode, because the others use the tables of mode 1.
  for (const auto& [mode, temp] : {std::pair{1, false}, std::pair{1, true}, std::pair{2, true}, std::pair{2, false}}) {
    const SqlBatch one = getCreateTableSql(mode, temp);
    batch.insert(batch.end(), one.begin(), one.end());
  }
  DataController::excSqlVec(batch);
  return true;
}

SqlBatch NagaSkillManager::getDropTableSql(int mode, bool temp) const
{
  const std::string table = getTableName(mode, temp);
  return table.empty() ? SqlBatch() : SqlBatch{{"drop table if exists " + table, {}}};
}

void NagaSkillManager::dropTables()
{
  SqlBatch batch;
  for (const auto& [mode, temp] : {std::pair{1, false}, std::pair{1, true}, std::pair{2, false}, std::pair{2, true}}) {
    const SqlBatch one = getDropTableSql(mode, temp);
    batch.insert(batch.end(), one.begin(), one.end());
  }
  DataController::excSqlVecNoUseTransaction(batch);
}

bool NagaSkillManager::copyTables(int mode, bool fromTemp, bool toTemp)
{
  // Copying a table onto itself would delete its rows before reading them. For mode 2 the
  // permanent table can be copied to the temporary one but not back.
  if (fromTemp == toTemp || getTableName(mode, false).empty() || (mode == 2 && fromTemp)) {
    return false;
  }
  const std::string source = getTableName(mode, fromTemp);
  // The destination is emptied first, since its row and the copied one share primary key 1 and the
  // insert would clash.
  const std::string destination = getTableName(mode, toTemp);
  // One transaction: the copy is taken or given back whole.
  return DataController::excSqlVec(
      {{"delete from " + destination, {}}, {"insert into " + destination + " select * from " + source, {}}});
}

void NagaSkillManager::updateData(int mode, bool temp)
{
  // The old objects are destroyed here, so pointers handed out earlier by the skill getters are no
  // longer valid after this call.
  _skills = createAllSkills();
  _pearls = createPearls();
  // Both pointed into the pearl list that was just replaced; loadFromTable sets them again through
  // refreshSkills.
  _leftPearl = _rightPearl = nullptr;
  loadFromTable(mode, temp);
  // Needs the levels read by loadFromTable, so it comes last.
  updateSkillPoints();
}

void NagaSkillManager::loadFromTable(int mode, bool temp)
{
  // These starting values remain when the mode is unknown or the table has no row: every pearl at
  // level 1, with types 1 and 2 carried.
  _levels = {1, 1, 1, 1};
  _leftType = 1;
  _rightType = 2;
  const std::string table = getTableName(mode, temp);
  const auto rows =
      table.empty() ? std::vector<SqlRow>() : DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    auto number = [&](const char* column) {
      const auto found = row.find(column);
      return found == row.end() ? 0 : std::atoi(found->second.c_str());
    };
    _levels = {number("table_skill_naga_magic_pearl_one"), number("table_skill_naga_magic_pearl_two"),
               number("table_skill_naga_magic_pearl_three"), number("table_skill_naga_magic_pearl_four")};
    _leftType = number("table_skill_naga_left_carry");
    _rightType = number("table_skill_naga_right_carry");
  }
  refreshSkills();
}

int NagaSkillManager::getPearlLevel(int pearlType) const
{
  // Types count from 1 and the array from 0; a type outside 1 to 4 has level 0, which matches no
  // level row.
  return pearlType >= 1 && pearlType <= 4 ? _levels[static_cast<size_t>(pearlType - 1)] : 0;
}

SqlBatch NagaSkillManager::getDeleteSql(int mode, bool temp) const
{
  return {{"delete from " + DataController::makeTableName(mode == 2 ? "skill_naga_dl" : "skill_naga", temp) +
               " where table_skill_naga_index = 1",
           {}}};
}

bool NagaSkillManager::saveToTable(int mode, bool temp)
{
  // The permanent table of mode 2 is not written, and skipping it counts as success.
  if (mode == 2 && !temp) {
    return true;
  }
  // Delete and insert go in one batch, so the single row with key 1 is replaced without a clash.
  SqlBatch batch = getDeleteSql(mode, temp);
  batch.push_back({"insert into " + DataController::makeTableName(mode == 2 ? "skill_naga_dl" : "skill_naga", temp) +
                       " values (1, ?, ?, ?, ?, ?, ?)",
                   {static_cast<long long>(_levels[0]), static_cast<long long>(_levels[1]),
                    static_cast<long long>(_levels[2]), static_cast<long long>(_levels[3]),
                    static_cast<long long>(_leftType), static_cast<long long>(_rightType)}});
  return DataController::excSqlVec(batch);
}

bool NagaSkillManager::saveData(int mode) { return saveToTable(mode, _useTempTable); }

void NagaSkillManager::updateSkillPoints()
{
  int spent = 0;
  for (const auto& [key, value] : _pearlLevels) {
    if (value.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const cocos2d::ValueMap& entry = value.asValueMap();
    auto number = [&](const char* name) {
      const auto found = entry.find(name);
      return found == entry.end() ? 0 : found->second.asInt();
    };
    const int type = number("type");
    // The cell holds the price of leaving that level, so rows below the current level are paid
    // for. A pearl at level 3 whose first two rows cost 2 and 3 has used 5 points.
    if (type >= 1 && type <= 4 && number("level") < _levels[static_cast<size_t>(type - 1)]) {
      spent += number("skillPointToNextLevel");
    }
  }
  // Points are counted afresh from the hero's level, not stored: at level 20 with 5 spent, 15
  // remain. Lowering the pearl levels therefore gives points back by itself.
  _skillPoints = HeroManager::getInstance()->nowLevel - spent;
}

void NagaSkillManager::applyRune(NagaSkillData& skill) const
{
  const std::optional<NagaRuneInUse> rune = services().getRuneData(skill.id);
  if (!rune) {
    skill.setRuneIcon("icon_rune_none.png");
    return;
  }
  // Replacement comes before addition, so the added effect survives it: "10" with replacement "20"
  // and addition "30" ends as "20;30". The buff text must be fresh from the table, or the addition
  // would pile up with each refresh.
  if (hasEffect(rune->replaceEffect)) {
    skill.setBuffId(rune->replaceEffect);
  }
  if (hasEffect(rune->addEffect)) {
    skill.setBuffId(skill.buffId.empty() ? rune->addEffect : skill.buffId + ";" + rune->addEffect);
  }
  skill.setRuneIcon(rune->icon + ".png");
}

void NagaSkillManager::refreshSkills()
{
  _leftPearl = _rightPearl = nullptr;
  for (auto& pearl : _pearls) {
    const int type = pearl->type;
    // The pearl takes its saved level before the skills below compare levels with their limits.
    pearl->initData(pearl->type, getPearlLevel(type), type == _leftType || type == _rightType, _pearlLevels);
    if (type == _leftType) {
      _leftPearl = pearl.get();
    }
    if (type == _rightType) {
      _rightPearl = pearl.get();
    }
  }
  for (auto& skill : _skills) {
    // Reloading wipes the rune and replacement effects of the last refresh, which the steps below
    // then put on again.
    skill->initData(skill->id, _skillTable);
    skill->updateActiveState(_leftPearl, _rightPearl);
  }
  for (auto& skill : _skills) {
    // Lasting skills get their runes before the replacement step, so what they pass on already
    // includes the rune effects.
    if (skill->skillType == 2) {
      applyRune(*skill);
    }
  }
  for (auto& replacing : _skills) {
    if (!replacing->active || replacing->replaceSkilId == 0) {
      continue;
    }
    for (auto& replaced : _skills) {
      // Both skills must be active. The replaced skill keeps its own id, icon and cost and takes
      // over the buff text alone.
      if (replaced->active && replaced->id == replacing->replaceSkilId) {
        replaced->setBuffId(replacing->buffId);
        break;
      }
    }
  }
  for (auto& skill : _skills) {
    // Bar skills come last, so their own runes act on the buffs they may just have received; done
    // earlier, the replacement would overwrite them.
    if (skill->skillType == 1) {
      applyRune(*skill);
    }
  }
}

bool NagaSkillManager::resetSkills(int mode)
{
  _levels = {1, 1, 1, 1};
  // A reset keeps the carried pearls and fills just the empty sides.
  if (_leftType == 0) {
    _leftType = 1;
  }
  if (_rightType == 0) {
    _rightType = 2;
  }
  saveAndApply(mode);
  return true;
}

void NagaSkillManager::upgradePearl(int pearlType)
{
  // Skill points are not tested here, so callers should ask canUpgradeSkill first. At the top
  // level nothing is raised, yet the state is still saved and applied.
  if (pearlType >= 1 && pearlType <= 4 && _levels[static_cast<size_t>(pearlType - 1)] < kTopPearlLevel) {
    ++_levels[static_cast<size_t>(pearlType - 1)];
  }
  saveAndApply(GameController::getInstance()->getChooseVornMode());
}

void NagaSkillManager::setCarryPearl(bool left, int pearlType)
{
  (left ? _leftType : _rightType) = pearlType;
  // Only one side changed; refreshSkills finds the matching pearl object by its type.
  saveAndApply(GameController::getInstance()->getChooseVornMode());
}

void NagaSkillManager::saveAndApply(int mode)
{
  saveData(mode);
  // Skills and points are recomputed before the services and the hero are called, so anything
  // these read from the manager is already up to date.
  refreshSkills();
  updateSkillPoints();
  services().refreshButtons();
  services().refreshNagaSkillBuffs(false);
  HeroManager::getInstance()->updateHeroAttribute(true);
}

bool NagaSkillManager::canUpgradeSkill(const NagaBallData* pearl) const
{
  // A price of 0 means there is no next level. The price belongs to the pearl's current level, as
  // loaded by refreshSkills.
  return pearl && pearl->skillPointToNextLevel != 0 && _skillPoints >= pearl->skillPointToNextLevel;
}

bool NagaSkillManager::hasUpgradableSkill() const
{
  return std::any_of(_pearls.begin(), _pearls.end(), [this](const auto& pearl) { return canUpgradeSkill(pearl.get()); });
}

std::vector<NagaSkillData*> NagaSkillManager::getActiveNagaSkills() const
{
  // The returned pointers belong to the manager and last until updateData builds the skills again.
  std::vector<NagaSkillData*> out;
  for (const auto& skill : _skills) {
    if (skill->active) {
      out.push_back(skill.get());
    }
  }
  return out;
}

std::vector<NagaSkillData*> NagaSkillManager::getOwnedNagaSkills() const
{
  std::vector<NagaSkillData*> out;
  for (const auto& skill : _skills) {
    if (skill->owned) {
      out.push_back(skill.get());
    }
  }
  return out;
}

std::vector<NagaSkillData*> NagaSkillManager::getActiveSkillArray() const
{
  std::vector<NagaSkillData*> out;
  for (NagaSkillData* skill : getActiveNagaSkills()) {
    if (skill->skillType == 1) {
      out.push_back(skill);
    }
  }
  // Stable, so skills with equal numbers keep their order from the skill list.
  std::stable_sort(out.begin(), out.end(),
                   [](const NagaSkillData* a, const NagaSkillData* b) { return a->skillNumber < b->skillNumber; });
  return out;
}

std::vector<std::unique_ptr<NagaSkillData>> NagaSkillManager::createAllSkills() const
{
  std::vector<std::unique_ptr<NagaSkillData>> out;
  for (const auto& [key, entry] : _skillTable) {
    auto skill = std::make_unique<NagaSkillData>();
    // The key is turned into a number and initData turns it back into text to find the row, so
    // keys must be plain numbers: "12" is found again, "012" would not be.
    skill->initData(std::atoi(key.c_str()), _skillTable);
    out.push_back(std::move(skill));
  }
  return out;
}

std::vector<std::unique_ptr<NagaBallData>> NagaSkillManager::createPearls() const
{
  std::vector<std::unique_ptr<NagaBallData>> out;
  for (int type = 1; type <= 4; ++type) {
    auto pearl = std::make_unique<NagaBallData>();
    // Level 0 matches no row, as checked levels start at 1. The pearl carries just its type until
    // refreshSkills gives it the saved level.
    pearl->initData(static_cast<NagaBallData::MagicPearlType>(type), 0, false, _pearlLevels);
    out.push_back(std::move(pearl));
  }
  return out;
}
