#pragma once

#include "data/DBUtil.h"
#include "shop/SupplyDataRef.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

// The adventurer supply: paid once, it pays each milestone's reward when the deepest floor of its
// difficulty is reached. Keeps the paid state, the offer's deadline and the claimed ids in one row
// of "table_explore_supply", written through on every change.
class ExploreSupplyManager : public cocos2d::Node {
 public:
  static constexpr const char* kRefreshEvent = "EXPLORER_SUPPLY_LAYER_REFRESH";

  static ExploreSupplyManager* getInstance();
  // Forgets the manager; the next getInstance builds a fresh one that reads the plist again.
  static void resetData();

  void setReadFromDatabase(bool on) { _readFromDatabase = on; }
  bool getReadFromDatabase() const { return _readFromDatabase; }
  int getUnlockValue() const { return _unlockValue; }
  [[nodiscard]] bool setUnlockValue(int value);
  const std::string& getSupplyString() const { return _supplyString; }
  [[nodiscard]] bool setSupplyString(const std::string& text);
  const std::string& getRewardRecord() const { return _rewardRecord; }
  [[nodiscard]] bool setRewardRecord(const std::string& record);

  void createTable();
  bool createTables();
  bool loadSavedRow(int id);
  // Creates the table and reads the stored row, once for each manager built.
  void loadRowOnce();
  void setColumnValue(const std::string& column, const std::string& text);
  SqlBatch getSaveSqlVec() const;
  // The paid state's row for a purchase's own transaction; notePurchaseSaved once it committed.
  SqlBatch purchaseSqlVec();
  void notePurchaseSaved();
  static SqlBatch getDropTableSqlVec(int kind, bool temp);
  void dropTables();

  void refreshSupplyList();
  void buildSupplyList();
  void sortSupplyList();
  void markRewardClaimed(int id);
  bool hasClaimableSupply();
  bool isAllClaimed();
  // The record with one more claimed id appended ("3_1" + 7 gives "3_1_7").
  static std::string appendClaim(const std::string& record, int id);
  static bool recordHas(const std::string& record, int id);

  enum class ClaimResult { Claimed, NotClaimable, AlreadyClaimed, BagFull, SaveFailed };
  // The reward as "id,count;id,count", diamonds first; empty when the entry gives nothing.
  static std::string rewardText(const SupplyDataRef& entry);
  // Grants an entry's reward with the reward dialog and records the claim in the same transaction;
  // recorded runs once it is. BagFull: the goods dialog waits for room, recorded runs when it grants.
  [[nodiscard]] ClaimResult claim(int id, std::function<void()> recorded = nullptr);
  // The delivery of a paid supply: paid state stored, list rebuilt, open screens told.
  [[nodiscard]] bool deliverPurchase();

  const cocos2d::Vector<SupplyDataRef*>& getSupplyList() const { return _supplyList; }
  const cocos2d::ValueMap& getPlist() const { return _plist; }
  // The deadline in server seconds (0 when unset or not a number).
  long long getDeadline() const;

 private:
  ExploreSupplyManager() = default;
  bool save();

  bool _readFromDatabase = true;
  bool _rowLoaded = false;
  int _unlockValue = 0;
  std::string _supplyString;
  std::string _rewardRecord;
  cocos2d::ValueMap _plist;
  cocos2d::Vector<SupplyDataRef*> _supplyList;
};
