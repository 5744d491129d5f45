/*
 * Answers the battle rules' questions about the pet, and passes on their commands, by forwarding
 * to the pet that PetManager holds for battle. The port keeps no pet pointer of its own: each
 * method looks the pet up again through battlePet(), so a change of pet takes effect at the next
 * call. Without a usable pet, commands do nothing and queries return a neutral value.
 */
#include "pets/PetCombatPort.h"

#include "battle/BuffData.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

// A pet counts only while it has a parent node and a record. The methods below rely on this when
// they use getPetData() without a check of their own.
Pet* battlePet()
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  return pet && pet->getParent() && pet->getPetData() ? pet : nullptr;
}

}  // namespace

bool PetCombatPort::hasBattlePet() const { return battlePet() != nullptr; }

void PetCombatPort::showBuffEffect(const BuffData& buff, bool /*onMonster*/, const std::string& /*animation*/)
{
  if (Pet* pet = battlePet()) pet->addBuffEffectOffData(buff);
}

void PetCombatPort::hideBuffEffect(const BuffData& buff, bool /*onMonster*/)
{
  if (Pet* pet = battlePet()) pet->removeBuffEffect(buff);
}

int PetCombatPort::petAttackByType(int type) const
{
  const Pet* pet = battlePet();
  return pet ? pet->getAttributeByType(type) : 0;
}

// An unknown key gives 0, the same answer as having no pet, so a caller cannot tell the two apart.
int PetCombatPort::petAttribute(const std::string& key) const
{
  Pet* pet = battlePet();
  if (!pet) return 0;
  const cocos2d::ValueMap values = pet->getPetData()->getAttrsMap();
  const auto found = values.find(key);
  return found == values.end() ? 0 : found->second.asInt();
}

int PetCombatPort::petMinAtkWithBuff() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getMinAtkWithBuff() : 0;
}

int PetCombatPort::petMaxAtkWithBuff() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getMaxAtkWithBuff() : 0;
}

int PetCombatPort::petTotalMaxAtk() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getTotalMaxAtk() : 0;
}

int PetCombatPort::petTotalCrit() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getTotalCrit() : 0;
}

int PetCombatPort::petRollAttack() const
{
  const Pet* pet = battlePet();
  return pet ? pet->rollAttack() : 0;
}

float PetCombatPort::petDamageFactor() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPhysicalReduction() : 1.0f;
}

bool PetCombatPort::petSuitCritical() const
{
  Pet* pet = battlePet();
  if (!pet) return false;
  const PetData* data = pet->getPetData();
  // Full life here is the record's plain hp, without the buff bonus that getMaxHpWithBuff() adds.
  return pet->checkSuitEffect(pet->getHitCounter() != 0, data->nowHp, static_cast<float>(data->hp));
}

void PetCombatPort::petResetPosition()
{
  if (Pet* pet = battlePet()) pet->resetPosition();
}

int PetCombatPort::petEnergy() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->energy : 0;
}

// The act state of the pet's record (at rest, exploring, at war), not its animation.
int PetCombatPort::petActState() const
{
  const Pet* pet = battlePet();
  // No pet gives -1, since 0 is a state that a stored record can hold.
  return pet && pet->getPetData() ? pet->getPetData()->actStatus : -1;
}

void PetCombatPort::petAddSkillBean(int amount)
{
  if (Pet* pet = battlePet()) pet->addSkillBean(amount);
}

void PetCombatPort::petRunIdle()
{
  if (Pet* pet = battlePet()) pet->runIdle();
}

void PetCombatPort::petEndTransform()
{
  if (Pet* pet = battlePet()) pet->revertFromDemon();
}

// The pet runs the delayed action itself, so the captured pointer stays valid for as long as the
// action can fire. The name is copied because the callback outlives this call.
void PetCombatPort::petPlayAnimationOnce(const std::string& name, float delay)
{
  Pet* pet = battlePet();
  if (!pet) return;
  pet->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay),
                                           cocos2d::CallFunc::create([pet, name] { pet->playAnimationOnce(name); }), nullptr));
}
