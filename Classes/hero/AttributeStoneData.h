#pragma once

#include "battle/BuffData.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <string>

// One owned attribute stone: the saved state (kind, level, lifetime experience, slot key, unique
// number) and what the stone table says of its kind at that level.
struct AttributeStoneData {
  int id = 0;
  int level = 1;
  int exp = 0;
  int pos = 0;  // slot key race * 10000 + group * 100 + index; 0 loose in the bag
  int haveId = -1;
  std::string name;
  std::string icon;
  int stoneType = 0;  // 1 can be set into a slot; 99 shows no level
  int rare = 0;
  BuffPtr buff;  // the buff at the current level; null without one
  int devourExp = 0;
  std::string description;
  int levelCap = 0;
  std::string materialDescription;

  static constexpr int kSlottable = 1;
  static constexpr int kNoLevelShown = 99;

  // Arguments in this order: kind, unique number, slot key, level, experience.
  void initData(int stoneId, int uniqueId, int slot, int stoneLevel, int experience);
  void loadTableData();
  // Adds experience and takes the highest level whose row it reaches.
  void addExp(int amount);
  bool isLoose() const { return pos < 1; }
  // "upgradeExp" of a level row; -1 when the row (or the entry) is missing.
  int upgradeExpAt(int stoneLevel) const;

  static SqlBatch getCreateStatements();
  SqlBatch getInsertStatements() const;
};
