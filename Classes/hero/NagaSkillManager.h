#pragma once

#include "data/DBUtil.h"
#include "hero/NagaSkillData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The rune in use on a skill id as the skill manager reports it.
struct NagaRuneInUse {
  std::string replaceEffect;
  std::string addEffect;
  std::string icon;  // without ".png"
};

// What the naga skills ask of the battle rules and the screens; "none" until installed.
class NagaServices {
 public:
  virtual ~NagaServices() = default;
  virtual std::optional<NagaRuneInUse> getRuneData(int /*skillId*/) const { return std::nullopt; }
  // Re-applies the naga buffs through the buff manager (saving its state when the flag is false).
  virtual void refreshNagaSkillBuffs(bool /*noSave*/) {}
  // The dungeon item bar's skill buttons and items, the town's bag button hint.
  virtual void refreshButtons() {}
};

// The naga race's four magic pearls, the two carried, the skill points and the race skills.
class NagaSkillManager : public cocos2d::Node {
 public:
  static NagaSkillManager* getInstance();
  static void setServices(NagaServices* services);
  // What setServices installed; null when nothing is.
  static NagaServices* installedServices();
  // The pearl and skill tables read again, their values kept in range (refused rows named and left out).
  void reloadTables();
  static cocos2d::ValueMap checkedPearlLevels(cocos2d::ValueMap table);
  static cocos2d::ValueMap checkedSkills(cocos2d::ValueMap table);
  // The pearl level rows as read.
  const cocos2d::ValueMap& getPearlLevelTable() const { return _pearlLevels; }

  void setUseTempTable(bool on) { _useTempTable = on; }
  bool getUseTempTable() const { return _useTempTable; }
  void setWhriteToDb(bool on) { _writeToDb = on; }
  static std::string getTableName(int mode, bool temp);
  SqlBatch getCreateTableSql(int mode, bool temp) const;
  bool createTables();
  SqlBatch getDropTableSql(int mode, bool temp) const;
  void dropTables();
  bool copyTables(int mode, bool fromTemp, bool toTemp);
  void updateData(int mode, bool temp);
  void loadFromTable(int mode, bool temp);
  int getSkillPoints() const { return _skillPoints; }
  SqlBatch getDeleteSql(int mode, bool temp) const;
  bool saveToTable(int mode, bool temp);
  bool saveData(int mode);
  void updateSkillPoints();
  void refreshSkills();
  bool resetSkills(int mode);
  void upgradePearl(int pearlType);
  void setCarryPearl(bool left, int pearlType);
  void saveAndApply(int mode);
  bool canUpgradeSkill(const NagaBallData* pearl) const;
  bool hasUpgradableSkill() const;
  std::vector<NagaSkillData*> getActiveNagaSkills() const;
  std::vector<NagaSkillData*> getOwnedNagaSkills() const;
  std::vector<NagaSkillData*> getActiveSkillArray() const;
  std::vector<std::unique_ptr<NagaSkillData>> createAllSkills() const;
  std::vector<std::unique_ptr<NagaBallData>> createPearls() const;

  const std::vector<std::unique_ptr<NagaBallData>>& getPearls() const { return _pearls; }
  const std::vector<std::unique_ptr<NagaSkillData>>& getSkills() const { return _skills; }
  NagaBallData* getLeftPearl() const { return _leftPearl; }
  NagaBallData* getRightPearl() const { return _rightPearl; }
  int getPearlLevel(int pearlType) const;
  int getLeftCarryType() const { return _leftType; }
  int getRightCarryType() const { return _rightType; }

 private:
  NagaSkillManager();
  void applyRune(NagaSkillData& skill) const;
  static NagaServices& services();

  bool _writeToDb = true;
  bool _useTempTable = false;
  std::vector<std::unique_ptr<NagaSkillData>> _skills;
  std::vector<std::unique_ptr<NagaBallData>> _pearls;
  NagaBallData* _leftPearl = nullptr;
  NagaBallData* _rightPearl = nullptr;
  std::array<int, 4> _levels{};
  int _leftType = 0;
  int _rightType = 0;
  int _skillPoints = 0;
  cocos2d::ValueMap _pearlLevels;
  cocos2d::ValueMap _skillTable;
};
