/*
 * Declares the buff totals once as X-macro lists and turns them into four plain structs, one for
 * each group of values that is reset together. A list only names its values; the field macro
 * handed to it as X decides the type and the starting value. A name added to a list therefore
 * becomes a struct field with no change to the struct. Code that expands the same list with
 * another macro picks the name up as well.
 */
#pragma once

// The values the buff lists add up to, by reset group. Each X(Name) becomes a field and a getter
// getName() of the buff manager (see VornBuffManager.h).

// Hero group: ints and floats and flags read through plain getters.
#define VORN_HERO_INT_VALUES(X)                                                                       \
  X(MinAtk) X(MaxAtk) X(Def) X(Mgc) X(AbsExp) X(AbsGold) X(Lucky) X(Critical) X(Dodge) X(IgnoreDefence) \
  X(HpReply) X(MageReply) X(MageAtkFireAttr) X(MageAtkWaterAttr) X(MageAtkWoodAttr)                   \
  X(MageAtkOpticalAttr) X(MageAtkDarkAttr) X(MageDefenceFireAttr) X(MageDefenceWaterAttr)             \
  X(MageDefenceWoodAttr) X(MageDefenceOpticalAttr) X(MageDefenceDarkAttr) X(GoldGuardCost)             \
  X(Effect216Count) X(PetMinAtk) X(PetMaxAtk) X(PetDef) X(PetMaxHp) X(PetFightingMinAtk)               \
  X(PetFightingMaxAtk)

// The int, float and bool lists of one group land in the same struct, so a name may stand in just
// one of them; a repeat would declare the field twice. Each line but the last needs its closing
// backslash. A // comment inside the list would swallow the lines after it, because lines are
// joined before comments are removed.
#define VORN_HERO_FLOAT_VALUES(X)                                                                      \
  X(MoveTime) X(IgnoreMageDefenceHeroPart) X(ShieldPercent) X(GoldGuardBonus) X(AtkSpeed)              \
  X(TreatmentAddition) X(DamageAddition) X(SkillDamageAddition) X(MagicSpeed) X(ForcefieldShieldPercent) \
  X(StrikeAndHealReply) X(DotHurt) X(DotReduction) X(DotHurtAddHp) X(ElementDamage) X(MagicDamage)      \
  X(CounterInjuryProportion) X(EquipProportionValue) X(AdvancedDamageDiscount) X(AllDamageAdditionBonus) \
  X(MpLossReduction) X(NormalAttackBonus) X(NormalAttackBonus2) X(CriticalHitDamage) X(PetAtkSpeed)

// A flag can't count how many buffs set it. When one of two buffs behind the same flag ends, the
// flag alone doesn't tell that the other still holds.
#define VORN_HERO_BOOL_VALUES(X)                                                                        \
  X(SuitsIsDecreased) X(HeroDotHurtCanCritical) X(WeakPointIsWeakness) X(GreedyGold) X(GreedyExp)        \
  X(FullAttributeWeakness) X(SensitiveSmell) X(MasterOfEquipment) X(TransformIntoWerewolf) X(Effect214Flag) \
  X(MusicianSkillThreeActivate) X(Invincible) X(Effect215Flag) X(FloraFlowerState) X(FloraBudState)       \
  X(Effect240Flag) X(UseSkillAntiInjury) X(MgcCanCrit)

// Monster group.
#define VORN_MONSTER_INT_VALUES(X)                                                                  \
  X(MonsterDef) X(MonsterAtkMin) X(MonsterAtkMax) X(MonsterMageDefenceFireAttr)                      \
  X(MonsterMageDefenceWaterAttr) X(MonsterMageDefenceWoodAttr) X(MonsterMageDefenceOpticalAttr)       \
  X(MonsterMageDefenceDarkAttr) X(MonsterMageAtkFireAttr) X(MonsterMageAtkWaterAttr)                  \
  X(MonsterMageAtkWoodAttr) X(MonsterMageAtkOpticalAttr) X(MonsterMageAtkDarkAttr)

// Fractions survive in these sums, whereas adding 0.5 to a field of the int list would drop the
// half.
#define VORN_MONSTER_FLOAT_VALUES(X)                                                               \
  X(IgnoreMageDefenceMonsterPart) X(MonsterAtkSpeed) X(MonsterDamageFromMonsterBuffs)               \
  X(MonsterAdvancedDamageDiscount) X(MonsterDamageFromAttacks)

#define VORN_MONSTER_BOOL_VALUES(X)                                                                  \
  X(MonsterLightWeakness) X(MonsterFireWeakness) X(MonsterWaterWeakness) X(MonsterWoodWeakness)       \
  X(MonsterDarkWeakness) X(MonsterUseSkillAntiInjury)

// Pet group.
#define VORN_PET_INT_VALUES(X)                                                                         \
  X(PetCherubMinAtk) X(PetCherubMaxAtk) X(PetCherubIgnoreDefence) X(PetCherubAtkFireAttr)               \
  X(PetCherubAtkWaterAttr) X(PetCherubAtkWoodAttr) X(PetCherubAtkOpticalAttr) X(PetCherubAtkDarkAttr)   \
  X(PetCherubDefenceFireAttr) X(PetCherubDefenceWaterAttr) X(PetCherubDefenceWoodAttr)                  \
  X(PetCherubDefenceOpticalAttr) X(PetCherubDefenceDarkAttr)

// The digits are part of the field names, so code that holds such a number at run time can't reach
// the field through it without a mapping of its own.
#define VORN_PET_FLOAT_VALUES(X)                                                                        \
  X(PassiveEnergyConservation) X(PetTriggerChance245) X(PetTriggerChance246) X(PetTriggerChance247)      \
  X(PetTriggerChance248) X(PetTriggerChance249) X(PetTriggerChance250) X(PetTriggerChance251)            \
  X(PetTriggerChance252) X(PetTriggerChance253) X(PetTriggerChance254) X(PetTriggerChance255)            \
  X(PetTriggerChance3012) X(PetTriggerChance3014)

// Shields and counters group; the shields and the two counters have setters.
#define VORN_SHIELD_INT_VALUES(X)                                                                     \
  X(BuffAddShield) X(BuffAddShield2) X(BuffAddShield3) X(BuffAddShield4) X(BuffAddShield5)              \
  X(BuffAddShield6) X(BuffAddShield7) X(BuffAddShield8) X(BuffAddShield9) X(BuffAddShield10)             \
  X(BuffAddShield11) X(MonsterBuffAddShield) X(MonsterBuffAddShield2) X(LoseMp) X(spentManaForPet)

// Passed as X, this turns X(MinAtk) into "int MinAtk = 0;". The semicolon belongs to the macro,
// which is why the lists stand in the structs without one. The initialiser makes a freshly made
// struct start at zero, so assigning a new one clears the whole group.
#define VORN_VALUE_FIELD_INT(Name) int Name = 0;
#define VORN_VALUE_FIELD_FLOAT(Name) float Name = 0.0f;
#define VORN_VALUE_FIELD_BOOL(Name) bool Name = false;

// MaxHp, MaxMp, Exp and Gold are written by hand and belong to no list, so code generated from the
// lists doesn't cover them. Exp and Gold are floats, apart from the int totals AbsExp and AbsGold.
struct HeroBuffValues {
  VORN_HERO_INT_VALUES(VORN_VALUE_FIELD_INT)
  int MaxHp = 0;
  int MaxMp = 0;
  float Exp = 0.0f;
  float Gold = 0.0f;
  VORN_HERO_FLOAT_VALUES(VORN_VALUE_FIELD_FLOAT)
  VORN_HERO_BOOL_VALUES(VORN_VALUE_FIELD_BOOL)
};

// The prefix keeps these names apart from the hero's, as with UseSkillAntiInjury and
// MonsterUseSkillAntiInjury. Separate structs would allow equal names, but the getters share one
// class.
struct MonsterBuffValues {
  VORN_MONSTER_INT_VALUES(VORN_VALUE_FIELD_INT)
  VORN_MONSTER_FLOAT_VALUES(VORN_VALUE_FIELD_FLOAT)
  VORN_MONSTER_BOOL_VALUES(VORN_VALUE_FIELD_BOOL)
};

// PetMinAtk and the similar pet totals sit in the hero struct, so clearing this one leaves them as
// they are.
struct PetBuffValues {
  VORN_PET_INT_VALUES(VORN_VALUE_FIELD_INT)
  VORN_PET_FLOAT_VALUES(VORN_VALUE_FIELD_FLOAT)
};

// The timer is outside the list and gets nothing generated from it. Macros can't change letter
// case, so spentManaForPet keeps its small first letter wherever the list is expanded.
struct ShieldValues {
  VORN_SHIELD_INT_VALUES(VORN_VALUE_FIELD_INT)
  float oneSecondTimer = 0.0f;
};
