#pragma once

#include "cocos2d/math/Vec2.h"

class Hero;
class MonsterBase;

// What the fighting actors tell the battle pet: the play hero's moves, fights, animations and
// experience, and the fought monster's hits and death. Each call does nothing without a battle
// pet on the floor.
class PetLink {
 public:
  static void heroMoved(Hero* hero);
  static void heroAttacks(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& heroStand, int direction, MonsterBase* monster);
  // The fight monster died (the pet goes back to following) or the hero left the fight.
  static void fightWon();
  static void fightLeft();
  static void heroWalks(float timeScale);
  static void heroIdles();
  static void heroCheers();
  static void heroDied();
  static void heroRevived();
  static void heroGainedExp(int amount);
  static void heroBackTown();
  static void heroSkillMove(const cocos2d::Vec2& cell, int usageType);
  // A monster died while the pet follows: one skill bean.
  static void monsterKilled();
  // What the monster's intake took of one hit (after its shields), by attack type.
  static void monsterTookHit(int type, int physical, int magic);
};
