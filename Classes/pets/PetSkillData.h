#pragma once

#include "data/BaseData.h"

#include <array>
#include <string>

// The level values of one pet skill: value 1-5, buff 1-3 (0 = none), unlock level, sound, cost.
struct PetSkillLevelValues {
  std::array<int, 5> value{};
  std::array<int, 3> buff{};
  int unlockLevel = 0;
  int sound = 0;
  int skillCost = 0;
};

// One skill of a pet: its row of "petSkill.plist" and the values of its level.
class PetSkillData : public BaseData {
 public:
  static constexpr int kActive = 1;
  static constexpr int kPassive = 0;

  static PetSkillData* create(int skillId);
  bool initWithId(int skillId);

  void loadInfo();
  // At most the max level; level 0 shows the values of level 1.
  void setLevel(int level);
  void loadLevelValues(int level);
  // An active skill the battle pet can start now (level, pet status, floor, beans).
  virtual bool canUse() const;
  // What canUse asks, beans aside, of a skill for the pet's fight: the fight's own status 3 (the
  // only one a pet casts in) does not refuse it.
  bool isAllowedInFight() const;

  int getSkillId() const { return _skillId; }
  int getLevel() const { return _level; }
  int getType() const { return _type; }
  int getMaxLevel() const { return _maxLevel; }
  const std::string& getIconName() const { return _iconName; }
  const std::string& getSkillName() const { return _skillName; }
  const std::string& getDis() const { return _description; }
  const PetSkillLevelValues& getValues() const { return _values; }
  // Value n (1-5) and buff n (1-3) of the current level.
  int value(int n) const { return n >= 1 && n <= 5 ? _values.value[static_cast<size_t>(n - 1)] : 0; }
  int buff(int n) const { return n >= 1 && n <= 3 ? _values.buff[static_cast<size_t>(n - 1)] : 0; }

 private:
  PetSkillData() = default;

  int _skillId = 0;
  int _level = 0;
  int _type = kPassive;
  int _maxLevel = 10;
  std::string _iconName;
  std::string _skillName;
  std::string _description;
  PetSkillLevelValues _values;
};
