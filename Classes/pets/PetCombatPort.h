#pragma once

#include "battle/CombatPort.h"

// The battle pet on the floor as the battle rules read it: its section of the combat port, and
// the buffs shown on the pet (showBuffEffect and hideBuffEffect, never on a monster). The pet
// manager installs it into the hero's combat port when it is made.
class PetCombatPort : public CombatPort {
 public:
  bool hasBattlePet() const override;
  int petAttackByType(int type) const override;
  int petAttribute(const std::string& key) const override;
  int petMinAtkWithBuff() const override;
  int petMaxAtkWithBuff() const override;
  int petTotalMaxAtk() const override;
  int petTotalCrit() const override;
  int petRollAttack() const override;
  float petDamageFactor() const override;
  bool petSuitCritical() const override;
  void petResetPosition() override;
  int petEnergy() const override;
  int petActState() const override;
  void petAddSkillBean(int amount) override;
  void petRunIdle() override;
  void petEndTransform() override;
  void petPlayAnimationOnce(const std::string& name, float delay) override;
  void showBuffEffect(const BuffData& buff, bool onMonster, const std::string& animation) override;
  void hideBuffEffect(const BuffData& buff, bool onMonster) override;
};
