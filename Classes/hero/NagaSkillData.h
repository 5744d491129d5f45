#pragma once

#include "battle/BattleRaceSkill.h"

#include "cocos2d/base/Value.h"

#include <optional>
#include <string>
#include <vector>

// A buff a carried pearl grants: its id and, when the level entry gives one, the value that
// replaces the buff's first target value. The buff manager builds the buff records from them.
struct NagaPearlBuff {
  int buffId = 0;
  std::optional<int> value;
};

// One magic pearl at one level ("nagaBall.plist").
class NagaBallData {
 public:
  enum MagicPearlType { PEARL_1 = 1, PEARL_2 = 2, PEARL_3 = 3, PEARL_4 = 4 };

  void initData(MagicPearlType pearlType, int pearlLevel, bool isCarried, const cocos2d::ValueMap& levels);
  void loadLevelData(const cocos2d::ValueMap& levels);

  int level = 0;
  std::string name;
  MagicPearlType type = PEARL_1;
  std::string description;
  int skillPointToNextLevel = 0;
  std::string buffID;
  bool carried = false;
  std::string icon;
  std::vector<NagaPearlBuff> buffs;
};

// One race skill of the naga ("nagaSkill.plist"), owned and active by the carried pearls.
class NagaSkillData : public BattleRaceSkill {
 public:
  void initData(int skillId, const cocos2d::ValueMap& skills);
  void updateActiveState(const NagaBallData* left, const NagaBallData* right);
  void checkPearlPair(const NagaBallData* first, const NagaBallData* second);
  void setBuffId(const std::string& text) { buffId = text; }
  void setRuneIcon(const std::string& text) { runeIcon = text; }

  int raceSkillId() const override { return id; }
  const std::string& raceSkillIcon() const override { return icon; }
  int raceSkillCost() const override { return cost; }
  float raceSkillCooldown() const override { return CD; }
  float remainingCooldown() const override { return currentCD; }
  void setRemainingCooldown(float seconds) override { currentCD = seconds; }

  int id = 0;
  bool active = false;
  bool owned = false;
  std::string name;
  std::string description;
  std::string icon;
  std::string needBall;
  std::string ballLevelLimit;
  int skillType = 0;  // 1 used from the battle skill bar, 2 lasting
  int cost = 0;
  float currentCD = 0.0f;
  float CD = 0.0f;
  std::string buffId;
  std::string animation;
  int sound = 0;
  bool ifExposure = false;
  bool ifBlackScreen = false;
  int skillNumber = 0;
  int replaceSkilId = 0;
  std::string runeIcon;
};
