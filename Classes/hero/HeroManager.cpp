/*
 * Holds the hero's saved progress and derives the attributes in use from it. resetUseData loads in
 * order: the attribute row gives level, experience and current hp and mp, the level picks the base
 * record, the bonus records follow, and updateHeroAttribute sums them with equipment, suits,
 * skills, runes and pet through the installed sources. Changes of hp, mp and experience are saved
 * at once, to main or temp tables as useTempTable says. Table changes are gathered as SQL batches,
 * so rows that belong together can be written in one go.
 */
#include "hero/HeroManager.h"
#include "data/HeaderStringConstants.h"
#include "services/AnalyticsManager.h"
#include "services/EventAnalytics.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/TableRange.h"
#include "hero/HeroData.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsGrant.h"
#include "items/SuitRules.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/SkeletonDataCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// The wearer id by which calcAttributes knows a previewed piece as the pet's and keeps it out of
// the hero's sum.
constexpr int kPetWearer = 9999;
constexpr int kLevelUpSound = 110;
// The hero status during which pet skill buffs are neither removed nor applied again.
constexpr int kFightingStatus = 3;

// The source used while none is installed. It and its four siblings below answer with the defaults
// of their interfaces, so the manager can use its sources without null checks.
HeroEquipmentSource& noEquipment()
{
  static HeroEquipmentSource none;
  return none;
}
HeroSkillSource& noSkills()
{
  static HeroSkillSource none;
  return none;
}
HeroBuffSource& noBuffs()
{
  static HeroBuffSource none;
  return none;
}
HeroPetSource& noPet()
{
  static HeroPetSource none;
  return none;
}
HeroRunSource& noRun()
{
  static HeroRunSource none;
  return none;
}

// Modes 1, 3, 4 and 5 share one table and mode 2 has its own. An unknown mode gives an empty name,
// which must be checked before it goes into a statement.
std::string attrTable(int mode, bool temp)
{
  if (mode == 2) {
    return DataController::makeTableName("hero_attr_dl", temp);
  }
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) {
    return DataController::makeTableName("hero_attr", temp);
  }
  return {};
}

// The key on now_hp does not limit the table to one row; the saves do, by deleting before they
// insert. The loaders read only the first row.
const char* const kAttrColumns = "(now_hp integer primary key, now_mp integer, now_exp integer, now_level integer)";
const std::string kExplorerTemp = "hero_explorer_temp";
const std::string kInVornTemp = "game_invorn_status_temp";

// The fallback stands for a missing column only: a column that is there with empty or non-numeric
// text reads as 0.
int toInt(const SqlRow& row, const char* column, int fallback)
{
  const auto found = row.find(column);
  return found == row.end() ? fallback : std::atoi(found->second.c_str());
}

// Anything but empty text, "0" and "false" counts as true, so "2" does as well.
bool toBool(const std::string& text) { return !(text.empty() || text == "0" || text == "false"); }

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

// Every attribute of the record times the factor, keeping the target's level.
void addRecord(BaseData* target, BaseData* record, float factor)
{
  if (!record) {
    return;
  }
  // Put back after the addition, so that a sum over many records cannot move the target to another
  // level.
  const int level = target->level;
  target->addOneData(record, factor);
  target->level = level;
}

// Rounds up, so a small share of a positive value still counts: 5 percent of 30 is 1.5 and gives
// 2.
int ceilPercent(double value, double percent) { return static_cast<int>(std::ceil(value * percent / 100.0)); }

}  // namespace

// Built on the first call and kept for the life of the program. The tables must exist before
// loadHeroModel selects from one. Code reached from these three steps must not call getInstance,
// since entering the initialiser of a function static again from within is undefined.
HeroManager* HeroManager::getInstance()
{
  static HeroManager* instance = [] {
    auto* manager = new HeroManager();
    manager->init();
    manager->createTables();
    manager->loadHeroModel();
    return manager;
  }();
  return instance;
}

// The sources are filled before anything else, because createTables already asks the skill source
// for its statements.
HeroManager::HeroManager() { setSources({}); }

HeroManager::~HeroManager()
{
  for (HeroData* record : {_useData, _baseData, _compareData, _compareOldData}) {
    if (record) {
      record->release();
    }
  }
}

// Replaces the whole set: an entry left null goes back to its default, so use the single setters
// below to change just one. The pointers are borrowed and must stay valid for as long as they are
// installed.
void HeroManager::setSources(const HeroSources& sources)
{
  _sources.equipment = sources.equipment ? sources.equipment : &noEquipment();
  _sources.skills = sources.skills ? sources.skills : &noSkills();
  _sources.buffs = sources.buffs ? sources.buffs : &noBuffs();
  _sources.pet = sources.pet ? sources.pet : &noPet();
  _sources.run = sources.run ? sources.run : &noRun();
}

void HeroManager::setEquipmentSource(HeroEquipmentSource* source)
{
  _sources.equipment = source ? source : &noEquipment();
}

void HeroManager::setSkillSource(HeroSkillSource* source) { _sources.skills = source ? source : &noSkills(); }

void HeroManager::setBuffSource(HeroBuffSource* source) { _sources.buffs = source ? source : &noBuffs(); }

void HeroManager::setPetSource(HeroPetSource* source) { _sources.pet = source ? source : &noPet(); }

void HeroManager::setRunSource(HeroRunSource* source) { _sources.run = source ? source : &noRun(); }

int HeroManager::chosenMode() { return GameController::getInstance()->getChooseVornMode(); }

// Swaps the held reference; a null record just drops it. The retain comes before the release
// because record may be the one already held, and releasing its last reference first would destroy
// it.
void HeroManager::replace(HeroData*& member, HeroData* record)
{
  if (record) {
    record->retain();
  }
  if (member) {
    member->release();
  }
  member = record;
}

// --- Tables ---

bool HeroManager::createTables()
{
  SqlBatch batch;
  append(batch, HeroData::getCreateTableSql(1, false));
  append(batch, HeroData::getCreateTableSql(1, true));
  append(batch, HeroData::getCreateTableSql(2, false));
  append(batch, HeroData::getCreateTableSql(2, true));
  for (const char* table : {"hero_attr", "hero_attr_temp"}) {
    batch.push_back({std::string("create table if not exists ") + table + " " + kAttrColumns, {}});
  }
  batch.push_back({"create table if not exists hero_model (model_eye integer, model_helm integer, model_mouth integer, "
                   "equip_switch integer)",
                   {}});
  for (const char* table : {"hero_attr_dl", "hero_attr_dl_temp", "hero_attr_el", "hero_attr_el_temp"}) {
    batch.push_back({std::string("create table if not exists ") + table + " " + kAttrColumns, {}});
  }
  append(batch, _sources.skills->getCreateTableSql());
  batch.push_back({"create table if not exists " + kInVornTemp + " (dream_essence_type integer)", {}});
  batch.push_back({"create table if not exists " + kExplorerTemp +
                       " (explorer_level integer primary key, was_explorer integer, explorer_goodsid integer)",
                   {}});
  return DataController::excSqlVec(batch);
}

// createTables leaves an existing table with the columns it has, so later columns are added here,
// with a default for the rows already stored. The result tells only whether the creation worked.
bool HeroManager::upgradeTables()
{
  const bool created = createTables();
  DataController::alterColumnVec({AlterData{"equip_switch", "integer", "1"}}, "hero_model");
  DataController::alterColumnVec({AlterData{"explorer_level", "integer", "1"}, AlterData{"was_explorer", "integer", "0"},
                                  AlterData{"explorer_goodsid", "integer", "0"}},
                                 "hero_explorer");
  return created;
}

bool HeroManager::copyHeroTables(int mode, bool fromTemp, bool toTemp)
{
  // With the same table on both sides, the delete below would empty it before the insert reads it.
  if (fromTemp == toTemp) {
    return false;
  }
  SqlBatch batch = HeroData::getCopyTableSql(mode, fromTemp, toTemp);
  // The level row of a dream run is not carried back, which keeps the mode's main attribute table
  // empty as getSaveHeroAttrSql does. The statements from HeroData still run.
  const bool dreamBack = mode == 2 && fromTemp;
  const std::string source = attrTable(mode, fromTemp);
  const std::string destination = attrTable(mode, toTemp);
  if (!source.empty() && !dreamBack) {
    batch.push_back({"delete from " + destination, {}});
    // "select *" matches columns by position, so the main and temp tables must keep the same
    // layout. Both are created from kAttrColumns; a column added to one belongs in the other too.
    batch.push_back({"insert into " + destination + " select * from " + source, {}});
  }
  // One transaction: a run's copy is taken or given back whole.
  return DataController::excSqlVec(batch);
}

SqlBatch HeroManager::getDropTableSql(int mode, bool temp) const
{
  SqlBatch batch = HeroData::getDropTableSql(mode, temp);
  const std::string table = attrTable(mode, temp);
  if (!table.empty()) {
    batch.push_back({"drop table if exists " + table, {}});
  }
  // The look has a single table without a temp twin, so it goes only with the main tables of the
  // modes that share hero_attr, never with a run's copy.
  if (mode != 2 && !table.empty() && !temp) {
    batch.push_back({"drop table if exists hero_model", {}});
  }
  return batch;
}

void HeroManager::dropAllTables()
{
  // Modes 3, 4 and 5 need no entry for their attribute table, as they share the one of mode 1.
  SqlBatch batch;
  append(batch, getDropTableSql(1, false));
  append(batch, getDropTableSql(1, true));
  append(batch, getDropTableSql(2, false));
  append(batch, getDropTableSql(2, true));
  append(batch, _sources.skills->getDropTableSql(1));
  append(batch, _sources.skills->getDropTableSql(2));
  batch.push_back({"drop table if exists " + kInVornTemp, {}});
  batch.push_back({"drop table if exists " + kExplorerTemp, {}});
  DataController::excSqlVecNoUseTransaction(batch);
}

SqlBatch HeroManager::getDeleteAllSql(int mode, bool temp) const
{
  SqlBatch batch = HeroData::getDeleteAllSql(mode, temp);
  const std::string table = attrTable(mode, temp);
  if (!table.empty()) {
    batch.push_back({"delete from " + table, {}});
  }
  return batch;
}

// The delete in front makes the save replace the row. An unknown mode gives an empty batch instead
// of a statement without a table name.
SqlBatch HeroManager::getSaveHeroAttrSql(int mode, bool temp) const
{
  const std::string table = attrTable(mode, temp);
  if (table.empty()) {
    return {};
  }
  SqlBatch batch = {{"delete from " + table, {}}};
  // The dream mode's main table stays empty: every dream run starts at level 1.
  if (mode != 2 || temp) {
    batch.push_back({"insert into " + table + " (now_hp, now_mp, now_exp, now_level) values (?, ?, ?, ?)",
                     {static_cast<long long>(nowHp), static_cast<long long>(nowMp), static_cast<long long>(nowExp),
                      static_cast<long long>(nowLevel)}});
  }
  return batch;
}

bool HeroManager::saveHeroAttr(int mode, bool temp)
{
  // Switched-off writing counts as success here, while saveHeroPlus answers false in the same
  // case.
  if (!whriteToDb) {
    return true;
  }
  return DataController::excSqlVec(getSaveHeroAttrSql(mode, temp));
}

void HeroManager::loadHeroAttr(int mode, bool temp)
{
  const std::string table = attrTable(mode, temp);
  const auto rows = table.empty() ? std::vector<SqlRow>()
                                  : DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  // No row means a hero who has not been saved yet: level 1 with zero values, reported to the
  // analytics at once. For a load from the main tables, resetUseData fills hp and mp to their
  // maxima afterwards.
  if (rows.empty()) {
    nowHp = nowMp = nowExp = 0;
    nowLevel = 1;
    logUserLevel(nowLevel);
    logRoleLevel(DataController::getWebUserID(), nowLevel);
    return;
  }
  nowHp = toInt(rows.front(), "now_hp", 0);
  nowMp = toInt(rows.front(), "now_mp", 0);
  nowExp = toInt(rows.front(), "now_exp", 0);
  nowLevel = toInt(rows.front(), "now_level", 0);
}

// Reads the stored row into the saved fields and leaves the current ones alone, so it can be
// called while a hero is in use.
void HeroManager::readSavedHeroAttr(int mode, bool temp)
{
  const std::string table = attrTable(mode, temp);
  const auto rows = table.empty() ? std::vector<SqlRow>()
                                  : DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  if (rows.empty()) {
    savedHp = savedMp = savedExp = 0;
    savedLevel = 1;
  } else {
    savedHp = toInt(rows.front(), "now_hp", 0);
    savedMp = toInt(rows.front(), "now_mp", 0);
    savedExp = toInt(rows.front(), "now_exp", 0);
    savedLevel = toInt(rows.front(), "now_level", 0);
  }
  // Asks for the gold with false whatever temp says, the same reading from which runRewardInfo
  // takes the gold at a run's start.
  savedGold = GameController::getInstance()->getGoldFromDb(mode, false);
}

// Works on any database file given by name and touches no field. Only hero_attr is read, so the
// level of a dream run is not seen; an empty table counts as level 1.
int HeroManager::readHeroLevel(const std::string& databaseFileName)
{
  const auto rows = DataController::selectExc({"select * from hero_attr", {}}, databaseFileName);
  return rows.empty() ? 1 : toInt(rows.front(), "now_level", 0);
}

void HeroManager::loadHeroModel()
{
  const auto rows = DataController::selectExc({"select * from hero_model", {}}, kSaveDatabaseName);
  if (rows.empty()) {
    modelEye = modelHelm = modelMouth = 0;
    equipSwitch = true;
    return;
  }
  const SqlRow& row = rows.front();
  modelEye = toInt(row, "model_eye", 0);
  modelHelm = toInt(row, "model_helm", 0);
  modelMouth = toInt(row, "model_mouth", 0);
  const auto found = row.find("equip_switch");
  // A missing column counts as switched on, as does a missing row above, so equipment shows unless
  // it was turned off.
  equipSwitch = found == row.end() || toBool(found->second);
}

bool HeroManager::saveHeroModel() { return DataController::excSqlVec(getHeroModelSql(modelEye, modelHelm, modelMouth)); }

// The look comes from the arguments but the equipment switch from the field. A caller can thus put
// a new look into a larger batch and take it over with adoptHeroModel once that batch has
// succeeded.
SqlBatch HeroManager::getHeroModelSql(int eye, int helm, int mouth) const
{
  return {{"delete from hero_model", {}},
          {"insert into hero_model (model_eye, model_helm, model_mouth, equip_switch) values (?, ?, ?, ?)",
           {static_cast<long long>(eye), static_cast<long long>(helm), static_cast<long long>(mouth),
            static_cast<long long>(equipSwitch ? 1 : 0)}}};
}

// Changes the fields only; setHeroModel does the same and writes the row as well.
void HeroManager::adoptHeroModel(int eye, int helm, int mouth)
{
  modelEye = eye;
  modelHelm = helm;
  modelMouth = mouth;
}

bool HeroManager::setHeroModel(int eye, int helm, int mouth)
{
  modelEye = eye;
  modelHelm = helm;
  modelMouth = mouth;
  return saveHeroModel();
}

bool HeroManager::setEquipSwitch(bool on)
{
  equipSwitch = on;
  // Writes the whole row, so the look fields must hold the stored look by now. getInstance sees to
  // that by loading it before anyone gets the manager.
  return saveHeroModel();
}

void HeroManager::loadHeroExplorer(int mode, bool temp)
{
  // The defaults come first, so a mode other than 1 and an empty table both end with level 1 and
  // no explorer hired. The diamonds have no column and start at 0 on each load.
  explorerLevel = 1;
  wasExplorer = false;
  explorerGoodsId = 0;
  explorerDiamonds = 0;
  if (mode != 1) {
    return;
  }
  const auto rows = DataController::selectExc(
      {"select * from " + DataController::makeTableName("hero_explorer", temp), {}}, kSaveDatabaseName);
  if (rows.empty()) {
    return;
  }
  explorerLevel = toInt(rows.front(), "explorer_level", 1);
  const auto hired = rows.front().find("was_explorer");
  wasExplorer = hired != rows.front().end() && toBool(hired->second);
  explorerGoodsId = toInt(rows.front(), "explorer_goodsid", 0);
}

bool HeroManager::saveHeroExplorer(int /*mode*/, bool /*temp*/)
{
  return DataController::excSqlVec(
      {{"delete from " + kExplorerTemp, {}},
       {"insert into " + kExplorerTemp + " (explorer_level, was_explorer, explorer_goodsid) values (?, ?, ?)",
        {static_cast<long long>(explorerLevel), static_cast<long long>(wasExplorer ? 1 : 0),
         static_cast<long long>(explorerGoodsId)}}});
}

// Resets the stored row only. The fields in memory keep their values until loadHeroExplorer runs
// again.
bool HeroManager::resetHeroExplorer(int /*mode*/)
{
  return DataController::excSqlVec(
      {{"delete from " + kExplorerTemp, {}},
       {"insert into " + kExplorerTemp + " (explorer_level, was_explorer, explorer_goodsid) values (1, 0, 0)", {}}});
}

// Gathers the run's state into one batch, with the deletes ahead of the inserts for each table.
// The bonus record is written only when one is loaded, so load the hero before saving: the deletes
// run in either case.
bool HeroManager::saveInVornStatus(int mode)
{
  const bool temp = useTempTable;
  SqlBatch batch = getDeleteAllSql(mode, temp);
  append(batch, getSaveHeroAttrSql(mode, temp));
  if (_compareData) {
    append(batch, _compareData->getSaveSql(mode, temp));
  }
  append(batch, _sources.skills->getDeleteAllSql(mode));
  // Asked once, so that the skill rows and the essence row are either both written or both left
  // out. Without a hero their old rows are still removed.
  const bool hero = _sources.run->hasDungeonHero();
  if (hero) {
    append(batch, _sources.skills->getHeroSkillInsertSql(mode));
  }
  batch.push_back({"delete from " + kInVornTemp, {}});
  if (hero) {
    batch.push_back({"insert into " + kInVornTemp + " (dream_essence_type) values (?)",
                     {static_cast<long long>(_sources.run->getDreamEssenceType())}});
  }
  return DataController::excSqlVec(batch);
}

void HeroManager::clearSkillAndRunes(int mode) { DataController::excSqlVec(_sources.skills->getDeleteAllSql(mode)); }

// --- Hero data ---

HeroData* HeroManager::getBaseData()
{
  // Gives an empty record before the first load, so callers need no null check. The manager keeps
  // the reference; resetUseData and a level-up put another record in its place, so do not hold the
  // pointer across them.
  if (!_baseData) {
    replace(_baseData, HeroData::create());
  }
  return _baseData;
}

HeroData* HeroManager::getCompareData()
{
  if (!_compareData) {
    replace(_compareData, HeroData::create());
  }
  return _compareData;
}

HeroData* HeroManager::getCompareOldData()
{
  if (!_compareOldData) {
    replace(_compareOldData, HeroData::create());
  }
  return _compareOldData;
}

// May answer null, which checkLevelUp takes to mean that there is no further level.
HeroData* HeroManager::getHeroLevelData(int mode, int level) const { return HeroData::createForLevel(mode, level); }

// The order matters: the base record is picked by the level that loadHeroAttr has just read, and
// the attributes are summed only after checkLevelUp has settled the final level.
void HeroManager::resetUseData(int mode, bool temp)
{
  replace(_useData, nullptr);
  loadHeroAttr(mode, temp);
  loadHeroModel();
  replace(_baseData, getHeroLevelData(mode, nowLevel));
  replace(_compareData, HeroData::loadFromTable(mode, temp));
  // Read from the main table even for a resumed run, so that runRewardInfo can take the bonuses
  // gained in the run as the difference between the two records.
  replace(_compareOldData, HeroData::loadFromTable(mode, false));
  const int storedHp = nowHp;
  const int storedMp = nowMp;
  checkLevelUp(mode, true);
  updateHeroAttribute(false);
  if (temp) {
    // A resumed run comes back as its copy holds it, even when the load counts a level the run
    // reached exactly: the level-up's heal is not the run's.
    nowHp = storedHp;
    nowMp = storedMp;
    return;
  }
  // Outside a resumed run the hero starts with full hp and mp, whatever the row held, and the row
  // is brought up to date at once.
  nowHp = getMaxHp();
  nowMp = getMaxMp();
  saveHeroAttr(mode, temp);
}

int HeroManager::getMaxHp() const
{
  // 0 until a sum exists. The buff part loses its fraction before it is added: 500 hp and a bonus
  // of 37.8 make 537.
  return _useData ? _useData->hp + static_cast<int>(_sources.buffs->getMaxHp()) : 0;
}

int HeroManager::getMaxMp() const
{
  return _useData ? _useData->mp + static_cast<int>(_sources.buffs->getMaxMp()) : 0;
}

void HeroManager::updateHeroAttribute(bool adjustCurrent)
{
  // The previous maxima count the buff bonus as the new ones do.
  int previousMaxHp = 0;
  int previousMaxMp = 0;
  if (_useData) {
    previousMaxHp = getMaxHp();
    previousMaxMp = getMaxMp();
    // Cleared in place instead of replaced, so pointers to the record stay valid. Clearing is
    // needed because calcAttributes only adds.
    _useData->resetData();
  } else {
    replace(_useData, HeroData::create());
  }
  // Set by hand, as addRecord keeps the target's own level and no summed record can supply it.
  _useData->level = getBaseData()->level;
  calcAttributes(_useData, nullptr);
  if (!adjustCurrent) {
    return;
  }
  // In a dungeon scene a changed maximum only caps the current values; elsewhere hp and mp move
  // along with their maxima.
  const bool dungeon = _sources.run->isDungeonScene();
  const int maxHp = getMaxHp();
  const int maxMp = getMaxMp();
  if (!dungeon && nowHp > 0) {
    int d = maxHp - previousMaxHp;
    // A shrinking maximum never kills: with 30 hp and a maximum falling from 100 to 60, d is -40
    // and would end at -10, so it becomes -29 and leaves 1 hp. A hero at 0 hp is passed over by
    // the check above and is not revived.
    if (nowHp + d <= 0) {
      d = 1 - nowHp;
    }
    if (d != 0) {
      changeHp(d);
    }
  }
  nowHp = std::min(nowHp, maxHp);
  if (!dungeon) {
    int d = maxMp - previousMaxMp;
    // Unlike hp, mp has no check for 0 beforehand: at 0 mp with an unchanged maximum d becomes 1,
    // so the hero ends with 1 mp if the maximum allows it.
    if (nowMp + d < 1) {
      d = 1 - nowMp;
    }
    if (d != 0) {
      (void)changeMp(d);
    }
  }
  nowMp = std::min(nowMp, maxMp);
}

// Adds everything to target, which must start out cleared. The order is part of the result: skill
// percentages are taken from base, bonus, equipment and suits together, runes work on what the
// skills have raised, and item pluses and pet shares come last, so no percentage here enlarges
// them. With a preview the sum shows the hero as if that piece were worn.
void HeroManager::calcAttributes(HeroData* target, const HeroWornPiece* preview)
{
  if (!target) {
    return;
  }
  addRecord(target, getBaseData(), 1.0f);
  addRecord(target, getCompareData(), 1.0f);

  // Worn equipment; a previewed piece takes the place of the one on its part.
  const std::vector<HeroWornPiece> worn = _sources.equipment->getWornPieces(HeroEquipmentSource::kHeroWorn);
  // A piece for the pet changes nothing in the hero's own equipment, so the worn pieces are then
  // added as they are.
  const bool previewIsPets = preview && preview->wearerId == kPetWearer;
  bool previewPlaced = false;
  for (const HeroWornPiece& piece : worn) {
    if (preview && !previewIsPets && piece.part == preview->part) {
      addRecord(target, preview->attributes, 1.0f);
      previewPlaced = true;
    } else {
      addRecord(target, piece.attributes, 1.0f);
    }
  }
  // Nothing is worn on the previewed part, so there was no piece to replace and the preview is
  // added on top.
  if (preview && !previewIsPets && !previewPlaced) {
    addRecord(target, preview->attributes, 1.0f);
  }

  HeroBuffSource& buffs = *_sources.buffs;
  if (buffs.getMasterOfEquipment()) {
    // A factor and not a percentage: 0.5 would add half of each attribute of the pet's pieces.
    const float share = buffs.getEquipProportionValue();
    for (const HeroWornPiece& piece : _sources.equipment->getWornPieces(HeroEquipmentSource::kPetWorn)) {
      addRecord(target, piece.attributes, share);
    }
  }

  const std::vector<HeroSuitEffect> suits = getActiveSuits();
  if (!suits.empty()) {
    static const std::map<int, int BaseData::*> kSuitAttributes = {
        {101, &BaseData::atk},   {102, &BaseData::mage},      {103, &BaseData::hp},  {104, &BaseData::defence},
        {105, &BaseData::dodge}, {106, &BaseData::penetrate}, {107, &BaseData::luck}};
    BaseData* suitBonus = BaseData::create();
    for (const HeroSuitEffect& effect : suits) {
      const auto field = kSuitAttributes.find(effect.type);
      // Effect types outside the map add nothing to the attributes. For the others value1 is a
      // plain amount, and several suits raising the same attribute add up.
      if (field != kSuitAttributes.end()) {
        suitBonus->*(field->second) += effect.value1;
      }
    }
    addRecord(target, suitBonus, 1.0f);
  }

  HeroSkillSource& skills = *_sources.skills;
  const std::vector<HeroSkillLevel> learned = skills.getSkills();
  if (!learned.empty()) {
    // Collected apart from target, so that each percentage is taken from the same sum and no skill
    // builds on another. 1001, 1002, 1003, 1006 and 1007 are percentages rounded up: a value of 15
    // on 30 defence is 4.5 and gives 5. The others add their value as it is.
    BaseData* bonus = BaseData::create();
    for (const HeroSkillLevel& skill : learned) {
      if (skill.level <= 0) {
        continue;
      }
      const double v = skill.value;
      switch (skill.id) {
        case 1001:
          bonus->atk_min = ceilPercent(target->atk_min, v);
          bonus->atk_max = ceilPercent(target->atk_max, v);
          break;
        case 1002: bonus->defence = static_cast<int>(std::ceil(v / 100.0 * target->defence)); break;
        case 1003: bonus->mage = static_cast<int>(std::ceil(v / 100.0 * target->mage)); break;
        case 1004: bonus->crit += skill.value; break;
        case 1005: bonus->dodge += skill.value; break;
        case 1006: bonus->mp = static_cast<int>(std::ceil(v / 100.0 * target->mp)); break;
        case 1007: bonus->hp = static_cast<int>(std::ceil(v / 100.0 * target->hp)); break;
        case 1008: bonus->coin_extra += skill.value; break;
        case 1009: bonus->exp_extra += skill.value; break;
        case 1010: bonus->luck += skill.value; break;
        default: break;
      }
    }
    addRecord(target, bonus, 1.0f);
  }

  const auto skill2003 = skills.getSkillData(2003);
  if (skill2003 && skill2003->level > 0) {
    // Values are in ten-thousandths. Those within one rune add up, but the runes apply one after
    // another and compound: two runes of 1000 each take 200 defence to 220 and then to 242.
    for (const HeroRuneValues& rune : skills.getRunesByType(2003)) {
      if (rune.attributeIds.empty()) {
        continue;
      }
      float rate = 0.0f;
      for (size_t i = 0; i < rune.attributeIds.size() && i < rune.values.size(); ++i) {
        if (rune.attributeIds[i] == 1024) {
          rate += static_cast<float>(rune.values[i]) / 10000.0f;
        }
      }
      const float defence = static_cast<float>(target->defence);
      target->defence = static_cast<int>(defence + defence * rate);
    }
  }

  const auto skill2004 = skills.getSkillData(2004);
  if (skill2004 && skill2004->level > 0) {
    // The skill's own value is in percent, the rune values in ten-thousandths: a skill value of 25
    // gives 0.25, and a rune of 500 on attribute 1041 makes it 0.3.
    float attackRate = static_cast<float>(skill2004->value) / 100.0f;
    float defenceRate = 0.0f;
    float conversionRate = 0.0f;
    for (const HeroRuneValues& rune : skills.getRunesByType(2004)) {
      for (size_t i = 0; i < rune.attributeIds.size() && i < rune.values.size(); ++i) {
        const float value = static_cast<float>(rune.values[i]) / 10000.0f;
        switch (rune.attributeIds[i]) {
          case 1041: attackRate += value; break;
          case 1042: conversionRate += value; break;
          case 1043: defenceRate += value; break;
          default: break;
        }
      }
    }
    int* attacks[] = {&target->atk_fire, &target->atk_water, &target->atk_wood, &target->atk_light, &target->atk_dark};
    int* defences[] = {&target->def_fire, &target->def_water, &target->def_wood, &target->def_light, &target->def_dark};
    // Rounds positive amounts half up, 2.5 to 3. Amounts of 0 or less pass unchanged and lose
    // their fraction in the cast to int.
    auto rounded = [](float x) { return x > 0.0f ? std::trunc(x + 0.5f) : x; };
    // The defences are raised first because the attacks below convert part of the raised values.
    // With rates of 0.1 for defence, 0.25 for attack and 0.5 for conversion, 40 fire defence
    // becomes 44, and 60 fire attack becomes 60 + 15 + 22 = 97. Both arrays list the elements in
    // the same order, which pairs each attack with its own defence.
    for (int* def : defences) {
      const float x = rounded(static_cast<float>(*def) * defenceRate);
      *def = static_cast<int>(static_cast<float>(*def) + x);
    }
    for (size_t i = 0; i < 5; ++i) {
      const float y = rounded(static_cast<float>(*attacks[i]) * attackRate);
      *attacks[i] = static_cast<int>(static_cast<float>(*attacks[i]) + (y + static_cast<float>(*defences[i]) * conversionRate));
    }
  }

  // Added after the skills, so the percentage skills do not count these amounts.
  for (const HeroItemPlus& plus : _sources.equipment->getItemPluses()) {
    switch (plus.itemType) {
      case 7: target->exp_percent += plus.value; break;
      case 8: target->coin_percent += plus.value; break;
      case 9: target->luck += plus.value; break;
      default: break;
    }
  }

  // This also renews the pet's buffs outside a fight, so a call for a mere preview is not free of
  // side effects.
  applyPetSkillAttributes(target);
}

std::vector<HeroSuitEffect> HeroManager::getActiveSuits() const
{
  HeroEquipmentSource& equipment = *_sources.equipment;
  std::vector<HeroWornPiece> worn = equipment.getWornPieces(HeroEquipmentSource::kHeroWorn);
  // Only with this buff do the pet's pieces count towards suits. They join the hero's in one list,
  // so a suit can be completed by pieces worn on both sides.
  if (_sources.buffs->getMasterOfEquipment()) {
    const auto pets = equipment.getWornPieces(HeroEquipmentSource::kPetWorn);
    worn.insert(worn.end(), pets.begin(), pets.end());
  }
  return suitrules::activeSuits(
      worn, [](const HeroWornPiece& piece) { return piece.ownSuit; },
      [](const HeroWornPiece& piece) { return piece.hasSuitEffects; },
      [](const HeroWornPiece& piece) { return piece.suitId; },
      [&](const HeroWornPiece& piece) {
        // The effects depend on how many pieces of the suit are in the joined list, so the count
        // is taken over worn and not over the hero's pieces alone.
        return equipment.getSuitDataForCount(piece, equipment.getSuitPieceCount(piece, worn));
      });
}

void HeroManager::applyPetSkillAttributes(HeroData* target)
{
  if (!target) {
    return;
  }
  HeroBuffSource& buffs = *_sources.buffs;
  // Without a dungeon hero the status counts as 0, which is not fighting, so the buffs are renewed
  // then too.
  const int status = _sources.run->hasDungeonHero() ? _sources.run->getHeroStatus() : 0;
  // Removed before the loop applies them again, so repeated updates do not pile them up. It stands
  // before the pet check, so a hero whose pet is gone loses the buffs as well.
  if (status != kFightingStatus) {
    buffs.removeSkillSourceBuffs();
  }
  const std::optional<HeroBattlePet> pet = _sources.pet->getBattlePet();
  if (!pet) {
    return;
  }
  // Only these skills pass on a share of the pet's attributes. Any other skill of the pet ends
  // with its buffs.
  static const int kShareSkills[] = {1004, 1014, 1024, 1034, 1044, 1054, 1084, 1094, 1104, 1114, 1124, 1134, 1144};
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  const int raceNumber = race ? race->race : 0;
  for (const HeroPetSkill skill : pet->skills) {
    if (status != kFightingStatus) {
      buffs.applyPetSkillBuffs(skill.id, skill.level);
    }
    if (std::find(std::begin(kShareSkills), std::end(kShareSkills), skill.id) == std::end(kShareSkills) ||
        skill.level < 1 || !pet->values) {
      continue;
    }
    // Chooses between the skill's two percentages. With effect 234 the five skills listed use the
    // second one for any race; otherwise the race must match the skill, such as race 2 for 1094.
    // Without a race the number is 0, which matches none.
    bool second = false;
    if (buffs.hasEffect234()) {
      second = skill.id == 1094 || skill.id == 1104 || skill.id == 1124 || skill.id == 1134 || skill.id == 1144;
    } else {
      second = (skill.id == 1094 && raceNumber == 2) || ((skill.id == 1104 || skill.id == 1144) && raceNumber == 4) ||
               (skill.id == 1124 && raceNumber == 5) || (skill.id == 1134 && raceNumber == 6);
    }
    // A percentage turned into a factor. Fractions of a share are dropped: 10 percent of 333 pet
    // hp adds 33.
    const float p = static_cast<float>(second ? skill.secondValue : skill.firstValue) / 100.0f;
    BaseData* share = BaseData::create();
    const BaseData* from = pet->values;
    // Just these attributes are shared; mp, mage, dodge and luck of the pet stay with the pet.
    int BaseData::*const fields[] = {&BaseData::hp,       &BaseData::atk_min,   &BaseData::atk_max,  &BaseData::defence,
                                     &BaseData::crit,     &BaseData::penetrate, &BaseData::atk_fire, &BaseData::atk_water,
                                     &BaseData::atk_wood, &BaseData::atk_light, &BaseData::atk_dark, &BaseData::def_fire,
                                     &BaseData::def_water, &BaseData::def_wood, &BaseData::def_light, &BaseData::def_dark};
    for (auto field : fields) {
      share->*field = static_cast<int>(static_cast<float>(from->*field) * p);
    }
    addRecord(target, share, 1.0f);
  }
}

bool HeroManager::changeHp(int amount)
{
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds cross.
  nowHp = std::clamp(nowHp + amount, 0, std::max(0, getMaxHp()));
  saveHeroAttr(chosenMode(), useTempTable);
  return true;
}

bool HeroManager::changeMp(int amount)
{
  const int cap = _sources.run->hasDungeonHero() ? getMaxMp() : (_useData ? _useData->mp : 0);
  bool changed = true;
  if (amount > 0) {
    nowMp = std::min(nowMp + amount, cap);
  } else if (nowMp < -static_cast<long long>(amount)) {
    // A cost above the mp at hand is refused whole: with 20 mp, an amount of -30 changes nothing
    // and answers false. The comparison is made in long long because negating the smallest int
    // would overflow.
    changed = false;
  } else {
    nowMp += amount;
  }
  saveHeroAttr(chosenMode(), useTempTable);
  return changed;
}

bool HeroManager::addExp(int amount)
{
  // Worked out in long long, so the check itself cannot overflow. Experience that would reach the
  // int limit stays at that limit.
  if (static_cast<long long>(INT_MAX) - nowExp - amount > 0) {
    nowExp += amount;
  } else {
    nowExp = INT_MAX;
  }
  if (nowExp > getBaseData()->exp) {
    checkLevelUp(chosenMode(), false);
  }
  // Saved after the level check, so the row holds the new level and the refilled hp and mp along
  // with the experience.
  saveHeroAttr(chosenMode(), useTempTable);
  return true;
}

void HeroManager::checkLevelUp(int mode, bool silent)
{
  HeroData* base = getBaseData();
  // levelStartExp is where the current level's experience bar begins: the previous level's
  // threshold, or 0 at level 1.
  if (base->level == 1) {
    levelStartExp = 0;
  } else if (HeroData* previous = getHeroLevelData(mode, base->level - 1)) {
    levelStartExp = previous->exp;
  }
  // Gained only when a next row was reached: a hero at the top level repeats no level-up.
  bool gained = false;
  // Experience is a running total that is not reduced by a level-up, and one gain can pass several
  // levels. With thresholds of 100, 250 and 450, a level 1 hero with 260 passes the first two,
  // ends at level 3 and has a bar starting at 250.
  while (nowExp >= getBaseData()->exp) {
    // At the top level the bar starts at the top row's experience (the bar reads full).
    levelStartExp = getBaseData()->exp;
    HeroData* next = getHeroLevelData(mode, getBaseData()->level + 1);
    if (!next) {
      // Without this the loop would never end at the top level, as neither the experience nor the
      // base record would change any more.
      break;
    }
    replace(_baseData, next);
    gained = true;
  }
  nowLevel = getBaseData()->level;
  NagaSkillManager::getInstance()->updateSkillPoints();
  // silent holds back only these reports. The level-up work below runs during a silent load too,
  // which is why resetUseData puts the stored hp and mp back for a resumed run.
  if (!silent) {
    _sources.run->onLevelReached(nowLevel);
    logUserLevel(nowLevel);
    logRoleLevel(DataController::getWebUserID(), nowLevel);
  }
  if (gained) {
    _sources.skills->updateSkillPoints();
    updateHeroAttribute(true);
    _sources.run->onLevelUp();
    if (chosenMode() == 1) AnalyticsManager::getInstance()->onLevelUp();
    SoundController::PlaySoundWithType(kLevelUpSound);
    // Comes after updateHeroAttribute, which has summed the record for the new level and made sure
    // that it exists.
    nowHp = _useData->hp;
    nowMp = _useData->mp;
  }
  _sources.skills->saveAllSkills();
  _sources.run->refreshItemBar();
}

// The gain goes into the bonus record that calcAttributes adds in each sum, so it lasts beyond the
// current values. An unknown type changes nothing but is still saved and answered with true.
bool HeroManager::addHeroPlus(int type, int amount)
{
  HeroData* bonus = getCompareData();
  switch (type) {
    case 1: bonus->hp += amount; break;
    case 2: bonus->mp += amount; break;
    case 3: bonus->atk += amount; break;
    case 4: bonus->defence += amount; break;
    case 5: bonus->mage += amount; break;
    default: break;
  }
  // The sum takes the bonus at the hero's own update after the gain.
  saveHeroPlus(chosenMode(), useTempTable);
  return true;
}

bool HeroManager::saveHeroPlus(int mode, bool temp)
{
  if (!whriteToDb) {
    return false;
  }
  // No loaded record means nothing to write, which counts as success.
  return !_compareData || DataController::excSqlVec(_compareData->getSaveSql(mode, temp));
}

bool HeroManager::addGold(int mode, int amount)
{
  GameController* game = GameController::getInstance();
  // Spending down to exactly 0 is allowed: with 50 gold, -50 passes and -51 is refused without
  // touching the amount. Gains skip the check.
  if (amount < 0 && game->getGold(mode) + amount < 0) {
    return false;
  }
  game->addGold(mode, amount);
  return true;
}

void HeroManager::saveRunProgress()
{
  // Once the run is being quit nothing more is written, so a call arriving in between leaves the
  // stored run as it is.
  if (!_sources.run->isDungeonScene() || _sources.run->isQuittingRun()) {
    return;
  }
  const int mode = chosenMode();
  _sources.equipment->saveAllGoods(mode);
  saveInVornStatus(mode);
  _sources.run->saveCanGetWings();
}

int HeroManager::getCrystalBoxValue()
{
  // The table is read and filtered once, then kept for later calls.
  if (!_crystalBoxLoaded) {
    // A price out of range is one no player pays, never a free or a paying box; rows keyed by
    // floors past 10000 are left out.
    constexpr TableRange kPriceRange{0, 100000, 100000};
    constexpr TableRange kDecadeRange{0, 1000, 0};
    constexpr const char* kCrystalBoxTable = "crystalBox.plist";
    _crystalBox = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kCrystalBoxTable);
    leaveOutRowsKeyedOutside(_crystalBox, kCrystalBoxTable, kDecadeRange);
    keepRowsInRange(_crystalBox, kCrystalBoxTable,
                    {{"normal", kPriceRange}, {"nightmare", kPriceRange}, {"hell", kPriceRange}, {"purgatory", kPriceRange}});
    _crystalBoxLoaded = true;
  }
  GameController* game = GameController::getInstance();
  // Rows are keyed by tens of floors counted from 0: floors 1 to 10 use row 0, and floor 37 uses
  // row 3.
  const auto entry = _crystalBox.find(std::to_string((game->getCurrentFloor() - 1) / 10));
  if (entry == _crystalBox.end() || entry->second.getType() != cocos2d::Value::Type::MAP) {
    return 0;
  }
  static const char* const kKeys[] = {"normal", "nightmare", "hell", "purgatory"};
  const int difficulty = game->getChooseDifficulty(game->getChooseVornMode());
  // Checked before the value serves as an index: difficulties 1 to 4 map to entries 0 to 3, so 3
  // reads "hell".
  if (difficulty < 1 || difficulty > 4) {
    return 0;
  }
  const auto value = entry->second.asValueMap().find(kKeys[difficulty - 1]);
  return value == entry->second.asValueMap().end() ? 0 : value->second.asInt();
}

RunRewardInfo HeroManager::runRewardInfo(bool inDungeon)
{
  RunRewardInfo run;
  // The explorer's part is filled in both cases, while the gains further down are worked out only
  // for a run in the dungeon.
  run.inDungeon = inDungeon;
  run.explorer = wasExplorer;
  run.explorerLevel = explorerLevel;
  run.explorerGoodsId = explorerGoodsId;
  run.explorerCount = explorerDiamonds;
  run.explorerRewardHaveId = explorerRewardHaveId;
  // Made when the grid takes it in: a gold-point goods whose have id the explorer reward keeps.
  run.makeExplorerGoods = [mode = chosenMode(), goodsId = explorerGoodsId]() -> std::optional<RunRewardInfo::Goods> {
    // The mode and goods id were captured when the reward info was built, so later changes to the
    // fields do not reach the goods. The have id is written to the manager only when this runs.
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(mode, goodsId, true, false);
    if (!goods) return std::nullopt;
    goods->setGoldPoint(true);
    HeroManager::getInstance()->explorerRewardHaveId = goods->getHaveId();
    return goodsgrant::rewardGoods(goods);
  };
  if (!inDungeon) return run;
  // A run writes to its copies: the main tables still hold the hero and gold of its start, also
  // after a killed run resumed.
  const int mode = chosenMode();
  const std::string table = attrTable(mode, false);
  const auto rows = table.empty() ? std::vector<SqlRow>()
                                  : DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  // Without a stored row the current values serve as the start, so the gains come out as 0.
  // Otherwise a start of 1200 and a current 1500 give 300 experience.
  const int startExp = rows.empty() ? nowExp : toInt(rows.front(), "now_exp", 0);
  const int startLevel = rows.empty() ? nowLevel : toInt(rows.front(), "now_level", 1);
  run.experienceGained = nowExp - startExp;
  run.levelsGained = nowLevel - startLevel;
  GameController* game = GameController::getInstance();
  // The amount in memory less the stored one, so a run that spent more than it earned shows a
  // negative gain.
  run.goldGained = game->getGold(mode) - game->getGoldFromDb(mode, false);
  // The first record collects the gains of addHeroPlus, the second holds the main table's values
  // from the last resetUseData, so each difference is what the run added.
  const HeroData* now = getCompareData();
  const HeroData* before = getCompareOldData();
  run.attack = now->atk - before->atk;
  run.defence = now->defence - before->defence;
  run.life = now->hp - before->hp;
  run.mana = now->mp - before->mp;
  run.intelligence = now->mage - before->mage;
  run.goods = goodsgrant::gainedGoods();
  return run;
}

spine::spSkeletonData* HeroManager::getWeaponFxData()
{
  // The skeleton and its atlas must belong together, so the form picks one base name for both
  // files.
  const bool isWolf = VornBuffManager::getInstance()->getTransformIntoWerewolf();
  const std::string name = isWolf ? "fx_wolf_weapon" : "fx_weapon";
  return spine::SkeletonDataCache::get(name + ".json", name + ".atlas");
}

// Expects the bare name without suffix or extension; the side view's two files are derived from
// it.
spine::spSkeletonData* HeroManager::getSideSkeletonData(const std::string& name)
{
  return spine::SkeletonDataCache::get(name + "_side.json", name + "_side.atlas");
}
