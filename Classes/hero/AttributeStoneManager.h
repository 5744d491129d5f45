#pragma once

#include "hero/AttributeStoneData.h"

#include "cocos2d/base/Value.h"

#include <map>
#include <memory>
#include <vector>

struct RaceData;

// The single owner of the player's attribute stones: gaining, devouring, race slots and the
// bag's room. Every change rewrites "attribute_stone_table" in one transaction.
class AttributeStoneManager {
 public:
  static constexpr int kBagCapacity = 100;
  static constexpr int kSlotGroup = 1;
  static constexpr int kGainSound = 148;
  static constexpr int kTipsZOrder = 999;
  static constexpr int kStoneItemType = 600;

  static AttributeStoneManager* getInstance();
  // Ends the instance with its records; the next getInstance starts empty.
  static void resetInstance();
  // The item type that grants a stone (its reward value is the stone id); idempotent.
  static void installItemEffect();

  void loadFromDb();
  [[nodiscard]] bool saveAll();
  void dropTable();
  static SqlBatch getDropStatements();
  int nextHaveId();

  // Gains one level-1 loose stone per id (the callers check the bag's room first).
  std::vector<AttributeStoneData*> addStones(const std::vector<int>& stoneIds);
  AttributeStoneData* getStoneByUid(int haveId) const;
  AttributeStoneData* getStoneInSlot(int slotKey) const;
  int getBagFreeSpace() const;
  cocos2d::ValueMap getStoneEntry(int stoneId) const;
  void devour(int haveId, const std::vector<int>& materialIds);
  bool wouldReachLevelCap(int haveId, const std::vector<int>& materialIds) const;
  [[nodiscard]] bool setStoneInSlot(int haveId, int slotKey);
  // Slot key -> open at the hero's level, for each entry of the race's "attributeNumbers".
  std::map<int, bool> getRaceSlotMap(const RaceData& race, int group) const;
  // The hero level at which a slot of the race opens; 0 for a key the race lacks.
  int getSlotUnlockLevel(const RaceData& race, int slotKey) const;
  std::vector<AttributeStoneData*> getSlottedStones() const;
  std::vector<AttributeStoneData*> getBagStones() const;
  std::vector<AttributeStoneData*> getStones() const;

  // The race whose slots count: the race set off, else the default race's table record.
  static RaceData raceInUse();

 private:
  AttributeStoneManager();
  void ensureLoaded();
  void refreshStoneBuffs() const;
  std::vector<AttributeStoneData*> stonesOfRace(int race, bool withLoose) const;

  std::vector<std::unique_ptr<AttributeStoneData>> stones;
  cocos2d::ValueMap stoneTable;
  bool loaded = false;
};
