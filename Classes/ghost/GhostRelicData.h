#pragma once

#include "data/DBUtil.h"

#include "cocos2d.h"

#include <string>

// One relic of the relic ruins: whether it is open, won and its first-pass reward claimed (the
// saved part), and the difficulty, floor style, pictures and reward lists of its configuration.
class GhostRelicData {
 public:
  static constexpr const char* kTable = "ghost_relic_table";

  // Stores the four saved values, then the configuration's entry of the id.
  void setData(int relicId, int activation, int firstRewardClaimed, int success, const cocos2d::ValueMap& config);
  void loadConfig(const cocos2d::ValueMap& config);

  static SqlStatement getCreateSql();
  SqlStatement getInsertSql() const;
  SqlStatement getUpdateSql() const;

  int id = 0;
  int isActivation = 0;
  int receiveFirstReward = 0;
  int isSuccess = 0;
  int difficultId = 1;
  int styleId = 1;
  std::string bossIcon;
  std::string des;
  std::string firstPassReward;
  std::string dropShow;
  std::string failAward;
  std::string victorAward;
  std::string additionalRewards;
  std::string number;
  std::string weight;
  std::string activityAward;
  std::string activityNum;
  int nextId = 0;
};
