#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>

// The extra gift of the season pass's buyers: gift 1, then from the season after its claim gift 2.
// One row of "table_adventure_license_extra_reward" keeps "gift,unlocked,received".
class AdventureLicenseExtraRewardManager {
 public:
  static constexpr const char* kTable = "table_adventure_license_extra_reward";

  static AdventureLicenseExtraRewardManager* getInstance();
  static void forgetInstance();
  // Whether the season pass's paid track is unlocked; installed by the wiring.
  static void setPaidTrackSource(std::function<bool()> unlocked);

  static SqlStatement getCreateTableSql(int unused);
  void createTable();
  bool upgradeTable();
  [[nodiscard]] bool save();
  // The row's delete, then its insert: one transaction.
  static SqlStatement getDeleteSql();
  SqlBatch getSaveSqls() const;
  bool loadSavedRow(int unused);
  void setValueByColumn(const std::string& column, const std::string& value);
  void parseUnlockData();
  void dropTable();

  void refreshUnlockState();
  void receiveAward(const std::function<void(bool)>& done);
  bool isGiftFinished() const { return unlocked && received && numberOfGift == 0; }
  void advanceGift();
  // The current gift's reward text ("id,count;id,count"), empty when not configured.
  std::string giftText() const;

  std::string unlockData;
  int numberOfGift = 0;
  bool unlocked = false;
  bool received = false;
  int giftKey = 0;
  cocos2d::ValueMap giftConfig;

 private:
  AdventureLicenseExtraRewardManager();
  void store(const std::string& data);
};
