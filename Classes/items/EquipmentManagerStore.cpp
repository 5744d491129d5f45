/*
 * Keeps the goods held in memory and their SQL rows in step, and carries out the moves and smithy
 * changes that touch both. Table work and full saves gather their statements into one SqlBatch and
 * hand it to DataController in a single call, while moves and upgrades of single goods go through
 * the per-record write, update and delete helpers. Goods tables are split by location and by a
 * temp flag, so a move means deleting the record, changing the location and writing it again.
 * Smithy changes recompute the attributes or suit first, then store the piece, then notify
 * listeners.
 */
#include "items/EquipmentManager.h"

#include "data/DataController.h"
#include "items/GoodsIds.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace {

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

// Erasing from a cocos2d Vector releases the element, so a caller that still uses the object
// afterwards must hold its own reference. An object that is not in the list is ignored.
template <typename T>
void eraseFirst(cocos2d::Vector<T*>& list, T* object)
{
  auto found = std::find(list.begin(), list.end(), object);
  if (found != list.end()) list.erase(found);
}

// With have_id as the primary key a piece has at most one row per wear table, so the "insert or
// replace" used elsewhere changes the wearer instead of adding a second row.
std::string wearCreate(const std::string& table)
{
  return "create table if not exists " + table + " ( have_id integer primary key ,wear_number integer) ;";
}

}  // namespace

// Gives the main table only; saveAllGoods adds "_temp" itself when the temp tables are in use.
std::string EquipmentManager::wearTableName(int mode)
{
  return mode == goods::kDreamMode ? "equip_wear_dl" : (goods::isGoodsMode(mode) ? "equip_wear" : "");
}

std::string EquipmentManager::itemPlusTableName() { return "item_plus_temp"; }

// --- Tables ---

bool EquipmentManager::createTables()
{
  // Both checks must come before the batch runs: the batch creates these tables if they are
  // missing, and afterwards a first start could no longer be told from a later one.
  const bool hadBag = goodsstore::tableExists(EquipmentData::baseTable(false, goods::kBag));
  const bool hadDream = goodsstore::tableExists(EquipmentData::baseTable(false, goods::kDreamBag));
  SqlBatch batch;
  // Each pair is {temp flag, location}. The same list serves the equipment tables here and the
  // item tables below.
  const std::pair<bool, int> firstPairs[] = {{false, 2}, {true, 2}, {false, 8}, {false, 11}, {true, 8}, {true, 11}};
  for (const auto& [temp, location] : firstPairs) append(batch, EquipmentData::makeCreateTableSql(temp, location));
  for (int location : {1, 4, 3, 7, 10, 6, 9, 5, 13, 12}) {
    append(batch, EquipmentData::makeCreateTableSql(false, location));
    append(batch, EquipmentData::makeCreateTableSql(true, location));
  }
  for (const auto& [temp, location] : firstPairs) append(batch, ItemData::getCreateTableSql(temp, location));
  for (int location : {1, 4, 3, 6, 9, 7, 10, 5}) {
    append(batch, ItemData::getCreateTableSql(false, location));
    append(batch, ItemData::getCreateTableSql(true, location));
  }
  for (int mode : {1, 2}) {
    batch.push_back({ItemChoiceData::getCreateTableSql(mode, false), {}});
    batch.push_back({ItemChoiceData::getCreateTableSql(mode, true), {}});
  }
  for (const char* wear : {"equip_wear", "equip_wear_temp", "equip_wear_dl", "equip_wear_dl_temp"}) {
    batch.push_back({wearCreate(wear), {}});
  }
  batch.push_back({"create table if not exists " + itemPlusTableName() +
                       " ( id integer primary key ,one integer DEFAULT 0,two integer DEFAULT 0,three integer DEFAULT 0) ;",
                   {}});
  if (!DataController::excSqlVec(batch)) {
    return false;
  }
  // Seeding needs the tables, so it waits until the batch has succeeded. Each bag is judged by
  // itself: if only the dream bag was missing, only that one is seeded.
  if (!hadBag) seedInitialEquipment(1);
  if (!hadDream) seedInitialEquipment(goods::kDreamMode);
  return true;
}

// Works with the two storage flags forced to main tables and writing enabled, and puts the
// caller's values back at the end. An early return added in between would have to restore them
// too. The worn list is emptied before and after, so seeding leaves it empty.
void EquipmentManager::seedInitialEquipment(int mode)
{
  const bool temp = _useTempTable;
  const bool write = _whriteToDb;
  _useTempTable = false;
  _whriteToDb = true;
  _wearEquipmentVec.clear();
  const std::vector<int> ids = getInitialGoodsIds(mode);
  const int location = goods::bagLocation(mode);
  cocos2d::Vector<EquipmentData*> seeded;
  // Rows are counted as a second guard: a table that already holds at least as many rows as there
  // are starting ids gets nothing more. With 4 ids, 3 rows still lead to seeding and 4 rows do
  // not.
  if (location != 0 && goodsstore::rowCount(EquipmentData::baseTable(false, location)) < static_cast<int>(ids.size())) {
    SqlBatch batch;
    for (int id : ids) {
      auto* equipment = dynamic_cast<EquipmentData*>(createGoodsData(mode, id, true, false));
      // An id that does not yield equipment is passed over, and the rest are still seeded.
      if (!equipment) continue;
      equipment->changeHaveNum(1);
      equipment->setLocation(location);
      equipment->setGoldPoint(true);
      // Mode 2 keeps its goods in the "_temp" tables only: its main tables get the wear rows alone.
      append(batch, equipment->getInsertSql(false));
      equipment->setWorn(true, goods::kStartWearer);
      seeded.pushBack(equipment);
    }
    // The wear rows follow the goods rows in the same batch and use the have id of each piece
    // created above, which is why those pieces are kept in a list.
    const std::string wear = wearTableName(mode);
    for (EquipmentData* equipment : seeded) {
      batch.push_back({"insert or replace into " + wear + " values (?,?) ;",
                       {static_cast<long long>(equipment->getHaveId()), static_cast<long long>(goods::kStartWearer)}});
    }
    if (!DataController::excSqlVec(batch)) cocos2d::log("start equipment of mode %d was not stored", mode);
  }
  _wearEquipmentVec.clear();
  _useTempTable = temp;
  _whriteToDb = write;
}

// Creates whatever is missing first, then adds columns to tables from earlier databases. A failed
// table does not stop the others, but it makes the result false.
bool EquipmentManager::upgradeTables()
{
  if (!createTables()) return false;
  bool ok = true;
  auto alter = [&ok](const std::vector<AlterData>& columns, const std::string& table) {
    // The alter call stands left of "&& ok" on purpose: the other way round, one failure would
    // short-circuit and skip all later tables. A table that does not exist is skipped and does not
    // count as a failure.
    if (goodsstore::tableExists(table)) ok = DataController::alterColumnVec(columns, table) && ok;
  };
  for (const char* wear : {"equip_wear", "equip_wear_temp", "equip_wear_dl", "equip_wear_dl_temp", "equip_wear_el",
                           "equip_wear_el_temp"}) {
    alter({{"wear_number", "integer", "1"}}, wear);
  }
  for (const char* add : {"equip_add", "equip_add_temp"}) {
    alter({{"steal_hp", "integer", "0"}, {"atk_speed", "integer", "0"}}, add);
  }
  std::vector<AlterData> baseColumns;
  for (const char* column : {"base_atk_min", "base_atk_max", "base_hp", "base_def", "price", "sell_price", "new_level",
                             "new_pool", "unlock_reform_num", "new_quality", "new_suit_id"}) {
    baseColumns.push_back({column, "integer", "0"});
  }
  for (int location : {1, 2, 3, 4, 5, 6, 7, 8, 12, 13}) {
    alter(baseColumns, EquipmentData::baseTable(true, location));
    alter(baseColumns, EquipmentData::baseTable(false, location));
  }
  for (int location = 1; location <= 13; ++location) {
    alter({{"new_suit_id", "integer", "0"}}, ItemData::tableName(true, location));
    alter({{"new_suit_id", "integer", "0"}}, ItemData::tableName(false, location));
  }
  return ok;
}

SqlBatch EquipmentManager::getDropTableSql(bool temp, int location) const
{
  return EquipmentData::makeDropSql(temp, location);
}

bool EquipmentManager::dropTables()
{
  SqlBatch batch;
  std::vector<std::pair<bool, int>> pairs = {{false, 2}, {true, 2}, {false, 8}, {true, 8}, {false, 11}, {true, 11},
                                             {false, 1}, {true, 1}};
  for (int location : {4, 12, 13, 3, 7, 10, 6, 9, 5}) {
    pairs.push_back({false, location});
    pairs.push_back({true, location});
  }
  for (const auto& [temp, location] : pairs) {
    append(batch, getDropTableSql(temp, location));
    append(batch, ItemData::getDropTableSql(temp, location));
  }
  append(batch, ItemChoiceData::getDropTableSql(false));
  append(batch, ItemChoiceData::getDropTableSql(true));
  batch.push_back({"drop table if exists " + itemPlusTableName() + " ;", {}});
  // One transaction: a failure leaves every goods table in place.
  const bool ok = DataController::excSqlVec(batch);
  _warehouseGoodsVec.clear();
  _shopGoods[4].clear();
  _rackEquipmentVec.clear();
  _displayEquipmentVec.clear();
  return ok;
}

// The item plus table has no variant per mode or location, so clearing any of the three bag
// locations empties it as a whole.
SqlBatch EquipmentManager::getDeleteAllSql(int mode, bool temp, int location) const
{
  SqlBatch batch = EquipmentData::makeDeleteAllDataSql(temp, location);
  append(batch, ItemData::getDeleteAllSql(temp, location));
  append(batch, ItemChoiceData::getDeleteAllSql(mode, temp));
  if (location == goods::kBag || location == goods::kDreamBag || location == goods::kFurtherBag) {
    batch.push_back({"delete from " + itemPlusTableName() + " ;", {}});
  }
  return batch;
}

SqlBatch EquipmentManager::itemChoiceSaveSql(int mode) const
{
  SqlBatch batch;
  for (ItemChoiceData* slot : _itemChoiceVec) batch.push_back(ItemChoiceData::getInsertSql(slot, mode, _useTempTable));
  return batch;
}

// Rewrites a bag completely: the delete statements come first and the inserts from the lists in
// memory follow, so goods no longer in those lists lose their rows. The order matters, as deletes
// placed last would remove what was just inserted. A mode without a bag location has nothing to
// store and counts as success.
bool EquipmentManager::saveAllGoods(int mode)
{
  const int location = goods::bagLocation(mode);
  if (location == 0) return true;
  SqlBatch batch = getDeleteAllSql(mode, _useTempTable, location);
  for (EquipmentData* equipment : _equipmentVec) append(batch, equipment->getInsertSql(_useTempTable));
  for (ItemData* item : _itemVec) append(batch, item->getInsertSql(_useTempTable));
  const std::string wear = wearTableName(mode) + (_useTempTable ? "_temp" : "");
  for (EquipmentData* worn : _wearEquipmentVec) {
    batch.push_back({"insert or replace into " + wear + " values (?,?) ;",
                     {static_cast<long long>(worn->getHaveId()), static_cast<long long>(worn->getWearerId())}});
  }
  append(batch, itemChoiceSaveSql(mode));
  // The item plus selection is written along only when saving to the temp tables; otherwise
  // saveItemPlusUse is the way to store it.
  if (_useTempTable) append(batch, getItemPlusSql());
  return DataController::excSqlVec(batch);
}

// Builds a replacement for the table's single row, id 0. Columns are named only for the items
// present, so two items give "(id,one,two) values (?,?,?)" and column three takes its default 0.
// An empty list still writes the row, with all three columns at 0.
SqlBatch EquipmentManager::getItemPlusSql() const
{
  SqlBatch batch{{"delete from " + itemPlusTableName() + " ;", {}}};
  // The column names below cover three entries, so a longer list must not reach the loop. It is
  // logged and stored as a row of zeros, which loads back as no selection.
  if (_itemPlusVec.size() > 3) {
    cocos2d::log("------------------saveItemPlusUse  use item plus err");
    batch.push_back({"insert into " + itemPlusTableName() + " (id) values (0) ;", {}});
    return batch;
  }
  std::string columns = "id";
  std::string marks = "?";
  std::vector<SqlValue> values;
  values.emplace_back(0LL);
  const char* names[] = {"one", "two", "three"};
  for (ssize_t i = 0; i < _itemPlusVec.size(); ++i) {
    columns += std::string(",") + names[i];
    marks += ",?";
    values.emplace_back(static_cast<long long>(_itemPlusVec.at(i)->getGoodsId()));
  }
  batch.push_back({"insert into " + itemPlusTableName() + " (" + columns + ") values (" + marks + ") ;", values});
  return batch;
}

void EquipmentManager::loadItemPlusUse(int mode)
{
  loadItemPlusIds(mode, goodsstore::query({"select * from " + itemPlusTableName() + " ;", {}}));
  notifyWornChanged();
}

// Rebuilds the list from the first row alone. A 0 or a missing column means an unused place, and
// later items move up: ids 7, 0, 9 load as a list of two. The list is cleared even when there are
// no rows.
void EquipmentManager::loadItemPlusIds(int mode, const std::vector<SqlRow>& rows)
{
  _itemPlusVec.clear();
  if (rows.empty()) return;
  for (const char* column : {"one", "two", "three"}) {
    const auto found = rows.front().find(column);
    const int id = found == rows.front().end() ? 0 : goodstables::toInt(found->second);
    if (id == 0) continue;
    if (auto* item = dynamic_cast<ItemData*>(createGoodsData(mode, id, true, false))) {
      item->changeHaveNum(1);
      _itemPlusVec.pushBack(item);
    }
  }
}

bool EquipmentManager::saveItemPlusUse() { return DataController::excSqlVec(getItemPlusSql()); }

// Listeners are told whether or not the save succeeded, because the list in memory has changed
// either way. The return value reports only the save.
bool EquipmentManager::clearItemPlusUse()
{
  _itemPlusVec.clear();
  const bool saved = saveItemPlusUse();
  notifyWornChanged();
  return saved;
}

// --- Warehouse, home display, shops ---

bool EquipmentManager::switchWarehouse(int /*mode*/, GoodsData* goods)
{
  if (!goods) return false;
  // The lists may hold the last reference, and erasing from one would then destroy the object
  // while it is still in use. The extra reference lasts until the end of the method.
  goods->retain();
  if (goods->getLocation() == goods::kWarehouse) {
    if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
      // The record is deleted while the goods still carry the old location and written after the
      // new one is set. Swapping these steps would aim the delete at the wrong location's table.
      deleteGoodsRecord(goods);
      goods->setLocation(goods::kBag);
      writeGoodsRecord(goods);
      _equipmentVec.pushBack(equipment);
      sortBagEquipments();
    } else if (auto* item = dynamic_cast<ItemData*>(goods)) {
      // Items of the same id are merged into one stack: 5 in the bag and 3 coming back become 8,
      // and the incoming record is deleted. Codex items skip the search and keep a record each.
      ItemData* owned = item->getItemType() == goods::kItemTypeCodex ? nullptr : findItemData(1, item->getGoodsId(), false);
      if (owned) {
        owned->changeHaveNum(owned->getHaveNum() + item->getHaveNum());
        updateGoodsRecord(owned);
        deleteGoodsRecord(item);
      } else {
        deleteGoodsRecord(item);
        item->setLocation(goods::kBag);
        writeGoodsRecord(item);
        _itemVec.pushBack(item);
        sortBagItems();
      }
    }
    eraseFirst(_warehouseGoodsVec, goods);
  } else if (goods->getLocation() == goods::kBag) {
    if (auto* item = dynamic_cast<ItemData*>(goods)) {
      // Same merging rule towards the warehouse: a stack already stored there takes over the
      // count, and codex items always stay separate.
      GoodsData* stored = item->getItemType() == goods::kItemTypeCodex ? nullptr : findWarehouseGoods(item->getGoodsId());
      if (stored) {
        stored->changeHaveNum(stored->getHaveNum() + item->getHaveNum());
        updateGoodsRecord(stored);
        deleteGoodsRecord(item);
      } else {
        deleteGoodsRecord(item);
        item->setLocation(goods::kWarehouse);
        writeGoodsRecord(item);
        _warehouseGoodsVec.pushBack(item);
      }
      eraseFirst(_itemVec, item);
    } else if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
      // Worn equipment is taken off before it leaves the bag, so that nothing in the warehouse is
      // still being worn.
      takeOffEquipment(equipment);
      deleteGoodsRecord(goods);
      goods->setLocation(goods::kWarehouse);
      writeGoodsRecord(goods);
      eraseFirst(_equipmentVec, equipment);
      _warehouseGoodsVec.pushBack(goods);
    }
    sortWarehouseGoods();
  }
  goods->release();
  return true;
}

// Puts a bag piece on the rack or display, or takes a shown piece back to the bag. When taking
// back, rack must name the list that holds the piece, since the erase at the end searches only
// that list.
bool EquipmentManager::switchHomeDisplay(EquipmentData* equipment, bool rack)
{
  if (!equipment) return false;
  auto& place = rack ? _rackEquipmentVec : _displayEquipmentVec;
  EquipmentData* back = nullptr;
  equipment->retain();
  if (equipment->getLocation() == goods::kBag) {
    takeOffEquipment(equipment);
    deleteGoodsRecord(equipment);
    equipment->setLocation(rack ? goods::kRack : goods::kDisplay);
    writeGoodsRecord(equipment);
    eraseFirst(_equipmentVec, equipment);
    // A place shows one piece per goods id, so an equal one already there is sent back to the bag.
    // The search runs before the new piece is added; otherwise it would find the new piece itself.
    for (EquipmentData* shown : place) {
      if (shown->getGoodsId() == equipment->getGoodsId()) back = shown;
    }
    place.pushBack(equipment);
  } else if (equipment->getLocation() == goods::kRack || equipment->getLocation() == goods::kDisplay) {
    back = equipment;
  }
  if (back) {
    back->retain();
    deleteGoodsRecord(back);
    back->setLocation(goods::kBag);
    writeGoodsRecord(back);
    _equipmentVec.pushBack(back);
    eraseFirst(place, back);
    sortBagEquipments();
    back->release();
  }
  equipment->release();
  return true;
}

// For a valid shop the map lookup creates an empty list on first use, so null means only that kind
// is not a shop location. The const overload cannot insert and also returns null for a shop that
// has no list yet.
cocos2d::Vector<GoodsData*>* EquipmentManager::shopList(int kind)
{
  return goods::isShopLocation(kind) ? &_shopGoods[kind] : nullptr;
}

const cocos2d::Vector<GoodsData*>* EquipmentManager::shopList(int kind) const
{
  const auto found = _shopGoods.find(kind);
  return goods::isShopLocation(kind) && found != _shopGoods.end() ? &found->second : nullptr;
}

cocos2d::Vector<GoodsData*> EquipmentManager::getShopGoodsList(int kind) const
{
  const auto* list = shopList(kind);
  return list ? *list : cocos2d::Vector<GoodsData*>();
}

// The spinner shop is replaced by the new list, while other shops add to what they have. Old rows
// are deleted ahead of the inserts in the same batch. An empty batch counts as success.
bool EquipmentManager::addShopGoods(int kind, const cocos2d::Vector<GoodsData*>& list)
{
  auto* shop = shopList(kind);
  if (!shop) return false;
  SqlBatch batch;
  if (kind == goods::kSpinnerShop) {
    for (GoodsData* old : *shop) append(batch, old->getDeleteSql(_useTempTable));
    shop->clear();
  }
  for (GoodsData* goods : list) {
    shop->pushBack(goods);
    // The location must be set before the insert statement is built, because it belongs to the
    // stored place of the goods.
    goods->setLocation(kind);
    append(batch, goods->getInsertSql(_useTempTable));
  }
  return batch.empty() || DataController::excSqlVec(batch);
}

// Empties the shop's rows in both the temp and the main tables, whichever set is currently in use.
bool EquipmentManager::clearShopGoods(int kind)
{
  auto* shop = shopList(kind);
  if (!shop) return false;
  SqlBatch batch = EquipmentData::makeDeleteAllDataSql(true, kind);
  append(batch, EquipmentData::makeDeleteAllDataSql(false, kind));
  append(batch, ItemData::getDeleteAllSql(true, kind));
  append(batch, ItemData::getDeleteAllSql(false, kind));
  shop->clear();
  return DataController::excSqlVec(batch);
}

// Deletes the record of any goods, but only shop lists are searched for the object; goods at other
// locations stay in their lists. The extra reference keeps the object alive through the erase.
void EquipmentManager::removeFromLocationList(GoodsData* goods)
{
  if (!goods) return;
  goods->retain();
  (void)deleteGoodsRecord(goods);
  if (auto* shop = shopList(goods->getLocation())) eraseFirst(*shop, goods);
  goods->release();
}

// --- Smithy ---

void EquipmentManager::strengthenEquipment(EquipmentData* equipment, EquipmentData* material, bool success)
{
  if (!equipment || !material || equipment->getStrengthenLevel() >= goods::kMaxStrengthenLevel) return;
  removeGoods(material);
  if (!success) return;
  const int s = equipment->getStrengthenLevel();
  // The bonus belongs to a level and is not cumulative: going from 3 to 4 takes the level 3 bonus
  // off each random attribute and adds the level 4 one. Adding without the subtraction would count
  // both.
  BaseData* before = getStrengthenBonus(s, equipment->level, false);
  BaseData* after = getStrengthenBonus(s + 1, equipment->level, false);
  equipment->setStrengthenLevel(s + 1);
  for (BaseData* record : equipment->getRandAttrs()) {
    record->reduceStrengthen(before);
    record->addStrengthen(after);
  }
  equipment->updateAttribute();
  writeGoodsRecord(equipment);
  notifyIfWorn(equipment);
}

void EquipmentManager::reformAttribute(EquipmentData* equipment, int index, bool keepCount)
{
  if (!equipment || index < 0 || index >= static_cast<int>(equipment->getRandAttrs().size())) return;
  BaseData* record = equipment->getRandAttrs().at(index);
  record->resetData();
  const bool pet = equipment->getPart() >= 11 && equipment->getPart() <= 14;
  // Rolled afresh: the other records' attributes are not kept out.
  record->createRendom(equipment->level, {}, pet ? 1 : 0);
  record->reform = true;
  // The fresh roll carries no strengthening, so the bonus for the piece's current level is added
  // again; the level itself is kept.
  if (equipment->getStrengthenLevel() > 0) {
    record->addStrengthen(getStrengthenBonus(equipment->getStrengthenLevel(), equipment->level, pet));
  }
  if (!keepCount) equipment->setReformNum(equipment->getReformNum() + 1);
  equipment->updateAttribute();
  writeGoodsRecord(equipment);
  notifyIfWorn(equipment);
}

// Step -1 means the current strengthen level. The price grows by half the base per step: at goods
// level 2 the base is 4 * 1 + 10 = 14, so step 0 costs 14, step 1 costs 21 and step 2 costs 28.
int EquipmentManager::getStrengthenCost(const GoodsData* equipment, int step)
{
  const int g = equipment->level;
  const int k = step == -1 ? equipment->getStrengthenLevel() : step;
  return static_cast<int>(std::round(static_cast<float>(4 * (g - 1) + 10) * (1.0f + static_cast<float>(k) / 2.0f)));
}

// Adds up the steps already paid plus half the base price, then gives back 70 percent, rounded up.
// At goods level 2 and strengthen level 2: 14 + 21 + 7 = 42, times 0.7 is 29.4, so 30. An
// unstrengthened piece still returns 5, from the half base of 7.
int EquipmentManager::getStrengthenRefund(const GoodsData* equipment)
{
  int sum = 0;
  for (int k = 0; k < equipment->getStrengthenLevel(); ++k) sum += getStrengthenCost(equipment, k);
  const float half = std::round(static_cast<float>(getStrengthenCost(equipment, 0)) * 0.5f);
  const int t = static_cast<int>(static_cast<float>(sum) + half);
  return static_cast<int>(std::ceil(0.7 * t));
}

// Steps count from 1, so step 1 reads the first price in the list. No value comes back for an
// unknown goods level, a missing list or a step outside it. below6 is set before these checks and
// is valid even then.
std::optional<int> EquipmentManager::getPetUpgradePrice(int goodsLevel, int step, bool& below6)
{
  below6 = step < 6;
  const cocos2d::ValueMap& table = cachedTable("petUpGradePrice.plist");
  const cocos2d::ValueMap* entry = goodstables::entry(table, goodsLevel);
  if (!entry) return std::nullopt;
  const auto found = entry->find("upgrade_price");
  if (found == entry->end() || found->second.getType() != cocos2d::Value::Type::VECTOR) return std::nullopt;
  const auto& prices = found->second.asValueVector();
  if (step < 1 || step > static_cast<int>(prices.size())) return std::nullopt;
  return goodstables::toInt(prices[static_cast<size_t>(step - 1)].asString());
}

void EquipmentManager::upgradeEquipmentQuality(int haveId)
{
  EquipmentData* equipment = findBagEquipmentByHaveId(haveId);
  if (!equipment) return;
  BaseData* added = equipment->upgradeQuality();
  // An attribute gained by the upgrade starts without strengthening, so it gets the bonus of the
  // piece's current level to match the older ones. No new attribute means nothing to add.
  if (added && equipment->getStrengthenLevel() > 0) {
    added->addStrengthen(getStrengthenBonus(equipment->getStrengthenLevel(), equipment->level, equipment->isPetEquipment()));
  }
  equipment->updateAttribute();
  writeGoodsRecord(equipment);
  notifySuitsChanged();
  notifyIfWorn(equipment);
  // The flag tells the listener which change took place: true for a quality upgrade, false for a
  // suit change.
  if (_forged) _forged(true);
}

void EquipmentManager::changeEquipmentSuit(int haveId, int codexId)
{
  EquipmentData* equipment = findBagEquipmentByHaveId(haveId);
  if (!equipment || codexId <= 0) return;
  equipment->setSuit(codexId);
  writeGoodsRecord(equipment);
  notifySuitsChanged();
  notifyIfWorn(equipment);
  if (_forged) _forged(false);
}

void EquipmentManager::onEnchantChanged(GoodsData* goods)
{
  if (!goods || !goods->isEquipment()) return;
  // The enchant rows are deleted only while database writing is on; the notifications below do not
  // depend on that. The enchant callback needs an enchant attribute on the piece, whereas the worn
  // notice is given without one.
  if (_whriteToDb) runWrite(goods->getDeleteEnchantSql(_useTempTable));
  const auto* equipment = dynamic_cast<const EquipmentData*>(goods);
  if (equipment && equipment->getEnchantAttr() && _enchanted) _enchanted();
  notifyIfWorn(goods);
}
