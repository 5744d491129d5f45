/*
 * Keeps the costume catalogue in memory and the owned and worn lists as semicolon-separated id
 * texts that are saved to one database row. loadFashionData has to run first: it creates the
 * table, reads the row and builds the costume objects. Edits change the texts only; the isOwned
 * and isWorn flags on the costumes follow when recomputeFlags runs, which saveAndRefresh does
 * after writing and rereading the row. Costume pointers handed out stay valid until the catalogue
 * is replaced or the instance is reset.
 */
#include "hero/FashionManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "hero/CollectionBuffSource.h"
#include "hero/HeroFigure.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kOwnedEquipment = 0;
constexpr int kWornEquipment = 1001;

// Returns a reference to the pointer itself, so getInstance can fill it and resetData can empty
// it.
FashionManager*& instance()
{
  static FashionManager* manager = nullptr;
  return manager;
}

std::vector<std::string> pieces(const std::string& text) { return ValueLookup::fields(text, ';'); }

// Text that does not start with a number becomes 0, as atoi reports no error.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

// Compares the exact text, so "07" does not match "7"; containsNumber below compares values and
// would match them.
bool containsText(const std::vector<std::string>& list, const std::string& text)
{
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool containsNumber(const std::vector<std::string>& list, int number)
{
  return std::any_of(list.begin(), list.end(), [number](const std::string& piece) { return toInt(piece) == number; });
}

std::string join(const std::vector<std::string>& list)
{
  std::string text;
  for (const std::string& piece : list) text += (text.empty() ? "" : ";") + piece;
  return text;
}

}  // namespace

FashionManager::FashionManager()
{
  catalogue = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kCatalogue);
}

FashionManager* FashionManager::getInstance()
{
  // Only the catalogue is read here: the list waits for loadFashionData, the flags for a save.
  if (instance() == nullptr) {
    // The pointer is set before install runs, so a getInstance call made from there finds this
    // manager instead of building a second one.
    instance() = new FashionManager();
    CollectionBuffSource::install();
  }
  return instance();
}

SqlStatement FashionManager::getCreateTableSql(int /*rowId*/)
{
  return {std::string("create table if not exists ") + kTable +
              " ( id integer primary key default 1 , fashionIds text default '' , fashionWears text default '' );",
          {}};
}

void FashionManager::createTable()
{
  // The row is reread even when the creation failed; loadSavedRow checks for the table itself.
  if (!DataController::excSqlVec({getCreateTableSql(1)})) cocos2d::log("fashion: the table was not created");
  (void)loadSavedRow(1);
}

bool FashionManager::loadSavedRow(int /*rowId*/)
{
  FashionManager* manager = getInstance();
  // A missing table is no error: both lists keep what they hold in memory.
  if (!DataController::tableIsExist(kTable)) return true;
  const auto rows =
      DataController::selectExc({std::string("select * from ") + kTable + " where id = ?", {1LL}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    for (const auto& [column, value] : row) manager->setColumnValue(column, value);
  }
  return true;
}

bool FashionManager::loadFashionData()
{
  createTable();
  // A repeated call only rereads the row. The costumes are not built twice, which keeps pointers
  // to them valid.
  if (!fashions.empty()) return true;
  for (const auto& [key, value] : catalogue) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& entry = value.asValueMap();
    auto fashion = std::make_unique<FashionData>();
    fashion->id = toInt(key);
    const auto number = [&entry](const char* name, int fallback) { return ValueLookup::intAt(entry, name, fallback); };
    const auto text = [&entry](const char* name) {
      const cocos2d::Value* found = ValueLookup::find(&entry, name);
      return found ? found->asString() : std::string();
    };
    fashion->rare = number("rare", FashionData::kGolden);
    fashion->position = number("position", 1);
    fashion->unlock = number("unlock", 0);
    fashion->unlockValue = number("unlockValue", 0);
    fashion->open = number("open", 2);
    fashion->buff = number("buff", 0);
    fashion->skin = text("skin");
    fashion->icon = text("icon");
    fashion->name = LocalString::getLocalString(text("name"));
    for (const cocos2d::Value& goods : ValueLookup::findList(&entry, "openValue")) fashion->openValue.push_back(goods.asString());
    // The view borrows the pointer before ownership moves on the next line; moving the unique_ptr
    // leaves the costume at the same address.
    fashionView.push_back(fashion.get());
    fashions.push_back(std::move(fashion));
  }
  return true;
}

void FashionManager::useCatalogue(cocos2d::ValueMap table)
{
  catalogue = std::move(table);
  // Every costume pointer obtained earlier dies here. The owning list must be emptied too, since
  // loadFashionData builds nothing while it holds entries.
  fashionView.clear();
  fashions.clear();
  (void)loadFashionData();
  recomputeFlags();
}

FashionData* FashionManager::findFashion(int id) const
{
  for (FashionData* fashion : fashionView) {
    if (fashion->id == id) return fashion;
  }
  return nullptr;
}

// Reads the worn text, not the isWorn flags, so unsaved edits already count. The result follows
// the costume list's order, and worn ids without a costume are left out.
std::vector<FashionData*> FashionManager::getWornFashionList() const
{
  std::vector<FashionData*> list;
  const auto worn = pieces(fashionWears);
  if (worn.empty()) return list;
  for (FashionData* fashion : fashionView) {
    if (containsNumber(worn, fashion->id)) list.push_back(fashion);
  }
  return list;
}

std::vector<FashionData*> FashionManager::getFilteredFashionList(const std::vector<int>& rarities,
                                                                 const std::vector<int>& filters, int position) const
{
  std::vector<FashionData*> list;
  for (FashionData* fashion : fashionView) {
    if (fashion->position != position) continue;
    if (std::find(rarities.begin(), rarities.end(), fashion->rare) == rarities.end()) continue;
    // An empty filter list lets nothing through, as any_of is false for an empty range.
    const bool passes = std::any_of(filters.begin(), filters.end(), [fashion](int filter) {
      if (filter == kOwnedFilter) return fashion->isOwned;
      // Only costumes sold for coupons are listed as not owned.
      return !fashion->isOwned && fashion->rare == FashionData::kFashion && fashion->unlock == FashionData::kBought;
    });
    if (passes) list.push_back(fashion);
  }
  std::stable_sort(list.begin(), list.end(), [](const FashionData* a, const FashionData* b) {
    // Being worn outweighs rarity: a worn costume of rarity 3 comes before an unworn one of rarity
    // 99.
    if (a->isWorn != b->isWorn) return a->isWorn;
    if (a->rare != b->rare) return a->rare > b->rare;
    if (a->isOwned != b->isOwned) return a->isOwned;
    return a->id > b->id;
  });
  return list;
}

void FashionManager::changeWornFashion(int mode, int id)
{
  if (mode == kPutOn) {
    // With nothing worn there is no position to clash with, so the id becomes the whole list.
    if (fashionWears.empty()) {
      fashionWears = std::to_string(id);
      return;
    }
    const cocos2d::ValueMap* entry = id == 0 ? nullptr : ValueLookup::findMap(&catalogue, std::to_string(id));
    // An id the catalogue does not know leaves the worn list unchanged.
    if (entry == nullptr) return;
    const int position = ValueLookup::intAt(*entry, "position", 1);
    const std::vector<FashionData*> wornList = getWornFashionList();
    // Without a listed costume worn the list stays as it is and takes the id at its end.
    if (wornList.empty()) {
      fashionWears += ";" + std::to_string(id);
      return;
    }
    std::vector<std::string> kept;
    // The costume worn at the same position comes off (the same one moves to the end).
    for (const FashionData* worn : wornList) {
      // Keeps one costume per position. With 3 at position 1 and 8 at position 2 worn, putting on
      // 5 at position 1 drops 3 and gives "8;5".
      if (worn->position != position) kept.push_back(std::to_string(worn->id));
    }
    kept.push_back(std::to_string(id));
    fashionWears = join(kept);
  } else if (mode == kTakeOff) {
    std::vector<std::string> kept;
    // Works on the raw text, so ids without a listed costume stay in place; an id that is not worn
    // changes nothing.
    for (const std::string& piece : pieces(fashionWears)) {
      if (toInt(piece) != id) kept.push_back(piece);
    }
    fashionWears = join(kept);
  } else if (mode == kClear) {
    fashionWears.clear();
  }
}

bool FashionManager::addOwnedIds(const std::string& ids)
{
  const auto owned = pieces(fashionIds);
  for (const std::string& id : pieces(ids)) {
    // Ids already owned are skipped: "5;9" plus "9;12" becomes "5;9;12".
    if (owned.empty() || !containsText(owned, id)) fashionIds += (fashionIds.empty() ? "" : ";") + id;
  }
  if (saveAndRefresh()) return true;
  cocos2d::log("fashion: the owned costumes were not saved");
  return false;
}

// Stores the ids of the goods, not of the costumes they open; recomputeFlags later matches them
// against each costume's openValue. The save and refresh run even when nothing new was found.
void FashionManager::addOwnedEquipmentIds()
{
  const auto owned = pieces(fashionIds);
  std::string found;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kOwnedEquipment)) {
    const int id = goods->getGoodsId();
    if (containsNumber(owned, id)) continue;
    const bool opens = std::any_of(fashionView.begin(), fashionView.end(),
                                   [id](const FashionData* fashion) { return containsNumber(fashion->openValue, id); });
    if (opens) found += (found.empty() ? "" : ";") + std::to_string(id);
  }
  if (!found.empty()) fashionIds += (fashionIds.empty() ? "" : ";") + found;
  if (!saveAndRefresh()) cocos2d::log("fashion: the costumes opened by equipment were not saved");
}

void FashionManager::recomputeFlags()
{
  const auto owned = pieces(fashionIds);
  const auto worn = pieces(fashionWears);
  for (FashionData* fashion : fashionView) {
    // An empty owned list clears the flag for every costume, whatever its unlock kind.
    if (owned.empty()) {
      fashion->isOwned = false;
    } else if (fashion->unlock == FashionData::kBought) {
      // A bought costume is owned through its own id, any other through one of its goods: with
      // openValue "40" and "41", an owned "41" is enough.
      fashion->isOwned = containsNumber(owned, fashion->id);
    } else {
      fashion->isOwned = std::any_of(fashion->openValue.begin(), fashion->openValue.end(),
                                     [&owned](const std::string& goods) { return containsText(owned, goods); });
    }
    fashion->isWorn = containsNumber(worn, fashion->id);
  }
}

bool FashionManager::saveAndRefresh()
{
  SqlBatch batch{getCreateTableSql(1)};
  // The create statement goes first in the batch, so the delete and insert that follow have a
  // table to work on.
  const SqlBatch save = getSaveSql(1);
  batch.insert(batch.end(), save.begin(), save.end());
  const bool saved = DataController::excSqlVec(batch);
  (void)loadSavedRow(1);
  // Must follow the reread, because the flags are derived from the lists it may have replaced.
  recomputeFlags();
  VornBuffManager::getInstance()->refreshFashionBuffs();
  return saved;
}

bool FashionManager::saveAndDressHero()
{
  SqlBatch batch{getCreateTableSql(1)};
  const SqlBatch save = getSaveSql(1);
  batch.insert(batch.end(), save.begin(), save.end());
  const bool saved = DataController::excSqlVec(batch);
  // Without a hero in play only the save happens. Unlike saveAndRefresh, this neither rereads the
  // row nor updates the flags or buffs, and the hero is dressed even if the save failed.
  if (HeroFigure* hero = HeroFigure::playHero()) hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornEquipment));
  return saved;
}

SqlBatch FashionManager::getSaveSql(int rowId) const
{
  // The delete comes before the insert because id is the primary key and an old row would make the
  // insert fail. The row id is fixed at 1 whatever the argument.
  return {getDeleteSql(rowId),
          {std::string("insert into ") + kTable + " (id, fashionIds, fashionWears) values (?, ?, ?)", {1LL, fashionIds, fashionWears}}};
}

SqlStatement FashionManager::getDeleteSql(int /*rowId*/) { return {std::string("delete from ") + kTable + " where id = ?", {1LL}}; }

void FashionManager::setColumnValue(const std::string& column, const std::string& value)
{
  // Other columns, such as id, are ignored.
  if (column == "fashionIds") fashionIds = value;
  else if (column == "fashionWears") fashionWears = value;
}

SqlBatch FashionManager::getDropTableSql(int kind, bool temp)
{
  // Kinds other than these yield an empty batch, so nothing is dropped.
  if (kind != 1 && kind != 3 && kind != 4 && kind != 5) return {};
  return {{std::string("drop table if exists ") + kTable + (temp ? "_temp" : "") + ";", {}}};
}

void FashionManager::dropTables()
{
  if (!DataController::excSqlVecNoUseTransaction(getDropTableSql(1, false))) cocos2d::log("fashion: the table was not dropped");
  // Runs even when the drop failed; the lists in memory are gone either way.
  resetData();
}

void FashionManager::resetData()
{
  FashionManager* manager = instance();
  if (manager == nullptr) return;
  // The pointer is cleared before the delete, so it never refers to a destroyed manager. The next
  // instance needs loadFashionData again before it has costumes.
  instance() = nullptr;
  delete manager;
}

std::vector<int> FashionManager::wornBuffIds() const
{
  std::vector<int> ids;
  // Follows the worn text, so a costume just put on counts before any save; two worn costumes with
  // the same buff list it twice.
  for (const FashionData* fashion : getWornFashionList()) {
    if (fashion->buff != 0) ids.push_back(fashion->buff);
  }
  return ids;
}
