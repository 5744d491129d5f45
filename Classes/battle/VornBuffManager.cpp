/*
 * Adds buffs to the hero and pet lists, saves and reloads the hero list, and answers queries from
 * the summed values. A record with timer_type 8 is applied at once; any other is merged by id or
 * appended, and then the sums are renewed. Hero records with timer_type 3 are shared between
 * _heroBuffs and _secondsBuffs, so removing one has to take it out of both. Missing ports and
 * sources are replaced by default objects, which lets the accessors return references.
 */
#include "battle/VornBuffManager.h"

#include "data/BaseData.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/ItemEffects.h"

#include <algorithm>

namespace {


CombatPort& noCombat()
{
  static CombatPort none;
  return none;
}

}  // namespace

VornBuffManager* VornBuffManager::getInstance()
{
  // Nothing here deletes the instance, so the this pointer captured by the status reader in the
  // constructor stays valid.
  static VornBuffManager* instance = new VornBuffManager();
  return instance;
}

VornBuffManager::VornBuffManager() : _port(&noCombat())
{
  // Items read the hero's status through the port the actors install here.
  ItemEffects::setHeroStatusReader([this]() -> std::optional<int> {
    // The empty optional keeps "no hero" apart from a status of 0. _port is read at call time, so
    // a port installed later is used too.
    if (!_port->hasHero()) return std::nullopt;
    return _port->heroStatus();
  });
  resetHeroValues();
  resetMonsterValues();
  resetPetValues();
  resetShieldValues();
}

void VornBuffManager::setCombatPort(CombatPort* port) { _port = port != nullptr ? port : &noCombat(); }

// The installed port, sources and bar hosts stay in place, and neither the icons nor the saved
// table are touched.
void VornBuffManager::resetForTests()
{
  _heroBuffs.clear();
  _secondsBuffs.clear();
  _monsterBuffs.clear();
  _petBuffs.clear();
  resetHeroValues();
  resetMonsterValues();
  resetPetValues();
  resetShieldValues();
  _nextCrit = false;
  _nextSkillDamage = 0.0f;
  _frozenBallAttackCount = 0;
  _suitsDirty = true;
}

// Clears the sums but not the lists they come from. The four-second timer is shared with
// resetMonsterValues, so either reset restarts it.
void VornBuffManager::resetHeroValues()
{
  _hero = {};
  _useRuneVector.clear();
  _counterattack.reset();
  _counterattack2.reset();
  _fourSecondTimer = 0.0f;
}

void VornBuffManager::resetMonsterValues()
{
  _monster = {};
  _fourSecondTimer = 0.0f;
}

float VornBuffManager::getGold() const
{
  const float bonus = heroData().competenceGoldBonus();
  // A bonus at or below this tiny threshold, negative ones included, is ignored.
  return bonus > 1.1920929e-07f ? _hero.Gold + bonus : _hero.Gold;
}

float VornBuffManager::getExp() const
{
  const float bonus = heroData().competenceExpBonus();
  return bonus > 1.1920929e-07f ? _hero.Exp + bonus : _hero.Exp;
}

float VornBuffManager::getIgnoreMonsterMageDefence() const
{
  return _hero.IgnoreMageDefenceHeroPart + _monster.IgnoreMageDefenceMonsterPart;
}

float VornBuffManager::getMonsterDamage() const
{
  // The floor applies to the sum, not to each part: -0.5 and -0.3 give -0.6 instead of -0.8.
  return std::max(-0.6f, _monster.MonsterDamageFromMonsterBuffs + _monster.MonsterDamageFromAttacks);
}

// --- Sources in force ---

EquipmentBuffSource& VornBuffManager::equipment() const
{
  static EquipmentBuffSource none;
  return _sources.equipment != nullptr ? *_sources.equipment : none;
}

HeroDataSource& VornBuffManager::heroData() const
{
  static HeroDataSource none;
  return _sources.hero != nullptr ? *_sources.hero : none;
}

FeatureBuffSource& VornBuffManager::features() const
{
  static FeatureBuffSource none;
  return _sources.features != nullptr ? *_sources.features : none;
}

const BaseData& VornBuffManager::base() const
{
  static BaseData* empty = [] {
    BaseData* record = BaseData::create();
    // The static pointer outlives this call, so the fallback record needs a reference of its own.
    record->retain();
    return record;
  }();
  const BaseData* record = heroData().getUseData();
  return record != nullptr ? *record : *empty;
}

int VornBuffManager::heroMaxHp() const { return base().hp + _hero.MaxHp; }
int VornBuffManager::heroMaxMp() const { return base().mp + _hero.MaxMp; }
int VornBuffManager::heroMgc() const { return base().mage + _hero.Mgc; }

// The result points into storage, so the caller must keep that vector alive and unchanged while
// using it. Null means there is no battle pet or it lacks the skill.
const PetSkillValues* VornBuffManager::petSkill(int skillId, std::vector<PetSkillValues>& storage) const
{
  if (!combat().hasBattlePet()) {
    return nullptr;
  }
  storage = features().battlePetSkills();
  for (const PetSkillValues& skill : storage) {
    if (skill.id == skillId) return &skill;
  }
  return nullptr;
}

// --- Persistence ---

SqlBatch VornBuffManager::getDropTableSql() { return {{"drop table if exists table_Vorn_Buff;", {}}}; }

bool VornBuffManager::dropTables() { return DataController::excSqlVecNoUseTransaction(getDropTableSql()); }

bool VornBuffManager::saveBuffs()
{
  // The table is rebuilt from the list on each save, so rows of buffs that have since been removed
  // disappear without separate deletes.
  SqlBatch batch = getDropTableSql();
  const SqlBatch create = BuffData::getCreateTableSql();
  batch.insert(batch.end(), create.begin(), create.end());
  for (const BuffPtr& buff : _heroBuffs) {
    if (!buff->notStored) {
      const SqlBatch insert = BuffData::getInsertSql(*buff);
      batch.insert(batch.end(), insert.begin(), insert.end());
    }
  }
  return DataController::excSqlVec(batch);
}

void VornBuffManager::loadFromTable()
{
  _heroBuffs.clear();
  _secondsBuffs.clear();
  const auto rows = DataController::selectExc({"select * from table_Vorn_Buff", {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    const auto column = [&](const char* name) {
      const auto found = row.find(name);
      // A missing column reads as an empty string, which atoi turns into 0; a row without an id is
      // therefore dropped by the check below.
      return found == row.end() ? std::string() : found->second;
    };
    const int id = std::atoi(column("vorn_buff_id").c_str());
    auto record = std::make_shared<BuffData>();
    // The id's own data goes in first, so that the saved values, timer and stack count then
    // replace it.
    record->setBuffData(id, false);
    record->target_value = BuffData::splitValues(column("vorn_buff_taget_value"));
    record->timer_value = std::atoi(column("vorn_buff_timer_value").c_str());
    record->stackCount = std::atoi(column("vorn_buff_have_stacking_time").c_str());
    // A row whose id or effect count no longer matches its table row is dropped.
    if (id == 0 || record->id != id || record->target_type.size() != record->target_value.size()) {
      continue;
    }
    _heroBuffs.push_back(record);
    if (record->timer_type == 3) {
      _secondsBuffs.push_back(record);
    }
  }
  refreshAllSources();
}

bool VornBuffManager::clearAll()
{
  resetHeroValues();
  _heroBuffs.clear();
  _secondsBuffs.clear();
  resetMonsterValues();
  _monsterBuffs.clear();
  resetPetValues();
  _petBuffs.clear();
  // The create statements come first so that the delete has a table to work on. The lists are
  // already empty by then, even if the batch fails.
  SqlBatch batch = BuffData::getCreateTableSql();
  batch.push_back({"delete from table_Vorn_Buff ;", {}});
  const bool ok = DataController::excSqlVec(batch);
  refreshAllSources();
  return ok;
}

void VornBuffManager::refreshAllSources()
{
  refreshFashionBuffs();
  refreshHomeBuffs(true);
  refreshRaceBuffs();
  refreshCardBuffs();
  refreshAlbumBuffs(false);
  refreshPetBuffs();
  refreshNagaBuffs(false);
  refreshAttributeStoneBuffs();
  refreshDrawingBuffs();
}

// --- List helpers ---

void VornBuffManager::eraseRecord(BuffList& list, const BuffData* record)
{
  // Records are matched by address, so a different record with the same id stays. A record that
  // isn't in the list is ignored.
  const auto found = std::find_if(list.begin(), list.end(), [&](const BuffPtr& b) { return b.get() == record; });
  if (found != list.end()) {
    list.erase(found);
  }
}

bool VornBuffManager::contains(const BuffList& list, const BuffData* record)
{
  return std::any_of(list.begin(), list.end(), [&](const BuffPtr& b) { return b.get() == record; });
}

bool VornBuffManager::eraseBySource(BuffList& list, std::initializer_list<int> sources, bool withIcons)
{
  // Erasing while walking the list would invalidate the loop's iterators. The collected pointers
  // also keep each record alive for the icon update that follows its removal.
  BuffList collected;
  for (const BuffPtr& buff : list) {
    if (std::find(sources.begin(), sources.end(), buff->source) != sources.end()) {
      collected.push_back(buff);
    }
  }
  for (const BuffPtr& buff : collected) {
    eraseRecord(list, buff.get());
    if (&list == &_heroBuffs) {
      eraseRecord(_secondsBuffs, buff.get());
      if (withIcons) {
        updateHeroBuffIcon(2, *buff);
      }
    }
  }
  // The sums are not renewed here; the result tells the caller whether they need to be.
  return !collected.empty();
}

void VornBuffManager::sumAndStore(bool changed, bool store)
{
  if (!changed) {
    return;
  }
  updateBuffAttribute(false, nullptr);
  if (store) {
    (void)saveBuffs();
  }
}

// --- Adding ---

void VornBuffManager::addBuff(int id, BuffPtr record)
{
  if (!record) {
    record = makeBuff(id, false);
  }
  if (record->timer_type == 8) {
    applyInstantBuff(1, *record);
    return;
  }
  // Done before the merge, so a refreshed timer gets the extra count as well: 3 becomes 4, while 0
  // stays 0.
  if (record->timer_type == 4 && record->timer_value > 0 && record->id != 5080069) {
    record->timer_value += 1;
  }
  BuffPtr old;
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->id == record->id) {
      old = buff;
      break;
    }
  }
  // A stacking_time of 0 means replace. Resetting old sends the new record to the last branch,
  // which appends it as if it were the first.
  if (old && old->stacking_time == 0) {
    updateHeroBuffIcon(2, *old);
    eraseRecord(_heroBuffs, old.get());
    eraseRecord(_secondsBuffs, old.get());
    old.reset();
  }
  // A negative stacking_time adds the values effect by effect: 10 and 5 give 15, with stackCount
  // unchanged. The bounds checks allow for value lists shorter than target_type.
  if (old && old->stacking_time < 0) {
    for (size_t i = 0; i < record->target_type.size(); ++i) {
      if (i < old->target_value.size() && i < record->target_value.size()) old->target_value[i] += record->target_value[i];
      if (i < old->target_value2.size() && i < record->target_value2.size()) old->target_value2[i] += record->target_value2[i];
      if (i < old->target_value3.size() && i < record->target_value3.size()) old->target_value3[i] += record->target_value3[i];
    }
    old->timer_value = record->timer_value;
    updateBuffAttribute(true, record.get());
  } else if (old) {
    // A positive stacking_time caps the count: with 3, a buff at 3 stays there, but its timer is
    // still renewed.
    old->stackCount = std::min(old->stackCount + 1, old->stacking_time);
    old->timer_value = record->timer_value;
    updateHeroBuffIcon(1, *old);
    updateBuffAttribute(true, record.get());
  } else {
    _heroBuffs.push_back(record);
    if (record->timer_type == 3) {
      _secondsBuffs.push_back(record);
    }
    updateBuffAttribute(true, record.get());
    updateHeroBuffIcon(0, *record);
  }
  if ((record->source != 5 && record->source != 12) || record->id == 5100007) {
    combat().showBuffEffect(*record, false, "");
  }
}

// Follows addBuff's stacking rules, but without icons, a seconds list or the extra timer count.
// The sums are renewed once, after whichever branch ran.
void VornBuffManager::addPetBuff(int id, BuffPtr record)
{
  if (!record) {
    record = makeBuff(id, false);
  }
  if (record->timer_type == 8) {
    applyInstantBuff(2, *record);
    return;
  }
  BuffPtr old;
  for (const BuffPtr& buff : _petBuffs) {
    if (buff->id == record->id) {
      old = buff;
      break;
    }
  }
  if (!old) {
    _petBuffs.push_back(record);
  } else if (old->stacking_time == 0) {
    eraseRecord(_petBuffs, old.get());
    _petBuffs.push_back(record);
  } else if (old->stacking_time < 0) {
    for (size_t i = 0; i < record->target_type.size(); ++i) {
      if (i < old->target_value.size() && i < record->target_value.size()) old->target_value[i] += record->target_value[i];
      if (i < old->target_value2.size() && i < record->target_value2.size()) old->target_value2[i] += record->target_value2[i];
      if (i < old->target_value3.size() && i < record->target_value3.size()) old->target_value3[i] += record->target_value3[i];
    }
    old->timer_value = record->timer_value;
  } else {
    // Unlike the hero's path, the incoming stackCount is added: 2 plus 3 with a cap of 4 gives 4.
    // A count below 1 still adds one.
    old->stackCount = std::min(old->stackCount + (record->stackCount >= 1 ? record->stackCount : 1), old->stacking_time);
    old->timer_value = record->timer_value;
  }
  updatePetBuffAttribute();
}

// This file passes 0 for a new buff, 1 for a changed stack and 2 for a removal. Each of them also
// hides the buff's effect, so addBuff has to call showBuffEffect afterwards.
void VornBuffManager::updateHeroBuffIcon(int change, const BuffData& buff)
{
  combat().heroBuffIcon(change, buff);
  combat().hideBuffEffect(buff, false);
}
