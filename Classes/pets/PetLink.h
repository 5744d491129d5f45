#pragma once

#include "actors/PetCompanion.h"

// The battle pet on the floor as the fighting actors reach it (PetCompanion); the pet manager
// installs it when it is made.
class PetLink : public PetCompanion {
 public:
  void heroMoved(Hero* hero) override;
  void heroAttacks(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& heroStand, int direction, MonsterBase* monster) override;
  void fightWon() override;
  void fightLeft() override;
  void heroSetOut(bool fromFight) override;
  void heroTurned(int direction, bool facing) override;
  void heroWalks(float timeScale) override;
  void heroIdles() override;
  void heroTownWalks(float timeScale) override;
  void heroTownIdles() override;
  void heroCheers() override;
  int battlePetSkillValue(int skillId) const override;
  void heroDied() override;
  void heroRevived() override;
  void heroGainedExp(int amount) override;
  void heroBackTown() override;
  void heroSkillMove(const cocos2d::Vec2& cell, int usageType) override;
  void monsterKilled() override;
  void monsterHitCounted(int physical, int magic) override;
  void monsterTookHit(int type, int physical, int magic) override;
};
