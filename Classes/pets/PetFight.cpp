// The pet's part of a fight: approach, attack timer, attack animations and the normal hit.
#include "pets/Pet.h"

#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "items/EquipmentData.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "pets/PetManager.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks a hit that has no part of this kind, which differs from a part of 0. It must be tested for
// before any arithmetic, or the marker itself would be scaled as if it were damage.
constexpr int kNo = RoleBase::kNoDamage;
constexpr int kWerewolfRace = 4;

VornBuffManager* buffs() { return VornBuffManager::getInstance(); }

// Answers the hero's current target only while it lives; no hero, no target and a dead target all
// give null, so callers need one test.
MonsterBase* fightMonster()
{
  Hero* hero = FightScene::hero();
  MonsterBase* monster = hero ? hero->getFightMonster() : nullptr;
  return monster && monster->isAlive() ? monster : nullptr;
}

// The normal-attack effect on the monster of the pets that have one.
std::string normalAttackEffect(int petId)
{
  switch (petId) {
    case 102: return "effect_ice_spirit_attack_pugong";
    case 104: return "effect_arson_candle_attack_pugong";
    case 105: return "effect_diamond_apostle_attack_pugong";
    default: return {};
  }
}

bool monsterHasEffect(int effect)
{
  for (const BuffPtr& buff : buffs()->getMonsterBuffs()) {
    if (buff->hasEffect(effect)) return true;
  }
  return false;
}

}  // namespace

// Starts a fight: the pet takes a place beside the hero's stand point, gets fresh per-fight
// counters and turns to the monster after a walk of 0.2 s. With direction 3 and a stand point of
// (100, 200) it goes to (120, 172). The fighting status is set before the walk ends, so attackStep
// can already count down the first delay meanwhile.
void Pet::handleAttack(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& heroStand, int direction, MonsterBase* monster)
{
  if (!monster) return;
  // An unknown direction is logged and keeps this offset.
  cocos2d::Vec2 offset(-20.0f, -28.0f);
  switch (direction) {
    case 0: offset = {-20.0f, 70.0f}; break;
    case 1:
    case 2: offset = {-20.0f, -28.0f}; break;
    case 3: offset = {20.0f, -28.0f}; break;
    default: cocos2d::log("handleAttack  direction err"); break;
  }
  _standPoint = heroStand + offset;
  // resetPosition puts the pet back on this cell.
  _fightReturnCell = heroCell;
  turnAndWalk(direction);
  playMove(1.0f);
  setPetStatus(kFighting);
  refreshSuits();
  _attackCooldown = kFirstAttackDelay;
  _firstAttack = true;
  _attackCount = 0;
  _triggerCount = 0;
  _hitCounter = 0;
  _suitDamageTotal = 0;
  runAction(cocos2d::Sequence::create(cocos2d::MoveTo::create(0.2f, _standPoint),
                                      cocos2d::CallFunc::create([this, direction] { faceMonster(direction); }), nullptr));
}

void Pet::faceMonster(int direction)
{
  _viewDirection = -1;
  showSkeleton(_sideSkeleton);
  refreshMountIcons();
  if (_sideSkeleton) {
    // The sign of the scale carries the mirroring, so the size is taken without it. Negating the
    // current value instead would flip the pet back at every second call.
    const float a = std::fabs(_sideSkeleton->getScaleX());
    _sideSkeleton->setScaleX(direction == 0 || direction == 1 || direction == 2 ? -a : a);
  }
  setPetStatus(kFighting);
}

float Pet::getAttackInterval(float base) const
{
  // The speed bonus is a fraction: a base of 2 s with a bonus of 0.25 gives 1.6 s.
  return base / (1.0f + buffs()->getPetAtkSpeed());
}

bool Pet::isFloraStateClear() const
{
  const VornBuffManager* b = buffs();
  return !b->getFloraFlowerState() && !b->getFloraBudState();
}

// Counts down to the pet's next attack and starts it. The countdown goes on while a flora state
// blocks the pet, so a turn that came due meanwhile is taken at the first step after the state
// clears. Time past zero is not carried over, as the full interval is set anew.
void Pet::attackStep(float dt, MonsterBase* monster)
{
  if (_status != kFighting || !monster || !monster->isAlive()) return;
  _attackCooldown -= dt;
  if (_attackCooldown > 0.0f || !isFloraStateClear()) return;
  const float interval = getAttackInterval(_petData->speed);
  // Set before the attack starts, because a skill played through triggerAttack replaces it with
  // the length of its own animation.
  _attackCooldown = interval;
  // The first attack is not counted, so the attack count is 0 during it and 1 from the second.
  if (_firstAttack) _firstAttack = false;
  else _attackCount += 1;
  // A strengthened pet uses its turn for skill 1031; the interval and the count have been charged
  // already.
  if (_strengthened) {
    (void)useSkill(1031, true);
    return;
  }
  triggerAttack(kAttackTrack, cocos2d::Value("attack"), interval);
  const std::string effect = normalAttackEffect(getPetId());
  if (effect.empty()) return;
  cocos2d::Node* mount = monster->getMountNode("mount_center");
  spine::SkeletonAnimation* shown = playEffect(effect, "begin", mount ? mount : monster, 0, false, -1.0f);
  // Played to fit the turn; it is still taken off after its unscaled length.
  spine::spTrackEntry* entry = shown ? shown->getCurrent(0) : nullptr;
  if (entry && entry->animation && interval > 0.0f) shown->setTimeScale(entry->animation->duration / interval);
}

// Plays an attack on the side skeleton in one of two ways. A skill keeps its natural length and
// holds the next attack back until it ends. Other attacks are fitted to the interval: a short one
// is followed by idling, a long one is sped up. The trigger is counted even when there is no side
// skeleton to show it.
void Pet::triggerAttack(int track, const cocos2d::Value& animation, float interval)
{
  if (_currentSkeleton) _currentSkeleton->stopAllActions();
  _viewDirection = -1;
  showSkeleton(_sideSkeleton);
  _triggerCount += 1;
  if (!_sideSkeleton) return;
  spine::SkeletonAnimation* side = _sideSkeleton;
  side->setTimeScale(1.0f);
  // Callbacks left from the last attack, such as the return to idle or to normal speed, would
  // otherwise cut into the new animation.
  side->stopAllActions();
  if (track == kSkillTrack) {
    side->clearTracks();
    spine::spTrackEntry* entry = side->setAnimation(kSkillTrack, animation.asString(), false);
    const float end = entry ? entry->endTime : 0.0f;
    // The cooldown spans the whole skill so that no normal attack interrupts it. The callback then
    // zeroes it, and the next attackStep may attack at once.
    _attackCooldown = end;
    side->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(end), cocos2d::CallFunc::create([this] {
                                                _attackCooldown = 0.0f;
                                                _skillRunning = false;
                                                _currentSkill = nullptr;
                                              }),
                                              nullptr));
    return;
  }
  // The callback that ends a skill may just have been stopped with the other actions. Left set,
  // these would make hitMonster treat the coming normal hit as a skill hit.
  _skillRunning = false;
  _currentSkill = nullptr;
  side->clearTracks();
  // Clearing the tracks leaves the bones where the last animation put them; this returns them to
  // the start pose.
  side->setToSetupPose();
  spine::spTrackEntry* entry = side->setAnimation(track, animation.asString(), false);
  if (!entry) return;
  const float duration = entry->endTime;
  // With an interval of 0.8 s, an animation of 0.5 s plays at normal speed and then idles, while
  // one of 1.2 s plays at 1.5 times the speed and ends on the interval.
  if (duration < interval) {
    side->runAction(cocos2d::Sequence::create(
        cocos2d::DelayTime::create(duration),
        cocos2d::CallFunc::create([side, track] { side->setAnimation(track, "idle1", true); }), nullptr));
  } else if (interval > 0.0f) {
    side->setTimeScale(duration / interval);
    // Node seconds: the faster animation ends after the interval.
    side->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(interval),
                                              cocos2d::CallFunc::create([side] { side->setTimeScale(1.0f); }), nullptr));
  }
}

// Damage is timed by the animation: each hurt event makes one hit, so an animation that carries
// the event twice strikes twice.
void Pet::onSideEvent(const std::string& name)
{
  if (name == "attack_event_hurt") {
    hitMonster();
  } else if (name == "pet_attack_sound") {
    (void)SoundController::PlaySoundWithType(fightrandom::raw() % 2 == 0 ? 86 : 87);
  } else if ((name == "pet_attack1_sound" || name == "pet_attack2_sound" || name == "pet_attack3_sound") && _currentSkill &&
             _currentSkill->getValues().sound > 0) {
    (void)SoundController::PlaySoundWithType(_currentSkill->getValues().sound);
  }
}

// Resolves one hit: critical roll, raw damage, hit effects, the bonuses, the monster's own
// scaling, the blow, and then what the hero gains. Physical and magic damage stay separate all the
// way, and either may end as the no-damage marker.
void Pet::hitMonster()
{
  const bool skillHit = _skillRunning && _currentSkill;
  MonsterBase* monster = fightMonster();
  if (!monster || !_petData) return;
  // A critical value of 30 succeeds on a roll of 30 and fails on 31. The suit gets its chance only
  // after a failed roll.
  bool crit = _petData->getTotalCrit() >= fightrandom::roll100();
  if (!crit) crit = checkSuitEffect(_hitCounter != 0, _petData->nowHp, static_cast<float>(_petData->hp));
  // Raised after the suit check, which needs to know whether this is the first hit of the fight.
  _hitCounter += 1;
  int physical = 0;
  int magic = 0;
  if (skillHit) {
    dealSkillHit(_currentSkill, monster, crit, physical, magic);
  } else {
    physical = getPhysicalDamage(crit);
    // A running kind-16 suit skill on the pet leaves its normal hits without magic.
    magic = isSuitKind16Running(false) ? kNo : getMagicDamage(physical);
    applyNormalHitPassives();
    buffs()->triggerPetAttackEffects();
  }
  const int kind = skillHit ? kSkillHit : kNormalHit;
  // The suit effects get the physical damage before the bonuses and the monster's scaling below.
  if (!skillHit) applyHitSuitEffects(physical, monster, monster->gold, monster->isBossActor());
  if (magic < 1) magic = kNo;
  // Pet skill 1015 strengthens hits on a monster under effect 2001: a value of 20 turns 50 into
  // 60. Fractions are cut off, and a result below 1 becomes the marker.
  if (const PetSkillData* skill = getPetSkillData(1015); skill && monsterHasEffect(2001)) {
    const float f = 1.0f + static_cast<float>(skill->value(1)) / 100.0f;
    if (physical != kNo) physical = static_cast<int>(static_cast<float>(physical) * f);
    if (magic != kNo) magic = static_cast<int>(static_cast<float>(magic) * f);
    if (physical < 1) physical = kNo;
    if (magic < 1) magic = kNo;
  }
  float bonus = 0.0f;
  if (_fightPassiveOn) {
    // Debuffs: the monster's 1002, 2004 and 1004 buffs and the 1112 rune counters of its skill.
    if (buffs()->countKind402Stacks() > 0) bonus = _fightPassiveRatio;
  }
  // The monster scales what it takes by the hero's damage factor.
  auto scaled = [monster, bonus](int amount) {
    if (amount == kNo) return kNo;
    const int v = static_cast<int>(monster->scaleDamageForMonster(static_cast<float>(amount)) * (1.0f + bonus));
    return v < 1 ? kNo : v;
  };
  physical = scaled(physical);
  magic = scaled(magic);
  (void)monster->beAttack(physical, magic, kind, 0, crit);
  // The life steal is a flat sum over the pet's worn equipment, whatever the damage was, and it
  // heals the hero. A negative value counts as 0 and does not reduce the others.
  int steal = 0;
  for (EquipmentData* piece : EquipmentManager::getInstance()->getWearEquipments(getPetId())) steal += std::max(0, piece->steal_hp);
  if (Hero* hero = FightScene::hero(); hero && steal != 0) (void)hero->changeHp(static_cast<float>(steal), true, true);
  rollHeroFollowUps();
}

void Pet::rollHeroFollowUps()
{
  // Each occurrence of effect 235 on a hero buff may add the follow-up buff.
  std::vector<BuffPtr> granted;
  for (const BuffPtr& buff : buffs()->getHeroBuffs()) {
    for (int type : buff->target_type) {
      if (type != kFollowUpEffect) continue;
      // Every occurrence in the same buff rolls separately against this one chance; a buff without
      // values has a chance of 0.
      const int chance = buff->target_value.empty() ? 0 : buff->target_value[0];
      if (chance < fightrandom::roll100()) continue;
      BuffPtr follow = makeBuff(kFollowUpBuff);
      // The values move down one list: the second list's first value goes to the follow-up's first
      // list, the third's to its second. Where the source has none, the follow-up keeps its own.
      if (!buff->target_value2.empty()) {
        if (follow->target_value.empty()) follow->target_value.push_back(buff->target_value2[0]);
        else follow->target_value[0] = buff->target_value2[0];
      }
      if (!buff->target_value3.empty()) {
        if (follow->target_value2.empty()) follow->target_value2.push_back(buff->target_value3[0]);
        else follow->target_value2[0] = buff->target_value3[0];
      }
      granted.push_back(follow);
    }
  }
  // Added after the walk: adding changes the list.
  for (const BuffPtr& follow : granted) buffs()->addBuff(0, follow);
}

// Rolls the passives that a normal hit may set off; skill 1085 needs no roll. In the others the
// roll stands before the test for a buff id, so a draw is used even when no buff is set, and
// swapping the tests would change the sequence of random numbers.
void Pet::applyNormalHitPassives()
{
  if (const PetSkillData* s = getPetSkillData(1005); s && s->value(1) >= fightrandom::roll100() && s->buff(1) != 0) {
    BuffPtr record = makeBuff(s->buff(1));
    if (!record->target_value.empty()) record->target_value[0] = s->value(2);
    record->stacking_time = s->value(3);
    buffs()->addBuff(0, record);
  }
  if (const PetSkillData* s = getPetSkillData(1055); s && s->value(1) >= fightrandom::roll100() && s->buff(1) != 0) {
    buffs()->addMonsterBuff(s->buff(1));
  }
  if (const PetSkillData* s = getPetSkillData(1085); s && s->buff(1) != 0) buffs()->addMonsterBuff(s->buff(1));
  // The level is tested before the roll, so an unlearned skill uses no draw.
  if (const PetSkillData* s = getPetSkillData(1103);
      s && s->getLevel() > 0 && s->value(1) >= fightrandom::roll100() && s->buff(1) != 0) {
    BuffPtr record = makeBuff(s->buff(1));
    const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
    if (race && race->race == kWerewolfRace) record->stacking_time = s->value(2);
    buffs()->addMonsterBuff(0, record);
  }
}

int Pet::rollAttack() const
{
  if (!_petData) return 0;
  const int lo = _petData->getTotalMinAtk();
  // The upper bound is raised to the lower one if needed: a minimum of 30 with a maximum of 20
  // always gives 30.
  return fightrandom::range(lo, std::max(lo, _petData->getTotalMaxAtk()));
}

// Answers one attribute with its skill or suit bonus, never below 0. Kind 1 is attack, 2 defence,
// 3 to 7 the defences against elements 1 to 5, and 8 dodge; another kind gives 0. Attack is rolled
// anew on each call, so two calls may differ and a hit should ask once.
int Pet::getAttributeByType(int kind) const
{
  if (!_petData) return 0;
  const int hp = static_cast<int>(_petData->nowHp);
  int value = 0;
  if (kind == 1) {
    // The roll is kept so that the bonus is worked out from the same attack it is added to.
    const int a = rollAttack();
    value = a + getSkillAttributeBonus(1, a, hp, _petData->hp, _petData->mage);
  } else if (kind == 2) {
    value = _petData->getTotalDef() + getSkillAttributeBonus(2, 0, hp, _petData->hp, _petData->mage);
  } else if (kind >= 3 && kind <= 7) {
    value = _petData->getTotalDefElement(kind - 2) + getSkillAttributeBonus(kind, 0, hp, _petData->hp, _petData->mage);
  } else if (kind == 8) {
    // Dodge is capped after the suit bonus: 38 with a bonus of 6 gives 42.
    value = std::min(42, _petData->dodge + getSuitStackBonus(_petData->dodge));
  }
  return std::max(0, value);
}

// Answers the share of physical damage that gets through, from just above 0 to 1. At level 10 the
// divisor is 100 + 100 + 20 = 220, so a defence of 300 less 80 penetration lets half through.
// Penetration beyond the defence adds nothing.
float Pet::getPhysicalReduction() const
{
  Hero* hero = FightScene::hero();
  MonsterBase* monster = hero ? hero->getFightMonster() : nullptr;
  if (!monster || !_petData) return 1.0f;
  const int d = std::max(0, monster->getDefenceByType(2));
  const int l = _petData->nowLevel;
  const float factor =
      1.0f / (1.0f + static_cast<float>(std::max(0, d - _petData->getTotalPenetrate())) / static_cast<float>(l * l + 10 * l + 20));
  cocos2d::log("monster 物理免伤比=%f", factor);
  return factor;
}

int Pet::getPhysicalDamage(bool crit) const
{
  const float attack = static_cast<float>(getAttributeByType(1));
  const int d = static_cast<int>(attack * getPhysicalReduction() * (crit ? 1.5f : 1.0f));
  // However high the defence, a normal hit starts with at least 1 physical damage.
  return std::max(1, d);
}

// Works out one element's damage: attack with its bonuses, less the monster's defence, then the
// weakness multiplier. An attack of 50 against a defence of 20 at 1.5 gives 45.
int Pet::getElementDamage(int base, int element, int attack, bool addSuitBonus, bool forceWeakness, float multiplier)
{
  MonsterBase* monster = fightMonster();
  if (!monster) return 0;
  // The suit's extra joins the attack first, so the defence is subtracted once from both together.
  if (addSuitBonus) attack += rollElementSuitProc(base, element, monster);
  const std::array<int, 5> defences = monster->getMageDefences();
  int r = 0;
  if (element == 1) {
    // Only element 1 gets the strengthening, rounded up: an attack of 15 at a ratio of 0.25 gains
    // 4.
    r = attack + static_cast<int>(std::ceil(static_cast<float>(attack) * _strengthenFireRatio)) - defences[0];
  } else if (element >= 2 && element <= 5) {
    r = attack - defences[static_cast<size_t>(element - 1)];
  }
  const VornBuffManager* b = buffs();
  const bool flagged = (element == 4 && b->getMonsterLightWeakness()) || (element == 1 && b->getMonsterFireWeakness()) ||
                       (element == 2 && b->getMonsterWaterWeakness()) || (element == 3 && b->getMonsterWoodWeakness()) ||
                       (element == 5 && b->getMonsterDarkWeakness());
  // The reasons for a weakness do not add up; one or several apply the multiplier once.
  if (forceWeakness || (element >= 1 && element <= 5 && element == monster->weakPoint) || flagged) {
    r = static_cast<int>(static_cast<float>(r) * multiplier);
  }
  return std::max(r, 0);
}

int Pet::getMagicDamage(int base)
{
  if (!_petData) return kNo;
  // Rolled once, so a success forces the weakness for all five elements of this hit.
  const bool force = rollSuitChance();
  int sum = 0;
  bool any = false;
  for (int element = 1; element <= 5; ++element) {
    const int attack = _petData->getTotalAtkElement(element);
    any = any || attack != 0;
    // Elements without attack are included because the suit's extra may still give them damage.
    // Each result is at least 0, so a strongly resisted element takes nothing from the others.
    sum += getElementDamage(base, element, attack, true, force, getWeaknessMultiplier());
  }
  if (sum > 0) return sum;
  // Tells an attack that was fully absorbed, 0, from a pet without any elemental attack.
  return any ? 0 : kNo;
}

int Pet::getSuitElementDamage(int /*damage*/, int /*element*/, int /*amount*/)
{
  return getElementDamage(0, 1, _petData ? _petData->getTotalAtkElement(1) : 0, false, false, getWeaknessMultiplier());
}

void Pet::resetPosition()
{
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  // Stops the walk and its pending turn to the monster before the cell goes back to the one stored
  // at the start of the fight.
  stopAllActions();
  _petCell = _fightReturnCell;
  _movePath.clear();
}

// Ends the pet's actions and its path but, unlike resetPosition, leaves its cell as it is.
void Pet::stopFight()
{
  cancelSkillDataSkills(1);
  cancelSuitSkills(1);
  stopAllActions();
  _movePath.clear();
  PetManager::getInstance()->setBattlePetEnabled(true);
}

// Plays an effect that removes itself. A negative removeAfter means the length of the animation,
// so even a looping effect then goes after one round, while 0 or more is taken as seconds. The
// parent keeps the effect alive, so the returned pointer is good only until the removal; without a
// parent or a loaded file it is null.
spine::SkeletonAnimation* Pet::playEffect(const std::string& base, const std::string& animation, cocos2d::Node* parent,
                                         int z, bool loop, float removeAfter)
{
  if (!parent) return nullptr;
  spine::SkeletonAnimation* effect = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
  if (!effect) return nullptr;
  spine::spTrackEntry* entry = effect->setAnimation(0, animation, loop);
  parent->addChild(effect, z);
  const float after = removeAfter >= 0.0f ? removeAfter : (entry ? entry->endTime : 0.0f);
  effect->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(after),
                                              cocos2d::CallFunc::create([effect] { effect->removeFromParent(); }), nullptr));
  return effect;
}
