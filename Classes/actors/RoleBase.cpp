/*
 * Runs the suit, skill and trap effects that act on a fighter over time. Blows and entered cells
 * feed skills to addSkill, which merges them into a running one or appends them to _skills. The
 * scheduled updateRole walks that list, deals the due damage through the virtual beAttack and then
 * flushes what has ended. Other methods answer combat questions from _suits, the owned effects,
 * and _skills, the running ones. Some of these answers also advance a skill's count or mark it for
 * removal, so the number of calls matters.
 */
#include "actors/RoleBase.h"

#include "actors/ActorDeeds.h"
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "actors/TriggerEffect.h"
#include "battle/BattleLayer.h"
#include "battle/Skill.h"
#include "battle/SkillEffect.h"
#include "battle/VornBuffManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

namespace {

constexpr int kFreezeSuit = 10801;
constexpr int kFreezeSound = 104;
constexpr int kBurnSound = 105;
constexpr int kHealthCutSuit = 40010;
constexpr int kFirstGoodsEffect = 301;
constexpr int kHealthCutAchievement = 203009;

bool r100(int v1) { return v1 >= fightrandom::roll100(); }
// The remainder is at most 100, so a chance of 100 passes on any roll, while a chance of 0 still
// passes when the remainder is 0.
bool r101(int v1) { return v1 >= static_cast<int>(fightrandom::raw() % 101); }

EquipmentSuitData* suitOf(const Skill& skill)
{
  return skill.getSkillType() == 3 ? dynamic_cast<EquipmentSuitData*>(skill.getSource()) : nullptr;
}

// The own flag later decides in addSkill whether the suit's heroEffect or its monsterEffect is
// shown.
Skill* newSuitSkill(EquipmentSuitData* suit, bool own)
{
  Skill* skill = Skill::create(3, suit);
  if (skill) skill->isOwn = own;
  return skill;
}

}  // namespace

int RoleBase::suitKindOf(const Skill& skill)
{
  const EquipmentSuitData* suit = suitOf(skill);
  return suit ? suit->type : 0;
}

namespace {
constexpr const char* kRoleTickKey = "role_updateRole";
}

void RoleBase::onEnter()
{
  cocos2d::Node::onEnter();
  // The key must match the one in onExit, or the tick could not be taken off again when the actor
  // leaves the scene.
  schedule([this](float dt) { updateRole(dt); }, kRoleTickKey);
}

void RoleBase::onExit()
{
  unschedule(kRoleTickKey);
  cocos2d::Node::onExit();
}

cocos2d::Node* RoleBase::getMountNode(const std::string& slot) const
{
  return _currentSkeleton ? _currentSkeleton->getMountNode(slot) : nullptr;
}

void RoleBase::updateRole(float dt)
{
  if (isAlive()) updateSkills(dt);
  // Runs for a dead actor too, so skills already queued still leave the list although nothing
  // ticks any more.
  flushRemovedSkills();
}

void RoleBase::updateSkills(float dt)
{
  // Walk a snapshot: an intake run from here may add skills to the list; ends wait for the walk.
  const cocos2d::Vector<Skill*> snapshot = _skills;
  std::vector<Skill*> ending;
  // Takes one interval off and keeps the rest: with an interval of 1, a waiting time of 1.3 fires
  // and leaves 0.3. A long frame fires once and catches up on the following frames. An interval of
  // 0 does not fire.
  const auto tick = [](Skill& skill) {
    if (skill.triggerInterval <= 0.0f || skill.waitingTime < skill.triggerInterval) return false;
    skill.waitingTime -= skill.triggerInterval;
    return true;
  };
  for (Skill* skill : snapshot) {
    skill->update(dt);
    if (skill->isOver()) continue;
    if (skill->getSkillType() == 2) {
      TriggerEffect* object = static_cast<TriggerEffect*>(skill->getSource());
      // A trap under the actor hits again after value2 seconds. The check for a positive value2
      // keeps a trap without a period from hitting on every frame.
      if (object && object->effect_type == 2 && object->value2 > 0.0f && skill->waitingTime >= object->value2) {
        skill->waitingTime -= object->value2;
        onTriggerObjectDamage(object);
        skill->triggerNum += 1;
      }
      continue;
    }
    if (skill->getSkillType() == 1) {
      tickSkillDataSkill(*skill);
      continue;
    }
    const EquipmentSuitData* suit = suitOf(*skill);
    if (!suit) continue;
    const float elapsed = skill->waitingTime;
    const auto amount = [this](float value) { return static_cast<int>(scaleDamageForMonster(value)); };
    switch (suit->type) {
      case 8:
        // A value2 below 1 counts as one second, so the skill lasts at least that long.
        if (elapsed >= (suit->value2 < 1 ? 1.0f : static_cast<float>(suit->value2))) ending.push_back(skill);
        break;
      case 9:
      case 10:
      case 11:
        if (tick(*skill)) {
          const int a = amount(static_cast<float>(skill->atkNum));
          if (suit->type == 9) (void)beAttack(kNoDamage, a, 4, 401, false);
          if (suit->type == 10) (void)beAttack(kNoDamage, a, 4, 402, false);
          if (suit->type == 11) (void)beAttack(a, kNoDamage, 4, 400, false);
          skill->triggerNum += 1;
        }
        // Ends by number of hits, not by time: a duration of 5 at an interval of 1 gives five
        // hits. Setting triggerNum back to 0 therefore prolongs the skill.
        if (skill->triggerInterval > 0.0f && skill->triggerNum >= skill->duration / skill->triggerInterval) {
          ending.push_back(skill);
        }
        break;
      case 16:
      case 201:
      case 202:
      case 203:
      case 204:
        if (elapsed >= static_cast<float>(suit->value2)) ending.push_back(skill);
        break;
      case 205:
        if (tick(*skill)) {
          // The share is rounded up: atkNum 33 at 20 percent is 6.6 and gives 7. The running total
          // takes this figure before the scaling for monsters.
          const int n = static_cast<int>(std::ceil(skill->atkNum * suit->value2 / 100.0));
          _suitDamageTotal += n;
          (void)beAttack(kNoDamage, amount(static_cast<float>(n)), 4, 401, false);
        }
        break;
      case 206:
      case 207:
        if (tick(*skill)) {
          (void)beAttack(amount(skill->atkNum * suit->value2 / 100.0f), kNoDamage, 4, suit->type == 206 ? 400 : 402,
                         false);
        }
        break;
      default:
        break;
    }
  }
  endSkills(ending);
}

bool RoleBase::checkSuitEffect(bool flag, float a, float b) const
{
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 12 && !flag) return true;
    // The test is strict and needs a positive b, which also guards the division: 30 of 200 is 0.15
    // and passes a value1 of 20, while exactly 20 percent does not.
    if (suit->type == 25 && b > 0.0f && a / b < suit->value1 / 100.0f) return true;
  }
  return false;
}

// The owned suits roll one after another and the first success ends the search, so two suits give
// two separate chances and not one summed chance.
bool RoleBase::rollSuitChance()
{
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 30 && r100(suit->value1)) return true;
  }
  return false;
}

// The first suit that passes its roll decides the result and later ones are not tried. Element 1
// looks for kind 3; a value of 45 with value2 30 is 13.5 and returns 14. The amount is returned
// even when there is no target to carry the skill.
int RoleBase::rollElementSuitProc(int value, int element, RoleBase* target)
{
  const int kind = element + 2;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type != kind || !r101(suit->value1)) continue;
    if (target) target->addSkill(newSuitSkill(suit, false));
    return static_cast<int>(std::ceil(value * suit->value2 / 100.0));
  }
  return 0;
}

void RoleBase::applyFreezeSuit(float seconds)
{
  EquipmentSuitData* suit = EquipmentSuitData::create(kFreezeSuit);
  if (suit) {
    // The skill counts whole seconds, so the time is rounded to the nearest: 2.4 gives 2 and 2.5
    // gives 3. The freeze itself keeps the exact time.
    suit->value2 = static_cast<int>(std::floor(seconds + 0.5f));
    // The earlier skill of this kind ends first, so the new freeze does not run beside an old one
    // with its own clock.
    if (Skill* running = findRunningSuitSkill(suit->type)) endSkill(running);
  }
  freeze(seconds);
  (void)SoundController::PlaySoundWithType(kFreezeSound);
  if (suit) addSkill(newSuitSkill(suit, false));
}

void RoleBase::applyHitSuitEffects(int damage, RoleBase* target, int targetCoin, bool targetIsBoss)
{
  // Suits act in list order and roll independently, so one blow can set off several effects.
  for (EquipmentSuitData* suit : _suits) {
    switch (suit->type) {
      case 1:
        (void)beAttack(static_cast<int>(scaleDamageForMonster(static_cast<float>(suit->value1))), kNoDamage, 3, 0,
                       false);
        break;
      case 2:
        // Heals a share of the damage dealt, cut down to a whole number: 45 damage at 10 percent
        // heals 4.
        recoverHp(static_cast<int>(damage * suit->value1 / 100.0));
        break;
      case 8:
        if (target && !targetIsBoss && r100(suit->value1)) {
          if (Skill* running = target->findRunningSuitSkill(8)) target->endSkill(running);
          target->freeze(1.0f);
          (void)SoundController::PlaySoundWithType(kFreezeSound);
          Skill* skill = newSuitSkill(suit, false);
          skill->duration = static_cast<float>(std::max(1, suit->value2));
          target->addSkill(skill);
        }
        break;
      case 9:
      case 10:
      case 11:
        if (target && r100(suit->value1)) {
          // The share is cut down, passed through the element hook for kinds 9 and 10, and then
          // raised to at least 1: 7 damage at 10 percent is 0 and still ticks for 1.
          int n = static_cast<int>(damage * suit->value2 / 100.0);
          if (suit->type == 9) n = getSuitElementDamage(damage, 3, n);
          if (suit->type == 10) {
            n = getSuitElementDamage(damage, 1, n);
            (void)SoundController::PlaySoundWithType(kBurnSound);
          }
          n = std::max(1, n);
          // A second proc does not stack. It replaces the amount per tick and sets the count to 0,
          // which gives the full number of ticks again.
          if (Skill* running = target->findRunningSuitSkill(suit->type)) {
            running->atkNum = n;
            running->triggerNum = 0;
          } else {
            Skill* skill = newSuitSkill(suit, false);
            skill->duration = 5.0f;
            skill->triggerInterval = 1.0f;
            // Starting at a full interval makes the first tick due at the next update instead of a
            // second later.
            skill->waitingTime = 1.0f;
            skill->atkNum = n;
            target->addSkill(skill);
          }
        }
        break;
      case 13:
        if (r100(suit->value1) && !isSuitKind13Running()) {
          addSkill(newSuitSkill(suit, true));
          // The battle view shows its skills as free to cast.
          if (BattleLayer* view = BattleLayer::current()) view->showNotCostManaAnim();
        }
        break;
      case 14:
        if (r100(suit->value1)) {
          if (Skill* running = findRunningSuitSkill(14)) {
            // The count is the number of hastened attacks already spent in getAttackInterval, so 0
            // gives them all back.
            running->triggerNum = 0;
          } else {
            addSkill(newSuitSkill(suit, true));
          }
        }
        break;
      case 15:
        if (target && !targetIsBoss && r100(suit->value1)) {
          // Cut down to a whole number, so a small purse can yield nothing: 50 coins at 15 percent
          // give 7, but 5 coins give 0 and no gain is made.
          const int n = static_cast<int>(targetCoin * suit->value2 / 100.0);
          if (n > 0) gainGold(n);
        }
        break;
      case 16:
        if (target && r100(suit->value1)) {
          if (Skill* running = target->findRunningSuitSkill(16)) {
            // The running skill keeps its place and has its clock restarted, so procs prolong the
            // effect without adding a second copy.
            running->waitingTime = 0.0f;
          } else {
            Skill* skill = newSuitSkill(suit, false);
            skill->duration = static_cast<float>(suit->value2);
            target->addSkill(skill);
          }
        }
        break;
      case 207:
      case 208:
      case 209:
        // These go on the attacker itself, yet not as own skills, so they show the suit's
        // monsterEffect. addSkill turns repeats into stacks.
        if (r100(suit->value1)) addSkill(newSuitSkill(suit, false));
        break;
      default:
        break;
    }
  }
}

int RoleBase::getSuitKind28Bonus(int x) const
{
  int sum = 0;
  for (EquipmentSuitData* suit : _suits) {
    // Each suit's share is rounded up before summing: x 15 with two suits of 10 percent gives 2 +
    // 2 = 4, not 3.
    if (suit->type == 28) sum += static_cast<int>(std::ceil(x * suit->value1 / 100.0));
  }
  return sum;
}

int RoleBase::getSuitDotReduction(int physical, int magic, int type, int little) const
{
  if (type != 4) return 0;
  int reduction = 0;
  for (EquipmentSuitData* suit : _suits) {
    if ((suit->type == 403 && little == 400) || (suit->type == 404 && little == 401)) {
      reduction = static_cast<int>(std::ceil((physical + magic) * suit->value1 / 100.0));
    }
  }
  return reduction;
}

int RoleBase::getSuitStackBonus(int x) const
{
  int total = 0;
  for (Skill* skill : _skills) {
    const EquipmentSuitData* suit = suitOf(*skill);
    if (!skill->isOver() && suit && suit->type == 29) {
      // The sum is cut down after each skill: x 50 at 5 percent with a count of 3 is 7.5 and adds
      // 7.
      total = static_cast<int>(total + x * suit->value1 / 100.0 * skill->triggerNum);
    }
  }
  return total;
}

float RoleBase::getGoldSuitPercent() const
{
  float sum = 0.0f;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 31) sum += suit->value1 / 100.0f;
  }
  return sum;
}

EquipmentSuitData* RoleBase::findDeathSuit() const
{
  EquipmentSuitData* last = nullptr;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 26) last = suit;
  }
  return last;
}

void RoleBase::checkDeathSuit()
{
  if (EquipmentSuitData* suit = findDeathSuit()) dieWithReviveSuit(suit);
}

// Penalties come back negative, to be added to the attribute by the caller. For kind 1 the
// matching skills add up; for the other kinds the last match in the list replaces any earlier one.
int RoleBase::getSkillAttributeBonus(int kind, int value, int hp, int maxHp, int magic) const
{
  int result = 0;
  const EquipmentSuitData* suit406 = nullptr;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 406) suit406 = suit;
  }
  for (Skill* skill : _skills) {
    const EquipmentSuitData* suit = suitOf(*skill);
    if (!suit || skill->isOver()) continue;
    const int count = skill->triggerNum;
    const int k = suit->type;
    if (kind == 1) {
      // The percentage grows with the stacks before rounding up: value 45 at 5 percent with a
      // count of 3 is 6.75 and adds 7.
      if (k == 18) result += static_cast<int>(std::ceil(value * suit->value1 / 100.0 * count));
      if (k == 201) result -= suit->value1;
      if (k == 208) result -= suit->value2 * count;
      if (k == 209) {
        int amount = suit->value2 * count;
        // An owned kind 406 suit softens this penalty: an amount of 20 with value1 25 becomes 15.
        // With several such suits the last one counts.
        if (suit406) amount = static_cast<int>(std::ceil(amount * (1.0 - suit406->value1 / 100.0)));
        result -= amount;
      }
      if (k == 402) {
        result += static_cast<int>(std::ceil(suit->value1 / 100.0 * magic));
        // The bonus is spent by being read. Although the method is const, a query for kind 1
        // changes the skill, so it must not be made just to display a value.
        skill->remove = true;
      }
    } else if ((kind == 2 && k == 202) || (kind == 3 && k == 203) || (kind == 7 && k == 204)) {
      result = -suit->value1;
    } else if (kind >= 3 && kind <= 7 && k == 208) {
      result = -suit->value2 * count;
    }
  }
  if (kind == 1 && maxHp > 0) {
    for (EquipmentSuitData* suit : _suits) {
      // A V1 of 0 has no step of health to count: it adds nothing.
      if (suit->type != 27 || suit->value1 <= 0) continue;
      const double lost = static_cast<double>(maxHp - hp) / maxHp;
      // Counts the steps of lost health, a started step being a whole one. At 50 of 100 health
      // with value1 20, 0.5 / 0.2 is 2.5 and counts 3; a value of 40 with value2 10 then adds 12.
      // At full health it adds 0.
      const int n = static_cast<int>(std::ceil(lost / (suit->value1 / 100.0)));
      result += static_cast<int>(std::ceil(value * n * suit->value2 / 100.0));
    }
  }
  return result;
}

float RoleBase::getAttackInterval(float base)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // The current hero of the werewolf race strikes at the wolf's pace while the buffs hold its form.
  const Hero* hero = FightScene::hero();
  if (hero && hero == this && hero->getRaceData() && hero->getRaceData()->race == ZevuziDodOrazeru::kWerewolfRace &&
      buffs->getTransformIntoWerewolf()) {
    base = kWolfAttackInterval;
  }
  float speed = buffs->getAtkSpeed();
  for (Skill* skill : _skills) {
    const EquipmentSuitData* suit = suitOf(*skill);
    if (!suit || suit->type != 14) continue;
    if (skill->triggerNum < suit->value2) {
      // With value2 3, three calls gain 0.5 speed and the third marks the skill for removal.
      skill->triggerNum += 1;
      speed += 0.5f;
      if (skill->triggerNum >= suit->value2) skill->remove = true;
    } else {
      skill->remove = true;
    }
  }
  // The speed is a share on top of 1: a base of 1.2 with no buff and one kind 14 step gives 1.2 /
  // 1.5 = 0.8 seconds.
  return base / (1.0f + speed);
}

float RoleBase::scaleDamageForMonster(float amount) const
{
  // The marker for an absent part must pass unscaled: doubled it would be -1998, which no longer
  // compares equal to kNoDamage.
  if (amount == kNoDamage) return amount;
  const Hero* hero = FightScene::hero();
  if (dynamic_cast<const MonsterBase*>(this) && hero) return amount * hero->getDamageFactor();
  return amount;
}

bool RoleBase::isSuitKind16Running(bool flag) const
{
  // A true flag switches the effect off for the caller whatever is running.
  if (flag) return false;
  for (Skill* skill : _skills) {
    if (!skill->isOver() && suitKindOf(*skill) == 16) return true;
  }
  return false;
}

// Compares the suit's id and not its kind, so another suit of the same kind does not count.
bool RoleBase::isSuitRunning(int suitId) const
{
  for (Skill* skill : _skills) {
    const EquipmentSuitData* suit = suitOf(*skill);
    if (suit && !skill->isOver() && suit->suitId == suitId) return true;
  }
  return false;
}

// The common entry for new skills. Null, a dead actor, or a monster without a living hero drops
// the skill silently, so callers can't assume that it is in the list afterwards. The source type
// then picks how it is merged and shown.
void RoleBase::addSkill(Skill* skill)
{
  if (!skill || !isAlive()) return;
  if (dynamic_cast<MonsterBase*>(this)) {
    const Hero* hero = FightScene::hero();
    if (!hero || !hero->isAlive()) return;
  }
  if (skill->getSkillType() == Skill::kSkillSource) {
    // Stacking is tried first, so a skill merged into a running one gets no second effect node.
    // Either step can drop the new skill.
    if (stackSkillDataSkill(skill) || !attachSkillDataEffect(skill)) return;
    _skills.pushBack(skill);
    return;
  }
  if (skill->getSkillType() == Skill::kTriggerObjectSource) {
    attachTriggerEffect(skill);
    _skills.pushBack(skill);
    return;
  }
  if (skill->getSkillType() == 4) {
    // Goods of item types 7, 8 and 9 show the effects 301, 302 and 303.
    const auto* goods = dynamic_cast<const GoodsData*>(skill->getSource());
    const int kind = goods ? goods->getItemType() : 0;
    if (kind >= 7 && kind <= 9) attachSkillEffect(skill, SkillEffectData::create(kind - 7 + kFirstGoodsEffect));
    _skills.pushBack(skill);
    return;
  }
  EquipmentSuitData* suit = suitOf(*skill);
  if (suit) {
    const int kind = suit->type;
    if (kind >= 201 && kind <= 204) {
      // A timed suit skill already running starts its time again instead.
      if (Skill* running = findRunningSuitSkill(kind)) {
        running->triggerNum = 0;
        running->waitingTime = 0.0f;
        return;
      }
    } else if (kind == 29 || (kind >= 205 && kind <= 209)) {
      // Kind 29 stacks its count up to 5 on its own suit; 205-209 stack their value and count on
      // any running skill of their kind.
      for (Skill* running : _skills) {
        const EquipmentSuitData* own = suitOf(*running);
        if (!own || running->isOver()) continue;
        if (kind == 29 ? own->suitId != suit->suitId : own->type != kind) continue;
        if (kind != 29) {
          running->atkNum += skill->atkNum;
          running->triggerInterval = 1.0f;
        }
        // At a count of 5 a kind 29 skill stops growing, but the return below still drops the new
        // one, so no second stack starts. Kinds 205 to 209 have no such limit here.
        if (kind != 29 || running->triggerNum < 5) {
          running->triggerNum += 1;
          running->setValue(running->positionNum + 1);
        }
        return;
      }
      if (kind != 29) skill->triggerInterval = 1.0f;
      // The first copy counts as one stack, since the bonuses multiply by this count and 0 would
      // give nothing.
      skill->triggerNum = 1;
      skill->setValue(1);
    } else if (kind == 407) {
      // The comparison is strict, unlike r101, so a value1 of 0 does not pass on a remainder of 0.
      if (Hero* hero = FightScene::hero(); hero && static_cast<int>(fightrandom::raw() % 101) < suit->value1) {
        // The product is formed in 64 bits because health times a percentage can exceed an int
        // before the division brings it down.
        const int h = static_cast<int>(static_cast<long long>(hero->getHp()) * suit->value2 / 100);
        (void)hero->beAttack(h, kNoDamage, 2, 0, false);
        if (h < 100 && suit->suitId == kHealthCutSuit) ActorDeeds::get().countAchievement(kHealthCutAchievement);
      }
    }
    const int effectId = skill->isOwn ? suit->heroEffect : suit->monsterEffect;
    if (effectId != 0) attachSkillEffect(skill, SkillEffectData::create(effectId));
  }
  _skills.pushBack(skill);
}

void RoleBase::attachTriggerEffect(Skill* skill)
{
  const auto* object = static_cast<const TriggerEffect*>(skill->getSource());
  const int effectId = object ? (skill->isOwn ? object->heroeffect : object->monsterseffect) : 0;
  if (effectId != 0) attachSkillEffect(skill, SkillEffectData::create(effectId));
}

// Goes around addSkill on purpose of its checks: restored skills are appended even while the actor
// or the hero does not count as alive, and they are not merged with others.
void RoleBase::restoreTriggerSkills(const cocos2d::Vector<Skill*>& skills)
{
  for (Skill* skill : skills) {
    if (!skill || skill->getSkillType() != Skill::kTriggerObjectSource) continue;
    attachTriggerEffect(skill);
    _skills.pushBack(skill);
  }
}

SqlBatch RoleBase::getSavedTriggerSkillSql(int mode) const
{
  SqlBatch batch;
  for (Skill* skill : _skills) {
    if (skill->getSkillType() != Skill::kTriggerObjectSource) continue;
    const auto* object = static_cast<const TriggerEffect*>(skill->getSource());
    if (!object || (object->effect_type != 3 && object->effect_type != 5)) continue;
    const SqlBatch rows = skill->getInsertSql(mode);
    batch.insert(batch.end(), rows.begin(), rows.end());
  }
  return batch;
}

// Returns the first match and skips skills that are over, so one waiting for removal is not
// refreshed by a new proc.
Skill* RoleBase::findRunningSuitSkill(int kind) const
{
  for (Skill* skill : _skills) {
    if (!skill->isOver() && suitKindOf(*skill) == kind) return skill;
  }
  return nullptr;
}

namespace {

TriggerEffect* objectOf(const Skill& skill)
{
  return skill.getSkillType() == 2 ? static_cast<TriggerEffect*>(skill.getSource()) : nullptr;
}

// Gives 0 for skills from other sources, so callers can compare effect types without checking the
// source first.
int effectTypeOf(const Skill& skill)
{
  const TriggerEffect* object = objectOf(skill);
  return object ? object->effect_type : 0;
}

}  // namespace

// Lifts the area skills (types 2 and 4) out of the list, then lets the new cell's objects put back
// what continues. What remains in the local list at the end is dropped, which is how leaving an
// area ends its skill.
void RoleBase::handleTriggerObjects(const cocos2d::Vec2& cell, bool withInstant)
{
  FightScene& scene = FightScene::get();
  // The running area skills leave the list; those the cell keeps come back.
  cocos2d::Vector<Skill*> area;
  bool haze = false;
  // Walking backwards keeps the remaining indexes valid while erasing; inserting at the front
  // restores the original order.
  for (ssize_t i = _skills.size() - 1; i >= 0; --i) {
    Skill* skill = _skills.at(i);
    const int type = effectTypeOf(*skill);
    if (type != 2 && type != 4) continue;
    haze = haze || type == 4;
    area.insert(0, skill);
    _skills.erase(i);
  }
  // Each entry costs 1 and a continued type 10 object returns 2, so an unbroken walk gains 1 per
  // cell.
  _areaStepCounter -= 1;
  const std::vector<TriggerEffect*> objects = scene.triggerObjectsAt(cell);
  if (scene.hasTile(cell) && objects.empty()) {
    if (haze) scene.removeViewReduce();
    return;
  }
  bool type10 = false;
  const auto takeArea = [&area](int effectType) -> Skill* {
    for (ssize_t i = 0; i < area.size(); ++i) {
      Skill* skill = area.at(i);
      if (effectTypeOf(*skill) == effectType) {
        // Erasing releases the list's reference, which may be the last one; the extra retain keeps
        // the skill alive until the caller has stored it.
        skill->retain();
        area.erase(i);
        skill->autorelease();
        return skill;
      }
    }
    return nullptr;
  };
  for (TriggerEffect* object : objects) {
    if (!object) continue;
    switch (object->effect_type) {
      case 1:
        // This continues the outer loop, so the object's node is not triggered either.
        if (!withInstant) continue;
        onTriggerObjectDamage(object);
        break;
      case 2: {
        Skill* kept = nullptr;
        for (Skill* skill : area) {
          if (effectTypeOf(*skill) == 2) {
            kept = skill;
            break;
          }
        }
        bool continues = kept != nullptr;
        if (kept && object->type == 10) {
          _areaStepCounter += 2;
          type10 = true;
          // On a row of single type 10 cells the counter reads 0, 1, 2, 3. The first three cells
          // start a fresh skill with an immediate hit, and from the fourth the old skill runs on
          // with its clock.
          continues = _areaStepCounter > 2;
        }
        if (continues) {
          addSkill(takeArea(2));
        } else {
          Skill* fresh = Skill::create(2, object);
          onTriggerObjectDamage(object);
          addSkill(fresh);
        }
        break;
      }
      case 3:
        // The old per-step skill goes with its effect nodes.
        for (ssize_t i = _skills.size() - 1; i >= 0; --i) {
          if (effectTypeOf(*_skills.at(i)) != 3) continue;
          removeSkillEffects(_skills.at(i));
          _skills.erase(i);
        }
        addSkill(Skill::create(2, object));
        break;
      case 4:
        if (Skill* kept = takeArea(4)) {
          _skills.pushBack(kept);
          // Clearing the flag tells the end of the method that the haze goes on, so the reduced
          // view is not lifted.
          haze = false;
        } else {
          addSkill(Skill::create(2, object));
        }
        scene.showViewReduce();
        break;
      case 5: {
        Skill* running = nullptr;
        for (Skill* skill : _skills) {
          if (effectTypeOf(*skill) == 5) {
            running = skill;
            break;
          }
        }
        if (running) {
          // Restarts the count only; the reversed controls and their buff are already active and
          // are not started twice.
          running->triggerNum = 0;
        } else {
          addSkill(Skill::create(2, object));
          scene.startReversedControls();
          VornBuffManager::getInstance()->addBuff(5090004);
        }
        break;
      }
      default:
        break;
    }
    scene.triggerNode(cell, object);
  }
  if (!type10) _areaStepCounter = 0;
  if (_areaStepCounter < 0) _areaStepCounter = 0;
  // Still set when the haze ran before and no object of this cell took it over.
  if (haze) scene.removeViewReduce();
}

void RoleBase::tickStepTriggerSkills()
{
  // A hit may change the list through the damage hook, so the walk uses a copy that also keeps the
  // skills alive.
  const cocos2d::Vector<Skill*> snapshot = _skills;
  for (Skill* skill : snapshot) {
    TriggerEffect* object = objectOf(*skill);
    if (!object || object->effect_type != 3 || skill->isOver()) continue;
    if (skill->triggerNum < object->value2Int) {
      onTriggerObjectDamage(object);
      skill->triggerNum += 1;
    }
    // Checked after the hit: with value2Int 3 the third step hits and marks the skill. A value of
    // 0 marks it without any hit.
    if (skill->triggerNum >= object->value2Int) skill->remove = true;
  }
}
