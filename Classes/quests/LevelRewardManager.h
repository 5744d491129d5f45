#pragma once

#include "data/DBUtil.h"
#include "quests/LevelRewardData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"

// The one-time rewards for reaching floors of each difficulty: "levelReward.plist" and their
// received flags in the save table "levelReward".
class LevelRewardManager {
 public:
  static constexpr const char* kTable = "levelReward";
  static constexpr const char* kConfigFile = "levelReward.plist";
  static constexpr int kGoldKey = 101;
  static constexpr int kDiamondKey = 102;

  static LevelRewardManager* getInstance();
  // Ends the manager; the next getInstance reads the configuration again (tests).
  static void destroyInstance();

  virtual ~LevelRewardManager() = default;
  virtual bool clear();

  int getMaxLevel() const { return maxLevel; }
  void loadRewardData();
  void loadFromDatabase();
  void loadConfigFromDatabase();
  void dropTables();
  LevelRewardData* getNextReward(int difficulty) const;
  // The row's write with the received flag given, for a caller's own transaction.
  static SqlStatement saveSql(const LevelRewardData& reward, bool received);
  void sortRewards();
  const cocos2d::Vector<LevelRewardData*>& getRewardList() const { return rewardList; }

 private:
  LevelRewardManager();
  cocos2d::Vector<LevelRewardData*> configuredRewards() const;
  LevelRewardData* buildReward(int difficulty, int index, const cocos2d::ValueMap& entry) const;

  cocos2d::ValueMap rewardConfig;
  int maxLevel = 0;
  cocos2d::Vector<LevelRewardData*> rewardList;
};
