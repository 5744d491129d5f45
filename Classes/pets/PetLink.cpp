/*
 * Passes what happens to the hero and the monsters on to the battle pet, mostly only while that
 * pet has a parent node. The pet is looked up afresh through the pet manager on each call, so no
 * pointer is kept that a rebuilt pet list could leave stale. The manager's enabled flag works as a
 * latch: an attack clears it, and winning, leaving the fight or setting out sets it again. While
 * it is clear, calls to follow, turn or walk are dropped.
 */
#include "pets/PetLink.h"

#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetSkillData.h"

namespace {

// The battle pet when it is on the floor with the hero.
Pet* floorPet()
{
  // A pet can be at war without being in a scene; requiring a parent turns the calls built on this
  // into no-ops until it is placed.
  Pet* pet = PetManager::getInstance()->getBattlePet();
  return pet && pet->getParent() ? pet : nullptr;
}

}  // namespace

void PetLink::heroMoved(Hero* hero)
{
  Pet* pet = floorPet();
  if (pet && PetManager::getInstance()->isBattlePetEnabled()) pet->followHero(hero);
}

void PetLink::heroAttacks(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& heroStand, int direction, MonsterBase* monster)
{
  PetManager* pets = PetManager::getInstance();
  Pet* pet = floorPet();
  if (!pet || !pets->isBattlePetEnabled()) return;
  // Cleared before the attack starts, so that heroMoved no longer pulls the pet along and a second
  // heroAttacks returns early until the flag is set again.
  pets->setBattlePetEnabled(false);
  pet->handleAttack(heroCell, heroStand, direction, monster);
}

void PetLink::fightWon()
{
  if (Pet* pet = floorPet()) pet->resetPosition();
  // Set even when no pet is on the floor, so that a pet placed later is not left ignoring the
  // hero.
  PetManager::getInstance()->setBattlePetEnabled(true);
}

void PetLink::fightLeft()
{
  if (Pet* pet = floorPet()) pet->stopFight();
  PetManager::getInstance()->setBattlePetEnabled(true);
}

void PetLink::heroSetOut(bool fromFight)
{
  PetManager* pets = PetManager::getInstance();
  pets->setBattlePetEnabled(true);
  // The path is dropped only after a fight; this goes through the manager and so also reaches a
  // battle pet without a parent.
  if (fromFight) pets->clearBattlePetPath();
}

void PetLink::heroTurned(int direction, bool facing)
{
  Pet* pet = floorPet();
  if (!pet || !PetManager::getInstance()->isBattlePetEnabled()) return;
  if (facing) pet->turnAndWalk(direction);
  else pet->setDirection(direction);
}

void PetLink::heroWalks(float timeScale)
{
  Pet* pet = floorPet();
  if (pet && PetManager::getInstance()->isBattlePetEnabled()) pet->playMove(timeScale);
}

void PetLink::heroIdles()
{
  // Not held back by the enabled flag, unlike heroTownIdles: the pet goes idle even during a
  // fight.
  if (Pet* pet = floorPet()) pet->runIdle();
}

void PetLink::heroTownWalks(float timeScale)
{
  Pet* pet = floorPet();
  if (pet && PetManager::getInstance()->isBattlePetEnabled()) pet->playMoveWithTimeScale(timeScale);
}

void PetLink::heroTownIdles()
{
  Pet* pet = floorPet();
  if (pet && PetManager::getInstance()->isBattlePetEnabled()) pet->resumeIdle();
}

void PetLink::heroCheers()
{
  if (Pet* pet = floorPet()) pet->runHappy();
}

void PetLink::heroDied()
{
  if (Pet* pet = floorPet()) pet->playDead();
}

void PetLink::heroRevived()
{
  if (Pet* pet = floorPet()) pet->playRevive();
}

void PetLink::heroGainedExp(int amount)
{
  if (Pet* pet = floorPet()) (void)pet->addExp(amount);
}

void PetLink::heroBackTown()
{
  if (Pet* pet = floorPet()) pet->backTown();
}

void PetLink::heroSkillMove(const cocos2d::Vec2& cell, int usageType)
{
  if (Pet* pet = floorPet()) pet->handleSkillEffect(cell, usageType);
}

void PetLink::monsterKilled()
{
  if (Pet* pet = floorPet()) pet->addSkillBean(1);
}

namespace {

// A part below zero counts as zero and does not reduce the other: 30 and -5 give 30, not 25.
int positiveSum(int physical, int magic) { return (physical > 0 ? physical : 0) + (magic > 0 ? magic : 0); }

}  // namespace

void PetLink::monsterHitCounted(int physical, int magic)
{
  if (Pet* pet = floorPet()) pet->addBombDamage(positiveSum(physical, magic));
}

void PetLink::monsterTookHit(int type, int physical, int magic)
{
  Pet* pet = floorPet();
  // Only these two kinds of hit charge the pet; a hit of another type adds no energy.
  if (pet && (type == Pet::kNormalHit || type == Pet::kSkillHit)) pet->addEnergy(positiveSum(physical, magic));
}

int PetLink::battlePetSkillValue(int skillId) const
{
  // Asks the manager directly, so the skill counts even while the battle pet is off the floor.
  // Without a pet, without the skill, or at skill level 0 the result is 0.
  const Pet* pet = PetManager::getInstance()->getBattlePet();
  const PetSkillData* skill = pet ? pet->getPetSkillData(skillId) : nullptr;
  return skill && skill->getLevel() > 0 ? skill->value(1) : 0;
}
