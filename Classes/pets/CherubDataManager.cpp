/*
 * Owns the cherub records and runs the rules that change them, reading costs, caps and buff texts
 * from three tables. Changes to slots, levels and stars follow one path: take a snapshot, alter
 * the records in memory, save the whole list, and put the snapshot back if the save fails. Records
 * that are eaten are held aside until the save is decided, so they can return at their old
 * address. When the changed cherub may affect the battle, the buff manager is refreshed and an
 * event is sent.
 */
#include "pets/CherubDataManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/TableRange.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

constexpr int kCherubItemType = 500;
constexpr int kDungeon = 2;
constexpr int kUseSound = 111;
constexpr const char* kInDungeonNoticeText = "5192191";

cocos2d::ValueMap readTable(const char* file)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  const std::string path = files->fullPathForFilename(file);
  // A file that is not found gives an empty table, so later lookups in it end in their fallback
  // values.
  return path.empty() ? cocos2d::ValueMap() : files->getValueMapFromFile(path);
}

// Rows are keyed by the number as text, and an entry that is not a map counts as missing. The
// pointer leads into the table itself, so it must not be kept across useTables.
const cocos2d::ValueMap* rowOf(const cocos2d::ValueMap& table, int key)
{
  const auto found = table.find(std::to_string(key));
  return found != table.end() && found->second.getType() == cocos2d::Value::Type::MAP ? &found->second.asValueMap()
                                                                                       : nullptr;
}

// A key of a row: its value, or fallback without the key.
int intAt(const cocos2d::ValueMap* row, const std::string& key, int fallback)
{
  if (!row) return fallback;
  const auto found = row->find(key);
  return found == row->end() ? fallback : found->second.asInt();
}

// Text that does not start with a number gives 0.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

// Empty parts are dropped, so "3;;7;" gives "3" and "7", and an empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// 1, 2 or 3 for the ruled qualities 2, 3 and 4; other qualities read the first key.
int qualityColumn(int quality)
{
  // The result becomes the digit at the end of a table key, so it has to stay within 1 to 3.
  if (quality < CherubDataManager::kFirstRuledQuality || quality > CherubDataManager::kLastRuledQuality) return 1;
  return quality - CherubDataManager::kFirstRuledQuality + 1;
}

cocos2d::Sprite* frameSprite(const std::string& frame)
{
  return cocos2d::Sprite::createWithSpriteFrame(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(frame));
}

std::string qualityFrameOfIcon(int quality)
{
  switch (quality) {
    case 0: return "box_quality_1.png";
    case 1: return "box_quality_2.png";
    case 2: return "box_quality_3.png";
    case 3: return "box_quality_6.png";
    // Qualities above 3 share one frame, while a negative quality falls back to the frame of
    // quality 2.
    default: return quality > 3 ? "box_quality_5.png" : "box_quality_3.png";
  }
}

// Stated bounds of the cherub tables, above every value of the game's own rows. A level's cost out
// of range stops the growth there; a level condition out of range is out of reach.
constexpr int kMostLevels = 100;
constexpr TableRange kLevelKeyRange{1, kMostLevels, 1};
constexpr TableRange kCostRange{1, 100000000, 0};
constexpr TableRange kGiveRange{0, 1000000, 0};
constexpr TableRange kConditionRange{0, kMostLevels, kMostLevels + 1};
constexpr TableRange kEatenRange{1, 10, 1};
constexpr TableRange kPriceRange{0, 10000000, CherubDataManager::kNoRiseCost};
constexpr TableRange kQualityRange{0, 5, 0};
constexpr TableRange kTypeRange{0, 10, 1};
constexpr TableRange kLevelLimitRange{1, kMostLevels, 1};

}  // namespace

// Hands out the static pointer by reference, so that getInstance and resetInstance work on the
// same variable.
CherubDataManager*& CherubDataManager::slot()
{
  static CherubDataManager* store = nullptr;
  return store;
}

CherubDataManager::CherubDataManager() { useTables(readTable(kTemplateTable), readTable(kExpTable), readTable(kStarTable)); }

CherubDataManager* CherubDataManager::getInstance()
{
  CherubDataManager*& store = slot();
  if (!store) store = new CherubDataManager();
  return store;
}

void CherubDataManager::resetInstance()
{
  CherubDataManager*& store = slot();
  // This frees the cherub records too, so pointers obtained from the old store must be dropped
  // before the reset.
  delete store;
  store = nullptr;
}

// Records already in the list keep the template fields they copied earlier; level and star lookups
// use the new tables at once.
void CherubDataManager::useTables(cocos2d::ValueMap templates, cocos2d::ValueMap levels, cocos2d::ValueMap stars)
{
  _templates = std::move(templates);
  _levels = std::move(levels);
  _stars = std::move(stars);
  // Level and star rows are first limited to keys 1 to 100, then the values in the remaining rows
  // are checked.
  leaveOutRowsKeyedOutside(_levels, kExpTable, kLevelKeyRange);
  leaveOutRowsKeyedOutside(_stars, kStarTable, kLevelKeyRange);
  keepRowsInRange(_templates, kTemplateTable,
                  {{"quality", kQualityRange}, {"type", kTypeRange}, {"levelLimit", kLevelLimitRange}});
  keepRowsInRange(_levels, kExpTable,
                  {{"expToNextlevel1", kCostRange}, {"expToNextlevel2", kCostRange}, {"expToNextlevel3", kCostRange},
                   {"expGive1", kGiveRange}, {"expGive2", kGiveRange}, {"expGive3", kGiveRange},
                   {"expGive4", kGiveRange}, {"expGive5", kGiveRange}, {"expGive6", kGiveRange}});
  keepRowsInRange(_stars, kStarTable, {{"levelCondition", kConditionRange}, {"consume", kEatenRange}, {"recourse", kPriceRange}});
}

void CherubDataManager::useSample(std::vector<std::unique_ptr<CherubData>> cherubs)
{
  _cherubs = std::move(cherubs);
  // The samples need just their id and growth set beforehand, since the template fields are filled
  // here.
  for (auto& cherub : _cherubs) cherub->initWithTemplate(getTemplate(cherub->id));
  // From here on saveToDb reports success without writing, so the changing methods work on samples
  // as on real cherubs. loadFromDb clears the flag.
  _sample = true;
  VornBuffManager::getInstance()->refreshPetBuffs();
}

// The old records are freed before the read, so earlier pointers end here even when it fails. A
// missing table is no failure: rc stays OK, no rows are read, and the result is true with an empty
// list. Callers need to heed false, because a later save writes whatever the list then holds.
bool CherubDataManager::loadFromDb()
{
  _cherubs.clear();
  _sample = false;
  int rc = DBUtil::OK;
  std::vector<SqlRow> rows;
  bool exists = false;
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    exists = DBUtil::tableIsExist(CherubData::tableName());
    if (exists) rows = DBUtil::searchData({"select * from " + CherubData::tableName(), {}}, &rc);
  } else {
    rc = DBUtil::ERROR;
  }
  // The database is closed on both paths, before the result is judged.
  DBUtil::closeDB();
  if (rc != DBUtil::OK) {
    cocos2d::log("cherubs: the cherub table could not be read");
    return false;
  }
  // A column the row lacks reads as 0.
  const auto column = [](const SqlRow& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? 0 : toInt(found->second);
  };
  for (const SqlRow& row : rows) {
    auto record = std::make_unique<CherubData>();
    record->initData(column(row, "cherub_id"), column(row, "cherub_hava_id"), column(row, "cherub_goto_war"),
                     column(row, "cherub_level"), column(row, "cherub_exp"), column(row, "cherub_star"));
    // The id must be in place before the template is looked up, and the template fields come from
    // the current tables, not from the save.
    record->initWithTemplate(getTemplate(record->id));
    _cherubs.push_back(std::move(record));
  }
  VornBuffManager::getInstance()->refreshPetBuffs();
  return true;
}

bool CherubDataManager::saveToDb()
{
  if (_sample) {
    cocos2d::log("cherubs: sample cherubs are kept in memory, not saved");
    return true;
  }
  // The order matters: the old table goes first, the new one is created, then the inserts fill it
  // in list order, which is also the order a snapshot keeps.
  SqlBatch batch{CherubData::getDropTableSql(), CherubData::getCreateTableSql()};
  for (const auto& cherub : _cherubs) batch.push_back(CherubData::getInsertSql(*cherub));
  const bool saved = DataController::excSqlVec(batch);
  if (!saved) cocos2d::log("cherubs: the cherub table was not saved");
  return saved;
}

bool CherubDataManager::dropTables()
{
  return DataController::excSqlVecNoUseTransaction({CherubData::getDropTableSql()});
}

// Raises the game's highest have id by one and returns it. The number stays used even if the
// cherub's save then fails, so it is not handed out again by the next call.
int CherubDataManager::makeHaveId()
{
  GameController* game = GameController::getInstance();
  const int id = game->getMaxHaveId() + 1;
  game->setMaxHaveId(id);
  return id;
}

CherubData* CherubDataManager::addCherub(int id)
{
  auto record = std::make_unique<CherubData>();
  // The new cherub starts in no battle slot, at level 1 with no experience and no stars.
  record->initData(id, makeHaveId(), 0, 1, 0, 0);
  record->initWithTemplate(getTemplate(id));
  // The list holds owning pointers, so this address stays valid when the list grows or the record
  // moves within it.
  CherubData* added = record.get();
  _cherubs.push_back(std::move(record));
  if (!saveToDb()) {
    // The new record is the last one, so this frees exactly that record. Its id is noted as once
    // owned after the save has succeeded, not before.
    _cherubs.pop_back();
    return nullptr;
  }
  addOnceOwned(id);
  return added;
}

bool CherubDataManager::isOnceOwned(int id) const
{
  const std::vector<std::string> ids = split(GameController::getInstance()->getGashaponOnceOwned(), ';');
  // Whole entries are compared, so 12 is not found in "112;5".
  return std::find(ids.begin(), ids.end(), std::to_string(id)) != ids.end();
}

void CherubDataManager::addOnceOwned(int id)
{
  if (isOnceOwned(id)) return;
  GameController* game = GameController::getInstance();
  const std::string list = game->getGashaponOnceOwned();
  // Adding 12 to "3;7" gives "3;7;12"; the first id is stored without a separator.
  game->setGashaponOnceOwned(list.empty() ? std::to_string(id) : list + ";" + std::to_string(id));
}

cocos2d::ValueMap CherubDataManager::getTemplate(int id) const
{
  if (id == 0) return {};
  const cocos2d::ValueMap* row = rowOf(_templates, id);
  return row ? *row : cocos2d::ValueMap();
}

// The pointers are borrowed from the store. They end when their cherub is eaten or removed, or
// when the list is loaded anew.
std::vector<CherubData*> CherubDataManager::getCherubs() const
{
  std::vector<CherubData*> list;
  for (const auto& cherub : _cherubs) list.push_back(cherub.get());
  return list;
}

CherubData* CherubDataManager::getCherubByHaveId(int haveId) const
{
  for (const auto& cherub : _cherubs) {
    if (cherub->haveId == haveId) return cherub.get();
  }
  return nullptr;
}

std::vector<CherubData*> CherubDataManager::getGotoWarCherubs() const
{
  std::vector<CherubData*> list;
  for (const auto& cherub : _cherubs) {
    if (cherub->isAtWar()) list.push_back(cherub.get());
  }
  return list;
}

CherubData* CherubDataManager::getFirstSlotCherub() const
{
  for (const auto& cherub : _cherubs) {
    if (cherub->gotoWar == 1) return cherub.get();
  }
  return nullptr;
}

// The cherub's template names one or more keys separated by semicolons, and its level picks the
// row in which they are looked up. One missing key discards the texts found so far, so a caller
// gets the full set or nothing.
std::vector<std::string> CherubDataManager::getAttributeBuffs(const CherubData* cherub) const
{
  if (!cherub) return {};
  const cocos2d::ValueMap* row = levelRow(cherub->level);
  if (!row) return {};
  std::vector<std::string> texts;
  for (const std::string& key : split(cherub->attributeBuffTemplate, ';')) {
    const auto found = row->find(key);
    if (found == row->end()) return {};
    texts.push_back(found->second.asString());
  }
  return texts;
}

std::vector<std::vector<std::string>> CherubDataManager::getBattleBuffTexts() const
{
  std::vector<std::vector<std::string>> texts;
  for (const CherubData* cherub : getGotoWarCherubs()) {
    std::vector<std::string> buffs = getAttributeBuffs(cherub);
    // An empty result is a failure only if the template names keys. A cherub without keys adds an
    // empty entry and the walk goes on.
    if (buffs.empty() && !cherub->attributeBuffTemplate.empty()) break;
    texts.push_back(std::move(buffs));
  }
  return texts;
}

// An unknown mode or a negative have id is refused before anything is touched. With an unknown
// have id of 0 or more the list is saved unchanged, and the result is still false.
bool CherubDataManager::setGotoWar(int haveId, int mode)
{
  if (haveId < 0 || (mode != kSendToBattle && mode != kRecall)) return false;
  CherubData* cherub = getCherubByHaveId(haveId);
  const Snapshot before = snapshot();
  if (mode == kSendToBattle) {
    // Slots are numbered from 1, so index 0 stays unused. The range check below keeps a stored
    // slot number outside 1 to 3 from writing past the array.
    bool taken[kSlotCount + 1] = {};
    for (const auto& owned : _cherubs) {
      if (owned->gotoWar >= 1 && owned->gotoWar <= kSlotCount) taken[owned->gotoWar] = true;
    }
    int free = 0;
    // The search stops at the first gap: with slots 1 and 3 taken, the result is 2.
    for (int s = 1; s <= kSlotCount && free == 0; ++s) {
      if (!taken[s]) free = s;
    }
    if (free == 0) return false;
    if (cherub) cherub->gotoWar = free;
  } else if (cherub) {
    cherub->gotoWar = 0;
  }
  // No record left the list here, so there is nothing to hand back besides the snapshot.
  if (!saveOrRestore(before, {})) return false;
  if (cherub) afterWarChange();
  return cherub != nullptr;
}

const cocos2d::ValueMap* CherubDataManager::levelRow(int level) const { return rowOf(_levels, level); }

const cocos2d::ValueMap* CherubDataManager::starRow(int star) const { return rowOf(_stars, star); }

// The cap is the level that the next star asks for: a cherub with 2 stars is capped by the
// levelCondition of star row 3.
int CherubDataManager::levelCap(int stars) const
{
  const cocos2d::ValueMap* row = starRow(stars + 1);
  return row ? intAt(row, "levelCondition", 0) : -1;
}

// The cherub gives the quality and the caller gives the level, so growthAfterExp can price levels
// not reached yet. A missing row or key gives 0, which stops the growth there.
int CherubDataManager::costAt(const CherubData* cherub, int level) const
{
  return intAt(levelRow(level), "expToNextlevel" + std::to_string(qualityColumn(cherub->quality)), 0);
}

// Cherubs of type 7 use the second three keys: quality 3 gives column 2, plus 3 makes "expGive5".
// The experience banked toward the next level is passed on as well, so a row value of 50 and 20
// banked give 70.
int CherubDataManager::getGiveExp(const CherubData* cherub) const
{
  if (!cherub) return 0;
  const int column = qualityColumn(cherub->quality) + (cherub->type == kSecondGiveType ? 3 : 0);
  return intAt(levelRow(cherub->level), "expGive" + std::to_string(column), 0) + cherub->exp;
}

int CherubDataManager::getExpToNextLevel(const CherubData* cherub) const
{
  return cherub ? costAt(cherub, cherub->level) : 0;
}

// Works on copies, so previews and real growth share one rule. Say level 3 with 20 experience
// gains 200, the costs are 100, 110 and 120 from level 3 on, and the cap is 10. 220 pays for level
// 4 and leaves 120, which pays for level 5 and leaves 10, too little for the next. At the cap, or
// with no next star row, experience is not lost but stays banked.
CherubDataManager::Growth CherubDataManager::growthAfterExp(const CherubData* cherub, int addedExp) const
{
  Growth out{cherub->level, cherub->exp + addedExp};
  const int cap = levelCap(cherub->star);
  while (cap >= 0 && out.level < cap) {
    const int need = costAt(cherub, out.level);
    // A cost of 0 means there is no usable price; without this stop the cherub would rise for free
    // up to the cap.
    if (need <= 0 || out.exp < need) break;
    out.exp -= need;
    ++out.level;
  }
  return out;
}

int CherubDataManager::getLevelAfterExp(const CherubData* cherub, int addedExp) const
{
  return cherub ? growthAfterExp(cherub, addedExp).level : 1;
}

int CherubDataManager::getExpAfterExp(const CherubData* cherub, int addedExp) const
{
  return cherub ? growthAfterExp(cherub, addedExp).exp : 0;
}

// A preview for the chosen food: it adds up what the food would give and compares the resulting
// level with the next star's condition. Nothing is changed, and null entries add 0.
bool CherubDataManager::canReachStarCondition(const CherubData* cherub, const std::vector<CherubData*>& eaten) const
{
  if (!cherub) return false;
  const cocos2d::ValueMap* next = starRow(cherub->star + 1);
  if (!next) return false;
  int gain = 0;
  for (const CherubData* food : eaten) gain += getGiveExp(food);
  return getLevelAfterExp(cherub, gain) >= intAt(next, "levelCondition", 0);
}

// Looks at the level already reached, unlike canReachStarCondition. False when there is no further
// star row.
bool CherubDataManager::canRiseStar(const CherubData* cherub) const
{
  if (!cherub) return false;
  const cocos2d::ValueMap* next = starRow(cherub->star + 1);
  return next && cherub->level >= intAt(next, "levelCondition", 0);
}

int CherubDataManager::getRiseStarConsume(const CherubData* cherub) const
{
  return intAt(cherub ? starRow(cherub->star + 1) : nullptr, "consume", 1);
}

// The price is reported, not charged: riseStar does not read it, nor the number from
// getRiseStarConsume.
int CherubDataManager::getRiseStarCost(const CherubData* cherub) const
{
  return intAt(cherub ? starRow(cherub->star + 1) : nullptr, "recourse", kNoRiseCost);
}

void CherubDataManager::grow(CherubData* target, int gain) const
{
  // Both results are computed before either field is written, because the calculation reads them
  // from the target.
  const Growth after = growthAfterExp(target, gain);
  target->level = after.level;
  target->exp = after.exp;
}

CherubData* CherubDataManager::upgradeCherub(int haveId, const std::vector<CherubData*>& eaten)
{
  CherubData* target = getCherubByHaveId(haveId);
  if (!target) return nullptr;
  for (const CherubData* food : eaten) {
    // A cherub cannot eat itself; the have id is compared too, in case the entry is another record
    // with the same id.
    if (food == target || (food && food->haveId == haveId)) return nullptr;
  }
  const Snapshot before = snapshot();
  int gain = 0;
  // The gain is summed while the food is still in the list. A record listed twice counts twice
  // here, but takeOut then fails and the growth is taken back.
  for (const CherubData* food : eaten) gain += getGiveExp(food);
  grow(target, gain);
  std::vector<std::unique_ptr<CherubData>> taken;
  if (!takeOut(eaten, taken)) {
    restore(before, std::move(taken));
    return nullptr;
  }
  // On success the eaten records are freed within this call, so the entries of eaten must not be
  // read after it.
  if (!saveOrRestore(before, std::move(taken))) return nullptr;
  // The level picks the row of buff texts, so growth at war changes the battle buffs.
  if (target->isAtWar()) afterWarChange();
  return target;
}

// A result that is not null does not prove that a star was gained. When a condition fails, the
// call turns into an upgrade with no food, which eats nothing, spends banked experience up to the
// present cap and saves. Callers that need to know compare the stars before and after.
CherubData* CherubDataManager::riseStar(int haveId, const std::vector<CherubData*>& eaten)
{
  CherubData* target = getCherubByHaveId(haveId);
  if (!target) return nullptr;
  bool rises = canRiseStar(target);
  for (const CherubData* food : eaten) {
    if (!food || food->star != target->star || food->haveId == haveId) rises = false;
  }
  if (!rises) return upgradeCherub(haveId, {});
  const Snapshot before = snapshot();
  // The star has to rise before grow runs, since the cap is read from it. Say the cap goes from 10
  // to 20, 250 is banked at level 10, and the next two levels cost 120 and 130: the cherub then
  // reaches level 12 with 0 left.
  target->star += 1;
  grow(target, 0);
  std::vector<std::unique_ptr<CherubData>> taken;
  if (!takeOut(eaten, taken)) {
    restore(before, std::move(taken));
    return nullptr;
  }
  if (!saveOrRestore(before, std::move(taken))) return nullptr;
  if (target->isAtWar()) afterWarChange();
  return target;
}

// The removed records are freed when this returns true; after a failure they are back in the list
// at their old places.
bool CherubDataManager::removeCherubs(const std::vector<CherubData*>& eaten)
{
  std::vector<std::unique_ptr<CherubData>> taken;
  const Snapshot before = snapshot();
  if (!takeOut(eaten, taken)) {
    restore(before, std::move(taken));
    return false;
  }
  return true;
}

// Moves the records with the have ids of eaten from the list into taken, which owns them from then
// on. Null entries are skipped. On false some records may already have been moved, so the caller
// has to pass taken to restore.
bool CherubDataManager::takeOut(const std::vector<CherubData*>& eaten, std::vector<std::unique_ptr<CherubData>>& taken)
{
  // Matches are collected before any is removed, which is what reveals a repeat: for A, B, A the
  // second A is collected too but is no longer in the list when its turn comes.
  std::vector<CherubData*> collected;
  for (const CherubData* food : eaten) {
    if (!food) continue;
    for (const auto& owned : _cherubs) {
      if (owned->haveId == food->haveId) collected.push_back(owned.get());
    }
  }
  bool allFound = true;
  for (CherubData* record : collected) {
    const auto found = std::find_if(_cherubs.begin(), _cherubs.end(), [record](const auto& p) { return p.get() == record; });
    if (found == _cherubs.end()) {
      allFound = false;
      continue;
    }
    taken.push_back(std::move(*found));
    _cherubs.erase(found);
  }
  return allFound;
}

// Must be taken before the first change. The addresses in order own nothing; they serve to
// recognise the records again, and values holds full copies.
CherubDataManager::Snapshot CherubDataManager::snapshot() const
{
  Snapshot before;
  for (const auto& cherub : _cherubs) {
    before.order.push_back(cherub.get());
    before.values.push_back(*cherub);
  }
  return before;
}

void CherubDataManager::restore(const Snapshot& before, std::vector<std::unique_ptr<CherubData>> taken)
{
  // The records still in the list join those taken out, so one search finds them both. Clearing
  // the list then removes just the emptied pointers.
  for (auto& cherub : _cherubs) taken.push_back(std::move(cherub));
  _cherubs.clear();
  for (size_t i = 0; i < before.order.size(); ++i) {
    // Records are matched by address and get their old values written back in place, so pointers
    // held by callers stay good. A record that is not in the snapshot is freed at the end.
    const auto found = std::find_if(taken.begin(), taken.end(), [&](const auto& p) { return p.get() == before.order[i]; });
    if (found == taken.end()) continue;
    **found = before.values[i];
    _cherubs.push_back(std::move(*found));
  }
}

// The removed records are passed by value, so they live exactly until the save is decided: freed
// on success, returned to the list on failure.
bool CherubDataManager::saveOrRestore(const Snapshot& before, std::vector<std::unique_ptr<CherubData>> taken)
{
  if (saveToDb()) return true;
  restore(before, std::move(taken));
  return false;
}

void CherubDataManager::afterWarChange() const
{
  // The buffs are refreshed before the event goes out, so its listeners run after the refresh.
  VornBuffManager::getInstance()->refreshPetBuffs();
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshPetEquipmentEvent);
}

cocos2d::Sprite* CherubDataManager::createCherubIcon(const CherubData* cherub) const
{
  // Without a cherub the result is the bare frame of quality 2.
  cocos2d::Sprite* frame = frameSprite(qualityFrameOfIcon(cherub ? cherub->quality : 2));
  if (!cherub) return frame;
  const cocos2d::Size size = frame->getContentSize();
  const char* imprint = cherub->quality == 3   ? "ui_angle_imprint_purple.png"
                        : cherub->quality > 3 ? "ui_angle_imprint_orange.png"
                                              : "ui_angle_imprint_gold.png";
  cocos2d::Sprite* mark = frameSprite(imprint);
  mark->setPosition(size.width / 2, size.height / 2);
  frame->addChild(mark);
  const int stars = cherub->star;
  // Above five stars the second star picture takes over and counts from one again: 7 stars are
  // drawn as 2 of them.
  const int drawn = stars > 5 ? stars - 5 : stars;
  const char* starFrame = stars > 5 ? "ui_angel_star_2.png" : "ui_angel_star_1.png";
  for (int i = 0; i < drawn; ++i) {
    cocos2d::Sprite* star = frameSprite(starFrame);
    star->setName("star");
    star->setPosition(size.width / 2 + i * 10.0f - (stars - 1) * 10.0f / 2, size.height / 2 - 25);
    // The draw order falls from left to right, so each star lies over the one to its right: 3
    // stars get 4, 3 and 2.
    frame->addChild(star, stars - i + 1);
  }
  return frame;
}

std::string CherubDataManager::getIdleAnimationName(const CherubData* cherub, bool centred) const
{
  if (!cherub) return {};
  // Qualities below 3 use idle 1, quality 3 uses idle 2 and higher ones idle 3, for example
  // "center_idle2".
  const int idle = cherub->quality < 3 ? 1 : cherub->quality == 3 ? 2 : 3;
  return std::string(centred ? "center_idle" : "centerdown_idle") + std::to_string(idle);
}

// Held outside the store instance, so the installed show survives resetInstance. It is empty until
// setPrizeShow is called.
std::function<void(int)>& CherubDataManager::prizeShow()
{
  static std::function<void(int)> show;
  return show;
}

void CherubDataManager::setPrizeShow(std::function<void(int cherubId)> show) { prizeShow() = std::move(show); }

void CherubDataManager::installItemEffect()
{
  // The first function decides whether the item may be used, and an empty Refusal lets it through;
  // the second one does the hatching.
  ItemEffects::install(kCherubItemType,
                       {[](ItemData*) {
                          // Cherubs hatch outside the dungeon only.
                          return GameController::getInstance()->getLocation() == kDungeon
                                     ? ItemEffects::notice(kInDungeonNoticeText, true)
                                     : ItemEffects::Refusal();
                        },
                        [](ItemData* item) {
                          SoundController::PlaySoundWithType(kUseSound);
                          const int id = item ? toInt(item->getRewardValue()) : 0;
                          // The store is fetched at the time of use, so the effect keeps working
                          // after a reset has replaced it.
                          if (!getInstance()->addCherub(id)) {
                            cocos2d::log("cherubs: the hatched cherub %d was not saved", id);
                            return;
                          }
                          // The show is optional and runs after the save, so a cherub that was not
                          // kept is not presented.
                          if (prizeShow()) prizeShow()(id);
                        }});
}
