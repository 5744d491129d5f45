// The battle pet as the battle rules see it.
#include "actors/ActorCombatPort.h"

#include "battle/BuffData.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

constexpr int kPetBuffEffect = 236;

Pet* battlePet()
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  return pet && pet->getParent() && pet->getPetData() ? pet : nullptr;
}

}  // namespace

bool ActorCombatPort::hasBattlePet() const { return battlePet() != nullptr; }

bool ActorCombatPort::showPetBuffEffect(const BuffData& buff, bool show)
{
  if (!buff.hasEffect(kPetBuffEffect)) return false;
  if (Pet* pet = battlePet()) {
    if (show) pet->addBuffEffectOffData(buff);
    else pet->removeBuffEffect(buff);
  }
  return true;
}

int ActorCombatPort::petAttackByType(int type) const
{
  const Pet* pet = battlePet();
  return pet ? pet->getAttributeByType(type) : 0;
}

int ActorCombatPort::petAttribute(const std::string& key) const
{
  Pet* pet = battlePet();
  if (!pet) return 0;
  const cocos2d::ValueMap values = pet->getPetData()->getAttrsMap();
  const auto found = values.find(key);
  return found == values.end() ? 0 : found->second.asInt();
}

int ActorCombatPort::petMinAtkWithBuff() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getMinAtkWithBuff() : 0;
}

int ActorCombatPort::petMaxAtkWithBuff() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getMaxAtkWithBuff() : 0;
}

int ActorCombatPort::petTotalMaxAtk() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getTotalMaxAtk() : 0;
}

int ActorCombatPort::petTotalCrit() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->getTotalCrit() : 0;
}

int ActorCombatPort::petRollAttack() const
{
  const Pet* pet = battlePet();
  return pet ? pet->rollAttack() : 0;
}

float ActorCombatPort::petDamageFactor() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPhysicalReduction() : 1.0f;
}

bool ActorCombatPort::petSuitCritical() const
{
  Pet* pet = battlePet();
  if (!pet) return false;
  const PetData* data = pet->getPetData();
  return pet->checkSuitEffect(pet->getHitCounter() != 0, data->nowHp, static_cast<float>(data->hp));
}

void ActorCombatPort::petResetPosition()
{
  if (Pet* pet = battlePet()) pet->resetPosition();
}

int ActorCombatPort::petEnergy() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getPetData()->energy : 0;
}

int ActorCombatPort::petActState() const
{
  const Pet* pet = battlePet();
  return pet ? pet->getAnimationState() : -1;
}

void ActorCombatPort::petAddSkillBean(int amount)
{
  if (Pet* pet = battlePet()) pet->addSkillBean(amount);
}

void ActorCombatPort::petRunIdle()
{
  if (Pet* pet = battlePet()) pet->runIdle();
}

void ActorCombatPort::petEndTransform()
{
  if (Pet* pet = battlePet()) pet->revertFromDemon();
}

void ActorCombatPort::petPlayAnimationOnce(const std::string& name, float delay)
{
  Pet* pet = battlePet();
  if (!pet) return;
  pet->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay),
                                           cocos2d::CallFunc::create([pet, name] { pet->playLoopAnimation(name); }), nullptr));
}
