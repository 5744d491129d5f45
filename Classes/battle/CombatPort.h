#pragma once

#include <array>
#include <functional>
#include <string>

struct BuffData;
class BaseData;

// What a strike of the hero reports: an outcome code and the damage parts dealt.
struct StrikeResult {
  int outcome = 0;
  int damagePart1 = 0;
  int damagePart2 = 0;
};

// The narrow face of the fighting actors that the battle rules act through: strikes, damage
// intakes, heals, mana, effect nodes and buff bars. The default answers "no hero, no monster,
// no pet" and does nothing, which is what every rule does when an actor is missing.
class CombatPort {
 public:
  virtual ~CombatPort() = default;

  // --- Hero ---
  virtual bool hasHero() const { return false; }
  virtual int heroStatus() const { return 0; }
  virtual int heroHp() const { return 0; }
  virtual int heroMp() const { return 0; }
  virtual int heroSkillShield() const { return 0; }
  virtual int heroAttackByType(int /*type*/) const { return 0; }
  // Hero::computeMagicDamage against the fought monster.
  virtual StrikeResult heroStrike(int /*percent*/, int /*damageKind*/, int /*baseKind*/, bool /*flag*/, int /*code*/,
                                  bool /*shown*/)
  {
    return {};
  }
  // Hero::changeHp (effect, number, amount).
  virtual void heroChangeHp(bool /*effect*/, bool /*number*/, float /*amount*/) {}
  // The hero's heal virtual: heals with effect and number shown.
  virtual void heroHeal(int /*amount*/) {}
  virtual void heroChangeMp(int /*amount*/, bool /*effect*/, bool /*number*/) {}
  // The hero's damage intake beAttack (amount, -999, attack type, sub-type, critical).
  virtual void heroTakeDamage(int /*amount*/, int /*attackType*/, int /*subType*/) {}
  virtual void heroShieldAnim(int /*which: 1, 3 or 4*/, bool /*shown*/) {}
  virtual void heroHandleMonsterDead() {}

  // --- Fought monster ---
  virtual bool hasMonster() const { return false; }
  virtual bool monsterBlocking() const { return false; }
  virtual int monsterHp() const { return 0; }
  virtual int monsterMaxHp() const { return 0; }
  // The monster's own attack range, defence and magic values, without what its buffs add.
  virtual int monsterAtkMin() const { return 0; }
  virtual int monsterAtkMax() const { return 0; }
  virtual int monsterDefence() const { return 0; }
  // Fire, water, wood, light, dark.
  virtual std::array<int, 5> monsterMagicAttacks() const { return {}; }
  virtual std::array<int, 5> monsterMagicDefences() const { return {}; }
  // MonsterBase::dealBuffDamageToHero (percent, damage type, base kind, multiplier).
  virtual void monsterDealBuffDamageToHero(int /*percent*/, int /*damageType*/, int /*baseKind*/, int /*multiplier*/) {}
  virtual void monsterTakeDamage(int /*amount*/, int /*attackType*/, int /*subType*/, bool /*critical*/) {}
  virtual void monsterHeal(int /*amount*/) {}
  virtual void monsterFreeze(float /*seconds*/) {}
  // The attack number of the first running skill 2011 on the monster, or -1 when there is none.
  virtual int monsterSkill2011Value() const { return -1; }
  // The stack count (stored value) of that skill, or -1 when there is none.
  virtual int monsterSkill2011Stacks() const { return -1; }
  // An amount the hero deals the fought monster, scaled as the monster scales damage it takes.
  virtual float monsterScaleDamage(float amount) const { return amount; }
  // Plays a skeleton effect once on the monster's "mount_center" and calls onHurt at its
  // "attack_event_hurt" event; without a monster display nothing plays and onHurt never runs.
  virtual void playOnMonster(const std::string& /*skeleton*/, const std::string& /*animation*/,
                             std::function<void()> /*onHurt*/)
  {
  }

  // --- Battle pet ---
  virtual bool hasBattlePet() const { return false; }
  virtual int petAttackByType(int /*type*/) const { return 0; }
  // A value of the pet's attribute record ("atk_min", "atk_max", "atk_wood", "penetrate" ...).
  virtual int petAttribute(const std::string& /*key*/) const { return 0; }
  virtual int petMinAtkWithBuff() const { return 0; }
  virtual int petMaxAtkWithBuff() const { return 0; }
  virtual int petTotalMaxAtk() const { return 0; }
  virtual int petTotalCrit() const { return 0; }
  // Pet::rollAttack and Pet::getDamageFactor (1 without a fought monster).
  virtual int petRollAttack() const { return 0; }
  virtual float petDamageFactor() const { return 1.0f; }
  // The pet's suit-effect check of a critical hit.
  virtual bool petSuitCritical() const { return false; }
  virtual void petResetPosition() {}
  virtual int petEnergy() const { return 0; }
  virtual int petActState() const { return 0; }
  virtual void petAddSkillBean(int /*amount*/) {}
  virtual void petRunIdle() {}
  virtual void petEndTransform() {}
  virtual void petPlayAnimationOnce(const std::string& /*name*/, float /*delay*/) {}

  // --- Display ---
  // change: 0 add, 1 update, 2 remove.
  virtual void heroBuffIcon(int /*change*/, const BuffData& /*buff*/) {}
  virtual void monsterBuffIcon(int /*change*/, const BuffData& /*buff*/) {}
  virtual void showBuffEffect(const BuffData& /*buff*/, bool /*onMonster*/, const std::string& /*animation*/) {}
  virtual void hideBuffEffect(const BuffData& /*buff*/, bool /*onMonster*/) {}
  virtual void refreshSkillBarCosts() {}
  virtual void playSound(int /*soundId*/) {}
};
