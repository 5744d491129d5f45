#pragma once

#include "battle/CombatPort.h"

class Hero;
class MonsterBase;

// The battle rules' way to the fighting actors: the play hero, the monster it fights and the
// battle pet on the floor.
class ActorCombatPort : public CombatPort {
 public:
  explicit ActorCombatPort(Hero* hero) : _hero(hero) {}

  bool hasHero() const override { return _hero != nullptr; }
  int heroStatus() const override;
  int heroHp() const override;
  int heroMp() const override;
  int heroAttackByType(int type) const override;
  StrikeResult heroStrike(int percent, int damageKind, int baseKind, bool flag, int code, bool shown) override;
  void heroChangeHp(bool effect, bool number, float amount) override;
  void heroHeal(int amount) override;
  void heroChangeMp(int amount, bool effect, bool number) override;
  void heroTakeDamage(int amount, int attackType, int subType) override;
  void heroHandleMonsterDead() override;
  int heroSkillShield() const override;
  void heroShieldAnim(int which, bool shown) override;
  void showBuffEffect(const BuffData& buff, bool onMonster, const std::string& animation) override;
  void hideBuffEffect(const BuffData& buff, bool onMonster) override;

  bool hasMonster() const override { return monster() != nullptr; }
  int monsterHp() const override;
  int monsterMaxHp() const override;
  int monsterAtkMin() const override;
  int monsterAtkMax() const override;
  int monsterDefence() const override;
  std::array<int, 5> monsterMagicAttacks() const override;
  std::array<int, 5> monsterMagicDefences() const override;
  void monsterDealBuffDamageToHero(int percent, int damageType, int baseKind, int multiplier) override;
  void monsterTakeDamage(int amount, int attackType, int subType, bool critical) override;
  void monsterHeal(int amount) override;
  void monsterFreeze(float seconds) override;
  int monsterSkill2011Value() const override;
  int monsterSkill2011Stacks() const override;
  float monsterScaleDamage(float amount) const override;
  void playOnMonster(const std::string& skeleton, const std::string& animation, std::function<void()> onHurt) override;

  // The battle pet with the hero (ActorCombatPortPet.cpp), answered by the installed pet port.
  // Not owned; null: no battle pet.
  static void installBattlePet(CombatPort* port);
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

  // The hero's bar, the battle screen's monster bar and its skill costs.
  void heroBuffIcon(int change, const BuffData& buff) override;
  void monsterBuffIcon(int change, const BuffData& buff) override;
  void refreshSkillBarCosts() override;

 private:
  MonsterBase* monster() const;
  // A buff with an entry of effect type 236 shows on the battle pet; true when it is such a buff.
  bool showPetBuffEffect(const BuffData& buff, bool show);
  Hero* _hero;
};
