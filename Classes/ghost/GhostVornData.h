#pragma once

#include "data/DBUtil.h"

#include "cocos2d.h"

#include <string>

// One ghost-island level: its boss, rarity and the reward lists its difficulty gives.
class GhostVornData {
 public:
  static constexpr const char* kTable = "ghost_dungeon_vorn";

  // Sets the five stored values, then the reward data from the level table.
  void initData(int levelId, int ghostDifficulty, int levelRarity, int boss, int dead, const cocos2d::ValueMap& levelConfig);
  // The reward fields of difficulty and rarity; nothing when either is below 1 or the entry is empty.
  void loadRewardData(const cocos2d::ValueMap& levelConfig);

  static SqlStatement getCreateTableSql();
  SqlStatement getInsertSql() const;

  int level = 0;
  int difficulty = 0;
  int rarity = 0;
  int bossId = 0;
  int bossIsDead = 0;
  int rewardAdd = 0;
  std::string dropIds;
  std::string dropProbs;
  std::string rewardIds;
  std::string rewardNums;
};
