// Running hero skills on an actor (stacks of 2011 and 2012, the 2011 damage over time) and the
// suit kinds that serve the hero's skill use (13 free cast, 17 repetition).
#include "actors/RoleBase.h"

#include "actors/FightRandom.h"
#include "battle/BuffData.h"
#include "battle/SkillEffect.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "actors/TriggerEffect.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCritStackSkill = 2007;
constexpr int kCritStackCap = 3;
constexpr int kDotSkill = 2011;
constexpr int kWeakenSkill = 2012;
constexpr int kShieldSkill = 2018;
constexpr int kFreeCastKind = 13;
constexpr int kRepeatKind = 17;
constexpr int kSkillStackKind = 18;
// A suit kind, compared with suit->type. The 402 in tickSkillDataSkill is a sub kind handed to
// beAttack.
constexpr int kMagicStrikeKind = 402;

SkillData* skillDataOf(const Skill& skill)
{
  return skill.getSkillType() == 1 ? dynamic_cast<SkillData*>(skill.getSource()) : nullptr;
}

// Gives 0 when the skill has no skill data behind it, so callers can compare or switch on the id
// without a null check.
int skillIdOf(const Skill& skill)
{
  const SkillData* data = skillDataOf(skill);
  return data ? data->getSkillId() : 0;
}

// The buffs of the runes of 2007, each rune on its own: the buff id of its 1025 with its percent
// (1024, 1064 or 1072, in ten-thousandths of a hundred) as the first target value.
void grantCritStackRuneBuffs()
{
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(kCritStackSkill)) {
    const std::vector<int>& kinds = rune->getValueTypes();
    const std::vector<int>& values = rune->getValues();
    int buffId = 0;
    float percent = 0.0f;
    // Kinds and values are paired by index, so the loop stops at the shorter list.
    for (size_t i = 0; i < kinds.size() && i < values.size(); ++i) {
      if (kinds[i] == 1024 || kinds[i] == 1064 || kinds[i] == 1072) percent = static_cast<float>(values[i]) * 100.0f / 10000.0f;
      if (kinds[i] == 1025) buffId = values[i];
    }
    if (buffId == 0) continue;
    BuffPtr record = makeBuff(buffId);
    // The sign and the fraction are dropped: a value of -1250 becomes -12.5 percent, then -12, and
    // is stored as 12. A record without target values is added unchanged.
    if (!record->target_value.empty()) record->target_value[0] = std::abs(static_cast<int>(percent));
    VornBuffManager::getInstance()->addBuff(0, record);
  }
}

}  // namespace

// What key means depends on type: a skill id for 1, the trigger object's type for 2, a suit kind
// for 3 and an item type for 4. The first match in list order wins, and skills that are over are
// passed by.
Skill* RoleBase::findRunningSkill(int type, int key) const
{
  for (Skill* skill : _skills) {
    if (skill->isOver() || skill->getSkillType() != type) continue;
    if (type == 1 && skillIdOf(*skill) == key) return skill;
    if (type == 3 && suitKindOf(*skill) == key) return skill;
    if (type == 2) {
      const auto* object = static_cast<const TriggerEffect*>(skill->getSource());
      if (object && object->type == key) return skill;
    }
    if (type == 4) {
      const auto* goods = dynamic_cast<const GoodsData*>(skill->getSource());
      if (goods && goods->getItemType() == key) return skill;
    }
  }
  return nullptr;
}

// Only marks the skills. Erasing here would upset the loop over _skills, so flushRemovedSkills
// takes them out later.
void RoleBase::removeRune2018Skills()
{
  for (Skill* skill : _skills) {
    if (skillIdOf(*skill) == kShieldSkill) skill->remove = true;
  }
}

// Returns true when the skill's id has a look of its own, even if nothing new was attached, and
// false for ids not listed.
bool RoleBase::attachSkillDataEffect(Skill* skill)
{
  int effect = 0;
  switch (skillIdOf(*skill)) {
    case 2001:
    case 2002: effect = 109; break;
    case 2007: effect = 209; break;
    case 2009:
    case 2013:
    case 2017: effect = 110; break;
    case 2011: {
      // The damage-over-time look follows the kind the last of its runes gives.
      effect = 203;
      for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(kDotSkill)) {
        for (int kind : rune->getValueTypes()) {
          if (kind == 1112) effect = 202;
          if (kind == 1113) effect = 201;
        }
      }
      break;
    }
    case 2012: effect = 210; break;
    case 2015: effect = 108; break;
    case 2016: effect = 107; break;
    case kShieldSkill:
      // A second 2018 shows no second icon while one is running. The new skill must not be in
      // _skills yet, or this search could find the skill itself and leave it without an effect.
      if (findRunningSkill(1, kShieldSkill)) return true;
      effect = 212;
      break;
    default: return false;
  }
  attachSkillEffect(skill, SkillEffectData::create(effect));
  return true;
}

// Returns true when a running skill of the same id has taken the new one in, even if it was
// already at its cap and nothing grew. False means the skill stands on its own, and as the first
// of a stacking id it starts with a count of 1.
bool RoleBase::stackSkillDataSkill(Skill* skill)
{
  const SkillData* data = skillDataOf(*skill);
  if (!data) return false;
  const int id = data->getSkillId();
  if (id == kCritStackSkill) {
    // One running 2007 carries the stacks; its third stack grants the runes' buffs once.
    Skill* running = findRunningSkill(1, id);
    if (!running) {
      skill->triggerNum = 1;
      skill->setValue(1);
      return false;
    }
    if (running->triggerNum < kCritStackCap) {
      running->atkNum += skill->atkNum;
      running->triggerNum += 1;
      running->setValue(running->triggerNum);
      // Reached only on the step from 2 to 3, because the outer test shuts out further stacks.
      // That is what keeps the buffs from being granted again at the cap.
      if (running->triggerNum == kCritStackCap) grantCritStackRuneBuffs();
    }
    return true;
  }
  if (id != kDotSkill && id != kWeakenSkill) return false;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  Skill* running = findRunningSkill(1, id);
  if (!running) {
    skill->triggerNum = 1;
    skill->setValue(1);
    if (id == kDotSkill) buffs->updateBuffAttribute(false, nullptr);
    return false;
  }
  // The cap for 2011 is worked out anew on each stack, so a change in the effect 107 value counts
  // at once: an attribute of 5 and an effect value of 2 allow 7 stacks. 2012 stops at 3.
  const int cap = id == kDotSkill ? data->getAttribute2() + buffs->getEffect107Value() : 3;
  if (running->triggerNum < cap) {
    // The attack numbers add up, so each tick of 2011 hits with the sum of its stacks: three
    // stacks of 40 tick from 120.
    running->atkNum += skill->atkNum;
    running->triggerNum += 1;
    running->setValue(running->triggerNum);
  }
  if (id == kDotSkill) buffs->updateBuffAttribute(false, nullptr);
  return true;
}

// Deals at most one tick per call, and waitingTime has to be advanced elsewhere. Here the runes
// are read together, so for each setting the last rune that gives it decides, unlike in
// grantCritStackRuneBuffs.
void RoleBase::tickSkillDataSkill(Skill& skill)
{
  if (skillIdOf(skill) != kDotSkill) return;
  if (skill.triggerInterval <= 0.0f || skill.waitingTime < skill.triggerInterval) return;
  // Subtracting instead of zeroing keeps the surplus: 1.25 waited at an interval of 1 leaves 0.25
  // towards the next tick.
  skill.waitingTime -= skill.triggerInterval;
  int buffId = 0;
  int subKind = 400;
  float percent = 0.0f;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(kDotSkill)) {
    const std::vector<int>& kinds = rune->getValueTypes();
    const std::vector<int>& values = rune->getValues();
    for (size_t i = 0; i < kinds.size() && i < values.size(); ++i) {
      const int v = values[i];
      if (kinds[i] == 1025) buffId = v;
      // The same rune kinds choose the look in attachSkillDataEffect, 1112 with effect 202 and
      // 1113 with 201, so both places must change together.
      if (kinds[i] == 1112) subKind = 402;
      if (kinds[i] == 1113) subKind = 401;
      if (kinds[i] >= 1115 && kinds[i] <= 1117) percent = static_cast<float>(v) * 100.0f / 10000.0f;
    }
  }
  if (buffId != 0) {
    BuffPtr record = makeBuff(buffId);
    if (!record->target_value.empty()) record->target_value[0] = std::abs(static_cast<int>(percent));
    VornBuffManager::getInstance()->addBuff(0, record);
  }
  (void)beAttack(static_cast<int>(scaleDamageForMonster(static_cast<float>(skill.atkNum))), kNoDamage, 4, subKind, false);
}

bool RoleBase::isSuitKind13Running() const { return findRunningSkill(3, kFreeCastKind) != nullptr; }

void RoleBase::endSuitKind13Skills()
{
  for (Skill* skill : _skills) {
    if (suitKindOf(*skill) == kFreeCastKind) skill->remove = true;
  }
}

// A null skill still feeds kinds 18 and 402; only the repetition needs to know which skill was
// used.
void RoleBase::applySkillUseSuitEffects(SkillData* skill)
{
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == kSkillStackKind) {
      // One more use counted, up to V2.
      Skill* stack = findRunningSkill(3, kSkillStackKind);
      if (!stack && (stack = Skill::create(3, suit))) addSkill(stack);
      if (stack && stack->triggerNum < suit->value2) {
        stack->triggerNum += 1;
        stack->setValue(stack->triggerNum);
      }
      continue;
    }
    if (suit->type == kMagicStrikeKind) {
      // One running strike is enough, so further uses add none until it is over.
      if (!findRunningSkill(3, kMagicStrikeKind)) {
        if (Skill* strike = Skill::create(3, suit)) addSkill(strike);
      }
      continue;
    }
    if (!skill || suit->type != kRepeatKind || suit->value1 < fightrandom::roll100()) continue;
    // The repeated skill's id rides on the suit skill's value.
    Skill* repeat = Skill::create(3, suit);
    repeat->atkNum = skill->getSkillId();
    addSkill(repeat);
  }
}

// Hands out one repetition per call, in list order. The skill is marked before its data is
// returned, and marked ones are skipped, so the same repetition cannot be taken twice even before
// the list is flushed.
SkillData* RoleBase::takeRepeatSkill()
{
  for (Skill* skill : _skills) {
    if (suitKindOf(*skill) != kRepeatKind || skill->remove) continue;
    skill->remove = true;
    return SkillManager::getInstance()->getSkillData(skill->atkNum);
  }
  return nullptr;
}

// Needs a running suit skill of kind 410, whose value1 is the limit for the roll: at 30, a
// remainder of 29 passes and 30 fails. The actor then takes a fifth of the amount, rounded up, so
// 7 gives 1.4 and costs 2.
bool RoleBase::rollHealReflect(int amount)
{
  if (amount <= 0) return false;
  Skill* running = findRunningSkill(3, 410);
  const auto* suit = running ? dynamic_cast<EquipmentSuitData*>(running->getSource()) : nullptr;
  if (!suit || static_cast<int>(fightrandom::raw() % 101) >= suit->value1) return false;
  (void)beAttack(static_cast<int>(std::ceil(amount * 0.2)), kNoDamage, 3, 0, false);
  return true;
}
