#pragma once

#include "home/HomeEquipmentDisplayRackData.h"
#include "home/HomeGoodsSource.h"
#include "home/HomeState.h"
#include "home/HomeTables.h"
#include "home/HomeUnlockDeliverData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The hero home's state and rules: unlocking the house and the dock by deliveries, house and stage
// levels with daily build tasks, decorations and the equipment and weapon racks. Every change is
// written through to the one row of "hero_home_appearance"; a change that is paid for is saved in
// the payment's transaction, and memory changes only once it committed.
class HomeManager {
 public:
  using RackPtr = std::shared_ptr<HomeEquipmentDisplayRackData>;

  static HomeManager* getInstance();
  // Forgets the instance; the next getInstance starts from the start values.
  static void resetInstance();

  explicit HomeManager(HomeTables tables);

  // --- Save table ---
  [[nodiscard]] bool createTable();
  [[nodiscard]] bool createAndUpgradeTable();
  // Reads the row (start values without one), rebuilds both rack lists and the home buffs.
  void loadFromDatabase();
  [[nodiscard]] bool saveToDatabase();
  // Drops the table and forgets the instance.
  static void dropTable();

  const HomeState& state() const { return _state; }
  const HomeTables& tables() const { return _tables; }
  bool isUnlockHouse() const { return _state.isUnlock != 0; }
  bool isUnlockDockHouse() const { return _state.dockIsUnlock != 0; }

  // --- Resources by id ---
  int getResourceCount(int resourceId) const;
  [[nodiscard]] bool consumeResource(int resourceId, int amount);

  // --- Unlocking ---
  std::vector<HomeUnlockDeliverData> getHouseUnlockDeliverVec() const;
  std::vector<HomeUnlockDeliverData> getDockUnlockDeliverVec() const;
  // Pays and records a delivery; false when nothing was paid.
  [[nodiscard]] bool donateHouseUnlock(int resourceId, int amount);
  [[nodiscard]] bool donateDockUnlock(int resourceId, int amount);
  // With a price, it is paid in the transaction that saves the unlock.
  [[nodiscard]] bool unlockDockHouse(int priceId = 0, int price = 0);

  // --- Levels and build tasks (kind 1 house, 2 stage) ---
  int getLevel(int kind) const;
  int getExp(int kind) const;
  int getMaxLevel(int kind) const;
  cocos2d::ValueMap getLevelConfig(int kind) const;
  // Unlocks a locked house or raises a level; false when nothing changed, the price (paid in the
  // same transaction when given) could not be paid or the save refused.
  [[nodiscard]] bool levelUp(int kind, int priceId = 0, int price = 0);
  // Draws the day's tasks of house and stage when a new UTC day of the server time has begun.
  void refreshBuildTask();
  // Whether the server's time is known, without which the day's tasks cannot be drawn.
  bool knowsTheDay() const;
  std::vector<HomeUnlockDeliverData> getBuildTaskVec(int kind) const;
  [[nodiscard]] bool completeBuildTask(const HomeUnlockDeliverData& task, int kind);
  [[nodiscard]] bool donateExp(int kind, int resourceId, int amount);

  // --- Decorations ---
  int getDecorationLevel(int type) const;
  [[nodiscard]] bool upgradeDecoration(int type);
  [[nodiscard]] bool addDecorationLevel(int type);
  int getEntryValue1(int type) const;
  int getEntryValue2(int type) const;
  [[nodiscard]] bool changeDecoration(int type, int styleLevel, int variant);

  // --- Racks (kind 1 weapons, 2 equipment) ---
  std::vector<cocos2d::ValueMap> getShowDataByType(int kind) const;
  void refreshRackData(int kind);
  // Shows or hides a rack in memory; false when a fourth rack would be shown. Saved by the room.
  [[nodiscard]] bool changeShowView(int rackId, int kind);
  void sortEquipmentRackVec();
  void sortWeaponRackVec();
  int getShownEquipmentRackCount() const;
  int getShownWeaponRackCount() const;
  int getEquipmentShowNum() const;
  int getWeaponShowNum() const;
  bool isNewEquipmentRack(int goodsId) const;
  bool hasPlaceableGoods(const HomeEquipmentDisplayRackData& rack, int kind) const;
  std::vector<int> getShowAttributeIds() const;
  const std::vector<RackPtr>& equipmentRacks() const { return equipmentRackVec; }
  const std::vector<RackPtr>& weaponRacks() const { return weaponRackVec; }

  // --- Services (the game's by default) ---
  void setGoodsSource(const HomeGoodsSource* goods) { _goods = goods; }
  void setRandom(std::function<uint32_t()> random) { _random = std::move(random); }
  void setNetworkTime(std::function<std::optional<long long>()> now) { _networkTime = std::move(now); }
  // Told the new stage level (the song venue, the dungeon's stage cell).
  void setStageLevelListener(std::function<void(int)> listener) { _stageLevelListener = std::move(listener); }
  // The listener every instance getInstance makes starts with (the song venue installs it).
  static void installStageLevelListener(std::function<void(int)> listener);
  void setHomeBuffsRefresh(std::function<void()> refresh) { _refreshHomeBuffs = std::move(refresh); }

  // Rack records of earlier rebuilds stay valid for whoever still holds them.
  std::vector<RackPtr> equipmentRackVec;
  std::vector<RackPtr> weaponRackVec;

 private:
  // Saves next (paying amount of resourceId in the same transaction when pays) and takes it.
  bool commit(const HomeState& next);
  bool commitPaid(const HomeState& next, int resourceId, int amount);
  std::vector<HomeUnlockDeliverData> deliverVec(const char* group, const std::string& rate) const;
  bool donateTo(std::string HomeState::* rate, int resourceId, int amount);
  // One kind's daily draw on next; true when it drew.
  bool refreshTasks(HomeState& next, int kind, long long now) const;
  std::vector<std::string> drawTaskKeys(const cocos2d::ValueMap& group) const;
  void sortRacks(std::vector<RackPtr>& racks) const;
  static int shownRackCount(const std::vector<RackPtr>& racks);
  // A value of the house level's row; the limit without a level.
  int showNumOf(const char* key) const;
  void post(const char* event) const;

  HomeTables _tables;
  HomeState _state;
  EquipmentGoodsSource _gameGoods;
  const HomeGoodsSource* _goods = &_gameGoods;
  std::function<uint32_t()> _random;
  std::function<std::optional<long long>()> _networkTime;
  std::function<void(int)> _stageLevelListener;
  std::function<void()> _refreshHomeBuffs;
};
