// The hero's blow on the fought monster, its fight values and its damage intake.
#include "actors/DamageLayer.h"
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/HeroBuffEffects.h"
#include "actors/MonsterBase.h"
#include "actors/PetCompanion.h"
#include "actors/TriggerEffect.h"
#include "battle/Skill.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentSuitData.h"

#include "ui/SoundController.h"

#include "cocos2d/action/MoveTo.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Marks a part that the blow does not have, as opposed to a part reduced to 0. The damage code
// tests for it before scaling a part or showing its number.
constexpr int kNo = RoleBase::kNoDamage;
constexpr int kStackSuit = 29;
constexpr int kWindStrikeSkill = 2006;
constexpr int kMaxSuitStacks = 5;
constexpr int kShieldHealPetSkill = 1025;

using herobuffs::heroEffects;
using herobuffs::valueAt;

// The hero skill of id when it is learned (level above 0), else null.
SkillData* learned(int id)
{
  SkillData* skill = SkillManager::getInstance()->getSkillData(id);
  return skill && skill->getLevel() > 0 ? skill : nullptr;
}

// Adds up the values of one kind over the skill's active runes. Values are stored in
// ten-thousandths, so 1500 counts as 0.15. Kinds and values are parallel lists, read up to the
// shorter one.
float runeValueSum(int skillId, int kind)
{
  float sum = 0.0f;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(skillId)) {
    const std::vector<int>& kinds = rune->getValueTypes();
    for (size_t i = 0; i < kinds.size() && i < rune->getValues().size(); ++i) {
      if (kinds[i] == kind) sum += static_cast<float>(rune->getValues()[i]) / 10000.0f;
    }
  }
  return sum;
}

bool runeHasKind(int skillId, int kind)
{
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(skillId)) {
    if (rune->hasValueType(kind)) return true;
  }
  return false;
}

}  // namespace

// Gives the share of physical damage that gets through the monster's defence. At level 10 the
// divisor is 100 + 20 + 100 = 220, so a remaining defence of 220 lets half through. Penetration
// cannot push the defence below 0, which keeps the ratio at 1 or less.
float Hero::getPhysicalIntakeRatio() const
{
  if (!_fightMonster) return 1.0f;
  const int d = std::max(0, _fightMonster->getDefenceByType(2) - useDataValue(&BaseData::penetrate) -
                                VornBuffManager::getInstance()->getIgnoreDefence());
  const float L = static_cast<float>(getLevel());
  const float ratio = 1.0f / (1.0f + static_cast<float>(d) / (10.0f * L + 20.0f + L * L));
  cocos2d::log("monster 物理免伤比=%f", ratio);
  return ratio;
}

float Hero::getWeaknessFactor() const
{
  // Skill 2008 raises the factor by its first value and its runes of kind 1082.
  if (SkillData* skill = learned(2008)) return 2.0f + skill->getAttribute1() / 100.0f + runeValueSum(2008, 1082) - 1.0f;
  return 2.0f;
}

// Not a pure calculation: each call may pay the extra strike's gold, so do not call it for a
// preview. The result is truncated at each step and is at least 1. An attack of 100 with factor
// 1.25, ratio 0.5 and a critical gives 125, then 93; a gold bonus of 0.5 makes it 139.
int Hero::computeNormalDamage(bool critical, float factor)
{
  const float c = critical ? 1.5f : 1.0f;
  const auto v = static_cast<int>(static_cast<float>(getAttackByType(1)) * factor);
  auto d = static_cast<int>(static_cast<float>(v) * getPhysicalIntakeRatio() * c);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const float g = buffs->getExtraStrikeGoldBonus();
  // Paying reads the game mode from the save; without a gold cost there is nothing to pay.
  if (buffs->getGoldGuardCost() >= 1) buffs->payExtraStrikeGold();
  d = static_cast<int>(static_cast<float>(d) * (1.0f + g));
  return d > 0 ? d : 1;
}

// Works out one element's damage against the fought monster. The defence comes off before the
// multiplier: 50 against 20 leaves 30, and a weakness factor of 2 makes 60. The element must be 1
// to 5, because it indexes the defences unchecked. Anything below 1 becomes 0.
int Hero::computeElementDamage(int attack, int element, int value, bool addSuitBonus, bool forceWeakness, float factor)
{
  if (!_fightMonster) return 0;
  if (addSuitBonus) value += rollElementSuitProc(attack, element, _fightMonster);
  // Runes of kind 1083 of skill 2008 raise elemental damage on monsters that have a weak point.
  const float s = _fightMonster->weakPoint != 0 ? runeValueSum(2008, 1083) : 0.0f;
  factor += s;
  const VornBuffManager* b = VornBuffManager::getInstance();
  const std::array<int, 5> defences = _fightMonster->getMageDefences();
  int damage = value - defences[static_cast<size_t>(element - 1)];
  const bool flagged = (element == 4 && b->getMonsterLightWeakness()) || (element == 1 && b->getMonsterFireWeakness()) ||
                       (element == 2 && b->getMonsterWaterWeakness()) || (element == 3 && b->getMonsterWoodWeakness()) ||
                       (element == 5 && b->getMonsterDarkWeakness());
  // Finds the hero's strongest element and how many have no attack. With the weak point buff and
  // attacks of 0, 40, 0, 0, 25, three are empty and element 2 counts as a weakness. On a tie the
  // lower element wins.
  int zero = 0;
  int strongest = 1;
  for (int e = 1; e <= 5; ++e) {
    if (getMageAtk(e) == 0) zero += 1;
    if (getMageAtk(e) > getMageAtk(strongest)) strongest = e;
  }
  float multiplier = 1.0f + s;
  if (forceWeakness || b->getFullAttributeWeakness() || element == _fightMonster->weakPoint || flagged ||
      (b->getWeakPointIsWeakness() && zero >= 3 && element == strongest)) {
    multiplier = factor;
  }
  damage = static_cast<int>(static_cast<float>(damage) * multiplier);
  return damage < 1 ? 0 : damage;
}

// Sums the five elements of a normal blow. The suit chance is rolled once, so it forces the
// weakness for all five or for none. A sum of 0 means the defences took everything, while kNo
// means the hero has no elemental attack at all.
int Hero::computeElementDamageSum(int base)
{
  const float w = getWeaknessFactor();
  const bool s = rollSuitChance();
  int sum = 0;
  bool anyAttack = false;
  for (int element = 1; element <= 5; ++element) {
    const int value = getMageAtk(element);
    anyAttack = anyAttack || value != 0;
    sum += computeElementDamage(base, element, value, true, s, w);
  }
  if (sum > 0) return sum;
  return anyAttack ? 0 : kNo;
}

// Collects the bonus shares for one blow, where 0.25 means 25 percent more. Asking for them can
// use up a bonus, so call it once per blow.
DamageAdditions Hero::getDamageAdditions(bool isSkill, SkillData* skill, bool keepNextSkillDamage)
{
  VornBuffManager* b = VornBuffManager::getInstance();
  DamageAdditions out;
  out.magicDamage = b->getMagicDamage();
  out.allAddition = b->getAllDamageAddition();
  bool unlocked = false;
  float d = 0.0f;
  for (const BuffPtr& buff : b->getHeroBuffs()) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int t = buff->target_type[i];
      if (t == 11 || t == 17 || t == 203 || t == 330) unlocked = true;
      if (t == 183) d = valueAt(buff->target_value, i) / 100.0f;
    }
  }
  // Effect 183 counts only beside one of the four types above. It is added after the loop, so the
  // order of the buffs does not matter.
  if (unlocked) out.allAddition += d;
  if (isSkill) {
    out.allAddition += b->getSkillDamageAddition();
    // The next-skill bonus serves one skill and is cleared once taken. computeMagicDamage leaves
    // it in place for damage with a source id other than 0.
    if (!keepNextSkillDamage && b->getNextSkillDamage() > FLT_EPSILON) {
      out.allAddition += b->getNextSkillDamage();
      b->setNextSkillDamage(0.0f);
    }
  }
  // The wind strike (2006) has its elemental part like a normal blow.
  if (!isSkill || (skill && skill->getSkillId() == kWindStrikeSkill)) {
    out.elementDamage = b->getElementDamage();
    for (EquipmentSuitData* suit : _suits) {
      if (suit->type == 544 && suit->value1 >= fightrandom::roll100()) out.elementDamage += suit->value2 / 100.0f;
    }
  }
  return out;
}

// Fires the buffs and suits that react to an attack. Suit buffs are collected first and added
// after the loop, so every suit has rolled before the first addBuff runs.
void Hero::triggerSuitBuffsOnAttack(bool isSkill, bool critical)
{
  VornBuffManager* b = VornBuffManager::getInstance();
  b->triggerAttackEffects(isSkill, critical);
  std::vector<BuffPtr> records;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type != 518 && suit->type != 522) continue;
    // The roll comes first, so a suit without a buff still takes its draw.
    if (suit->value1 < fightrandom::roll100() || suit->buffId == 0) continue;
    BuffPtr record = makeBuff(suit->buffId);
    if (suit->type == 518) {
      if (record->target_value.empty()) continue;
      record->target_value[0] = suit->value2;
    }
    records.push_back(record);
  }
  for (BuffPtr& record : records) b->addBuff(0, record);
  if (isSkill) b->onTrigger(7);
  b->onTrigger(4);
}

int Hero::getSuitElementDamage(int /*damage*/, int element, int /*amount*/)
{
  return computeElementDamage(0, 1, getMageAtk(element), false, false, getWeaknessFactor());
}

// Deals percent of a base value as damage of one kind. Base 1 is an attack roll, 2 the monster's
// maximum health, 3 getMgc and 4 the hero's maximum health. Kind 1 is physical, 2 is lowered by
// the sum of all mage defences, 3 skips the defences, and 4 to 8 are elements 1 to 5. With
// noIntake the monster is not hit, yet rolls are still drawn and one-time bonuses still spent.
EffectHit Hero::computeMagicDamage(int percent, int kind, int base, bool noIntake, int sourceId, int multiplier)
{
  EffectHit hit;
  if (!_fightMonster) return hit;
  MonsterBase* monster = _fightMonster;
  VornBuffManager* b = VornBuffManager::getInstance();
  int type = 1;
  bool critical = false;
  // Kinds that cannot be critical take no draw here.
  if (kind == 1 || (kind == 2 && b->getMgcCanCrit())) {
    const int r = fightrandom::roll100();
    critical = getCritical() >= r;
    if (!critical) critical = checkSuitEffect(_hitCount != 0, static_cast<float>(getHp()), static_cast<float>(getMaxHp()));
  }
  // A stored critical applies to every kind, but damage with a source id leaves it for later.
  if (b->getNextCrit() && sourceId == 0) {
    critical = true;
    b->setNextCrit(false);
  }
  float m = critical ? 1.5f : 1.0f;
  float B = 0.0f;
  if (base == 1) B = static_cast<float>(rollAttack());
  if (base == 2) B = static_cast<float>(monster->getMaxHp());
  if (base == 3) B = static_cast<float>(getMgc());
  if (base == 4) B = static_cast<float>(getMaxHp());
  const float v = B * static_cast<float>(percent) / 100.0f;
  int phys = kNo;
  int magic = kNo;
  if (kind == 1) {
    phys = static_cast<int>(std::ceil(v * getPhysicalIntakeRatio()));
    type = 2;
  } else if (kind == 2) {
    int sum = 0;
    for (int d : monster->getMageDefences()) sum += d;
    magic = static_cast<int>(std::ceil(v)) - sum;
    type = 2;
  } else if (kind == 3) {
    magic = static_cast<int>(std::ceil(v));
    type = 6;
  } else if (kind >= 4 && kind <= 8) {
    magic = computeElementDamage(0, kind - 3, static_cast<int>(std::ceil(v)), true, rollSuitChance(), getWeaknessFactor());
    type = 2;
  }
  if (sourceId == 500 || (sourceId >= 400 && sourceId <= 403)) type = 4;
  // The critical bonus adds to the 1.5, so a bonus of 0.5 makes the factor 2.
  if (critical && b->getCriticalHitDamage() > FLT_EPSILON) m += b->getCriticalHitDamage();
  const float e = static_cast<float>(multiplier) * m;
  if (phys != kNo) phys = static_cast<int>(static_cast<float>(phys) * e);
  if (magic != kNo) magic = static_cast<int>(static_cast<float>(magic) * e);
  const DamageAdditions add = getDamageAdditions(true, nullptr, sourceId != 0);
  if (magic != kNo) {
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + (kind >= 4 && kind <= 8 ? add.elementDamage : add.magicDamage)));
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + add.allAddition));
  }
  if (phys != kNo) phys = static_cast<int>(static_cast<float>(phys) * (1.0f + add.allAddition));
  // A part below 1 counts as absent from here on, both for the monster and in the returned hit.
  if (magic < 1) magic = kNo;
  if (phys < 1) phys = kNo;
  if (!noIntake) {
    hit.result = monster->beAttack(phys, magic, type, sourceId, critical);
    if (hit.result != 0) handleMonsterDead();
  }
  hit.physical = phys;
  hit.magic = magic;
  hit.critical = critical;
  return hit;
}

// Called on a critical blow. The old bonus is zeroed before rollAttack runs, so it cannot feed
// into the new one. A roll of 100, a skill value of 5 and 3 stacks give a bonus of 15.
void Hero::stackCriticalBonus()
{
  // Skill 2007 stacks on critical blows; its stacks raise the attack of the next blows.
  _attackBonus = 0;
  if (SkillData* skill2007 = learned(2007)) {
    addSkill(Skill::create(1, skill2007));
    if (const Skill* running = findRunningSkill(1, 2007)) {
      _attackBonus = static_cast<int>(rollAttack() * skill2007->getAttribute1() / 100.0 * running->triggerNum);
    }
  }
}

// Carries out one blow of the hero. A skill attack goes to triggerSkillHurt; a normal blow rolls
// the critical, builds its physical and magic parts, adds skill and buff bonuses, hits the monster
// and then fires the after-effects.
void Hero::triggerOneHurt()
{
  // Hold the monster through the blow: its death may let every other holder go.
  MonsterBase* monster = _fightMonster;
  if (!monster || !monster->isAlive()) {
    if (monster) handleMonsterDead();
    return;
  }
  // Every way out below this line needs a matching release.
  monster->retain();
  if (_isSkillAttack && (_currentSkill || _currentNagaSkill)) {
    triggerSkillHurt(monster);
    monster->release();
    return;
  }
  VornBuffManager* b = VornBuffManager::getInstance();
  const int r = fightrandom::roll100();
  bool critical = getCritical() >= r;
  // The suits are asked only when the hero's own roll failed. _hitCount goes up afterwards, so the
  // first blow passes false.
  if (!critical) critical = checkSuitEffect(_hitCount != 0, static_cast<float>(getHp()), static_cast<float>(getMaxHp()));
  _hitCount += 1;
  if (critical) stackCriticalBonus();
  int magic = 0;
  // This suit effect removes the elemental part altogether, so its sum is not even computed and
  // its rolls are not drawn.
  const bool magicBlocked = isSuitKind16Running(false);
  if (magicBlocked) magic = kNo;
  float bonus = b->getNormalAttackBonus() + runeValueSum(2011, 1111);
  if (critical) bonus += b->getNormalAttackBonus2();
  int phys = computeNormalDamage(critical, 1.0f + bonus);
  if (!magicBlocked) magic = computeElementDamageSum(phys);
  if (!monster->isBoss()) {
    // Skills 2015 and 2016 fire with their first value as a percent chance: half the monster's
    // current health, or its whole maximum health, joins the blow.
    if (SkillData* skill = learned(2015); skill && fightrandom::unit() < skill->getAttribute1() / 100.0f) {
      // A monster with 300 health and a blow of 40 give 190.
      phys = static_cast<int>(monster->getHp() * 0.5 + phys);
      monster->addSkill(Skill::create(1, skill));
      (void)SoundController::PlaySoundWithType(99);
      grantExecutionRunes(2015);
    }
    if (SkillData* skill = learned(2016); skill && fightrandom::unit() < skill->getAttribute1() / 100.0f) {
      phys += monster->getMaxHp();
      monster->addSkill(Skill::create(1, skill));
      (void)SoundController::PlaySoundWithType(99);
      grantExecutionRunes(2016);
    }
  }
  if (SkillData* skill2011 = learned(2011); skill2011 && !runeHasKind(2011, 1114)) {
    // Damage over time on the monster, stacking on the running one.
    Skill* dot = Skill::create(1, skill2011);
    // Taken from the blow after the execution skills have raised it, and rounded up: 10 percent of
    // 45 gives 5.
    dot->atkNum = static_cast<int>(std::ceil(phys * skill2011->getAttribute1() / 100.0));
    dot->triggerInterval = 1.0f;
    monster->addSkill(dot);
  }
  // tv is the chance in percent and tv2 the share of the physical part returned as health, rounded
  // down: 30 percent of 45 heals 13.
  for (const auto& [tv, tv2, tv3] : heroEffects(225)) {
    if (tv >= fightrandom::percent()) (void)changeHp(static_cast<float>(tv2 * phys / 100), false, true);
  }
  const DamageAdditions add = getDamageAdditions(false, nullptr, false);
  phys = static_cast<int>(static_cast<float>(phys) * (1.0f + add.allAddition));
  if (magic != kNo) {
    // Element and magic shares add to each other, and the general share multiplies the result: 100
    // with 0.25, 0.25 and 0.5 gives 150, then 225.
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + add.elementDamage + add.magicDamage));
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + add.allAddition));
  }
  applyHitSuitEffects(phys, monster, monster->gold, monster->isBoss());
  if (magic < 1) magic = kNo;
  // The suit effects above run before the hit, so both sides are checked again.
  if (isAlive() && monster->isAlive()) {
    const int result = monster->beAttack(static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(phys))),
                                         static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(magic))), 1, 0,
                                         critical);
    if (result != 0) handleMonsterDead();
    // The extra strike is purely physical and uses the rolled value as its attack factor, so 0.5
    // strikes with half the attack. It has its own critical roll and needs a monster still being
    // fought after the first hit.
    const float g = b->rollExtraStrike();
    if (g > FLT_EPSILON && _fightMonster) {
      const int r2 = fightrandom::roll100();
      const bool critical2 = getCritical() >= r2;
      const int extra = computeNormalDamage(critical2, g);
      if (monster->beAttack(static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(extra))), kNo, 1, 0,
                            critical2) != 0) {
        handleMonsterDead();
      }
    }
  }
  triggerSuitBuffsOnAttack(false, critical);
  if (monster->isAlive() && _fightMonster == monster) {
    // tv is the percentage and tv2 the damage kind, based on an attack roll. The source id 100
    // keeps these hits from using up a stored critical or the next-skill bonus.
    for (const auto& [tv, tv2, tv3] : heroEffects(312)) (void)computeMagicDamage(tv, tv2, 1, false, 100, 1);
  }
  monster->release();
}

// Pays out the runes of an execution skill. Kinds 1151 and 1152 restore ten-thousandths of the
// missing health and mana: with 200 missing, 1000 gives 20. Kind 1025 names a buff and 1153 its
// strength, where 2000 becomes 20. Health and mana are summed over the runes and paid once at the
// end.
void Hero::grantExecutionRunes(int skillId)
{
  int heal = 0;
  int mana = 0;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(skillId)) {
    int buffId = 0;
    int p = 0;
    const std::vector<int>& kinds = rune->getValueTypes();
    for (size_t i = 0; i < kinds.size() && i < rune->getValues().size(); ++i) {
      const int v = rune->getValues()[i];
      if (kinds[i] == 1025) buffId = v;
      if (kinds[i] == 1151) heal += static_cast<int>((getMaxHp() - getHp()) * v / 10000.0);
      if (kinds[i] == 1152) mana += static_cast<int>((getMaxMp() - getMp()) * v / 10000.0);
      if (kinds[i] == 1153) p = static_cast<int>(v * 100 / 10000.0);
    }
    if (buffId == 0) continue;
    BuffPtr record = makeBuff(buffId);
    if (!record->target_value.empty()) record->target_value[0] = std::abs(p);
    VornBuffManager::getInstance()->addBuff(0, record);
  }
  if (heal > 0) (void)changeHp(static_cast<float>(heal), false, true);
  if (mana > 0) (void)changeMp(mana, false, true);
}

void Hero::hurtJolt()
{
  if (_heroStatus != kFighting && _heroStatus != kEscaping) return;
  // Both moves aim at fixed points around _fightPosition, so overlapping jolts still end on it.
  const float dx = (getCurrentSkeleton() && getCurrentSkeleton()->getScaleX() < 0.0f) ? -10.0f : 10.0f;
  runAction(cocos2d::Sequence::create(cocos2d::MoveTo::create(0.05f, _fightPosition + cocos2d::Vec2(dx, 0.0f)),
                                      cocos2d::MoveTo::create(0.1f, _fightPosition), nullptr));
}

// Entry for all damage to the hero. It returns 6 when the hero is already dead and 0 when the blow
// is ignored. From takeBlow come 1 for a deadly blow, 2 for a dodge, 3 for a parry, 4 for damage
// and 5 when nothing was left of it.
int Hero::beAttack(int physical, int magic, int type, int little, bool /*critical*/)
{
  if (!isAlive()) return 6;
  if (_heroStatus == kReturning) return 0;
  if (_fightMonster && _fightMonster->isChanging()) return 0;
  try {
    return takeBlow(physical, magic, type, little);
  } catch (const std::out_of_range&) {
    // What was done before the bad read stays done.
    cocos2d::log("hero intake: a buff's value index is outside its lists");
    return 4;
  }
}

// Takes a blow through its stages: counter strikes, dodge, parry, reductions, shields and then the
// loss of health. The type decides which stages apply: type 1 can be dodged, types 1 and 2
// parried, type 4 has its own early reduction, and type 6 passes the shields. The order matters,
// since each stage works on what the one before left.
int Hero::takeBlow(int physical, int magic, int type, int little)
{
  VornBuffManager* b = VornBuffManager::getInstance();
  MonsterBase* monster = _fightMonster;
  if (type == 4) {
    const float d = std::min(1.0f, b->getDotReduction());
    if (d > FLT_EPSILON) {
      if (physical != kNo) physical = static_cast<int>(static_cast<float>(physical) * (1.0f - d));
      if (magic != kNo) magic = static_cast<int>(static_cast<float>(magic) * (1.0f - d));
    }
  }
  if (b->rollCounterStrike() > FLT_EPSILON && monster) {
    const bool crit = fightrandom::roll100() <= getCritical();
    const float p = monster->scaleDamageForMonster(static_cast<float>(computeNormalDamage(crit, 1.0f)));
    const float m = monster->scaleDamageForMonster(static_cast<float>(computeElementDamageSum(physical)));
    if (monster->beAttack(static_cast<int>(p), static_cast<int>(m), 2, 0, crit) != 0) handleMonsterDead();
  }
  // Work on copies; the original arguments are needed later to tell an absent part from one
  // reduced to 0.
  int phys = physical < 0 ? 0 : physical;
  int mag = magic == kNo ? 0 : magic;
  int broken = 0;
  if (_dreamEssenceState == 4) phys = 0;
  if (_dreamEssenceState == 5) mag = 0;
  ensureDamageLayer();
  updateDamageLayerPosition();
  bool dodged = false;
  if (type == 1) dodged = getAttackByType(8) >= fightrandom::roll100();
  if (dodged) {
    onDodgedBySkills(monster);
    // Gathered first, so that no buff is added while the buff list is being walked.
    std::vector<std::array<int, 3>> extraBuffs;
    for (const BuffPtr& buff : b->getHeroBuffs()) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        const int t = buff->target_type[i];
        // at() throws when a buff's value lists are too short, and beAttack catches it. valueAt
        // would read 0 instead.
        if (t == 317 && buff->target_value.at(i) >= fightrandom::percent()) {
          (void)changeHp(static_cast<float>(getMaxHp() * buff->target_value2.at(i) / 100), true, true);
        } else if (t == 375 && buff->target_value.at(i) >= fightrandom::percent()) {
          extraBuffs.push_back({buff->target_value2.at(i), buff->target_value3.at(i), 0});
        }
      }
    }
    for (const auto& ids : extraBuffs) {
      for (int id : {ids[0], ids[1]}) {
        if (id != 0) b->addBuff(id);
      }
    }
  }
  if (type == 1 && monster) {
    // Counter-injury and the hurt suits (21 strikes back, 22 mana, 23 health, 29 stacks).
    const float proportion = b->getCounterInjuryProportion();
    if (proportion > FLT_EPSILON && isAlive()) {
      const float back = monster->scaleDamageForMonster(std::ceil(static_cast<float>(physical) * proportion));
      if (monster->beAttack(static_cast<int>(back), kNo, 3, 0, false) != 0) handleMonsterDead();
    }
    for (EquipmentSuitData* suit : _suits) {
      // An earlier strike back may have ended the fight, and the remaining suits then do nothing.
      if (!_fightMonster || !_fightMonster->isAlive()) break;
      if (suit->type == kStackSuit) {
        // A new stack of one, or one more up to five.
        if (Skill* stack = findRunningSkill(3, kStackSuit)) {
          if (stack->triggerNum < kMaxSuitStacks) {
            stack->triggerNum += 1;
            stack->setValue(stack->triggerNum);
          }
        } else if (Skill* stack = Skill::create(3, suit)) {
          stack->triggerNum = 1;
          stack->setValue(1);
          addSkill(stack);
        }
        continue;
      }
      if (suit->type < 21 || suit->type > 23) continue;
      // The remainder runs from 0 to 100, so a value of 30 succeeds on 30 of 101 outcomes.
      if (static_cast<int>(fightrandom::raw() % 101) >= suit->value1) continue;
      if (suit->type == 21) {
        const float back = monster->scaleDamageForMonster(std::ceil(physical * suit->value2 / 100.0f));
        if (monster->beAttack(static_cast<int>(back), kNo, 3, 0, false) != 0) handleMonsterDead();
      } else if (suit->type == 22) {
        (void)changeMp(static_cast<int>(std::ceil(getMaxMp() * suit->value2 / 100.0)), true, true);
      } else {
        (void)changeHp(std::ceil(getMaxHp() * suit->value2 / 100.0f), true, true);
      }
    }
  }
  if (monster) {
    const auto [applies, found] = applyCounterattackBuffs(monster, type);
    // Capped at 70, so a blow of 200 keeps at least 60.
    const int percent = std::min(found, 70);
    if (applies) {
      phys = phys * (100 - percent) / 100;
      mag = mag * (100 - percent) / 100;
    }
  }
  // A dodge ends here, before any health or shield is lost. The counter effects above have run
  // already, so a dodged blow can still hurt the monster.
  if (dodged) {
    updateDamageLayerPosition();
    _damageLayer->showDamage(7, phys + mag);
    // The dodge reads the suits the hero wears now.
    for (const HeroSuitEffect& effect : HeroManager::getInstance()->getActiveSuits()) {
      if (effect.type != 24 && effect.type != 548) continue;
      auto* suit = dynamic_cast<EquipmentSuitData*>(effect.record);
      if (!suit) {
        cocos2d::log("hero: the worn suit record of kind %d not found", effect.type);
        continue;
      }
      if (suit->type == 24 && static_cast<int>(fightrandom::raw() % 100) + 1 < suit->value1) instantKill(false, suit);
      if (suit->type == 548 && suit->buffId != 0) b->addBuff(suit->buffId);
    }
    return 2;
  }
  if (mag > 0) {
    mag -= getSuitKind28Bonus(mag);
    if (mag < 1) mag = 0;
  }
  // Comes before the shields, so a parried blow does not use them up.
  if ((type == 1 || type == 2) && parryBySkill()) return 3;
  if (type == 6) {
    const float f = std::max(0.0f, 1.0f - std::min(0.7f, b->getAdvancedDamageDiscount()));
    phys = static_cast<int>(static_cast<float>(phys) * f);
    mag = static_cast<int>(static_cast<float>(mag) * f);
  } else {
    // The amount comes off one part only: the physical one if there is any, else the magic one.
    // With 20 physical, 30 magic and 25 lowered, 0 and 30 remain; the spare 5 is not carried over.
    const int lowered = getSuitDotReduction(phys, mag, type, little);
    if (phys < 1) {
      if (mag > 0) mag = lowered >= mag ? 0 : mag - lowered;
    } else {
      phys = lowered >= phys ? 0 : phys - lowered;
    }
    // Reductions multiply one after the other, each capped at 0.7: 0.5 and 0.9 turn 100 into 50
    // and then 15.
    for (float v : b->getDamageReductions()) {
      const float f = std::max(0.0f, 1.0f - std::min(v, 0.7f));
      phys = static_cast<int>(static_cast<float>(phys) * f);
      mag = static_cast<int>(static_cast<float>(mag) * f);
    }
    if (b->hasAnyShield()) {
      // The shield pools take what the reductions left, magic part first.
      const int left = b->spendHeroShields(phys + mag, type, &broken);
      int absorbed = std::max(0, phys + mag - left);
      const int fromMagic = std::min(absorbed, mag);
      mag -= fromMagic;
      absorbed -= fromMagic;
      phys = std::max(0, phys - absorbed);
    }
  }
  if (type != 6 && _skillShield > 0) {
    (void)absorbBySkillShield(phys, mag, phys + mag);
    if (_skillShield < 1) ++broken;
  }
  // The battle pet's shield skill heals a share of the lost health for every shield that broke.
  if (type != 6 && broken > 0) {
    const int percent = PetCompanion::get().battlePetSkillValue(kShieldHealPetSkill);
    // The missing health is read again for each shield, so at 10 percent with 200 missing two
    // broken shields heal 20 and then 18. The loss from this blow is not counted yet.
    for (int i = 0; i < broken && percent > 0; ++i) {
      const int heal = static_cast<int>(percent / 100.0 * (getMaxHp() - getHp()));
      if (heal > 0) (void)changeHp(static_cast<float>(heal), false, true);
    }
  }
  const int total = phys + mag;
  if (!FightCheats::heroInvincibleOn()) {
    // The total is recorded even when the invincibility buff then prevents the loss.
    _damageTaken += total;
    // Runs before the health is taken, so these buffs are in place when an otherwise deadly blow
    // lands.
    if (b->getMusicianSkillThreeActivate() && getHp() - total < 0) b->triggerMusicianBuffs();
    if (!b->getInvincible()) (void)changeHp(static_cast<float>(-total), false, true);
    b->triggerLowHealthPetBuff();
    b->triggerLowHealthBuff();
  }
  strikeBackBySkill(_fightMonster, phys, type);
  if (type == 3) {
    if (physical != kNo) _damageLayer->showDamage(8, phys);
    if (magic != kNo && mag > 0) _damageLayer->showDamage(8, mag);
  } else {
    // A physical part reduced to 0 still shows its number, while a magic part of 0 shows none.
    if (physical != kNo) _damageLayer->showDamage(5, phys);
    if (magic != kNo && mag > 0) _damageLayer->showDamage(6, mag);
  }
  if (getHp() < 1) {
    if (isAlive()) checkDeathSuit();
    // Asked again because checkDeathSuit ran in between; die() runs only if the hero is still
    // alive after it.
    if (isAlive()) die();
    return 1;
  }
  hurtJolt();
  return total > 0 ? 4 : 5;
}

// Turns a trigger object's value into a blow. Kinds 1 to 5 are elements lowered by the hero's own
// defence, so 50 against 20 leaves 30; kinds 6 and 7 are physical and pass on in full. Type 3 then
// keeps the blow out of dodging, parrying and striking back by suits.
void Hero::onTriggerObjectDamage(TriggerEffect* object)
{
  if (!object) return;
  const auto v = static_cast<int>(object->value1);
  int physical = kNo;
  int magic = kNo;
  const int kind = object->damage_type;
  if (kind >= 1 && kind <= 5) {
    // One element's slot against the hero's matching defence; no part below 0.
    magic = std::max(0, v - getAttackByType(kind + 2));
    if (v == 0) magic = kNo;
  } else if (kind == 6 || kind == 7) {
    physical = v;
  }
  // This skill takes its value off as a percentage: 25 turns 40 into 30. Over 100 the result is
  // negative, and the part is dropped instead of healing.
  if (SkillData* skill = learned(2021)) {
    const double keep = 1.0 - skill->getAttribute1() / 100.0;
    const auto scale = [keep](int& part) {
      if (part == kNo) return;
      part = static_cast<int>(part * keep);
      if (part < 0) part = kNo;
    };
    scale(physical);
    scale(magic);
  }
  (void)beAttack(physical, magic, 3, 0, false);
}
