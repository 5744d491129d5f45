/*
 * Keeps the state of a paid offer in memory and in one database row, and turns a plist of
 * milestones into a sorted list of entries to claim. The plist is read and filtered when the
 * single instance is built; the stored row comes in separately, through loadSavedRow or
 * loadRowOnce. The record of claimed ids is handed to each entry as the list is built, so the row
 * has to be loaded before that. Claims and purchases write the whole row through getSaveSqlVec,
 * and a delivered purchase rebuilds the list and announces it with kRefreshEvent.
 */
#include "shop/ExploreSupplyManager.h"
#include "data/ValueLookup.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "items/MultifunctionControlManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr const char* kTable = "table_explore_supply";
constexpr const char* kPaidColumn = "COL_NAME_ADVENTURER_SUPPLY_IS_PAY";
constexpr const char* kTimeColumn = "COL_NAME_ADVENTURER_SUPPLY_TIME";
constexpr const char* kRecordColumn = "COL_NAME_ADVENTURER_SUPPLY_REWARD_RECORD";

constexpr const char* kSupplyTable = "explorerSupply.plist";
// Stated bounds of the supply rows: ids, a difficulty and the floor it asks, the diamonds and the
// counts of goods one claim gives (a shop row's stock at most). A row that asks a difficulty or a
// floor out of range is left out; a refused reward gives nothing.
constexpr TableRange kSupplyIdRange{1, 1000, 1};
constexpr TableRange kDifficultyRange{1, 4, 1};
constexpr TableRange kFloorRange{0, 400, 0};
constexpr TableRange kDiamondsRange{0, 100000, 0};
constexpr TableRange kCountRange{0, 999, 0};

ExploreSupplyManager* instance = nullptr;

// Works on its own copy of the table and returns what is left of it. A bad id, difficulty or floor
// costs the whole row, while a bad reward cell leaves the row in place, which is why the results
// of keepCell are dropped.
cocos2d::ValueMap checkedSupply(cocos2d::ValueMap table)
{
  leaveOutRowsKeyedOutside(table, kSupplyTable, kSupplyIdRange);
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    if (!kDifficultyRange.admitsCell(row, "mode", kSupplyTable, id) || !kFloorRange.admitsCell(row, "layer", kSupplyTable, id)) {
      return false;
    }
    (void)kDiamondsRange.keepCell(row, "diamonds", kSupplyTable, id);
    const auto goods = row.find("Item");
    // Rows without an "Item" map are valid too; the type check keeps asValueMap from being called
    // on another kind of value.
    if (goods != row.end() && goods->second.getType() == cocos2d::Value::Type::MAP) {
      for (const char* key : {"value1", "value2"}) (void)kCountRange.keepCell(goods->second.asValueMap(), key, kSupplyTable, id);
    }
    return true;
  });
  return table;
}

std::string tableName() { return DataController::makeTableName(kTable, false); }

}  // namespace

// Builds the manager on the first call and keeps the reference that new gives it, as there is no
// autorelease; resetData gives that reference back. The saved row is not read here, so until it is
// loaded the paid state is 0 and the record is empty.
ExploreSupplyManager* ExploreSupplyManager::getInstance()
{
  if (!instance) {
    instance = new ExploreSupplyManager();
    instance->init();
    auto* files = cocos2d::FileUtils::getInstance();
    if (files->isFileExist(kSupplyTable)) instance->_plist = checkedSupply(files->getValueMapFromFile(kSupplyTable));
  }
  return instance;
}

void ExploreSupplyManager::resetData()
{
  if (!instance) return;
  // The fields are emptied before the release, so whoever still retains the old object finds no
  // paid state or claims in it.
  instance->_unlockValue = 0;
  instance->_supplyString.clear();
  instance->_rewardRecord.clear();
  instance->release();
  instance = nullptr;
}

bool ExploreSupplyManager::setUnlockValue(int value)
{
  // Memory changes before the write and is not rolled back here when save returns false. The
  // caller has to act on the result, as deliverPurchase does.
  _unlockValue = value;
  return save();
}

bool ExploreSupplyManager::setSupplyString(const std::string& text)
{
  _supplyString = text;
  return save();
}

bool ExploreSupplyManager::setRewardRecord(const std::string& record)
{
  _rewardRecord = record;
  return save();
}

bool ExploreSupplyManager::save()
{
  const bool saved = DataController::excSqlVec(getSaveSqlVec());
  if (!saved) cocos2d::log("adventurer supply: the row was not saved");
  return saved;
}

void ExploreSupplyManager::createTable()
{
  const std::string table = tableName();
  if (!DataController::excSqlVec({{"create table if not exists " + table + " ( id integer primary key default 1 , " +
                                       kPaidColumn + " integer default 0 ," + kTimeColumn + " text default ''," +
                                       kRecordColumn + " text default '');",
                                   {}}})) {
    cocos2d::log("adventurer supply: %s could not be created", table.c_str());
  }
}

bool ExploreSupplyManager::createTables()
{
  createTable();
  return true;
}

// Reads row 1 whatever id is passed, since getSaveSqlVec writes no other. The loaded flag is set
// before the query, so loadRowOnce does not ask again even when nothing was found; without a row
// the members keep their values.
bool ExploreSupplyManager::loadSavedRow(int /*id*/)
{
  _rowLoaded = true;
  const auto rows = DataController::selectExc({"select * from " + tableName() + " where id = ?", {1LL}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    for (const auto& [column, text] : row) setColumnValue(column, text);
  }
  return true;
}

void ExploreSupplyManager::loadRowOnce()
{
  if (_rowLoaded) return;
  (void)createTables();
  (void)loadSavedRow(1);
}

void ExploreSupplyManager::setColumnValue(const std::string& column, const std::string& text)
{
  // An empty text leaves the member as it is, so a column still at its '' default changes nothing.
  if (column.empty() || text.empty()) return;
  if (column == kPaidColumn) {
    _unlockValue = std::atoi(text.c_str());
  } else if (column == kTimeColumn) {
    _supplyString = text;
  } else if (column == kRecordColumn) {
    _rewardRecord = text;
  }
}

// Replaces the row by deleting and inserting it, so it writes all three values from memory every
// time. A caller that has not loaded the row first would overwrite the stored deadline and claims
// with empty ones. Both statements belong in one batch, as the delete alone would lose the row.
SqlBatch ExploreSupplyManager::getSaveSqlVec() const
{
  const std::string table = tableName();
  return {{"delete from " + table + " where id = ?;", {1LL}},
          {"insert into " + table + " (id, " + kPaidColumn + ", " + kTimeColumn + ", " + kRecordColumn +
               ") values (1, ?, ?, ?)",
           {static_cast<long long>(_unlockValue), _supplyString, _rewardRecord}}};
}

SqlBatch ExploreSupplyManager::getDropTableSqlVec(int kind, bool temp)
{
  // For any other kind the batch is empty, which leaves the table standing.
  if (kind != 1 && kind != 3 && kind != 4 && kind != 5) return {};
  return {{"drop table if exists " + DataController::makeTableName(kTable, temp) + ";", {}}};
}

void ExploreSupplyManager::dropTables()
{
  if (!DataController::excSqlVecNoUseTransaction(getDropTableSqlVec(1, false))) {
    cocos2d::log("adventurer supply: the table was not dropped");
  }
  // Stays the last statement, because it releases the instance and may destroy this object.
  resetData();
}

void ExploreSupplyManager::refreshSupplyList()
{
  buildSupplyList();
  sortSupplyList();
}

// Rebuilds the entries from the plist and the current record. The keys are strings in an unordered
// map, so they are turned into numbers before sorting; as text, "10" would come before "2". Ids
// for which no entry can be created are skipped.
void ExploreSupplyManager::buildSupplyList()
{
  _supplyList.clear();
  std::vector<int> ids;
  for (const auto& entry : _plist) ids.push_back(std::atoi(entry.first.c_str()));
  std::sort(ids.begin(), ids.end());
  for (int id : ids) {
    if (SupplyDataRef* entry = SupplyDataRef::create(id, _rewardRecord)) _supplyList.pushBack(entry);
  }
}

// Puts entries ready to claim first, then those not yet reached, then the claimed ones, each group
// by rising id. With 1 claimed, 2 not reached and 3 ready, the order becomes 3, 2, 1.
void ExploreSupplyManager::sortSupplyList()
{
  if (_supplyList.size() < 2) return;
  std::sort(_supplyList.begin(), _supplyList.end(), [](SupplyDataRef* a, SupplyDataRef* b) {
    const bool readyA = a->canReceive() && !a->isReceived();
    const bool readyB = b->canReceive() && !b->isReceived();
    if (readyA != readyB) return readyA;
    if (a->isReceived() != b->isReceived()) return !a->isReceived();
    return a->getId() < b->getId();
  });
}

// Changes only the entry in the list; the record that gets saved is extended in claim.
void ExploreSupplyManager::markRewardClaimed(int id)
{
  for (SupplyDataRef* entry : _supplyList) {
    if (entry->getId() == id) {
      entry->setReceived(true);
      break;
    }
  }
  sortSupplyList();
}

bool ExploreSupplyManager::hasClaimableSupply()
{
  if (_supplyList.empty()) buildSupplyList();
  return std::any_of(_supplyList.begin(), _supplyList.end(),
                     [](SupplyDataRef* entry) { return entry->canReceive() && !entry->isReceived(); });
}

// An empty plist counts as all claimed, since all_of is true for an empty list, whereas
// hasClaimableSupply answers false for it.
bool ExploreSupplyManager::isAllClaimed()
{
  if (_supplyList.empty()) buildSupplyList();
  return std::all_of(_supplyList.begin(), _supplyList.end(), [](SupplyDataRef* entry) { return entry->isReceived(); });
}

std::string ExploreSupplyManager::appendClaim(const std::string& record, int id)
{
  return record.empty() ? std::to_string(id) : record + "_" + std::to_string(id);
}

// Compares whole pieces between the underscores, so id 1 is not found in "11_21" as a plain text
// search would do.
bool ExploreSupplyManager::recordHas(const std::string& record, int id)
{
  for (const std::string& piece : ValueLookup::fields(record, '_')) {
    if (!piece.empty() && std::atoi(piece.c_str()) == id) return true;
  }
  return false;
}

long long ExploreSupplyManager::getDeadline() const { return std::atoll(_supplyString.c_str()); }

// Leaves out goods whose id or count is 0 and puts a semicolon only between parts. 50 diamonds and
// two of goods 7 give "93002,50;7,2"; without the diamonds it is "7,2".
std::string ExploreSupplyManager::rewardText(const SupplyDataRef& entry)
{
  std::string text;
  if (entry.getDiamonds() > 0) text = "93002," + std::to_string(entry.getDiamonds());
  for (const auto& [goodsId, count] : {std::pair{entry.getItemID1(), entry.getValue1()},
                                       std::pair{entry.getItemID2(), entry.getValue2()}}) {
    if (goodsId == 0 || count == 0) continue;
    text += (text.empty() ? "" : ";") + std::to_string(goodsId) + "," + std::to_string(count);
  }
  return text;
}

ExploreSupplyManager::ClaimResult ExploreSupplyManager::claim(int id, std::function<void()> recorded)
{
  if (_supplyList.empty()) buildSupplyList();
  SupplyDataRef* entry = nullptr;
  for (SupplyDataRef* candidate : _supplyList) {
    if (candidate->getId() == id) entry = candidate;
  }
  if (!entry || !entry->canReceive()) return ClaimResult::NotClaimable;
  // The record is asked as well as the entry, because the list may have been built from an older
  // record.
  if (entry->isReceived() || recordHas(_rewardRecord, id)) return ClaimResult::AlreadyClaimed;
  const std::string text = rewardText(*entry);
  const std::string oldRecord = _rewardRecord;
  // The new id is put into the record just long enough to build the batch, then taken out again.
  // With "3_1" and id 7 the batch writes "3_1_7" while memory stays at "3_1" until done runs, so a
  // failed or postponed grant leaves the reward unclaimed in memory.
  _rewardRecord = appendClaim(oldRecord, id);
  const SqlBatch record = getSaveSqlVec();
  _rewardRecord = oldRecord;
  // Runs when the grant was saved; the entry may have been rebuilt away by then, so only its id is kept.
  auto done = [this, id, recorded] {
    if (!recordHas(_rewardRecord, id)) _rewardRecord = appendClaim(_rewardRecord, id);
    markRewardClaimed(id);
    if (recorded) recorded();
  };
  if (text.empty()) {
    // With nothing to grant there is no grant transaction to join, so the claim is written on its
    // own.
    if (!DataController::excSqlVec(record)) {
      cocos2d::log("adventurer supply: the claim of %d was not saved", id);
      return ClaimResult::SaveFailed;
    }
    done();
    return ClaimResult::Claimed;
  }
  // The claim is saved in the grant's own transaction. A bag without room shows the goods dialog,
  // and the claim is recorded only when that dialog grants.
  auto answer = std::make_shared<std::optional<bool>>();
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      text,
      [answer, done](bool granted) {
        *answer = granted;
        if (granted) done();
      },
      false, MultifunctionControlManager::kGrantAndView, false, record);
  if (!answer->has_value()) return ClaimResult::BagFull;
  return **answer ? ClaimResult::Claimed : ClaimResult::SaveFailed;
}

SqlBatch ExploreSupplyManager::purchaseSqlVec()
{
  // The row's deadline and claims go into the purchase's write as stored.
  loadRowOnce();
  const int unlocked = _unlockValue;
  // Set to 1 only while the batch is built and then put back, so an uncommitted purchase does not
  // show as paid.
  _unlockValue = 1;
  SqlBatch batch = getSaveSqlVec();
  _unlockValue = unlocked;
  return batch;
}

// Brings memory in line with a row already committed, so it writes nothing itself.
void ExploreSupplyManager::notePurchaseSaved()
{
  _unlockValue = 1;
  refreshSupplyList();
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
}

bool ExploreSupplyManager::deliverPurchase()
{
  loadRowOnce();
  if (!setUnlockValue(1)) {
    // setUnlockValue has already put 1 into memory, so a failed write has to be undone here or the
    // supply would look paid until the next load.
    _unlockValue = 0;
    return false;
  }
  refreshSupplyList();
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
  return true;
}
