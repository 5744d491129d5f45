#pragma once

#include "data/DBUtil.h"
#include "items/EquipmentData.h"
#include "items/EquipmentSuitData.h"
#include "items/ItemChoiceData.h"
#include "items/ItemData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SuitStateLink;

// The single owner of the save's goods: bag, worn equipment, warehouse, home displays, shop lists,
// item pluses and item-choice slots, with the goods tables they are stored in and the goods data
// tables. Every change of a single goods is written at once while write-through is on; a run turns
// it off and saves the whole bag into the "_temp" tables.
class EquipmentManager : public cocos2d::Node {
 public:
  static EquipmentManager* getInstance();

  // --- Data tables (read once; a missing file reads as an empty table) ---
  const cocos2d::ValueMap& getEquipmentAttributeDict(int mode);
  const cocos2d::ValueMap& getItemsAttributeDict(int mode);
  const cocos2d::ValueMap& getEquipmentZoneDict();
  // Another table in place of a bundled file's (tests): an empty one reads as a file that cannot
  // be read. The table stays where it was, so references already handed out read the new one.
  void useTable(const std::string& file, cocos2d::ValueMap table) { _tableCache[file] = std::move(table); }
  cocos2d::ValueMap getEquipmentZoneMap() const { return _equipmentZoneMap; }
  const cocos2d::ValueMap& getPetEquipmentDict();
  const cocos2d::ValueMap& getPetAddDict();
  const cocos2d::ValueMap& getSuitSkillDict();
  const cocos2d::ValueMap& getBaodianDict() const { return _baodianDict; }
  const cocos2d::ValueMap& getBaoDianDropListMap() const { return _baoDianDropListMap; }
  const cocos2d::ValueMap& getRepairDict();
  // Tests: a table taken in place of its file until it is forgotten (read again on next use).
  void overrideTable(const std::string& file, cocos2d::ValueMap table) { _tableCache[file] = std::move(table); }
  void forgetTable(const std::string& file) { _tableCache.erase(file); }
  // A copy of the forging entry of an id; empty without one.
  cocos2d::ValueMap getConfigMapById(int id) const;
  // Strengthen bonus rows scaled by the strengthen level; null for level 0 or less or no row.
  BaseData* getStrengthenBonus(int strengthenLevel, int goodsLevel, bool pet);
  BaseData* getStrengthenBaseBonus(int strengthenLevel, int goodsLevel, bool pet);
  static BaseData* scaleBonusRecord(BaseData* row, int strengthenLevel);
  // Rereads every data table (tests swap the search path).
  void reloadTables();

  // --- Flags and factory ---
  void setWhriteToDb(bool on) { _whriteToDb = on; }
  bool getWhriteToDb() const { return _whriteToDb; }
  void setUseTempTable(bool on) { _useTempTable = on; }
  bool getUseTempTable() const { return _useTempTable; }
  int getCurrentMode() const { return _currentMode; }
  void setSelectItemGame(cocos2d::Node* node);
  cocos2d::Node* getSelectItemGame() const { return _selectItemGame; }
  void setSuitStateLink(SuitStateLink* link) { _suitLink = link; }
  // Runs after each change of what worn pieces or item pluses add: wearing, taking off, and the
  // smithy's and enchanting's changes of a worn piece. Loads stay quiet; their callers reload.
  void setWornChangedHook(std::function<void()> hook) { _wornChanged = std::move(hook); }
  // Runs after an item joined the bag (and perhaps a free item-choice slot): the dungeon's item
  // bar is rebuilt from the slots.
  void setItemJoinedHook(std::function<void()> hook) { _itemJoined = std::move(hook); }
  // Runs after the forge raised a piece's quality (withPet: the battle pet is refreshed too) or
  // gave it a suit: the dungeon hero recomputes its attributes.
  void setForgedHook(std::function<void(bool withPet)> hook) { _forged = std::move(hook); }
  // Runs after an equipment's enchantment changed while it holds an enchantment record.
  void setEnchantedHook(std::function<void()> hook) { _enchanted = std::move(hook); }
  // Runs after a single equipment joined the bag while the manager is on its main tables: the
  // costumes that owned equipment opens are stored with the worn list again.
  void setEquipmentJoinedHook(std::function<void()> hook) { _equipmentJoined = std::move(hook); }
  // Runs after goods were deleted from the bag: the dungeon's item bar re-reads what it can use.
  void setGoodsDeletedHook(std::function<void()> hook) { _goodsDeleted = std::move(hook); }
  // The pets that may wear pet equipment: the battle pet's id (none without one) and every owned
  // pet's id in order. The pets install it; without it the bag list leaves nothing out for pets.
  struct PetWearers {
    std::optional<int> battlePetId;
    std::vector<int> petIds;
  };
  void setPetWearersSource(std::function<PetWearers()> source) { _petWearers = std::move(source); }
  // What the goods count for in the achievements; the game installs it, until then nothing counts.
  struct AchievementReports {
    std::function<void(int quality)> equipmentAdded;  // a new equipment of quality 3 or 4
    std::function<void(int suitId)> suitCompleted;     // the bag holds every piece of the suit
    std::function<void(int score)> wornScore;          // the worn equipment's score, recomputed
    std::function<void(int itemType)> itemUsed;        // an item was used and consumed
    std::function<void()> goldPointMarked;              // a goods was given the gold-point mark
  };
  void setAchievementReports(AchievementReports reports) { _achievementReports = std::move(reports); }
  void reportItemUsed(int itemType) const;
  void reportWornScore() const;
  // Draws one pool id by weight from an award-pool list (its id as text); 0 when none. The
  // treasure rules install it; without it no prize pool can be drawn.
  void setPoolRoller(std::function<int(const std::string&)> roller) { _poolRoller = std::move(roller); }
  // The prize pool the repair table gives equipment of this level and rarity; 0 when none.
  [[nodiscard]] int rollPrizePool(int level, int rarity);
  bool getSuitsIsDecreased() const;

  GoodsData* createGoodsData(int mode, int goodsId, bool newHaveId, bool skipRandomAttributes);
  static bool isEquipmentId(int goodsId);
  // Items other than codex entries: one bag record carries their whole count.
  static bool stacksInBag(const GoodsData* goods);
  static std::vector<int> getInitialGoodsIds(int mode);
  int nextHaveId();
  // Mode for goods made without a mode argument: the chosen mode, 2 only inside the dungeon.
  static int adjustedMode();
  static bool inDungeon();

  // --- Loading and run copies ---
  void updateData(int mode, bool fromTemp);
  bool isDataLoaded() const { return _dataLoaded; }
  // One transaction each; false when nothing was done or a statement failed (nothing changed then).
  [[nodiscard]] bool copyGoodsTables(int mode, bool fromTemp, bool toTemp);
  [[nodiscard]] bool cleanBagTables(int mode, bool temp);
  void snapshotBagGoods(int mode, bool temp);

  // --- Lists, room and lookups ---
  cocos2d::Vector<GoodsData*> getGoodsVec(int kind) const;
  bool hasBagSpace(int count) const;
  int getBagOverflowCount(int count) const;
  bool isBagFull() const;
  bool hasBagSpaceFor(const cocos2d::Vector<GoodsData*>& list) const;
  bool hasWarehouseSpaceFor(GoodsData* goods) const;
  int getBagCapacity() const;
  ItemData* findItemData(int mode, int goodsId, bool create);
  ItemData* findBagItem(int goodsId, bool goldPoint) const;
  ItemData* findItemByHaveId(int haveId) const;
  EquipmentData* findBagEquipmentByHaveId(int haveId) const;
  GoodsData* findWarehouseGoods(int goodsId) const;
  EquipmentData* findRackEquipment(int goodsId) const;
  EquipmentData* findHomeDisplayGoods(int goodsId) const;
  ItemData* findUsableItem(int goodsId) const;
  int getItemCount(int goodsId) const;
  bool hasSameTypeItem(ItemData* item) const;
  static int getGoodsScoreSum(const cocos2d::Vector<GoodsData*>& list);
  void sortBagEquipments();
  void sortBagItems();
  void sortWarehouseGoods();

  // --- Adding, splitting, reducing, removing ---
  bool addGoods(int mode, GoodsData* goodsTemplate, bool isNew);
  // All or nothing: a list that does not fit, or a goods id that builds nothing, adds nothing.
  [[nodiscard]] bool addGoodsList(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew);
  // The list and the caller's writes in one transaction (the writes run also with write-through off).
  [[nodiscard]] bool addGoodsListWith(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew,
                                      const SqlBatch& alsoWrite);
  void addDelayEquipmentOrItemVec(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew);
  GoodsData* splitGoods(GoodsData* goods, int count);
  bool reduceItem(ItemData* item, int count);
  // The reduction and the caller's writes in one transaction; false (nothing changed) when it fails.
  [[nodiscard]] bool reduceItemWith(ItemData* item, int count, const SqlBatch& alsoWrite);
  // The writes of a reduction, for a caller's transaction (empty with write-through off); nullopt
  // when the item has fewer than count. Nothing changes until applyItemReduction.
  std::optional<SqlBatch> reduceItemSql(ItemData* item, int count) const;
  // The reduction in memory, once its writes were saved.
  void applyItemReduction(ItemData* item, int count);
  bool deleteGoods(GoodsData* goods, int count);
  bool removeGoods(GoodsData* goods);
  void markGoldPoint(GoodsData* goods);
  void saveGoodsRecord(GoodsData* goods);
  void saveWasNew(GoodsData* goods);
  void autoAssignItemChoice(ItemData* item);
  void setItemChoice(int choice, int goodsId, int type);
  // Start goods from text lists: equipment ids "a;b", items "id:count;id:count", item pluses "a;b".
  // Owned equipment is not given again; items join a gold-point stack of theirs when there is one.
  void addStartEquipments(const std::string& list);
  void addStartItems(const std::string& list);
  void addStartItemPluses(const std::string& list);
  const cocos2d::Vector<ItemChoiceData*>& getItemChoices() const { return _itemChoiceVec; }
  // Single-goods writes; they do nothing (true) while write-through is off.
  bool writeGoodsRecord(GoodsData* goods);
  bool updateGoodsRecord(GoodsData* goods);
  bool deleteGoodsRecord(GoodsData* goods);

  // --- Worn equipment and suits ---
  bool wearEquipment(EquipmentData* equipment, int wearerId);
  bool putOnEquipment(EquipmentData* equipment, int wearerId);
  bool wearsSamePart(EquipmentData* equipment, int wearerId) const;
  bool takeOffEquipment(EquipmentData* equipment);
  cocos2d::Vector<EquipmentData*> getWearEquipments(int wearerId) const;
  bool saveWornEquipment(int mode);
  void loadWornEquipment(int mode, bool temp);
  int getWornEquipmentScore() const;
  int countSuitPieces(EquipmentData* equipment, bool wornOnly) const;
  int getSuitPieceCount(EquipmentData* equipment, const cocos2d::Vector<EquipmentData*>& list) const;
  EquipmentSuitData* getEquipmentSuitData(int suitId);
  // The suit records that apply to a wearer (0 the current hero): the special skill of every worn
  // piece, then the active records of each worn suit once.
  cocos2d::Vector<EquipmentSuitData*> getActiveSuitRecords(int wearerId);
  int currentHeroId() const;

  // --- Goods tables ---
  bool createTables();
  bool upgradeTables();
  bool dropTables();
  [[nodiscard]] bool saveAllGoods(int mode);
  void loadItemPlusUse(int mode);
  bool saveItemPlusUse();
  bool clearItemPlusUse();
  void seedInitialEquipment(int mode);
  SqlBatch getDropTableSql(bool temp, int location) const;
  SqlBatch getDeleteAllSql(int mode, bool temp, int location) const;
  SqlBatch getItemPlusSql() const;
  static std::string wearTableName(int mode);
  static std::string itemPlusTableName();

  // --- Warehouse, home display and shop lists ---
  bool switchWarehouse(int mode, GoodsData* goods);
  bool switchHomeDisplay(EquipmentData* equipment, bool rack);
  cocos2d::Vector<GoodsData*> getShopGoodsList(int kind) const;
  bool addShopGoods(int kind, const cocos2d::Vector<GoodsData*>& list);
  bool clearShopGoods(int kind);
  void removeFromLocationList(GoodsData* goods);

  // --- Smithy ---
  void strengthenEquipment(EquipmentData* equipment, EquipmentData* material, bool success);
  void reformAttribute(EquipmentData* equipment, int index, bool keepCount);
  static int getStrengthenCost(const GoodsData* equipment, int step);
  static int getStrengthenRefund(const GoodsData* equipment);
  // The price of a pet-equipment upgrade step; no price (nullopt) when the table has none.
  std::optional<int> getPetUpgradePrice(int goodsLevel, int step, bool& below6);
  void upgradeEquipmentQuality(int haveId);
  void changeEquipmentSuit(int haveId, int codexId);
  void onEnchantChanged(GoodsData* goods);

 private:
  struct UpgradeTable {
    cocos2d::Vector<BaseData*> rows;
    std::vector<bool> present;
  };

  EquipmentManager();
  void loadUpgradeTables();
  void loadEquipmentLists(int mode, bool fromTemp);
  void loadItemLists(int mode, bool fromTemp);
  void loadItemChoices(int mode, bool fromTemp);
  void loadDreamCarryAndStart();
  const cocos2d::ValueMap& cachedTable(const std::string& file);
  static UpgradeTable readUpgradeTable(const std::string& file);
  static BaseData* bonusFrom(const UpgradeTable& table, int strengthenLevel, int goodsLevel);
  cocos2d::Vector<GoodsData*>* shopList(int kind);
  const cocos2d::Vector<GoodsData*>* shopList(int kind) const;
  int bagCount() const;
  // Pet equipment that another pet wears, left out of the bag list of kind 1005.
  bool wornByAnotherPet(EquipmentData* equipment) const;
  bool needsSlot(GoodsData* goods) const;
  // Builds (without writing) the bag goods a template turns into; null when it builds nothing.
  GoodsData* takeIntoBag(int mode, GoodsData* goodsTemplate, bool isNew, bool& stacked);
  // What a new equipment counts for, worked out as it joins the bag and reported once it is saved.
  struct GoodsAchievement {
    int quality = 0;
    int completedSuit = 0;
  };
  GoodsAchievement goodsAchievementOf(const GoodsData* goodsTemplate, EquipmentData* added) const;
  void reportGoodsAchievement(const GoodsAchievement& achievement) const;
  SqlBatch saveStatements(GoodsData* goods) const;
  bool runWrite(const SqlBatch& batch) const;
  bool putItemIntoFreeChoice(int goodsId, int type);
  void notifySuitsChanged();
  void notifyWornChanged() const;
  void notifyIfWorn(const GoodsData* goods) const;
  // Takes a piece off without telling the hook; true when it was worn.
  bool removeFromWorn(EquipmentData* equipment);
  // Silences the hook while a load rebuilds the lists.
  class QuietLoad {
   public:
    explicit QuietLoad(EquipmentManager& manager) : _manager(manager) { ++_manager._quietLoads; }
    ~QuietLoad() { --_manager._quietLoads; }
    QuietLoad(const QuietLoad&) = delete;
    QuietLoad& operator=(const QuietLoad&) = delete;

   private:
    EquipmentManager& _manager;
  };
  void applyWornRows(const std::vector<SqlRow>& rows, int capacity);
  void loadItemPlusIds(int mode, const std::vector<SqlRow>& rows);
  void storeItemChoices(int mode, bool fromTemp, cocos2d::Vector<ItemChoiceData*> stored);
  SqlBatch itemChoiceSaveSql(int mode) const;

  cocos2d::Vector<ItemChoiceData*> _itemChoiceVec;
  bool _dataLoaded = false;
  bool _useTempTable = false;
  bool _whriteToDb = true;
  cocos2d::Node* _selectItemGame = nullptr;
  int _currentMode = 1;
  cocos2d::Vector<EquipmentData*> _wearEquipmentVec;
  cocos2d::Vector<EquipmentData*> _equipmentVec;
  cocos2d::Vector<EquipmentData*> _lastEquipmentVec;
  cocos2d::Vector<EquipmentData*> _rackEquipmentVec;
  cocos2d::Vector<EquipmentData*> _displayEquipmentVec;
  cocos2d::Vector<GoodsData*> _warehouseGoodsVec;
  std::map<int, cocos2d::Vector<GoodsData*>> _shopGoods;
  cocos2d::Vector<ItemData*> _itemVec;
  cocos2d::Vector<ItemData*> _lastItemVec;
  cocos2d::Vector<EquipmentSuitData*> _suitDataVec;
  cocos2d::Vector<ItemData*> _itemPlusVec;
  cocos2d::ValueMap _equipmentZoneMap;
  cocos2d::ValueMap _equipForgingMap;
  cocos2d::ValueMap _baodianDict;
  cocos2d::ValueMap _baoDianDropListMap;
  std::map<std::string, cocos2d::ValueMap> _tableCache;
  // Upgrade rows by level - 1; a level without an entry keeps an empty slot (null).
  UpgradeTable _upGradeVec;
  UpgradeTable _upGradeBaseVec;
  UpgradeTable _petUpGradeAddVec;
  UpgradeTable _petUpGradeBaseVec;
  SuitStateLink* _suitLink = nullptr;
  std::function<void()> _wornChanged;
  std::function<void()> _itemJoined;
  std::function<void(bool)> _forged;
  std::function<void()> _enchanted;
  std::function<void()> _equipmentJoined;
  std::function<void()> _goodsDeleted;
  std::function<PetWearers()> _petWearers;
  AchievementReports _achievementReports;
  std::function<int(const std::string&)> _poolRoller;
  int _quietLoads = 0;
  int _highestHaveId = 0;
};
