/*
 * Loads a save's goods into memory, builds new goods from ids and serves the data tables both
 * depend on. updateData drives a load: it fills the lists from the mode's stored tables, raises
 * the have-id counter to the highest id read, then applies worn rows, item pluses and choice
 * slots. Later steps build on earlier ones, so their order matters. The table getters share one
 * cache keyed by file name, while the forging, codex and upgrade tables are read up front into
 * members. copyGoodsTables and cleanBagTables change only stored tables and leave the loaded lists
 * alone.
 */
#include "items/EquipmentManager.h"

#include "data/BaseData.h"
#include "data/ConfigTableRanges.h"
#include "data/DataController.h"
#include "items/EquipmentTableRanges.h"
#include "items/GoodsIds.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"
#include "items/ItemEffects.h"
#include "items/Retained.h"
#include "items/SuitStateLink.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"

#include <cmath>

EquipmentManager* EquipmentManager::getInstance()
{
  // Built on first use and not deleted here, so pointers to it stay good for the whole run.
  // Nothing reached from the constructor may call getInstance, because this static is still being
  // initialized then.
  static EquipmentManager* instance = [] {
    auto* manager = new EquipmentManager();
    manager->loadUpgradeTables();
    ItemEffects::installBuiltIns();
    return manager;
  }();
  return instance;
}

EquipmentManager::EquipmentManager()
{
  Node::init();
  reloadTables();
  // Random attributes roll from the checked zone tables kept here.
  BaseData::setZoneTables([](int table) {
    // The lookup runs at roll time, not when the callback is installed, so a reloaded or replaced
    // table is picked up. Table 1 is the pet table; any other number reads the equipment zones.
    EquipmentManager* goods = EquipmentManager::getInstance();
    return &(table == 1 ? goods->getPetAddDict() : goods->getEquipmentZoneDict());
  });
}

void EquipmentManager::reloadTables()
{
  auto* files = cocos2d::FileUtils::getInstance();
  // Destroys the cached maps, so references handed out earlier by the table getters must not be
  // used after a reload.
  _tableCache.clear();
  // A second copy, apart from the cached one behind getEquipmentZoneDict; replacing the cached
  // table does not change this one.
  _equipmentZoneMap = files->getValueMapFromFile("equipmentZone.plist");
  goodstables::keepZonesInRange(_equipmentZoneMap, "equipmentZone.plist");
  _equipForgingMap = files->getValueMapFromFile("equipForging.plist");
  goodstables::keepForgingInRange(_equipForgingMap, "equipForging.plist");
  _baodianDict = files->getValueMapFromFile("baodian.plist");
  goodstables::keepCodexInRange(_baodianDict, "baodian.plist");
  _baoDianDropListMap = files->getValueMapFromFile("baoDianDropList.plist");
  // Needs the codex read and checked just above, since the drop lists are checked against it.
  goodstables::keepCodexDropsInRange(_baoDianDropListMap, "baoDianDropList.plist", _baodianDict);
  loadUpgradeTables();
}

// Returns a reference into a std::map, whose nodes do not move, so it survives later loads of
// other tables. It ends when the entry is erased or the cache is cleared.
const cocos2d::ValueMap& EquipmentManager::cachedTable(const std::string& file)
{
  auto found = _tableCache.find(file);
  if (found == _tableCache.end()) {
    cocos2d::ValueMap loaded = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
    // A file that cannot be read is not kept: the next call reads it again.
    static const cocos2d::ValueMap kUnread;
    // Tests the raw file content, before the range checks below; a table those checks leave empty
    // is still cached.
    if (loaded.empty()) return kUnread;
    found = _tableCache.emplace(file, std::move(loaded)).first;
    // Range checks run once, as a file enters the cache. Tables put in through useTable or
    // overrideTable are found above and skip them.
    if (file == "petAdd.plist" || file == "equipmentZone.plist") {
      goodstables::keepZonesInRange(found->second, file);
    } else if (file == "suitSkill.plist") {
      goodstables::keepSuitSkillsInRange(found->second, file);
    } else if (file == "repair.plist") {
      found->second = configtables::checked(file, std::move(found->second));
    } else if (file.rfind("itemsAttribute", 0) == 0 || file.rfind("equipmentAttribute", 0) == 0 || file == "petEquipment.plist" ||
               file == "petUpGradePrice.plist") {
      // The rfind(..., 0) == 0 tests match a prefix, so one test covers both the plain file and
      // its "_dl" variant.
      goodstables::keepGoodsInRange(found->second, file);
    }
  }
  return found->second;
}

const cocos2d::ValueMap& EquipmentManager::getEquipmentAttributeDict(int mode)
{
  // Modes 1, 3, 4 and 5 share the plain table; any other value, unknown modes included, reads the
  // "_dl" one. getItemsAttributeDict splits the same way.
  return cachedTable(mode == 1 || (mode >= 3 && mode <= 5) ? "equipmentAttribute.plist" : "equipmentAttribute_dl.plist");
}

const cocos2d::ValueMap& EquipmentManager::getItemsAttributeDict(int mode)
{
  return cachedTable(mode == 1 || (mode >= 3 && mode <= 5) ? "itemsAttribute.plist" : "itemsAttribute_dl.plist");
}

const cocos2d::ValueMap& EquipmentManager::getEquipmentZoneDict() { return cachedTable("equipmentZone.plist"); }
const cocos2d::ValueMap& EquipmentManager::getPetEquipmentDict() { return cachedTable("petEquipment.plist"); }
const cocos2d::ValueMap& EquipmentManager::getPetAddDict() { return cachedTable("petAdd.plist"); }
const cocos2d::ValueMap& EquipmentManager::getSuitSkillDict() { return cachedTable("suitSkill.plist"); }
const cocos2d::ValueMap& EquipmentManager::getRepairDict() { return cachedTable("repair.plist"); }

// Walks the table as level, then rarity, then "prize", with the numbers as text keys. A missing
// step or one that is not a map gives 0, the same answer as having no roller installed.
int EquipmentManager::rollPrizePool(int level, int rarity)
{
  const auto& repair = getRepairDict();
  const auto byLevel = repair.find(std::to_string(level));
  if (byLevel == repair.end() || byLevel->second.getType() != cocos2d::Value::Type::MAP) return 0;
  const auto& rows = byLevel->second.asValueMap();
  const auto byRarity = rows.find(std::to_string(rarity));
  if (byRarity == rows.end() || byRarity->second.getType() != cocos2d::Value::Type::MAP) return 0;
  const auto& row = byRarity->second.asValueMap();
  const auto prize = row.find("prize");
  if (prize == row.end()) return 0;
  if (!_poolRoller) {
    cocos2d::log("equipment: no prize-pool roller is installed; pool %s not drawn", prize->second.asString().c_str());
    return 0;
  }
  return _poolRoller(std::to_string(prize->second.asInt()));
}

cocos2d::ValueMap EquipmentManager::getConfigMapById(int id) const
{
  // entry points into the forging map, so the result is copied and callers may change theirs
  // freely.
  const cocos2d::ValueMap* entry = goodstables::entry(_equipForgingMap, id);
  return entry ? *entry : cocos2d::ValueMap();
}

// Turns a level-keyed file into rows indexed by level - 1. With levels 1, 2 and 4 in the file,
// last is 4 and four rows result; the third is a blank record with present false.
EquipmentManager::UpgradeTable EquipmentManager::readUpgradeTable(const std::string& file)
{
  UpgradeTable table;
  cocos2d::ValueMap map = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
  // Rows stay at their level: a level without an entry is an empty slot, never a shift.
  int last = 0;
  for (auto& [key, value] : map) {
    // A key that is not admitted does not raise last, so it cannot stretch the table.
    if (!goodstables::admitsLevelKey(key, file)) continue;
    last = std::max(last, goodstables::toInt(key));
    // value is a reference into map, so the row is corrected in place before the second loop reads
    // it.
    if (value.getType() == cocos2d::Value::Type::MAP) goodstables::keepUpgradeRowInRange(value.asValueMap(), file, key);
  }
  for (int k = 1; k <= last; ++k) {
    BaseData* record = BaseData::create();
    const cocos2d::ValueMap* entry = goodstables::entry(map, k);
    if (entry) {
      for (const auto& [key, value] : *entry) {
        record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(value.asString()));
      }
    }
    table.rows.pushBack(record);
    // Pushed together with the row so both lists keep the same length; this flag, not the blank
    // record, is what marks a gap.
    table.present.push_back(entry != nullptr);
  }
  return table;
}

void EquipmentManager::loadUpgradeTables()
{
  _upGradeVec = readUpgradeTable("upGrade.plist");
  _upGradeBaseVec = readUpgradeTable("upGrade_base.plist");
  _petUpGradeBaseVec = readUpgradeTable("petUpGradeBase.plist");
  _petUpGradeAddVec = readUpgradeTable("petUpGradeAdd.plist");
}

BaseData* EquipmentManager::scaleBonusRecord(BaseData* row, int s)
{
  BaseData* record = BaseData::create();
  // A missing row or a level of 0 or less yields a blank record, not null.
  if (!row || s <= 0) {
    return record;
  }
  for (int i = 0; i < s; ++i) {
    record->initOneData(row);
  }
  // Attack values are set straight from the row, so they are exact multiples whatever the loop
  // above left in them.
  record->atk = s * row->atk;
  record->atk_min = s * row->atk_min;
  record->atk_max = s * row->atk_max;
  // Crit and dodge are divided by ten and rounded up once, after multiplying: a row value of 15 at
  // s = 3 gives 4.5, stored as 5. Rounding per step would give 6.
  record->crit = static_cast<int>(std::ceil(row->crit / 10.0 * s));
  record->dodge = static_cast<int>(std::ceil(row->dodge / 10.0 * s));
  // Cleared so that the bonus carries no level or price of its own.
  record->level = record->price = record->sell_price = 0;
  return record;
}

// g picks the row and s scales it. Null means there is no row for g; an existing row with s = 0
// gives a blank record, so callers have to handle both.
BaseData* EquipmentManager::bonusFrom(const UpgradeTable& table, int s, int g)
{
  if (g <= 0 || g > static_cast<int>(table.rows.size()) || !table.present[static_cast<size_t>(g - 1)]) {
    return nullptr;
  }
  return scaleBonusRecord(table.rows.at(g - 1), s);
}

BaseData* EquipmentManager::getStrengthenBonus(int s, int g, bool pet)
{
  return bonusFrom(pet ? _petUpGradeAddVec : _upGradeVec, s, g);
}

BaseData* EquipmentManager::getStrengthenBaseBonus(int s, int g, bool pet)
{
  return bonusFrom(pet ? _petUpGradeBaseVec : _upGradeBaseVec, s, g);
}

void EquipmentManager::setSelectItemGame(cocos2d::Node* node) { setRetained(_selectItemGame, node); }

// Without an installed link the answer is false.
bool EquipmentManager::getSuitsIsDecreased() const { return _suitLink && _suitLink->getSuitsIsDecreased(); }

void EquipmentManager::notifySuitsChanged()
{
  if (_suitLink) _suitLink->setSuitsChanged();
}

void EquipmentManager::notifyWornChanged() const
{
  // A counter rather than a flag, so nested loads stay quiet until the outermost ends. It holds
  // back both the hook and the score report.
  if (_quietLoads != 0) return;
  if (_wornChanged) _wornChanged();
  reportWornScore();
}

void EquipmentManager::notifyIfWorn(const GoodsData* goods) const
{
  if (goods && goods->isWorn()) notifyWornChanged();
}

// --- Factory ---

bool EquipmentManager::isEquipmentId(int goodsId)
{
  const int c = goods::idClass(goodsId);
  return (c >= 1 && c <= 8) || c == 12 || (c >= 21 && c <= 28);
}

// Calling this before updateData is only logged; the goods is still built. Ids outside the
// equipment classes and classes 9 and 11 give null. The last two arguments matter for equipment
// only, as items are made without them.
GoodsData* EquipmentManager::createGoodsData(int mode, int goodsId, bool newHaveId, bool skipRandomAttributes)
{
  if (!_dataLoaded) {
    cocos2d::log("--------------------  not call updateData function --------------------------");
  }
  if (isEquipmentId(goodsId)) {
    return EquipmentData::create(mode, goodsId, newHaveId, skipRandomAttributes);
  }
  const int c = goods::idClass(goodsId);
  if (c == 9 || c == 11) {
    return ItemData::create(mode, goodsId);
  }
  return nullptr;
}

std::vector<int> EquipmentManager::getInitialGoodsIds(int mode)
{
  if (!goods::isGoodsMode(mode)) return {};
  return {goods::kStartWeaponId, goods::kStartArmourId};
}

int EquipmentManager::nextHaveId()
{
  auto* game = GameController::getInstance();
  const int next = game->getMaxHaveId() + 1;
  // Stored before returning, so the next call cannot hand out the same id.
  game->setMaxHaveId(next);
  return next;
}

bool EquipmentManager::inDungeon() { return GameController::getInstance()->getLocation() == goods::kDungeonScene; }

int EquipmentManager::adjustedMode()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Dream mode counts only inside the dungeon; elsewhere it falls back to mode 1. Other modes pass
  // through unchanged.
  return mode == goods::kDreamMode && !inDungeon() ? 1 : mode;
}

int EquipmentManager::currentHeroId() const { return GameController::getInstance()->getChooseEquipID(_currentMode); }

// --- Loading ---

void EquipmentManager::updateData(int mode, bool fromTemp)
{
  // Lasts until the function returns, so the start equipment put on during a dream load does not
  // fire the worn hook either.
  const QuietLoad quiet(*this);
  _currentMode = mode;
  _dataLoaded = true;
  // Game state needed by the load is read here, before the session opens below.
  _highestHaveId = GameController::getInstance()->getMaxHaveId();
  const int capacity = getBagCapacity();
  std::vector<SqlRow> wornRows;
  std::vector<SqlRow> plusRows;
  cocos2d::Vector<ItemChoiceData*> choices;
  {
    // Reads only, on one connection: no game-state access until it closes.
    const goodsstore::Session session;
    loadEquipmentLists(mode, fromTemp);
    loadItemLists(mode, fromTemp);
    if (goods::isGoodsMode(mode)) {
      wornRows = goodsstore::query({"select * from " + wearTableName(mode) + (fromTemp ? "_temp" : "") + " ;", {}});
      plusRows = goodsstore::query({"select * from " + itemPlusTableName() + " ;", {}});
      choices = ItemChoiceData::loadAll(mode, fromTemp);
    }
  }
  // Raised only when a loaded row is ahead of the saved counter, and before the dream start goods
  // draw new ids, so those cannot repeat a loaded one. With a counter of 40 and a row of 52, the
  // next id is 53.
  if (_highestHaveId > GameController::getInstance()->getMaxHaveId()) {
    GameController::getInstance()->setMaxHaveId(_highestHaveId);
  }
  cocos2d::log("select wear equp num =%lu", static_cast<unsigned long>(wornRows.size()));
  applyWornRows(wornRows, capacity);
  loadItemPlusIds(mode, plusRows);
  // May write missing slots, so it runs after the read session has closed. It also has to precede
  // the dream step, which assigns the carried item to a slot.
  storeItemChoices(mode, fromTemp, choices);
  if (mode == goods::kDreamMode && !fromTemp) {
    loadDreamCarryAndStart();
  }
  // The load gives no start goods: its lists are empty.
  addStartEquipments("");
  addStartItems("");
  addStartItemPluses("");
  // Called directly because notifyWornChanged is still silenced here.
  reportWornScore();
}

// Empties the warehouse and shop lists that loadItemLists then adds to, so it has to run first;
// loading the items again on their own would double their entries there. The clearing comes before
// the mode check, so a mode without goods ends with empty lists.
void EquipmentManager::loadEquipmentLists(int mode, bool fromTemp)
{
  _equipmentVec.clear();
  _warehouseGoodsVec.clear();
  _rackEquipmentVec.clear();
  _displayEquipmentVec.clear();
  _shopGoods.clear();
  _wearEquipmentVec.clear();
  _itemPlusVec.clear();
  if (!goods::isGoodsMode(mode)) return;
  int& highest = _highestHaveId;
  // The dream mode has no hero home and its own dungeon stock (7); the others share the home's
  // rack and display and the dungeon stock 3.
  const std::vector<int> locations = mode == goods::kDreamMode ? std::vector<int>{goods::kDreamBag, 1, 4, 6, 7, 5}
                                                               : std::vector<int>{goods::kBag, 1, 12, 13, 4, 3, 6, 5};
  // The bag location must stay first in the list above, as this is how the loop recognizes it in
  // either mode.
  const int bag = locations.front();
  for (int location : locations) {
    for (EquipmentData* equipment : EquipmentData::loadFromTable(mode, fromTemp, location)) {
      highest = std::max(highest, equipment->getHaveId());
      if (location == bag) {
        _equipmentVec.pushBack(equipment);
      } else if (location == goods::kWarehouse) {
        _warehouseGoodsVec.pushBack(equipment);
      } else if (location == goods::kRack) {
        _rackEquipmentVec.pushBack(equipment);
      } else if (location == goods::kDisplay) {
        _displayEquipmentVec.pushBack(equipment);
      } else {
        // Remaining locations are shop stocks, kept under their location number.
        _shopGoods[location].pushBack(equipment);
      }
    }
  }
  sortBagEquipments();
}

void EquipmentManager::loadItemLists(int mode, bool fromTemp)
{
  _itemVec.clear();
  if (!goods::isGoodsMode(mode)) return;
  int& highest = _highestHaveId;
  // The point stock (6) sells items too and finds them here when it is read back.
  const std::vector<int> locations = mode == goods::kDreamMode ? std::vector<int>{goods::kDreamBag, 1, 4, 5, 6}
                                                               : std::vector<int>{goods::kBag, 1, 4, 5, 6};
  const int bag = locations.front();
  for (int location : locations) {
    for (ItemData* item : ItemData::loadAll(mode, fromTemp, location)) {
      highest = std::max(highest, item->getHaveId());
      if (location == bag) {
        _itemVec.pushBack(item);
      } else if (location == goods::kWarehouse) {
        _warehouseGoodsVec.pushBack(item);
      } else {
        _shopGoods[location].pushBack(item);
      }
    }
  }
  sortBagItems();
  // Sorted only now, since equipment and items share the warehouse list and both are in it at this
  // point.
  sortWarehouseGoods();
}

void EquipmentManager::loadItemChoices(int mode, bool fromTemp)
{
  storeItemChoices(mode, fromTemp, goods::isGoodsMode(mode) ? ItemChoiceData::loadAll(mode, fromTemp)
                                                            : cocos2d::Vector<ItemChoiceData*>());
}

// Makes sure slots 1 to 4 exist. If 1 and 3 were stored, 2 and 4 are created and appended, giving
// the order 1, 3, 2, 4; look slots up by choice, not by position.
void EquipmentManager::storeItemChoices(int mode, bool fromTemp, cocos2d::Vector<ItemChoiceData*> stored)
{
  _itemChoiceVec.clear();
  if (!goods::isGoodsMode(mode)) return;
  _itemChoiceVec = std::move(stored);
  if (_itemChoiceVec.size() >= 4) return;
  SqlBatch batch;
  for (int choice = 1; choice <= 4; ++choice) {
    bool held = false;
    for (ItemChoiceData* record : _itemChoiceVec) held = held || record->choice == choice;
    if (held) continue;
    ItemChoiceData* record = ItemChoiceData::create(choice);
    _itemChoiceVec.pushBack(record);
    batch.push_back(ItemChoiceData::getInsertSql(record, mode, fromTemp));
  }
  // On failure the new slots remain usable in memory; only the stored rows are missing.
  if (!batch.empty() && !DataController::excSqlVec(batch)) {
    cocos2d::log("item choice slots were not stored");
  }
}

void EquipmentManager::loadDreamCarryAndStart()
{
  ItemData* dream = findItemData(goods::kDreamMode, goods::kCarriedItemId, false);
  ItemData* plain = ItemData::loadByGoodsId(1, goods::kBag, goods::kCarriedItemId, false);
  // Stacks merge only when their gold-point marks agree: 2 held in the dream bag and 5 in the
  // plain one become 7. Otherwise the plain record joins as a stack of its own.
  if (dream && plain && dream->wasGoldPoint() == plain->wasGoldPoint()) {
    dream->changeHaveNum(dream->getHaveNum() + plain->getHaveNum());
  } else if (plain) {
    plain->setLocation(goods::kDreamBag);
    // The record was read from the mode 1 bag and still has that row's id, so it needs a new one
    // to be a separate goods here.
    plain->setHaveId(nextHaveId());
    _itemVec.pushBack(plain);
    autoAssignItemChoice(plain);
  }
  for (int id : getInitialGoodsIds(goods::kDreamMode)) {
    auto* equipment = dynamic_cast<EquipmentData*>(createGoodsData(goods::kDreamMode, id, true, false));
    if (!equipment) continue;
    equipment->changeHaveNum(1);
    equipment->setLocation(goods::kDreamBag);
    equipment->setGoldPoint(true);
    _equipmentVec.pushBack(equipment);
    // The row is written before the piece is put on.
    writeGoodsRecord(equipment);
    wearEquipment(equipment, 0);
  }
}

// Equal flags are refused with false, while a mode that yields no statements counts as success.
bool EquipmentManager::copyGoodsTables(int mode, bool fromTemp, bool toTemp)
{
  if (fromTemp == toTemp) {
    return false;
  }
  SqlBatch batch;
  auto append = [&batch](const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); };
  SqlBatch carried;
  // On the way back from a dream run, the plain stack is lowered to what is left, never raised: 5
  // plain and 3 left gives 3, but 7 left keeps 5.
  if (mode == goods::kDreamMode && fromTemp && !toTemp) {
    if (ItemData* dream = findBagItem(goods::kCarriedItemId, true)) {
      if (ItemData* plain = ItemData::loadByGoodsId(1, goods::kBag, goods::kCarriedItemId, false);
          plain && plain->getHaveNum() >= dream->getHaveNum()) {
        plain->changeHaveNum(dream->getHaveNum());
        carried = plain->getUpdateSql(false);
      }
    }
  }
  int location = 0;
  // Modes 1 and 3 to 5 copy equipment both ways. Dream mode copies it only into the temp tables;
  // on the way back location stays 0, so its equipment and worn rows are not transferred.
  if (mode == 1 || (mode >= 3 && mode <= 5)) {
    location = goods::kBag;
  } else if (mode == goods::kDreamMode && !fromTemp && toTemp) {
    location = goods::kDreamBag;
  }
  if (location != 0) {
    // The target tables have to exist before the transfers below run in the same batch.
    append(EquipmentData::makeCreateTableSql(toTemp, location));
    const std::string wear = wearTableName(mode);
    batch.push_back({"create table if not exists " + wear + (toTemp ? "_temp" : "") +
                         " ( have_id integer primary key ,wear_number integer) ;",
                     {}});
    for (const std::string& table : {std::string("equip_base") + std::to_string(location),
                                     std::string("equip_add") + std::to_string(location), wear}) {
      append(DataController::makeTransferSql(table, fromTemp, toTemp));
    }
  }
  append(ItemData::getCopyTablesSql(mode, fromTemp, toTemp));
  append(ItemChoiceData::getCopyTablesSql(mode, fromTemp, toTemp));
  // Comes last so that the item copy above cannot overwrite the lowered count.
  append(carried);
  if (batch.empty()) {
    return true;
  }
  // One transaction: a failure part-way leaves both copies as they were.
  return DataController::excSqlVec(batch);
}

bool EquipmentManager::cleanBagTables(int mode, bool temp)
{
  const int location = goods::bagLocation(mode);
  // A mode without a bag has nothing to clean and counts as success.
  if (location == 0) return true;
  SqlBatch batch = EquipmentData::makeCleanSql(temp, location);
  const SqlBatch items = ItemData::getCleanSql(temp, location);
  batch.insert(batch.end(), items.begin(), items.end());
  return DataController::excSqlVec(batch);
}

// Reads separate objects from the stored tables, so later changes to the live bag lists do not
// alter the snapshot.
void EquipmentManager::snapshotBagGoods(int mode, bool temp)
{
  _lastEquipmentVec.clear();
  const int location = goods::bagLocation(mode);
  if (location == 0) return;
  for (EquipmentData* equipment : EquipmentData::loadFromTable(mode, temp, location)) {
    if (equipment->getLocation() == location) _lastEquipmentVec.pushBack(equipment);
  }
  _lastItemVec.clear();
  for (ItemData* item : ItemData::loadAll(mode, temp, location)) _lastItemVec.pushBack(item);
}
