// What the hero's skills and counterattack buffs do in its damage intake: the weakening of
// skill 2012 on a dodge, the parry of skill 2005, the shield of skill 2018, the strike back of
// skill 2003 and the counterattack effects.
#include "actors/FightRandom.h"
#include "actors/Hero.h"
#include "actors/HeroBuffEffects.h"
#include "actors/MonsterBase.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <cstdlib>

namespace {


// Gives null both for a skill the manager does not have and for one still at level 0, so callers
// need a single check.
SkillData* learnedSkill(int id)
{
  SkillData* skill = SkillManager::getInstance()->getSkillData(id);
  return skill && skill->getLevel() > 0 ? skill : nullptr;
}

// An attack filter of a counterattack effect: 0 ordinary blows, 1 skill blows, 2 both.
bool filterMatches(int filter, int type)
{
  // Type 1 is an ordinary blow and type 2 a skill blow. Other types match no filter, not even
  // filter 2.
  return (filter == 0 && type == 1) || (filter == 1 && type == 2) || (filter == 2 && (type == 1 || type == 2));
}

int first(const std::vector<int>& values) { return values.empty() ? 0 : values.front(); }

}  // namespace

// Works in two independent parts: the monster gets its weakening stack and a running skill first,
// then the active runes may add a buff on the hero's side. Without a rune that names a buff, the
// first part still stands.
void Hero::onDodgedBySkills(MonsterBase* monster)
{
  SkillData* skill = learnedSkill(2012);
  if (!skill || !monster) return;
  monster->addWeakenStack(skill);
  monster->addSkill(Skill::create(1, skill));
  // These three are gathered across the runes, so the buff id may come from one rune and its
  // strength from another. When a kind occurs twice, the later value wins.
  int percent = 0;
  int buffId = 0;
  int stacking = 0;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2012)) {
    const std::vector<int>& kinds = rune->getValueTypes();
    const std::vector<int>& values = rune->getValues();
    for (size_t i = 0; i < kinds.size() && i < values.size(); ++i) {
      const int k = kinds[i];
      const int v = values[i];
      // The product is taken in long long so that a large v cannot overflow; the division
      // truncates, so 1550 gives 15.
      if (k == 1024 || k == 1122 || k == 1123) percent = static_cast<int>(static_cast<long long>(v) * 100 / 10000);
      if (k == 1025) buffId = v;
      if (k == 1121) stacking = v / 10000;
    }
  }
  if (buffId == 0) return;
  BuffPtr record = makeBuff(buffId);
  if (record->target_value.empty()) record->target_value.push_back(std::abs(percent));
  else record->target_value[0] = std::abs(percent);
  record->stacking_time = stacking;
  VornBuffManager::getInstance()->addBuff(0, record);
}

// Succeeds at most once per cast of skill 2005: the use count must still be 0, and useSkill puts
// it back to 0 at the next cast.
bool Hero::parryBySkill()
{
  if (!_currentSkill || _currentSkill->getSkillId() != 2005 || !_isSkillAttack || _currentSkill->getUseCount() >= 1) {
    return false;
  }
  spine::SkeletonAnimation* shown = getCurrentSkeleton();
  if (_fightMonster) {
    cocos2d::Node* mount = getMountNode("mount_fx2");
    auto* effect = spine::SkeletonAnimation::createWithFile("effect_beatback_2005.json", "effect_beatback_2005.atlas", _heroScale);
    if (mount && effect) {
      effect->setAnimation(0, "trigger", false);
      // The removal is left to actions that run later, because the effect is still inside its own
      // callback here and must not be destroyed under it. Afterwards the mount is emptied
      // completely, including children put there by others.
      effect->setCompleteListener([effect, mount](int, int) {
        effect->runAction(cocos2d::RemoveSelf::create());
        mount->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(0.01f),
                                                   cocos2d::CallFunc::create([mount] { mount->removeAllChildren(); }), nullptr));
      });
      mount->addChild(effect);
    }
  }
  // Raising the count refuses a second parry and also keeps onSkillTrackComplete from starting the
  // follow-up animation again.
  _currentSkill->setUseCount(_currentSkill->getUseCount() + 1);
  if (shown) {
    shown->clearTracks();
    // Drops actions still queued on this skeleton, so that none of them interferes with the parry
    // animation. The time scale returns to 1 so that endTime is the real length for the attack
    // timer.
    shown->stopAllActions();
    shown->setTimeScale(1.0f);
    spine::spTrackEntry* entry = shown->setAnimation(6, "attack2005_2", false);
    if (entry) _attackTimer = entry->endTime;
  }
  return true;
}

// The shield eats the magic part first, then the physical one, and expects phys and mag to add up
// to total. With shield 30, phys 40, mag 20 and total 60, magic drops to 0, phys to 30 and the
// result is 30.
int Hero::absorbBySkillShield(int& phys, int& mag, int total)
{
  if (_skillShield <= 0) return total;
  if (_skillShield < total) {
    total -= _skillShield;
    if (_skillShield < mag) {
      mag -= _skillShield;
    } else {
      // Only what magic left of the shield reduces phys, so mag must still hold its old value
      // here.
      phys -= _skillShield - mag;
      mag = 0;
    }
    _skillShield = 0;
  } else {
    _skillShield -= total;
    total = 0;
    phys = 0;
    mag = 0;
  }
  // Reached from both branches: a shield exactly equal to the blow takes the second one, ends at 0
  // and is cleared here too.
  if (_skillShield < 1) clearSkillShield();
  return total;
}

void Hero::strikeBackBySkill(MonsterBase* monster, int phys, int type)
{
  SkillData* skill = learnedSkill(2003);
  if (!skill || !monster || (type != 1 && type != 2)) return;
  float a = 0.0f;
  float b = 0.0f;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2003)) {
    const std::vector<int>& kinds = rune->getValueTypes();
    const std::vector<int>& values = rune->getValues();
    for (size_t i = 0; i < kinds.size() && i < values.size(); ++i) {
      if (kinds[i] == 1031) a = static_cast<float>(values[i]) / 10000.0f;
      if (kinds[i] == 1032) b = static_cast<float>(values[i]) / 10000.0f;
    }
  }
  // Rounds the reflected share up, while the attack share below is truncated. With phys 205,
  // attribute 30 and no runes, 61.5 becomes 62; a rune share a of 0.5 and a rolled attack of 100
  // then make it 112.
  auto c = static_cast<int>(std::ceil(static_cast<float>(phys) * (static_cast<float>(skill->getAttribute1()) / 100.0f + b)));
  c = static_cast<int>(static_cast<float>(c) + static_cast<float>(rollAttack()) * a);
  if (c <= 0 || !isAlive()) return;
  if (monster->beAttack(static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(c))), kNoDamage, 2, 0, false) != 0) {
    handleMonsterDead();
  }
}

// Runs the two counterattack slots first and the hero's buff effects after them. The pair tells
// whether an effect 371 came through and with which percentage; if several do, the last one
// counts.
std::pair<bool, int> Hero::applyCounterattackBuffs(MonsterBase* monster, int type)
{
  VornBuffManager* b = VornBuffManager::getInstance();
  bool applies = false;
  int percent = 0;
  if (type == 1 && b->getCounterattackBuffData()) {
    const BuffData& buff = *b->getCounterattackBuffData();
    (void)computeMagicDamage(first(buff.target_value), first(buff.target_value2), 1, false, 100, 1);
  }
  if (const BuffPtr& second = b->getCounterattackBuffData2(); second && filterMatches(first(second->target_value), type)) {
    (void)computeMagicDamage(first(second->target_value2), first(second->target_value3), 3, false, 100, 1);
  }
  struct Effect {
    int type, tv, tv2, tv3;
  };
  // The effects are copied before the first one acts, so a short value list throws before anything
  // in the switch has happened, and changes to the buff list cannot disturb the second loop. The
  // two slots above have already run by then.
  std::vector<Effect> effects;
  for (const BuffPtr& buff : b->getHeroBuffs()) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int kind = buff->target_type[i];
      if (kind != 371 && kind != 372 && kind != 387 && kind != 392) continue;
      // A counterattack effect whose value lists are short ends the intake (out_of_range, result 4).
      effects.push_back({kind, buff->target_value.at(i), buff->target_value2.at(i), buff->target_value3.at(i)});
    }
  }
  for (const Effect& e : effects) {
    switch (e.type) {
      case 371:
        // The filter is tested before the chance, so a blow of the wrong type uses up no random
        // number.
        if (filterMatches(e.tv, type) && e.tv2 >= fightrandom::percent()) {
          applies = true;
          percent = e.tv3;
        }
        break;
      case 372:
        if (filterMatches(e.tv, type) && monster && e.tv2 >= fightrandom::percent()) b->addMonsterBuff(e.tv3);
        break;
      case 387:
        // Here tv is the chance, not a filter: the effect answers ordinary blows only and spares
        // bosses.
        if (type == 1 && monster && !monster->isBoss() && e.tv >= fightrandom::percent()) {
          monster->applyFreezeSuit(static_cast<float>(e.tv2));
        }
        break;
      case 392:
        if (monster) (void)computeMagicDamage(e.tv3, 2, 3, false, 100, 1);
        break;
      default: break;
    }
  }
  return {applies, percent};
}

// Kills through the normal damage path, with a blow of twice the monster's maximum health before
// scaling, so 500 health means 1000 damage. Bosses are exempt.
void Hero::instantKill(bool /*flag*/, EquipmentSuitData* suit)
{
  MonsterBase* monster = _fightMonster;
  if (!monster || monster->isBoss()) return;
  (void)SoundController::PlaySoundWithType(99);
  if (suit) {
    Skill* skill = Skill::create(3, suit);
    skill->triggerNum = 1;
    addSkill(skill);
  }
  if (!isAlive()) return;
  const float amount = monster->scaleDamageForMonster(static_cast<float>(monster->getMaxHp() * 2));
  if (monster->beAttack(static_cast<int>(amount), kNoDamage, 2, 0, false) != 0) handleMonsterDead();
}
