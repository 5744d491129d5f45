#pragma once

#include "chance/OneArmBanditRecord.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one-armed bandit's data: its reel, shop and weekly-box tables, the player's record in the save
// table "one_arm_bandit", the weekly reset on server time and the two rules that change the record:
// a spin and the claim of a weekly box. Each change is saved with what it grants in one commit.
class OneArmBanditManager {
 public:
  static constexpr const char* kTable = "one_arm_bandit";
  static constexpr const char* kJackpotId = "1";
  // After this many pulls without the jackpot the next pull is the jackpot.
  static constexpr int kPityPulls = 229;
  static constexpr const char* kDueSource = "bandit";

  static OneArmBanditManager* getInstance();
  // Forgets the instance; the next getInstance reads the tables again with a zeroed record.
  static void purgeInstance();

  // Tables in place of the bundle's (tests).
  void useTables(cocos2d::ValueMap reels, cocos2d::ValueMap shop, cocos2d::ValueMap weeklyBoxes);

  [[nodiscard]] bool createTable();
  // Reads row 1 into the record; a missing row leaves the record as it is.
  bool loadFromTable(int mode);
  void setRecordValue(const std::string& column, const std::string& text);
  // Row 1 rewritten, for the caller's transaction.
  SqlBatch saveSql() const;
  [[nodiscard]] bool save();
  static std::vector<std::string> getDropTableSql(int mode, bool temp);
  void dropTables();

  OneArmBanditRecord* getRecord() { return &_record; }
  const cocos2d::ValueMap& getTreasureList() const { return _treasureList; }
  const cocos2d::ValueMap& getTreasureShopList() const { return _treasureShop; }
  const cocos2d::ValueMap& getWeeklyRewardList() const { return _treasureWeeklyReward; }
  const std::string& getLastReward() const { return _lastRewardString; }
  // Reel ids in ascending numeric order: the order of the draw's walk and of the ring.
  std::vector<std::string> reelIds() const;

  // A new week when the record's week ended by the last server time; nothing without one.
  void checkWeeklyReset();

  // count pulls; the jackpot is passed over (reachable only by pity) when excludeJackpot is set.
  // The record, the payment's writes and the wins (as a due reward, then granted) are saved in one
  // commit. The reel id of each winning pull in order; a pull that wins nothing adds none.
  std::vector<std::string> spin(int count, bool excludeJackpot, const SqlBatch& payment = {});
  // Whether the last spin was saved (its payment taken); false when nothing of it was kept.
  bool lastSpinSaved() const { return _lastSaved; }

  bool isWeekBoxRewarded(const std::string& id) const;
  bool canRewardWeekBox(const std::string& id) const;
  // Grants the box (reward dialog; a full bag offers to make room) and, once granted, records it in
  // the grant's commit, then calls done. A box that cannot be claimed is left alone.
  void rewardWeekBox(const std::string& id, std::function<void()> done);

 private:
  OneArmBanditManager();
  static std::unique_ptr<OneArmBanditManager>& slot();

  cocos2d::ValueMap _treasureList;
  cocos2d::ValueMap _treasureShop;
  cocos2d::ValueMap _treasureWeeklyReward;
  std::string _lastRewardString;
  bool _lastSaved = false;
  OneArmBanditRecord _record;
};
