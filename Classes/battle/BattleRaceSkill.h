#pragma once

#include <string>

// A race skill on the battle screen's skill bar (the naga's), with its cooldown; the race skill
// record implements it.
class BattleRaceSkill {
 public:
  virtual ~BattleRaceSkill() = default;

  virtual int raceSkillId() const = 0;
  virtual const std::string& raceSkillIcon() const = 0;
  virtual int raceSkillCost() const = 0;
  // The skill's own cooldown, and the seconds left of the running one.
  virtual float raceSkillCooldown() const = 0;
  virtual float remainingCooldown() const = 0;
  virtual void setRemainingCooldown(float seconds) = 0;
};
