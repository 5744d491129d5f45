/*
 * Declares the record of one rune: its table fields, its current level with that level's values,
 * the in-use flag and the builders of its SQL. SkillManager loads the runes with loadAllRunes and
 * then writes the saved flags and levels into them through setInUse and setLevel. Readers take the
 * level's values from two parallel lists, _valueTypes and _values, matched by index.
 */
#pragma once

#include "data/BaseData.h"
#include "data/DBUtil.h"

#include <string>
#include <vector>

// One rune of a hero skill: its entry of "rune.plist", its level (0: locked), the values and the
// price of that level, and whether it is switched on.
class RunesData : public BaseData {
 public:
  static RunesData* create(int runeId);
  static cocos2d::Vector<RunesData*> loadAllRunes();

  bool initWithId(int runeId);
  void setLevel(int newLevel);
  // SkillManager::getActiveRunesOfSkill passes true for a rune whose id
  // VornBuffManager::getUseRuneVector lists; getRuneData passes false.
  virtual bool isActive(bool ignoreInUse) const;

  int getRuneId() const { return _runeId; }
  int getLevel() const { return level; }
  int getOrder() const { return _order; }
  int getSkillId() const { return _skillId; }
  int getUnlockPrice() const { return _unlockPrice; }
  int getHeroEffect() const { return _heroEffect; }
  bool isInUse() const { return _inUse; }
  // Changes this object alone. SkillManager::selectRune is what clears the flag on the skill's
  // other runes and saves the rows.
  void setInUse(bool on) { _inUse = on; }
  const std::string& getReplaceEffect() const { return _replaceEffect; }
  const std::string& getAddEffect() const { return _addEffect; }
  const std::vector<int>& getValueTypes() const { return _valueTypes; }
  const std::vector<int>& getValues() const { return _values; }
  // Every (kind, value) in list order; a kind without a value is skipped.
  template <typename F>
  void forEachValue(F&& visit) const
  {
    // The shorter list ends the loop: kinds {1053, 7} with values {-2000} give one visit, (1053,
    // -2000).
    for (size_t i = 0; i < _valueTypes.size() && i < _values.size(); ++i) visit(_valueTypes[i], _values[i]);
  }
  bool hasValueType(int type) const;
  const std::string& getIcon() const { return _icon; }
  const std::string& getRuneName() const { return _name; }
  const std::string& getDes() const { return _des; }

  static SqlBatch getCreateTableSql(int mode, bool temp);
  static SqlBatch getDropTableSql(int mode, bool temp);
  static SqlBatch getDeleteAllSql(int mode, bool temp);
  static SqlBatch getCopyTableSql(int mode, bool fromTemp, bool toTemp);
  virtual SqlBatch getSaveSql(int mode, bool temp) const;

 private:
  RunesData() = default;

  const cocos2d::ValueMap* entry() const;
  void loadFromEntry(const cocos2d::ValueMap& entry);
  void applyLevelValues(const cocos2d::ValueMap& levelEntry, const cocos2d::ValueMap* nextEntry);

  int _runeId = 0;
  int _order = 0;
  int _skillId = 0;
  int _unlockPrice = 999;
  int _heroEffect = 0;
  bool _inUse = false;
  std::string _replaceEffect;
  std::string _addEffect;
  std::vector<int> _valueTypes;
  std::vector<int> _values;
  std::string _icon;
  std::string _name;
  std::string _des;
};
