// The battle pet as the battle rules see it: answered by the port the pets install.
#include "actors/ActorCombatPort.h"

#include "battle/BuffData.h"

namespace {

constexpr int kPetBuffEffect = 236;

// Without the pets' port there is no battle pet (its state reads -1, as for a missing pet).
class NoBattlePet : public CombatPort {
 public:
  int petActState() const override { return -1; }
};

NoBattlePet gNoPet;
CombatPort* gPet = nullptr;

// The pet calls below go through here and need no null check of their own. A newly installed port
// answers from the next call on.
CombatPort& pet() { return gPet ? *gPet : gNoPet; }

}  // namespace

// The pointer is shared by all ActorCombatPort objects. It must be replaced or set to null before
// the port it names is destroyed, or the next pet call would use a dead object.
void ActorCombatPort::installBattlePet(CombatPort* port) { gPet = port; }

bool ActorCombatPort::hasBattlePet() const { return pet().hasBattlePet(); }

bool ActorCombatPort::showPetBuffEffect(const BuffData& buff, bool show)
{
  // False sends the caller on to the hero's own effect handling. A buff with the effect returns
  // true even when gNoPet takes the call, so without a pet port the hero does not show it either.
  if (!buff.hasEffect(kPetBuffEffect)) return false;
  if (show) pet().showBuffEffect(buff, false, "");
  else pet().hideBuffEffect(buff, false);
  // The answer tells what kind of buff it is, not whether anything was drawn.
  return true;
}

int ActorCombatPort::petAttackByType(int type) const { return pet().petAttackByType(type); }
int ActorCombatPort::petAttribute(const std::string& key) const { return pet().petAttribute(key); }
int ActorCombatPort::petMinAtkWithBuff() const { return pet().petMinAtkWithBuff(); }
int ActorCombatPort::petMaxAtkWithBuff() const { return pet().petMaxAtkWithBuff(); }
int ActorCombatPort::petTotalMaxAtk() const { return pet().petTotalMaxAtk(); }
int ActorCombatPort::petTotalCrit() const { return pet().petTotalCrit(); }
int ActorCombatPort::petRollAttack() const { return pet().petRollAttack(); }
float ActorCombatPort::petDamageFactor() const { return pet().petDamageFactor(); }
bool ActorCombatPort::petSuitCritical() const { return pet().petSuitCritical(); }
void ActorCombatPort::petResetPosition() { pet().petResetPosition(); }
int ActorCombatPort::petEnergy() const { return pet().petEnergy(); }
int ActorCombatPort::petActState() const { return pet().petActState(); }
void ActorCombatPort::petAddSkillBean(int amount) { pet().petAddSkillBean(amount); }
void ActorCombatPort::petRunIdle() { pet().petRunIdle(); }
void ActorCombatPort::petEndTransform() { pet().petEndTransform(); }
void ActorCombatPort::petPlayAnimationOnce(const std::string& name, float delay) { pet().petPlayAnimationOnce(name, delay); }
