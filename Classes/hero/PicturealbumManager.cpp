/*
 * Keeps the album's state: which figures are owned, which seals are unlocked and which could be
 * reached. loadAlbumData combines the album and seal tables, the owned figures and the
 * unlockedSeals text into records, and albumList points to those of the latest build. The unlocked
 * seals are one semicolon-separated text, saved in a single row with id 1. Unlocking extends that
 * text, saves it and builds the records again, so callers should look up their record afresh.
 */
#include "hero/PicturealbumManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "hero/CollectionBuffSource.h"
#include "hero/ZevuziDodOrazeru.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Returns a reference to the pointer, so that getInstance and clearInstance can set it.
PicturealbumManager*& instance()
{
  static PicturealbumManager* manager = nullptr;
  return manager;
}

// Held outside the manager, so the source can be set before a manager exists and stays set when
// clearInstance deletes one.
PicturealbumManager::PetSource& pets()
{
  static PicturealbumManager::PetSource source;
  return source;
}

// Empty text or text without a leading number gives 0, which the seal code takes as no seal.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

std::string textOf(const cocos2d::ValueMap& entry, const char* key)
{
  const cocos2d::Value* found = ValueLookup::find(&entry, key);
  return found ? found->asString() : std::string();
}

// The two numbers of a "a,b" pair; a missing number reads as 0.
std::pair<std::string, std::string> pairOf(const std::string& piece)
{
  const auto numbers = ValueLookup::fields(piece, ',');
  return {numbers.empty() ? std::string() : numbers[0], numbers.size() < 2 ? std::string() : numbers[1]};
}

}  // namespace

void PicturealbumManager::setPetSource(PetSource source) { pets() = std::move(source); }

const PicturealbumManager::PetSource& PicturealbumManager::petSource() { return pets(); }

PicturealbumManager::PicturealbumManager()
{
  albumTable = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kAlbumTable);
  sealTable = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kSealTable);
}

PicturealbumManager* PicturealbumManager::getInstance()
{
  if (instance() == nullptr) {
    // The pointer is set before the install, so a getInstance call made during it would find this
    // manager and not create a second one.
    instance() = new PicturealbumManager();
    CollectionBuffSource::install();
  }
  return instance();
}

// Deleting the manager also deletes the records of all its builds, so no screen may still hold
// one.
void PicturealbumManager::clearInstance()
{
  PicturealbumManager* manager = instance();
  instance() = nullptr;
  delete manager;
}

// Only the tables change here; albumList keeps its old records until the next loadAlbumData.
void PicturealbumManager::useTables(cocos2d::ValueMap album, cocos2d::ValueMap seals)
{
  albumTable = std::move(album);
  sealTable = std::move(seals);
}

bool PicturealbumManager::createTable()
{
  const std::string sql = std::string("create table if not exists ") + kTable +
                          " ( id integer primary key default 1 , sealId text default '');";
  if (!DataController::excSqlVec({{sql, {}}})) cocos2d::log("album: the table was not created");
  return true;
}

bool PicturealbumManager::loadSavedRow(int /*rowId*/)
{
  PicturealbumManager* manager = getInstance();
  if (DataController::tableIsExist(kTable)) {
    const auto rows =
        DataController::selectExc({std::string("select * from ") + kTable + " where id = ?", {1LL}}, kSaveDatabaseName);
    for (const SqlRow& row : rows) {
      const auto found = row.find("sealId");
      // The column holds the whole list, for example "101;102". Without a table or a row the text
      // in memory stays as it is.
      if (found != row.end()) manager->unlockedSeals = found->second;
    }
  }
  manager->loadAlbumData();
  return true;
}

void PicturealbumManager::dropTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kTable + ";", {}}})) {
    cocos2d::log("album: the table was not dropped");
  }
  // The unlocked seals in memory must go with the table; the next getInstance starts with none.
  clearInstance();
}

void PicturealbumManager::loadAlbumData()
{
  // Records of earlier builds stay alive: screens may still hold them.
  albumList.clear();
  const auto unlocked = ValueLookup::fields(unlockedSeals, ';');
  for (const auto& [key, value] : albumTable) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& entry = value.asValueMap();
    auto record = std::make_unique<PictureAlbumData>();
    record->id = toInt(key);
    record->name = textOf(entry, "name");
    record->resource = textOf(entry, "resource");
    record->collectionUnit = textOf(entry, "collectionUnit");
    record->coordinate = textOf(entry, "coordinate");
    const std::string sealText = textOf(entry, "seal");
    const auto figures = ValueLookup::fields(record->collectionUnit, ';');
    record->totalCount = static_cast<int>(figures.size());
    record->collectedCount = countOwnedUnits(figures);
    record->unlockedSealId = findUnlockedSeal(sealText, unlocked);
    record->reachableSealId = findReachableSeal(record->collectedCount, sealText);
    // The buff belongs to the current seal. It stays 0 while no seal is unlocked or when the seal
    // has no table entry.
    if (record->unlockedSealId != 0) {
      if (const cocos2d::ValueMap* seal = sealEntry(record->unlockedSealId)) record->buffId = ValueLookup::intAt(*seal, "BUFFID");
    }
    for (const std::string& piece : ValueLookup::fields(sealText, ';')) {
      const auto [stage, sealId] = pairOf(piece);
      // The text gives the stage first and the seal second, while paSeal takes the seal first.
      record->seals.push_back(paSeal{toInt(sealId), toInt(stage), record->id});
    }
    // The plain pointer is taken before the move. Moving the unique_ptr leaves the record where it
    // is, so the pointer remains valid.
    albumList.push_back(record.get());
    records.push_back(std::move(record));
  }
  // The table is an unordered map, so only this sort gives the list a fixed order, with the
  // highest id first.
  std::stable_sort(albumList.begin(), albumList.end(),
                   [](const PictureAlbumData* a, const PictureAlbumData* b) { return a->id > b->id; });
  VornBuffManager::getInstance()->refreshAlbumBuffs(false);
}

// Without a pet source no pet counts as owned, and neither does a figure of any other type.
bool PicturealbumManager::isCollectionUnitOwned(int type, int id)
{
  if (type == kRaceFigure) return ZevuziDodOrazeru::getInstance()->getRaceById(id) != nullptr;
  if (type == kPetFigure) return pets().owns && pets().owns(id);
  return false;
}

int PicturealbumManager::countOwnedUnits(const std::vector<std::string>& figures)
{
  int owned = 0;
  for (const std::string& figure : figures) {
    const auto [type, id] = pairOf(figure);
    if (isCollectionUnitOwned(toInt(type), toInt(id))) ++owned;
  }
  return owned;
}

// Searches from the end, so the furthest unlocked seal of the chain wins: "2,101;4,102;6,103" with
// 101 and 102 unlocked gives 102. Ids are compared as text, so "0101" would not match "101".
int PicturealbumManager::findUnlockedSeal(const std::string& sealList, const std::vector<std::string>& unlocked)
{
  const auto seals = ValueLookup::fields(sealList, ';');
  for (auto it = seals.rbegin(); it != seals.rend(); ++it) {
    const std::string sealId = pairOf(*it).second;
    if (std::find(unlocked.begin(), unlocked.end(), sealId) != unlocked.end()) return toInt(sealId);
  }
  return 0;
}

// Takes the last seal whose stage is covered, which needs the stages in ascending order. For
// "2,101;4,102;6,103", 5 figures give 102 and 1 figure gives 0.
int PicturealbumManager::findReachableSeal(int collected, const std::string& sealList)
{
  const auto seals = ValueLookup::fields(sealList, ';');
  for (auto it = seals.rbegin(); it != seals.rend(); ++it) {
    const auto [stage, sealId] = pairOf(*it);
    if (toInt(stage) <= collected) return toInt(sealId);
  }
  return 0;
}

bool PicturealbumManager::isSealUnlocked(const std::string& sealId) const
{
  // Seal 0 stands for no requirement and counts as unlocked, which lets the first seal of a chain
  // pass canUnlockSeal.
  if (toInt(sealId) == 0) return true;
  if (unlockedSeals.empty()) return false;
  const auto unlocked = ValueLookup::fields(unlockedSeals, ';');
  return std::find(unlocked.begin(), unlocked.end(), sealId) != unlocked.end();
}

// Needs a known seal that is still locked and whose predecessor, named by "unlockSeal", is
// unlocked. The number of owned figures is not tested here.
bool PicturealbumManager::canUnlockSeal(const std::string& sealId) const
{
  if (isSealUnlocked(sealId)) return false;
  const cocos2d::Value* seal = ValueLookup::find(&sealTable, sealId);
  if (seal == nullptr || seal->getType() != cocos2d::Value::Type::MAP) return false;
  return isSealUnlocked(textOf(seal->asValueMap(), "unlockSeal"));
}

// Appends without checking, so the caller must make sure that the seal may be unlocked and isn't
// in the list yet. "101" plus 102 becomes "101;102". If saving fails, the seal still counts as
// unlocked in memory. The reload comes last because it reads the extended text.
void PicturealbumManager::unlockSeal(const std::string& sealId)
{
  unlockedSeals += (unlockedSeals.empty() ? "" : ";") + sealId;
  if (!saveSealData()) cocos2d::log("album: the unlocked seal %s was not saved", sealId.c_str());
  loadAlbumData();
}

bool PicturealbumManager::saveSealData()
{
  (void)createTable();
  // Removing row 1 before inserting it leaves one row with the full list, whether or not one was
  // saved before.
  return DataController::excSqlVec({{std::string("delete from ") + kTable + " where id = ?", {1LL}},
                                    {std::string("insert into ") + kTable + " (id, sealId) values (?, ?)", {1LL, unlockedSeals}}});
}

// Finds records of the latest build only and returns null for an unknown id.
PictureAlbumData* PicturealbumManager::getPictureAlbumDataById(int id) const
{
  for (PictureAlbumData* record : albumList) {
    if (record->id == id) return record;
  }
  return nullptr;
}

const cocos2d::ValueMap* PicturealbumManager::sealEntry(int sealId) const
{
  return ValueLookup::findMap(&sealTable, std::to_string(sealId));
}

// Reads the built records, so it is false until the album has been loaded.
bool PicturealbumManager::hasUnlockedSeal() const
{
  return std::any_of(albumList.begin(), albumList.end(), [](const PictureAlbumData* record) { return record->unlockedSealId != 0; });
}
