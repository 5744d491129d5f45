#pragma once

#include "actors/InstalledPort.h"

#include "cocos2d/math/Vec2.h"

class Hero;
class MonsterBase;

// What the fighting actors tell the battle pet: the play hero's moves, fights, animations and
// experience, and the fought monster's hits and death. The pets install their link when their
// manager is made; until then, and without a battle pet on the floor, each call does nothing.
class PetCompanion : public InstalledPort<PetCompanion> {
 public:
  virtual ~PetCompanion() = default;

  virtual void heroMoved(Hero* /*hero*/) {}
  virtual void heroAttacks(const cocos2d::Vec2& /*heroCell*/, const cocos2d::Vec2& /*heroStand*/, int /*direction*/,
                           MonsterBase* /*monster*/) {}
  // The fight monster died (the pet goes back to following) or the hero left the fight.
  virtual void fightWon() {}
  virtual void fightLeft() {}
  // The hero started a step: the pet follows again, and forgets its path when the step leaves a fight.
  virtual void heroSetOut(bool /*fromFight*/) {}
  // The standing hero turned (the walking hero's turns reach the pet along its track instead);
  // facing also restarts the pet's walk when its view or direction changed.
  virtual void heroTurned(int /*direction*/, bool /*facing*/) {}
  virtual void heroWalks(float /*timeScale*/) {}
  virtual void heroIdles() {}
  // The hero's walk and idle on the town's side view; the pet joins them only while it is enabled.
  virtual void heroTownWalks(float /*timeScale*/) {}
  virtual void heroTownIdles() {}
  virtual void heroCheers() {}
  // The first value of the battle pet's skill when the pet has learned it (level above 0), else 0.
  virtual int battlePetSkillValue(int /*skillId*/) const { return 0; }
  virtual void heroDied() {}
  virtual void heroRevived() {}
  virtual void heroGainedExp(int /*amount*/) {}
  virtual void heroBackTown() {}
  virtual void heroSkillMove(const cocos2d::Vec2& /*cell*/, int /*usageType*/) {}
  // A monster died while the pet follows: one skill bean.
  virtual void monsterKilled() {}
  // What a hit on the monster comes to after its shields, counted before the monster or the
  // hero is asked whether the hit lands.
  virtual void monsterHitCounted(int /*physical*/, int /*magic*/) {}
  // What the monster's intake took of one hit that landed, by attack type.
  virtual void monsterTookHit(int /*type*/, int /*physical*/, int /*magic*/) {}
};
