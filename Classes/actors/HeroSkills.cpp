// The hero's active skills: the cast, the skill attack animation, the skill blow and the damage
// formulas of the skills with their runes.
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/HeroBuffEffects.h"
#include "actors/HeroStatusBar.h"
#include "actors/MonsterBase.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentSuitData.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/FadeTo.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Marks a damage part that is absent, which is different from a part of 0. Code that scales damage
// tests for it first.
constexpr int kNo = RoleBase::kNoDamage;
constexpr int kSkillTrack = 6;
constexpr float kFreeCastSpeed = 3.5f;
constexpr float kTinyFloat = 1.1920929e-7f;  // 2^-23
// Depth of the darkening layer; the hero is lifted one above it and so stays bright during the
// cast.
constexpr int kBlackScreenZ = 100000;

using herobuffs::valueAt;

// How one skill looks and sounds when cast. For naga skills the same four settings come from the
// naga record instead.
struct CastSetting {
  int id;
  const char* animation;
  bool blackScreen;
  bool exposure;
  int sound;
};

constexpr CastSetting kCastSettings[] = {
    {2001, "attack2001", true, true, 89},  {2002, "attack2002", false, false, 90}, {2005, "attack2005_1", true, false, 91},
    {2006, "attack2006", true, false, 92}, {2009, "attack2009", true, true, 93},   {2010, "attack2010", true, false, 94},
    {2013, "attack2013", true, false, 95}, {2014, "attack2014", true, false, 96},  {2017, "attack2017", true, false, 97},
    {2018, "attack2018", true, false, 98},
};

// The returned Vector retains its elements, so the runes stay alive while a caller loops over the
// temporary.
cocos2d::Vector<RunesData*> runesOf(int skillId) { return SkillManager::getInstance()->getActiveRunesOfSkill(skillId); }

// The sum of v/10000 over the values of kind in the active runes of skillId.
float runeSum(int skillId, int kind)
{
  float sum = 0.0f;
  for (RunesData* rune : runesOf(skillId)) {
    rune->forEachValue([&](int k, int v) {
      if (k == kind) sum += static_cast<float>(v) / 10000.0f;
    });
  }
  return sum;
}

bool anyRuneHasKind(int skillId, int kind)
{
  for (RunesData* rune : runesOf(skillId)) {
    if (rune->hasValueType(kind)) return true;
  }
  return false;
}

// A rune's amount of the form v/100, stored as v x 100 / 10000 truncated.
int runeAmount(int v) { return static_cast<int>(static_cast<long long>(v) * 100 / 10000); }

// A ten-thousandths chance.
bool procs(int chance) { return chance >= RandomSource::getInstance()->getRandomNum(1, 10000); }

// The buff of a rune: the table's record with the first target value (and, when given, the
// stacking time and timer value) overwritten.
void grantRuneBuff(int buffId, int amount, int stackingTime = -1, int timerValue = -1)
{
  BuffPtr record = makeBuff(buffId);
  if (record->target_value.empty()) record->target_value.push_back(amount);
  else record->target_value[0] = amount;
  // The -1 defaults leave the table's values alone, whereas 0 is a real value and overwrites them.
  if (stackingTime >= 0) record->stacking_time = stackingTime;
  if (timerValue >= 0) record->timer_value = timerValue;
  VornBuffManager::getInstance()->addBuff(0, record);
}

bool nagaRaceInUse()
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  return race && race->race == ZevuziDodOrazeru::kNagaRace;
}

}  // namespace

// Starts at three hits and goes through the rune values in order, so 1062 resets what came before
// it and a later 1061 adds to that 1. Two values 1061 give 5; a single 1062 with suit 551 gives 2.
int Hero::skill2006ComboCount() const
{
  int count = 3;
  for (RunesData* rune : runesOf(2006)) {
    for (int kind : rune->getValueTypes()) {
      if (kind == 1061) count += 1;
      if (kind == 1062) count = 1;
    }
  }
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type == 551) {
      count += 1;
      // One suit of this type is enough; further ones add nothing.
      break;
    }
  }
  return count;
}

// Checks whether the cast is possible, picks its look, starts the animation and then settles the
// cost. payMana false skips the price of an ordinary skill; freeCast waives the mana and level
// requirements and plays faster. A false result means that no attack was started.
bool Hero::useSkill(int skillId, bool payMana, bool freeCast)
{
  if (_heroStatus != kFighting) return false;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const bool naga = nagaRaceInUse();
  SkillData* skill = nullptr;
  if (naga) {
    NagaSkillData* found = nullptr;
    for (NagaSkillData* candidate : NagaSkillManager::getInstance()->getActiveNagaSkills()) {
      if (candidate->id == skillId) {
        found = candidate;
        break;
      }
    }
    if (found) {
      // A running suit kind 13 counts as a free cast for the mana check.
      const bool free = isSuitKind13Running() || freeCast;
      if (payMana && !free && getMp() < found->cost) return false;
      _currentNagaSkill = found;
      // A naga cast pays its (reduced) cost whatever the flags: free only spares the mana check.
      int cost = found->cost;
      const float reduction = buffs->getMpLossReduction();
      if (reduction > kTinyFloat) {
        // A cost of 40 with a reduction of 0.25 becomes 30. The clamp below matters for reductions
        // above 1, where a negative cost would hand out mana.
        cost = static_cast<int>(static_cast<float>(cost) * (1.0f - reduction));
        if (cost <= 0) cost = 0;
      }
      (void)changeMp(-cost, false, false);
      // The lost mana counter gets the full cost, not the reduced one, and must be raised before
      // checkManaLossSuits reads it.
      buffs->addLoseMp(found->cost);
      applySkillUseSuitEffects(nullptr);
      checkManaLossSuits();
    }
  } else {
    skill = SkillManager::getInstance()->getSkillData(skillId);
    if (!skill) return false;
    // A free cast may use a skill the hero has not learned, which lets runes trigger skills that
    // are still at level 0.
    if (skill->getLevel() < 1 && !freeCast) return false;
    // Opens the single parry or follow-up of skill 2005 again for this cast.
    skill->setUseCount(0);
    if (payMana && !(isSuitKind13Running() || freeCast) && getMp() < skill->getMpCost()) return false;
  }
  std::string animation;
  bool blackScreen = false;
  bool exposure = false;
  int sound = -1;
  for (const CastSetting& setting : kCastSettings) {
    if (setting.id != skillId) continue;
    animation = setting.animation;
    blackScreen = setting.blackScreen;
    exposure = setting.exposure;
    sound = setting.sound;
  }
  if (skillId == 2006) {
    // Three hits, and counts without a case here, keep the table's plain attack2006 animation.
    switch (skill2006ComboCount()) {
      case 1: animation = "attack2006_1batter"; break;
      case 2: animation = "attack2006_2batter"; break;
      case 4: animation = "attack2006_4batter"; break;
      case 5: animation = "attack2006_5batter"; break;
      default: break;
    }
  }
  // Null for a naga cast; triggerSkillHurt therefore looks at the naga skill before it touches
  // this pointer.
  _currentSkill = skill;
  if (naga && _currentNagaSkill) {
    animation = _currentNagaSkill->animation;
    exposure = _currentNagaSkill->ifExposure;
    blackScreen = _currentNagaSkill->ifBlackScreen;
    sound = _currentNagaSkill->sound;
  }
  if (anyRuneHasKind(2018, 1025)) {
    blackScreen = false;
    exposure = false;
  }
  if (blackScreen && getParent()) {
    const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
    auto* layer = cocos2d::LayerColor::create(cocos2d::Color4B(0, 0, 0, 90), win.width, win.height);
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    const cocos2d::Vec2 centre = getParent()->convertToNodeSpace(cocos2d::Vec2(win.width / 2.0f, win.height / 2.0f));
    layer->setPosition(centre - cocos2d::Vec2(win.width / 2.0f, win.height / 2.0f));
    setLocalZOrder(kBlackScreenZ + 1);
    // FadeOut first takes the layer to transparent, so the darkening rises smoothly to 90 instead
    // of starting there. The sequence lasts about 0.55 seconds and then gives the hero back a
    // depth that depends on height: y 320 gives 99680, so figures lower on the screen stand in
    // front.
    layer->runAction(cocos2d::Sequence::create(
        cocos2d::FadeOut::create(0.001f), cocos2d::FadeTo::create(0.05f, 90), cocos2d::DelayTime::create(0.35f),
        cocos2d::FadeTo::create(0.15f, 0), cocos2d::CallFunc::create([this, layer] {
          setLocalZOrder(static_cast<int>(100000 - getPositionY()));
          layer->removeFromParent();
        }),
        nullptr));
    getParent()->addChild(layer, kBlackScreenZ);
  }
  if (exposure) {
    if (cocos2d::Node* mount = getMountNode("mount_bottom")) {
      if (auto* effect = spine::SkeletonAnimation::createWithFile("effect_skillready.json", "effect_skillready.atlas", 1.0f)) {
        spine::spTrackEntry* entry = effect->setAnimation(0, "trigger", false);
        mount->addChild(effect);
        // If the animation is not found the length is 0 and the effect is removed almost at once.
        const float length = entry ? entry->endTime : 0.0f;
        mount->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length),
                                                   cocos2d::CallFunc::create([effect] { effect->removeFromParent(); }),
                                                   nullptr));
      }
    }
  }
  // The current skill pointers are set before this call because playSkillAttack returns at once
  // when both are null.
  triggerAttack(kSkillTrack, cocos2d::Value(animation), 0.0f, freeCast ? kFreeCastSpeed : 0.0f);
  if (sound != -1) (void)SoundController::PlaySoundWithType(sound);
  // Skipped for naga casts, whose skill is null here and whose cost was settled above.
  if (payMana && skill) {
    if (isSuitKind13Running() || freeCast) {
      // A free cast pays nothing but uses up the suit kind 13 skills instead.
      endSuitKind13Skills();
    } else {
      (void)changeMp(-skill->getMpCost(), false, false);
      if (skillId > 2000) {
        buffs->addLoseMp(skill->getMpCost());
        checkManaLossSuits();
      }
    }
    applySkillUseSuitEffects(skill);
  }
  _isSkillAttack = true;
  // The pending id is cleared once its free cast has started; otherwise usePendingSkill would cast
  // the same skill again on its next call.
  if (freeCast) _pendingSkillId = 0;
  buffs->triggerSkillUseBuff();
  return true;
}

// Plays the animation in shortened time and queues the clean-up for its end. With endTime 1.2 and
// a magic speed of 0.5 the length is 0.8 and the time scale 1.5, so the picture ends exactly when
// the timer does.
void Hero::playSkillAttack(const std::string& animation, float extraSpeed)
{
  if (!_currentSkill && !_currentNagaSkill) return;
  spine::SkeletonAnimation* skeleton = getSideSkeleton();
  const float f = 1.0f / (1.0f + VornBuffManager::getInstance()->getMagicSpeed() + extraSpeed);
  skeleton->clearTracks();
  spine::spTrackEntry* entry = skeleton->setAnimation(kSkillTrack, animation, false);
  if (!entry) return;
  // Remembered by value for the closing callback, which needs to know which skill this cast was,
  // whatever _currentSkill points to by then.
  const bool beatBack = _currentSkill && _currentSkill->getSkillId() == 2005;
  float rune = 0.0f;
  if (_currentSkill && _currentSkill->getSkillId() == 2010) rune = runeSum(2010, 1102);
  const float length = entry->endTime * (1.0f / (1.0f + rune)) * f;
  _attackTimer = length;
  // An animation of length 0 would otherwise cause a division by zero.
  if (length > 0.0f) skeleton->setTimeScale(entry->endTime / length);
  // Ends the cast: the flag and both skill pointers are cleared together. For skill 2005 the
  // callback empties the mount that holds the parry effect and leaves the attack timer alone,
  // while the other skills set it to 0.
  skeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length), cocos2d::CallFunc::create([this, beatBack] {
                                                  getSideSkeleton()->setTimeScale(1.0f);
                                                  if (beatBack) {
                                                    if (cocos2d::Node* mount = getMountNode("mount_fx2")) mount->removeAllChildren();
                                                  } else {
                                                    _attackTimer = 0.0f;
                                                  }
                                                  _isSkillAttack = false;
                                                  _currentSkill = nullptr;
                                                  _currentNagaSkill = nullptr;
                                                }),
                                                nullptr));
}

// A pending skill from a rune goes before a repeat. Either one makes the result true, even if its
// cast was refused, so the caller learns that this turn was taken.
bool Hero::usePendingSkill()
{
  if (_pendingSkillId != 0) {
    // A pending id that cannot be cast is dropped, so the normal attacks go on.
    if (!useSkill(_pendingSkillId, true, true)) _pendingSkillId = 0;
    return true;
  }
  if (SkillData* repeat = takeRepeatSkill()) {
    (void)useSkill(repeat->getSkillId(), false, false);
    return true;
  }
  return false;
}

// Carries out one skill blow: critical decision, raw physical and magic parts, healing from the
// blow, critical bonus, general additions, and last the hit itself. The monster must not be null,
// and without a naga skill a current skill must be set.
void Hero::triggerSkillHurt(MonsterBase* monster)
{
  VornBuffManager* b = VornBuffManager::getInstance();
  if (_currentNagaSkill) {
    const bool critical = triggerNagaSkillHurt();
    triggerSuitBuffsOnAttack(true, critical);
    return;
  }
  SkillData* skill = _currentSkill;
  // Effect 309 acts before the blow is worked out; a result of 1 or 6 ends the blow without
  // damage.
  if (b->getUseSkillAntiInjury()) {
    for (const auto& [tv, tv2, tv3] : herobuffs::heroEffects(309)) {
      const int result = monster->dealEffectDamage(tv, tv2, 1, 1);
      if (result == 1 || result == 6) return;
    }
  }
  // One roll serves both critical checks. With a critical value of 10 and a rune 1172 of 1500,
  // skill 2017 gets 10 + 15 + 20 = 45, so a roll of 40 fails the first check and passes the
  // second.
  const int r = fightrandom::roll100();
  bool critical = getCritical() >= r;
  if (!critical && skill->getSkillId() == 2017) {
    int s = 0;
    for (RunesData* rune : runesOf(2017)) {
      rune->forEachValue([&](int k, int v) {
        if (k == 1172) s = static_cast<int>(s + v / 100.0);
      });
    }
    critical = getCritical() + s + 20 >= r;
  }
  // The suit check must come before the count is raised, since it is told whether an earlier hit
  // took place.
  if (!critical) critical = checkSuitEffect(_hitCount != 0, static_cast<float>(getHp()), static_cast<float>(getMaxHp()));
  _hitCount += 1;
  if (critical) stackCriticalBonus();
  const bool magicBlocked = isSuitKind16Running(false);
  int phys = 0;
  int magic = magicBlocked ? kNo : 0;
  if (skill->getSkillId() == 2005) {
    float p = 0.0f;
    int extra = 0;
    for (RunesData* rune : runesOf(2005)) {
      float f = 0.0f;
      rune->forEachValue([&](int k, int v) {
        if (k == 1012) p += static_cast<float>(v) / 10000.0f * 100.0f;
        if (k == 1051) f = static_cast<float>(v) / 10000.0f;
      });
      // f starts at 0 for each rune while extra carries over, so several runes add up their shares
      // of the defence, truncated after each one.
      extra = static_cast<int>(static_cast<float>(useDataValue(&BaseData::defence)) * f + static_cast<float>(extra));
    }
    // With attack 200, attribute2 120, a rune bonus of 25 points and attribute1 30 this is 200 x
    // 145 / 100 + 30 = 320; a defence share of 40 then makes 360.
    phys = static_cast<int>(static_cast<float>(getAttackByType(1)) * (static_cast<float>(skill->getAttribute2()) + p) / 100.0f +
                            static_cast<float>(skill->getAttribute1())) +
           extra;
    const float D = b->getEffect124Value();
    phys = static_cast<int>(std::ceil(static_cast<float>(phys) * getPhysicalIntakeRatio() * (1.0f + D)));
    // With effect 124 active the blow is purely physical: this 0 is turned into kNo before the
    // hit.
    magic = D > kTinyFloat ? 0 : computeElementDamageSum(phys);
    for (EquipmentSuitData* suit : _suits) {
      if (suit->buffId == 0) continue;
      // Type 525 puts the suit's own strength and stacking time into the buff, while type 527
      // grants the table's buff unchanged and applies the suit buffs at once.
      if (suit->type == 525) {
        BuffPtr record = makeBuff(suit->buffId);
        if (!record->target_value.empty()) record->target_value[0] = suit->value1;
        record->stacking_time = suit->value2;
        b->addBuff(0, record);
      } else if (suit->type == 527) {
        b->addBuff(suit->buffId);
        b->applySuitBuffs();
      }
    }
  } else {
    phys = getSkillDamage(critical, skill);
    // Skill 2009 pays with the hero's own health inside getSkillDamage, so the hero may be dead
    // before the blow lands.
    if (_heroStatus == kDead) return;
    if (!magicBlocked) magic = getSkillMagicDamage(critical, skill);
  }
  if (magic > 0) dropSuitMeteors(monster, critical);
  // tv is the chance and tv2 the healed percentage of the physical part, taken before the bonuses
  // below: 250 damage at 10 percent heals 25.
  for (const auto& [tv, tv2, tv3] : herobuffs::heroEffects(225)) {
    if (tv >= fightrandom::percent() && phys > 0) (void)changeHp(static_cast<float>(tv2 * phys / 100), false, true);
  }
  const float criticalDamage = b->getCriticalHitDamage();
  // Comes on top of the critical factor that getSkillDamage has already applied. Parts marked kNo
  // are left out so that the marker keeps its value.
  if (critical && criticalDamage > kTinyFloat) {
    if (phys != kNo) phys = static_cast<int>(static_cast<float>(phys) * (1.0f + criticalDamage));
    if (magic != kNo) magic = static_cast<int>(static_cast<float>(magic) * (1.0f + criticalDamage));
  }
  const DamageAdditions add = getDamageAdditions(true, skill, false);
  if (phys != kNo) phys = static_cast<int>(static_cast<float>(phys) * (1.0f + add.allAddition));
  if (magic != kNo) {
    // The two magic bonuses are added together and the general one multiplies the result: 200 with
    // 0.25, 0.25 and 0.5 becomes 300 and then 450.
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + add.elementDamage + add.magicDamage));
    magic = static_cast<int>(static_cast<float>(magic) * (1.0f + add.allAddition));
  }
  if (magic < 1) magic = kNo;
  // Both sides are checked again, because the effects above run before the hit and may already
  // have ended the fight.
  if (isAlive() && monster->isAlive()) {
    const int result = monster->beAttack(static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(phys))),
                                         static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(magic))), 2, 0,
                                         critical);
    if (result != 0) handleMonsterDead();
  }
  triggerSuitBuffsOnAttack(true, critical);
}

// The damage is dealt by the animation's hurt event, not by this call. The hero's value and the
// target are read at that moment, so a meteor hits whichever monster is being fought then; only
// the factor and the critical flag are fixed here.
void Hero::dropSuitMeteors(MonsterBase* monster, bool critical)
{
  for (const auto& [tv, tv2, tv3] : herobuffs::heroEffects(134)) {
    if (tv < fightrandom::percent()) continue;
    auto* meteor = spine::SkeletonAnimation::createWithFile("effect_suit_meteor.json", "effect_suit_meteor.atlas", 1.0f);
    if (!meteor) continue;
    const float factor = static_cast<float>(tv2) / 100.0f;
    meteor->setEventListener([this, factor, critical](int, spine::spEvent* event) {
      if (!event || !event->data || event->data->name != "attack_event_hurt") return;
      MonsterBase* target = _fightMonster;
      if (!target) return;
      int defences = 0;
      for (int d : target->getMageDefences()) defences += d;
      // With a magic value of 300, tv2 150 and defences adding up to 100 this gives 450 - 20 =
      // 430. A negative result counts as no damage at all.
      const int damage = static_cast<int>(static_cast<float>(getMgc()) * factor) - defences / 5;
      const int magic = damage < 0 ? kNo : static_cast<int>(target->scaleDamageForMonster(static_cast<float>(damage)));
      if (target->beAttack(kNo, magic, 2, 0, critical) != 0) handleMonsterDead();
    });
    meteor->setCompleteListener([meteor](int, int) { meteor->runAction(cocos2d::RemoveSelf::create(true)); });
    meteor->setAnimation(0, "trigger", false);
    // Without the mount the meteor gets no parent, so its animation does not run and no hit
    // follows.
    if (cocos2d::Node* mount = monster->getMountNode("mount_center")) mount->addChild(meteor);
  }
}

// Returns the physical part, or kNo for skills that have none. It also heals, grants buffs, takes
// health and sets the pending skill on the way, so it must be called just once per blow.
int Hero::getSkillDamage(bool critical, SkillData* skill)
{
  if (!skill) return kNo;
  VornBuffManager* b = VornBuffManager::getInstance();
  const int id = skill->getSkillId();
  const int a1 = skill->getAttribute1();
  const int a2 = skill->getAttribute2();
  const float reply = b->getStrikeAndHealReply();
  float m = critical ? 1.5f : 1.0f;
  int A = getAttackByType(1);
  const int M = getMgc();
  switch (id) {
    // The runes of this skill need the intake ratio and the critical factor, so they are handled
    // after the switch.
    case 2001: break;
    case 2002: {
      float bonus = 0.0f;
      for (RunesData* rune : runesOf(2002)) {
        // Both restart for each rune, and the order of its values matters: 1023 must precede 1022
        // for the amount to be divided, and 1025 grants the buff with what has been read so far. M
        // 500 with 1022 at 5000 and a count of 5 gives 50.
        int amount = 0;
        int count = 0;
        rune->forEachValue([&](int k, int v) {
          if (k == 1021) bonus += static_cast<float>(v) * 100.0f / 10000.0f;
          if (k == 1023) count = v / 10000;
          if (k == 1022) {
            amount = static_cast<int>(static_cast<float>(v) / 10000.0f * static_cast<float>(M));
            if (count >= 1) amount /= count;
          }
          if (k == 1024) amount = runeAmount(v);
          if (k == 1025) {
            int stacking = -1;
            for (const BuffPtr& buff : b->getHeroBuffs()) {
              for (size_t i = 0; i < buff->target_type.size(); ++i) {
                if (buff->target_type[i] == 133) stacking = valueAt(buff->target_value2, i);
              }
            }
            grantRuneBuff(v, amount, stacking > 0 ? stacking : -1, count);
          }
        });
      }
      // With M 400, a2 50, a rune bonus of 25, no reply and a1 30 the heal is 400 x 0.75 + 30 =
      // 330.
      const auto heal = static_cast<int>(static_cast<float>(M) * ((static_cast<float>(a2) + bonus) / 100.0f + reply) +
                                         static_cast<float>(a1));
      (void)changeHp(static_cast<float>(heal), false, true);
      return kNo;
    }
    case 2006: {
      const float bonus = runeSum(2006, 1012);
      // The rune bonus adds percentage points: attack 200 with a2 100 and a bonus of 0.25 becomes
      // 250.
      A = static_cast<int>(static_cast<float>(A) * ((bonus * 100.0f + static_cast<float>(a2)) / 100.0f));
      break;
    }
    case 2009: {
      float bonus = 0.0f;
      float h = 0.0f;
      for (RunesData* rune : runesOf(2009)) {
        int buffId = 0;
        int amount = 0;
        rune->forEachValue([&](int k, int v) {
          if (k == 1012) bonus += static_cast<float>(v) / 10000.0f;
          if (k == 1025) buffId = v;
          if (k == 1091) h += static_cast<float>(v) / 10000.0f;
          if (k == 1092) amount = runeAmount(v);
        });
        // Granted only after the whole rune has been read, so the order of the buff id and the
        // amount within it does not matter.
        if (buffId != 0) grantRuneBuff(buffId, std::abs(amount));
      }
      // Judges the health before the skill's own cost is taken. With tv 50 and a maximum of 1000,
      // a hero at 600 gets the bonus and one at 500 does not.
      for (const auto& [tv, tv2, tv3] : herobuffs::heroEffects(179)) {
        const float limit = std::min(1.0f, static_cast<float>(tv) / 100.0f);
        if (static_cast<float>(getHp()) > static_cast<float>(getMaxHp()) * limit) bonus += static_cast<float>(tv2) / 100.0f;
      }
      A = static_cast<int>(static_cast<float>(A) * (static_cast<float>(a1) / 100.0f + bonus));
      int cost = static_cast<int>(static_cast<float>(getMaxHp()) * (static_cast<float>(a2) / 100.0f * (1.0f + h)));
      if (cost >= 1) {
        // The price may not take the last point: at maximum 1000, a2 25 and h 0.5 it is 375, but a
        // hero with 200 health pays 199.
        if (cost >= getHp()) cost = getHp() - 1;
        (void)beAttack(cost, kNo, 5, 0, false);
        // The caller checks the same status and drops the blow, so this 0 is never dealt.
        if (_heroStatus == kDead) return 0;
        for (EquipmentSuitData* suit : _suits) {
          if (suit->type == 552 && suit->buffId != 0) b->addBuff(suit->buffId);
        }
      }
      break;
    }
    case 2013: {
      float extra = 0.0f;
      int next = 0;
      bool proc = false;
      for (RunesData* rune : runesOf(2013)) {
        int stacking = 0;
        int buffId = 0;
        int amount = 0;
        rune->forEachValue([&](int k, int v) {
          if (k == 1025) buffId = v;
          if (k == 1063) proc = procs(v);
          if (k == 1121) stacking = v / 10000;
          if (k == 1131) extra += static_cast<float>(getMaxHp()) * static_cast<float>(v) / 10000.0f;
          if (k == 1132) amount = runeAmount(v);
          if (k == 1142) next = v;
        });
        if (buffId != 0) {
          grantRuneBuff(buffId, std::abs(amount), stacking);
          showRuneBuff();
        }
      }
      // Needs both a successful roll and a skill id, which may come from different runes.
      // usePendingSkill casts it later as a free cast.
      if (proc && next != 0) _pendingSkillId = next;
      // Reads the attack again instead of using A, because showRuneBuff may have just updated the
      // hero's values. Attack 200, 600 health missing and a1 50 give 500 before the rune's extra.
      A = static_cast<int>(static_cast<float>(getAttackByType(1)) +
                           static_cast<float>(getMaxHp() - getHp()) * static_cast<float>(a1) / 100.0f + extra);
      break;
    }
    case 2017:
      // Replaces the usual 1.5: a1 200, a rune sum of 0.5 and a critical value of 50 give 2 + 0.25
      // = 2.25. Without a critical hit the factor stays 1.
      if (critical) m = static_cast<float>(a1) / 100.0f + runeSum(2017, 1171) * static_cast<float>(getCritical()) / 100.0f;
      break;
    default: return kNo;
  }
  const float factor = getPhysicalIntakeRatio();
  float D = 0.0f;
  int H = 0;
  if (id == 2001) {
    bool stop = false;
    for (RunesData* rune : runesOf(2001)) {
      const std::vector<int>& kinds = rune->getValueTypes();
      const std::vector<int>& values = rune->getValues();
      for (size_t i = 0; i < kinds.size(); ++i) {
        // A rune with fewer values than kinds ends the reading of this and the remaining runes,
        // but what was gathered before still counts.
        if (i >= values.size()) {
          stop = true;
          break;
        }
        const int v = values[i];
        if (kinds[i] == 1011 && _fightMonster) {
          Skill* dot = _fightMonster->findRunningSkill(1, 2011);
          if (dot && dot->triggerNum > 0) {
            // Grows with the stacks of the running skill 2011 on the monster: a value of 2500 and
            // two stacks multiply the attack by 1.5.
            A = static_cast<int>(static_cast<float>(A) * (1.0f + static_cast<float>(v) / 10000.0f * static_cast<float>(dot->triggerNum)));
          }
        } else if (kinds[i] == 1012) {
          A = static_cast<int>(static_cast<float>(A) * (1.0f + static_cast<float>(v) / 10000.0f));
          D = static_cast<float>(A) * factor * m;
        } else if (kinds[i] == 1013) {
          const auto p = static_cast<int>(static_cast<float>(v) + reply);
          // D equal to 0 means that no rune has fixed the damage yet, so the heal takes it from
          // the current attack.
          if (D == 0.0f) D = static_cast<float>(A) * factor * m;
          H = static_cast<int>(static_cast<float>(static_cast<int>(D)) *
                                   ((static_cast<float>(a2) + reply * 100.0f + static_cast<float>(p) * 100.0f / 10000.0f) / 100.0f) +
                               static_cast<float>(a1));
        }
      }
      if (stop) break;
    }
  }
  const int damage = D != 0.0f ? static_cast<int>(D) : static_cast<int>(static_cast<float>(A) * factor * m);
  if (id == 2001) {
    // A heal worked out by rune 1013 takes precedence. Otherwise damage 300, a2 25, no reply and
    // a1 10 heal 85.
    float heal = H > 0 ? static_cast<float>(H)
                       : static_cast<float>(damage) * (static_cast<float>(a2) / 100.0f + reply) + static_cast<float>(a1);
    // Collected first and acted on after the loop, so that adding monster buffs cannot disturb the
    // walk through the hero's buffs.
    std::vector<std::pair<BuffPtr, int>> restarted;
    for (const BuffPtr& buff : b->getHeroBuffs()) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        if (buff->target_type[i] == 159 && buff->cooldownLeft <= kTinyFloat) restarted.emplace_back(buff, valueAt(buff->target_value, i));
        if (buff->target_type[i] == 182) {
          int elements = 0;
          for (int e = 1; e <= 5; ++e) elements += getMageAtk(e);
          // Adds a percentage of the five elemental attacks together: a sum of 200 at 10 percent
          // heals 20 more.
          heal += static_cast<float>(valueAt(buff->target_value, i)) / 100.0f * static_cast<float>(elements);
        }
      }
    }
    for (const auto& [buff, monsterBuff] : restarted) {
      b->addMonsterBuff(monsterBuff);
      VornBuffManager::restartBuffCooldown(*buff);
    }
    if (static_cast<int>(heal) > 0) (void)changeHp(static_cast<float>(static_cast<int>(heal)), false, true);
  }
  // A skill that reaches this point deals at least 1, however low the attack.
  return std::max(1, damage);
}

// Covers skills 2006, 2010 and 2014; others get kNo. It can restore mana, grant buffs and set the
// pending skill, so it too must run just once per blow.
int Hero::getSkillMagicDamage(bool /*critical*/, SkillData* skill)
{
  if (!skill) return kNo;
  const int id = skill->getSkillId();
  const int a1 = skill->getAttribute1();
  const int a2 = skill->getAttribute2();
  const auto M = static_cast<float>(getMgc());
  int damage = 0;
  bool minusDefence = false;
  if (id == 2006) {
    damage = computeElementDamageSum(getAttackByType(1));
  } else if (id == 2010) {
    const float b1 = runeSum(2010, 1021);
    const float b2 = runeSum(2010, 1101);
    damage = static_cast<int>(M * (1.25f + b1) + static_cast<float>(a1));
    // The share of the maximum is rounded up before it is added: a maximum of 1020, a2 10 and no
    // rune give 10 + 21 = 31 mana.
    const auto gain = static_cast<int>(static_cast<float>(a2) + std::ceil(static_cast<float>(getMaxMp()) * (0.02f + b2)));
    (void)changeMp(gain, true, true);
    minusDefence = true;
  } else if (id == 2014) {
    int stacks = 0;
    int perStack = 0;
    bool perStackSeen = false;
    for (const BuffPtr& buff : VornBuffManager::getInstance()->getHeroBuffs()) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        // A buff with a stack count of 0 still counts as one stack.
        if (buff->target_type[i] == 17) stacks += buff->stackCount == 0 ? 1 : buff->stackCount;
        if (buff->target_type[i] == 135) {
          perStack = valueAt(buff->target_value, i);
          perStackSeen = true;
        }
      }
    }
    float bonus = 0.0f;
    float extra = 0.0f;
    int next = 0;
    for (RunesData* rune : runesOf(2014)) {
      if (rune->getValueTypes().empty()) continue;
      // The roll belongs to a single rune here, while the skill id in next is kept from one rune
      // to the following ones.
      bool proc = false;
      int amount = 0;
      int buffId = 0;
      int stacking = 0;
      rune->forEachValue([&](int k, int v) {
        if (k == 1021) bonus += static_cast<float>(v) / 10000.0f;
        if (k == 1025) buffId = v;
        // Stacks raise the chance in ten-thousandths: 2000 with three stacks of 500 each is 3500,
        // or 35 percent.
        if (k == 1063) proc = procs(v + (perStackSeen ? stacks * perStack : 0));
        if (k == 1121) stacking = v / 10000;
        if (k == 1141) extra += static_cast<float>(getMaxMp()) * static_cast<float>(v) / 10000.0f;
        if (k == 1142) next = v;
        if (k == 1143) amount = runeAmount(v);
      });
      if (proc && next != 0) _pendingSkillId = next;
      if (buffId != 0) grantRuneBuff(buffId, std::abs(amount), stacking);
      showRuneBuff();
    }
    // With M 400, a1 150, a bonus of 0.25, 300 mana and a2 50 this is 700 + 150 = 850, plus the
    // runes' extra. It uses the current mana, so a fuller pool hits harder.
    damage = static_cast<int>(M * (static_cast<float>(a1) / 100.0f + bonus) +
                              static_cast<float>(getMp()) * static_cast<float>(a2) / 100.0f + extra);
    minusDefence = true;
  } else {
    return kNo;
  }
  if (damage <= 0) return kNo;
  if (minusDefence && _fightMonster) {
    int defences = 0;
    for (int d : _fightMonster->getMageDefences()) defences += d;
    // A fifth of the summed defences is taken off, truncated: 103 removes 20. The result may fall
    // to 0 but not below.
    damage -= defences / 5;
  }
  return std::max(0, damage);
}

// Gives skill 2005 its second animation without a parry, provided a rune has kind 1052. The raised
// use count then refuses a parry for the rest of the cast and makes further calls do nothing.
void Hero::onSkillTrackComplete()
{
  if (!_currentSkill || _currentSkill->getSkillId() != 2005 || _currentSkill->getUseCount() > 0) return;
  for (RunesData* rune : runesOf(2005)) {
    if (!rune->hasValueType(1052)) continue;
    _currentSkill->setUseCount(_currentSkill->getUseCount() + 1);
    spine::SkeletonAnimation* skeleton = getSideSkeleton();
    skeleton->clearTracks();
    // Also cancels the closing sequence of playSkillAttack if it is still queued, which would
    // otherwise clear the current skill in the middle of the follow-up.
    skeleton->stopAllActions();
    skeleton->setTimeScale(1.0f);
    if (spine::spTrackEntry* entry = skeleton->setAnimation(kSkillTrack, "attack2005_2", false)) _attackTimer = entry->endTime;
  }
}

void Hero::showRuneBuff()
{
  // The hero's values and the status bar show what the rune's buff changed.
  updateAttributes(false);
  // Must come after updateAttributes so that the bar shows the new values.
  HeroStatusBar::get().refreshAll();
}

void Hero::checkManaLossSuits()
{
  if (getMaxMp() <= 0) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Read once before the loop, so the reset below does not stop other suits: with 120 lost, suits
  // that need 100 and 50 both react.
  const int lost = buffs->getLoseMp();
  std::vector<BuffPtr> granted;
  for (EquipmentSuitData* suit : _suits) {
    if (suit->type != 532 || suit->value1 > lost) continue;
    if (suit->buffId != 0) {
      BuffPtr record = makeBuff(suit->buffId);
      // A table record without target values grants nothing, yet the counter is still reset.
      if (!record->target_value.empty()) {
        record->target_value[0] = suit->value2;
        record->stacking_time = suit->value3;
        granted.push_back(record);
      }
    }
    // The counter drops to 0 rather than by the suit's threshold, so mana lost beyond it does not
    // carry over.
    buffs->setLoseMp(0);
  }
  // Granted only after the loop, so that no buff takes effect while the suits are being walked.
  for (BuffPtr& record : granted) buffs->addBuff(0, record);
}
