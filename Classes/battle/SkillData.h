#pragma once

#include "data/BaseData.h"
#include "data/DBUtil.h"

#include <memory>
#include <string>

// The values of one skill level.
struct SkillLevelValues {
  int attribute1 = 0;
  int attribute2 = 0;
  int mpCost = 0;
  int cost = 0;
};

// One hero skill: its entry of "skill.plist", the values of its level from "skilllvup.plist",
// the level the player raised it to (0: not learned) and the mana it costs now.
// Node already has getName and getDescription, so the texts are read as getSkillName and
// getSkillDescription.
class SkillData : public BaseData {
 public:
  static SkillData* create(int skillId);
  static cocos2d::Vector<SkillData*> loadAll();

  bool initWithId(int skillId);
  void readEntry(const cocos2d::ValueMap& entry);
  void setLevel(int newLevel);
  void loadLevelValues(int atLevel);
  void refreshCost();
  virtual bool canUse() const;

  int getSkillId() const { return _skillId; }
  int getLevel() const { return level; }
  int getKind() const { return _kind; }
  const std::string& getIcon() const { return _icon; }
  const std::string& getSkillName() const { return _name; }
  const std::string& getSkillDescription() const { return _description; }
  int getRequireKind() const { return _requireKind; }
  int getRequirePoint() const { return _requirePoint; }
  int getMinLevel() const { return _minLevel; }
  int getMaxLevel() const { return _maxLevel; }
  int getOrder() const { return _order; }
  const SkillLevelValues& getLevelValues() const { return *_levelValues; }
  int getAttribute1() const { return _levelValues->attribute1; }
  int getAttribute2() const { return _levelValues->attribute2; }
  int getMpCost() const { return _levelValues->mpCost; }
  int getCost() const { return _levelValues->cost; }
  int getUseCount() const { return _useCount; }
  void setUseCount(int count) { _useCount = count; }

  static SqlBatch getCreateTableSql(int mode, bool temp);
  static SqlBatch getDropTableSql(int mode, bool temp);
  static SqlBatch getDeleteAllSql(int mode, bool temp);
  static SqlBatch getCopyTableSql(int mode, bool fromTemp, bool toTemp);
  virtual SqlBatch getSaveSql(int mode, bool temp) const;

 private:
  SkillData();

  int _skillId = 0;
  int _kind = 0;
  std::string _icon;
  std::string _name;
  std::string _description;
  int _requireKind = 0;
  int _requirePoint = 0;
  int _minLevel = 1;
  int _maxLevel = 1;
  int _order = 0;
  std::unique_ptr<SkillLevelValues> _levelValues;
  int _useCount = 0;
};
