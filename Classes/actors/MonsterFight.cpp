// The monster's fight: damage intake, attack turns, animation events, death and reset.
#include "actors/ActorDeeds.h"
#include "actors/TaskEvents.h"
#include "actors/DamageLayer.h"
#include "actors/DungeonHud.h"
#include "actors/DungeonRun.h"
#include "actors/FightAnalytics.h"
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/HeroStatusBar.h"
#include "actors/MonsterBase.h"
#include "actors/PetCompanion.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "monsters/MonsterAIData.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/CardDrops.h"
#include "state/DropListManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Turns are scheduled and unscheduled under this one key, so scheduleTurns and unscheduleTurns
// must go on sharing it.
constexpr const char* kTurnKey = "monster_attackUpdate";
constexpr const char* kRemoveKey = "monster_removeSelf";
constexpr const char* kBuffHolder = "showBuff";
constexpr int kBuffEndTrack = 2;
// Marks a physical or magic part that a blow does not have at all. Sums and scaling skip such a
// part, and no number floats for it.
constexpr int kNo = RoleBase::kNoDamage;
// The sub-kind of a blow made by a suit effect.
constexpr int kSuitBlow = 100;
constexpr const char* kFireSword = "effect_suit_firesword";
constexpr const char* kPoisonBurst = "effect_suit_poisonburst";

bool present(int amount) { return amount != kNo; }

// Effect positions of a buff list: every (buff, index) whose effect id is effect.
template <typename F>
void forEachEffect(const VornBuffManager::BuffList& list, int effect, F&& visit)
{
  // The list is walked by reference, so a visitor must not add or remove buffs. Callers that
  // strike or remove copy the values out first and act after the walk. A buff that carries the
  // effect twice is visited twice.
  for (const BuffPtr& buff : list) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != effect) continue;
      // The value lists may be shorter than target_type; a missing entry reads as 0 instead of
      // running past the end.
      const auto at = [&](const std::vector<int>& values) { return i < values.size() ? values[i] : 0; };
      visit(*buff, at(buff->target_value), at(buff->target_value2), at(buff->target_value3));
    }
  }
}

}  // namespace

// Turns a defence into the share of damage that gets through. With no defence the factor is 1.
// When the level term in the divisor comes to 400, a defence of 400 gives x = 1 and a factor of
// 0.5, and a defence of 1200 gives 0.25. A higher level makes the divisor larger and so weakens
// the same defence.
float MonsterBase::defenceFactor(int heroDefence) const
{
  const auto L = static_cast<float>(level);
  const float x = static_cast<float>(heroDefence) / (L * _defenceCoefA + _defenceCoefB + L * L);
  return static_cast<float>(1.0 / (1.0 + static_cast<double>(x)));
}

void MonsterBase::startFight(Hero* hero)
{
  _targetHero = hero;
  // The home position is taken once, while it still holds the unset mark (-1, -1). Later fights
  // must not overwrite it, because resetFight walks the monster back to it.
  if (_homePosition == cocos2d::Vec2(-1.0f, -1.0f)) _homePosition = getPosition();
  cocos2d::Vec2 position = getPosition();
  const int direction = hero ? hero->getDirection() : -1;
  if (direction == 0) position += cocos2d::Vec2(13.0f, 33.0f);
  if (direction == 1) position += cocos2d::Vec2(13.0f, -10.0f);
  if (_skeleton && direction >= 0 && direction <= 3) {
    // The size is taken without its sign before the mirror is applied, so a monster already
    // mirrored by an earlier fight does not flip back by accident. Only direction 3 faces the
    // other way.
    const float a = std::fabs(_skeleton->getScaleX());
    _skeleton->setScaleX(direction == 3 ? -a : a);
  }
  // Stored before the move has finished: shakeOnHurt snaps to this point when a blow arrives
  // during the 0.15 seconds of the walk.
  _fightPosition = position;
  runAction(cocos2d::MoveTo::create(0.15f, position));
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (int id : _passiveBuffIds) buffs->addMonsterBuff(id);
}

// Plays a suit effect on the monster's centre and deals its damage later, when the animation fires
// its hurt event. The hero, the critical roll and the amount are therefore all worked out at the
// moment of impact, not at the start. Without the mount or the skeleton nothing happens.
void MonsterBase::startSuitStrike(const char* effect, float rate)
{
  cocos2d::Node* mount = getMountNode("mount_center");
  if (!mount) return;
  const std::string name(effect);
  auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (!skeleton) return;
  const bool needsFight = name == kFireSword;
  skeleton->setEventListener([this, rate, needsFight](int, spine::spEvent* event) {
    if (!event || !event->data || event->data->name != "attack_event_hurt") return;
    Hero* hero = FightScene::hero();
    // The fire sword lands only while the hero still has a monster to fight; the other effect
    // needs just the hero.
    if (!hero || (needsFight && !hero->getFightMonster())) return;
    const bool strikeCritical = fightrandom::roll100() <= hero->getCritical();
    const int amount = static_cast<int>(hero->scaleDamageForMonster(
        static_cast<float>(hero->computeNormalDamage(strikeCritical, rate))));
    // The blow carries kSuitBlow, which keeps beAttack from starting another suit strike out of
    // this one.
    if (beAttack(amount, kNo, 2, kSuitBlow, strikeCritical) != 0) hero->handleMonsterDead();
  });
  skeleton->setCompleteListener([skeleton](int, int) {
    // Removal goes through an action, so the skeleton is not destroyed inside its own completion
    // callback.
    skeleton->runAction(cocos2d::RemoveSelf::create(true));
  });
  skeleton->setAnimation(0, "trigger", false);
  mount->addChild(skeleton);
}

// Takes a blow through fixed stages: counters and thorns, damage over time, suit strikes, critical
// effects, discount, shields, then health. Returns 6 when the monster is already dead, 0 when
// there is no living hero, the guard's own code when bossGuard answers, and otherwise the result
// of applyDamage. Either amount may be kNo. Stages that heal the hero from a share of the damage
// stand before the discount and the shields, so they count the larger amount.
int MonsterBase::beAttack(int physical, int magic, int type, int little, bool critical)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  Hero* hero = FightScene::hero();
  if (type == 1) {
    _hurtCount += 1;
    // This counter is spent by skill condition 105, while _hurtCount goes on rising for condition
    // 104.
    _hurtCountForSkill += 1;
    // Thorns strike back.
    std::vector<std::array<int, 2>> thorns;
    // The pairs are copied out so that the walk has ended before hero->beAttack runs and possibly
    // changes the buffs.
    forEachEffect(buffs->getMonsterBuffs(), 303, [&](const BuffData&, int, int v2, int v3) { thorns.push_back({v2, v3}); });
    for (const auto& [percent, kind] : thorns) (void)dealEffectDamage(percent, kind, 1, 1);
  }
  // For these two bosses the clock starts with the first blow. Zero means not started, and
  // resetFight puts it back.
  if ((monsterId == 5005 || monsterId == 5101) && _fightStartTime == 0) {
    _fightStartTime = static_cast<long>(std::time(nullptr));
  }
  if (type == 4) {
    // With this buff a fresh roll replaces the critical flag that was passed in; without it the
    // caller's flag stands.
    if (buffs->getHeroDotHurtCanCritical() && hero) critical = fightrandom::roll100() <= hero->getCritical();
    const float d = buffs->getDotHurt();
    const auto scale = [](int& amount, float factor) {
      if (present(amount)) amount = static_cast<int>(amount * factor);
    };
    // The bonus comes first, then the critical, each cut to a whole number. With d = 0.5 a
    // physical 100 becomes 150, and a critical makes it 225. A dot heal share of 0.1 then gives
    // the hero 22 health.
    if (d > FLT_EPSILON) {
      scale(physical, 1.0f + d);
      scale(magic, 1.0f + d);
    }
    if (critical) {
      scale(physical, 1.5f);
      scale(magic, 1.5f);
    }
    const float h = buffs->getDotHurtAddHp();
    if (h > FLT_EPSILON && hero) {
      const int sum = (present(physical) ? physical : 0) + (present(magic) ? magic : 0);
      const int heal = static_cast<int>(sum * h);
      if (heal > 0) hero->changeHp(static_cast<float>(heal), false, true);
    }
  }
  // Blows of the suit effects themselves start none again.
  if (little != kSuitBlow) {
    if (const float rate = buffs->rollEffect110(); rate > FLT_EPSILON) startSuitStrike(kFireSword, rate);
  }
  if (_monsterState == kStateDead) return 6;
  // This stands after the dead check, so a blow on a dead monster does not take effect 117.
  if (little != kSuitBlow && critical) {
    if (const float rate = buffs->takeEffect117(); rate > FLT_EPSILON) startSuitStrike(kPoisonBurst, rate);
  }
  if (critical && hero) {
    // Debuffs won during the walk over the hero's buffs are kept here and handed to the monster
    // once the walk is over.
    std::vector<BuffPtr> debuffs;
    for (const BuffPtr& buff : buffs->getHeroBuffs()) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        const int v = i < buff->target_value.size() ? buff->target_value[i] : 0;
        if (buff->target_type[i] == 137) {
          // Each part is divided on its own: with v = 10, a physical 250 and a magic 45 heal 25 +
          // 4 = 29.
          const int s = (magic > 0 ? v * magic / 100 : 0) + (physical > 0 ? v * physical / 100 : 0);
          hero->changeHp(static_cast<float>(s), false, true);
        } else if (buff->target_type[i] == 316 && fightrandom::percent() <= v) {
          const int id = i < buff->target_value2.size() ? buff->target_value2[i] : 0;
          debuffs.push_back(makeBuff(id));
        }
      }
    }
    for (BuffPtr& record : debuffs) buffs->addMonsterBuff(0, record);
    for (EquipmentSuitData* suit : hero->getSuits()) {
      if (suit->buffId == 0) continue;
      if (suit->type == 538) {
        BuffPtr record = makeBuff(suit->buffId);
        // The first value is overwritten below, so a record without values is left out.
        if (record->target_value.empty()) continue;
        // The suit supplies the strength and the duration field; the buff data gives only the rest
        // of the record.
        record->target_value[0] = suit->value1;
        record->stacking_time = suit->value2;
        buffs->addBuff(0, record);
      } else if (suit->type == 578) {
        BuffPtr record = makeBuff(suit->buffId);
        for (size_t i = 0; i < record->target_type.size(); ++i) {
          const int chance = i < record->target_value2.size() ? record->target_value2[i] : 0;
          // The chance sits in the effect's second value. Each effect 46 in the record rolls for
          // itself.
          if (record->target_type[i] == 46 && fightrandom::percent() <= chance) buffs->addBuff(0, record);
        }
      }
    }
  }
  // Damage discount, at most 0.7.
  const float discount = std::min(0.7f, buffs->getMonsterAdvancedDamageDiscount());
  // Only the upper end is capped: a discount of 0.9 counts as 0.7 and a blow of 200 keeps 60,
  // while a negative discount raises the damage.
  const float keep = std::max(0.0f, 1.0f - discount);
  if (present(physical)) physical = static_cast<int>(physical * keep);
  if (present(magic)) magic = static_cast<int>(magic * keep);
  // Buff shields.
  if (type != 6) {
    int total = (physical > 0 ? physical : 0) + (magic > 0 ? magic : 0);
    for (int which = 1; which <= 2; ++which) {
      int shield = which == 1 ? buffs->getMonsterBuffAddShield() : buffs->getMonsterBuffAddShield2();
      if (shield <= 0) continue;
      // A shield exactly as large as the blow stops it completely but ends at 0, so it counts as
      // broken below.
      if (shield >= total) {
        shield -= total;
        total = 0;
        physical = 0;
        magic = 0;
      } else {
        total -= shield;
        const int m = present(magic) ? magic : 0;
        if (shield >= m) {
          if (present(physical)) physical -= shield - m;
          magic = 0;
        } else {
          magic -= shield;
        }
        shield = 0;
      }
      if (which == 1) buffs->setMonsterBuffAddShield(shield);
      else buffs->setMonsterBuffAddShield2(shield);
      // A shield with anything left keeps its buffs. One at 0 loses the buffs of its effect, and
      // only the first shield strikes the hero as it breaks.
      if (shield != 0) continue;
      // Broken: collect first, strike and remove after the walk.
      std::vector<std::array<int, 3>> strikes;
      const int effect = which == 1 ? 302 : 303;
      forEachEffect(buffs->getMonsterBuffs(), effect,
                    [&](const BuffData& buff, int, int v2, int v3) { strikes.push_back({buff.id, v2, v3}); });
      for (const auto& [id, v2, v3] : strikes) {
        if (which == 1) (void)dealEffectDamage(v2, v3, 1, 1);
        buffs->removeMonsterBuff(id);
      }
    }
  }
  PetCompanion::get().monsterHitCounted(physical, magic);
  // Set after the discount and the shields, so neither can reduce the cheat's damage.
  if (FightCheats::heroAttackMaxOn()) {
    physical = 99999999;
    magic = 99999999;
  }
  if (present(physical) && physical < 0) physical = 0;
  if (present(magic) && magic < 0) magic = 0;
  // Checked a second time because the strikes and buff calls above may have changed the state
  // since the first check.
  if (_monsterState == kStateDead) return 6;
  if (!hero || !hero->isAlive()) return 0;
  shakeOnHurt();
  // The fight proper begins with the first blow that gets this far, not with startFight. Turns are
  // scheduled here, so a monster that has not been hit does not attack.
  if (_monsterState != kStateFighting) {
    runFightIdle();
    _monsterState = kStateFighting;
    FightAnalytics::started(monsterId);
    scheduleTurns();
  }
  // A boss rule may answer the blow itself; its code is returned and applyDamage takes no health.
  if (int guarded = 0; bossGuard(type, critical, guarded)) return guarded;
  PetCompanion::get().monsterTookHit(type, physical, magic);
  return applyDamage(physical, magic, type, critical);
}

// Creates the layer for the floating numbers on first use. It hangs beside the monster under the
// same parent, a third of the skeleton's height above the monster's position.
void MonsterBase::ensureDamageLayer()
{
  if (_damageLayer) return;
  _damageLayer = DamageLayer::create();
  // The extra reference keeps the pointer valid even when the parent drops its children;
  // resetFight gives it back with release.
  _damageLayer->retain();
  const float lift = _skeleton ? _skeleton->getBoundingBox().size.height / 3.0f : 0.0f;
  if (_skeleton) _damageLayer->setScaleX(_skeleton->getScaleX());
  _damageLayer->setPosition(getPosition() + cocos2d::Vec2(0.0f, lift));
  if (getParent()) getParent()->addChild(_damageLayer, 100000);
}

// Takes the blow off the health and reports the outcome: 4 when the monster lives on, 1 when it
// died, or the boss rules' own answer at zero health. Numbers float even when the invincible cheat
// spares the health.
int MonsterBase::applyDamage(int physical, int magic, int type, bool critical)
{
  const int total = (present(physical) ? physical : 0) + (present(magic) ? magic : 0);
  if (!FightCheats::monsterInvincibleOn()) hp -= total;
  ensureDamageLayer();
  // The critical look wins over the type 3 look, which in turn wins over the plain one.
  if (present(physical)) _damageLayer->showDamage(critical ? 1 : (type == 3 ? 8 : 0), physical);
  if (present(magic)) _damageLayer->showDamage(critical ? 1 : (type == 3 ? 8 : 2), magic);
  if (hp > 0) {
    bossThresholds();
    return 4;
  }
  if (isBoss()) return bossZeroHealth();
  actDead();
  return 1;
}

// Strikes the hero with a share of the monster's attack (base 1) or of the hero's maximum health
// (base 2). The kind decides what defends: kind 1 uses the defence factor, kind 2 subtracts all
// five elemental defences together, kind 3 ignores defence, and kinds 4 to 8 subtract one each. A
// roll of 200 at 50 percent is 100; kind 1 with a factor of 0.5 deals 50, kind 2 against defences
// adding up to 60 deals 40.
int MonsterBase::dealEffectDamage(int percent, int kind, int base, int times)
{
  Hero* hero = FightScene::hero();
  if (!hero) return 0;
  const float k = defenceFactor(hero->getAttackByType(2));
  int lo = getAtkMin();
  int hi = getAtkMax();
  const float g = VornBuffManager::getInstance()->getMonsterDamage();
  // Tested on both sides of zero, because a negative modifier weakens the monster.
  if (g > FLT_EPSILON || g < -FLT_EPSILON) {
    lo = static_cast<int>(lo * (1.0f + g));
    hi = static_cast<int>(hi * (1.0f + g));
  }
  float value = 0.0f;
  if (base == 1) value = static_cast<float>(fightrandom::range(lo, hi));
  if (base == 2) value = static_cast<float>(hero->getMaxHp());
  const float p = value * percent / 100.0f;
  int physical = kNo;
  int magic = kNo;
  int type = 1;
  if (kind == 1) {
    physical = static_cast<int>(std::ceil(p * k));
    type = 2;
  } else if (kind == 2) {
    if (!isSuitKind16Running(isBoss())) {
      int defences = 0;
      for (int d = 3; d <= 7; ++d) defences += hero->getAttackByType(d);
      magic = static_cast<int>(std::ceil(p)) - defences;
      type = 2;
    }
  } else if (kind == 3) {
    magic = static_cast<int>(std::ceil(p));
    type = 6;
  } else if (kind >= 4 && kind <= 8) {
    // Kinds 4 to 8 map to the defence types 3 to 7, hence the minus one.
    magic = static_cast<int>(std::ceil(p)) - hero->getAttackByType(kind - 1);
    type = 2;
  }
  if (present(physical)) physical *= times;
  if (present(magic)) magic *= times;
  // A magic blow eaten up by defence becomes no blow at all, instead of healing the hero or
  // showing a zero.
  if (present(magic) && magic <= 0) magic = kNo;
  return hero->beAttack(physical, magic, type, 0, false);
}

bool MonsterBase::heal(float amount, bool /*shown*/, bool apply)
{
  if (amount <= 0.0f || !apply) return true;
  // Health stops at the maximum, but the floating number shows the full amount: at 90 of 100 a
  // heal of 30 leaves 100 and shows 30.
  hp = std::min(maxHp, static_cast<int>(hp + amount));
  if (_damageLayer) _damageLayer->showDamage(3, static_cast<int>(amount));
  return true;
}


void MonsterBase::shakeOnHurt()
{
  // Ends an unfinished walk or an earlier shake. Without the snap to _fightPosition, quick blows
  // would each start from a shifted place.
  stopAllActions();
  setPosition(_fightPosition);
  // A mirrored monster is pushed to the other side.
  const float dx = (_skeleton && _skeleton->getScaleX() < 0.0f) ? -10.0f : 10.0f;
  runAction(cocos2d::Sequence::create(cocos2d::MoveTo::create(0.05f, _fightPosition + cocos2d::Vec2(dx, 0.0f)),
                                      cocos2d::MoveTo::create(0.1f, _fightPosition), nullptr));
}

void MonsterBase::updateRole(float dt)
{
  // While the fight is held, cooldowns, buffs and the freeze all stand still.
  if (FightScene::get().isFightHeld()) return;
  // The running skills first; a dead monster still drops its finished ones.
  RoleBase::updateRole(dt);
  if (_monsterState == kStateFighting) {
    // Skill cooldowns and monster buffs run only during the fight, whereas the freeze below runs
    // down in any state.
    for (auto& [id, skill] : _monsterSkills) {
      if (skill.cd > FLT_EPSILON) skill.cd -= dt;
    }
    VornBuffManager::getInstance()->tickMonsterBuffs(dt);
  }
  if (_frozen > 0.0f) _frozen = std::max(0.0f, _frozen - dt);
}

// Called by the scheduler, it starts a new turn as soon as the last one has ended. A turn ends
// when onAnimationComplete clears _isAttacking, so the length of the attack animation sets the
// pace.
void MonsterBase::attackUpdate(float /*dt*/)
{
  if (_isAttacking || _frozen > 0.0f || FightScene::get().isFightHeld()) return;
  Hero* hero = FightScene::hero();
  if (!hero || !hero->isAlive()) return;
  _attackCount += 1;
  // Counted before the skill is picked, so the current turn is included: condition 106 with 3 is
  // met on the third turn.
  _attackCountForSkill += 1;
  if (_aiData) startAiAttack();
  else startAttack();
}

void MonsterBase::setTurnTimeScale()
{
  // The bonuses are added together: 0.2 from buffs and 0.3 of its own give 1.5 times the speed,
  // and with it quicker turns.
  if (_skeleton) _skeleton->setTimeScale(1.0f + VornBuffManager::getInstance()->getMonsterAtkSpeed() + _speedBonus);
}

void MonsterBase::startAttack()
{
  // The fixed boss patterns belong to the boss rules; every monster here plays its attack.
  setTurnTimeScale();
  _isAttacking = true;
  // A boss pattern that takes the turn also takes over _attackState and the end of the turn, so
  // nothing below may run after it.
  if (startBossAttack()) return;
  _attackState = 0;
  // Chinese players see the harmonious attack where the skeleton has one.
  const bool harmonious = GameController::getLanguage() == 1 && _skeleton && _skeleton->findAnimation("attack_harmonious");
  // If the animation cannot start, no completion will come, and the turn has to be released here.
  if (_skeleton && !_skeleton->setAnimation(kAttackTrack, harmonious ? "attack_harmonious" : "attack", false)) _isAttacking = false;
}

// Reads a condition written as "type,param": "3,30" holds when the hero has at most 30 percent
// health, "102,50" when the monster has at most half. Type 1 holds even without a hero. Asking is
// not free of effects: types 105 and 106 reset their counter when they are met, so call this once
// per decision.
bool MonsterBase::conditionQualifies(const std::string& condition)
{
  const auto comma = condition.find(',');
  const int type = std::atoi(condition.substr(0, comma).c_str());
  const int param = comma == std::string::npos ? 0 : std::atoi(condition.substr(comma + 1).c_str());
  if (type == 1) return true;
  Hero* hero = _targetHero;
  if (!hero) return false;
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto anyWith = [param](const VornBuffManager::BuffList& list) {
    for (const BuffPtr& buff : list) {
      if (buff->hasEffect(param)) return true;
    }
    return false;
  };
  // A maximum of zero reads as a share of 0 rather than dividing by zero.
  const double heroShare = hero->getMaxHp() > 0 ? hero->getHp() * 100.0 / hero->getMaxHp() : 0.0;
  const double ownShare = maxHp > 0 ? hp * 100.0 / maxHp : 0.0;
  switch (type) {
    case 2: return heroShare >= param;
    case 3: return heroShare <= param;
    case 4: return anyWith(buffs->getHeroBuffs());
    case 101: return ownShare >= param;
    case 102: return ownShare <= param;
    case 103: return anyWith(buffs->getMonsterBuffs());
    case 104: return _hurtCount >= param;
    case 105:
      if (_hurtCountForSkill < param) return false;
      _hurtCountForSkill = 0;
      return true;
    case 106:
      if (_attackCountForSkill < param) return false;
      _attackCountForSkill = 0;
      return true;
    default: return false;
  }
}

// Picks a skill or the plain attack for this turn and queues its animation. The damage comes
// later, when the hurt event reads _attackState: 13 leads to applySkillTurn, 0 to hitHero.
void MonsterBase::startAiAttack()
{
  _isAttacking = true;
  // The turn's pick lives on the AI record, cleared at the start of every turn.
  MonsterAIData& record = *_aiData;
  record.skillChosen = 0;
  record.chosenSkill.clear();
  const std::vector<int>& chances = record.attackSequence;
  if (!chances.empty()) {
    // Each turn has its own skill chance, and the list repeats: with {0, 0, 50} only every third
    // turn can use a skill.
    const int p = chances[static_cast<size_t>(_aiTurnIndex) % chances.size()];
    if (p >= fightrandom::roll100()) {
      for (size_t i = 0; i < record.skillIds.size(); ++i) {
        const auto skill = _monsterSkills.find(record.skillIds[i]);
        // The cooldown is tested before the condition, so a skill still cooling down cannot spend
        // a counter of types 105 and 106.
        if (skill == _monsterSkills.end() || skill->second.cd > FLT_EPSILON) continue;
        if (i < record.conditions.size() && conditionQualifies(record.conditions[i])) {
          // The loop goes on after a match, so the last ready skill in the list whose condition
          // holds is the one used.
          record.chosenSkill = skill->first;
          record.skillChosen = 1;
        }
      }
    }
  }
  spine::spTrackEntry* entry = nullptr;
  if (record.skillChosen == 1) {
    _attackState = 13;
    MonsterSkillData& skill = _monsterSkills[record.chosenSkill];
    if (_skeleton) entry = _skeleton->addAnimation(kAttackTrack, skill.animation, false);
    // The cooldown starts as the skill is chosen, not when it lands.
    skill.setSkillCD();
  } else {
    _attackState = 0;
    if (_skeleton) entry = _skeleton->addAnimation(kAttackTrack, "attack", false);
  }
  // Without the animation no completion would ever end the turn: end it now.
  if (!entry) _isAttacking = false;
  setTurnTimeScale();
  _aiTurnIndex += 1;
  // Also returns the index to 0 when the list is empty.
  if (static_cast<size_t>(_aiTurnIndex) >= chances.size()) _aiTurnIndex = 0;
}

// Ends the turn when the attack track completes. The boss rules are told first, while _isAttacking
// is still set.
void MonsterBase::onAnimationComplete(int track, int loopCount)
{
  if (track == kAttackTrack) {
    onBossAttackEnd();
    _isAttacking = false;
  } else {
    onBossTrackComplete(track);
  }
  if (track == kHurtTrack || track == kTriggerTrack) runIdle();
  if (track == kIdleTrack && _skeleton) {
    // Now and then a loop of the idle is replaced by its variation.
    const int n = static_cast<int>(fightrandom::raw() % 2) + 3;
    const bool coin = fightrandom::raw() % 2 == 1;
    if (coin && loopCount % n == 0 && _monsterState != kStateFighting) {
      _skeleton->clearTracks();
      // Chinese players see the softened variation where the skeleton has one.
      const bool softened = GameController::getLanguage() == 1 && _skeleton->findAnimation("idle2_harmonious");
      _skeleton->setAnimation(kIdleTrack, softened ? "idle2_harmonious" : "idle2", false);
      // Queued behind the variation, so the monster returns to its looping idle by itself.
      _skeleton->addAnimation(kIdleTrack, "idle1", true);
      if (_branchSkeleton) {
        _branchSkeleton->setAnimation(0, "idle2", false);
        _branchSkeleton->addAnimation(0, "idle1", true);
      }
    }
  }
}

// The moment of impact of every monster attack. Effect events are passed on even for a dead
// monster; damage is not.
void MonsterBase::onAnimationEvent(int /*track*/, const std::string& name, const std::string& text)
{
  onEffectEvent(name, text);
  if (_monsterState == kStateDead || name != "attack_event_hurt") return;
  Hero* hero = FightScene::hero();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Turns other than the plain attack first pay the reflected damage.
  if (_attackState != 0 && buffs->getMonsterUseSkillAntiInjury() && hero) {
    std::vector<std::array<int, 2>> reflections;
    forEachEffect(buffs->getMonsterBuffs(), 309,
                  [&](const BuffData&, int v, int v2, int) { reflections.push_back({v, v2}); });
    for (const auto& [percent, kind] : reflections) {
      const int result = hero->computeMagicDamage(percent, kind, 1, false, 0, 1).result;
      // Codes 1 and 6 stop the turn here, so the attack itself does not land; in beAttack they
      // stand for a kill and for an already dead monster.
      if (result == 1 || result == 6) return;
    }
  }
  if (_attackState == 0) {
    playAttackSound();
    hitHero();
  } else if (_attackState == 13) applySkillTurn();
  else (void)bossBlow();
}

// The plain attack: physical damage through the defence factor plus elemental damage, then the
// follow-up effects. A roll of 120 with both rates at 1 and a factor of 0.5 deals 60.
void MonsterBase::hitHero()
{
  Hero* hero = FightScene::hero();
  if (!hero) return;
  const float F = defenceFactor(hero->getAttackByType(2));
  int lo = getAtkMin();
  int hi = getAtkMax();
  std::array<int, 5> elements = getMageAttacks();
  // Kept from before the scaling, so that only a monster with no elemental attack at all sends no
  // magic part, not one whose values were scaled down to zero.
  const std::array<int, 5> unscaled = elements;
  const float b = VornBuffManager::getInstance()->getMonsterDamage();
  if (b > FLT_EPSILON || b < -FLT_EPSILON) {
    lo = static_cast<int>(lo * (1.0f + b));
    hi = static_cast<int>(hi * (1.0f + b));
    for (int& value : elements) value = static_cast<int>(value * (1.0f + b));
  }
  // A reversed range reads as its minimum instead of dividing by zero.
  const int r = fightrandom::range(lo, hi);
  const int P = static_cast<int>(std::ceil(r * _damageRate * _skillDamageRate * F));
  int M = kNo;
  if (!isSuitKind16Running(isBoss())) {
    M = 0;
    // Each element meets its own defence and cannot fall below zero: attacks of 30 and 10 against
    // 20 and 50 give 10, not a loss from the second. Kind 2 in dealEffectDamage adds the defences
    // up instead.
    for (int e = 0; e < 5; ++e) M += std::max(0, elements[static_cast<size_t>(e)] - hero->getAttackByType(e + 3));
  }
  if (unscaled == std::array<int, 5>{}) M = kNo;
  const int result = hero->beAttack(P, M, 1, 0, false);
  // On codes 1 and 6 the follow-up effects 312 are dropped.
  if (result == 1 || result == 6) return;
  std::vector<std::array<int, 2>> followUps;
  forEachEffect(VornBuffManager::getInstance()->getMonsterBuffs(), 312,
                [&](const BuffData&, int v, int v2, int) { followUps.push_back({v, v2}); });
  for (const auto& [percent, kind] : followUps) (void)dealEffectDamage(percent, kind, 1, 1);
}

// Lands the skill that startAiAttack stored on the AI record. Targets and buff ids are read in
// pairs, and the shorter list sets the end.
void MonsterBase::applySkillTurn()
{
  if (!_aiData) return;
  const auto found = _monsterSkills.find(_aiData->chosenSkill);
  if (found == _monsterSkills.end()) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const MonsterSkillData& skill = found->second;
  for (size_t i = 0; i < skill.buffTargets.size() && i < skill.buffIds.size(); ++i) {
    BuffPtr record = makeBuff(std::atoi(skill.buffIds[i].c_str()));
    // Target 1 is the hero: effects 301 strike at once, then the record joins the hero's buffs.
    // Any other target puts the buff on the monster itself.
    if (std::atoi(skill.buffTargets[i].c_str()) == 1) {
      for (size_t j = 0; j < record->target_type.size(); ++j) {
        if (record->target_type[j] != 301) continue;
        const int v = j < record->target_value.size() ? record->target_value[j] : 0;
        const int v2 = j < record->target_value2.size() ? record->target_value2[j] : 0;
        (void)dealEffectDamage(v, v2, 1, 1);
        buffs->combat().showBuffEffect(*record, false, "");
      }
      if (!record->target_type.empty()) buffs->addBuff(0, record);
    } else {
      buffs->addMonsterBuff(0, record);
    }
  }
}

// Runs the death in a fixed order: the kill is counted, rewards are paid, the state turns dead,
// views and turns end, and buffs are cleared last.
void MonsterBase::actDead()
{
  // The kill, its rewards and what the hero does about it in this frame are one commit.
  SaveAction::holdUntilNextFrame();
  _aiTurnIndex = 0;
  endMountBuffEffects();
  // The kill counts before anything is paid out.
  ActorDeeds::get().monsterKilled(monsterId);
  TaskEvents::get().taskEvent(TaskEvents::kMonsterKilled, this, nullptr);
  if (isBoss()) ActorDeeds::get().countBossKill(monsterId);
  if (_rockfallEffect) {
    _rockfallEffect->removeFromParent();
    _rockfallEffect = nullptr;
  }
  FightAnalytics::won(monsterId);
  // The camp NPCs' boss missions read the killed list.
  if (isBoss()) ActorDeeds::get().listKilledBoss(monsterId);
  if (_skeleton) _skeleton->setTimeScale(1.0f);
  _speedBonus = 0.0f;
  if (isBoss()) {
    // The boss music ends with its boss; a resumed floor no longer starts it again.
    DataController::setIsPlayingBossBGM(false);
    SoundController::StopBGM();
    countBossDeathAchievements();
    FightScene::get().shakeScreen(-1, 5.0f, nullptr);
    const bool roomed = (monsterId >= 5001 && monsterId <= 5005) || (monsterId >= 5101 && monsterId <= 5105);
    if (roomed && _roomSkeleton) {
      _roomSkeleton->clearTracks();
      _roomSkeleton->setToSetupPose();
      _roomSkeleton->setAnimation(kRoomDeadTrack, "obj_dead", false);
    }
  }
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  FightScene::get().removeBattleLayer();
  Hero* hero = FightScene::hero();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  if (hero) {
    const int expExtra = hero->useDataValue(&BaseData::exp_extra);
    const int coinExtra = hero->useDataValue(&BaseData::coin_extra);
    // The greedy buffs turn one reward into the other. With 30 experience, 20 gold and an
    // experience extra of 5, greedy gold pays 55 gold and no experience. If both are active, gold
    // wins.
    if (buffs->getGreedyGold()) {
      (void)hero->addGold(gold + exp + expExtra, 0);
    } else if (buffs->getGreedyExp()) {
      (void)hero->addExp(exp + gold + coinExtra);
    } else {
      (void)hero->addExp(exp);
      (void)hero->addGold(gold, 0);
    }
  }
  dropTreasure();
  // From here on beAttack answers 6, so further blows cannot run the death again.
  _monsterState = kStateDead;
  unscheduleTurns();
  DungeonRun::get().removeMonsterTriggers(this);
  playDeathViews();
  // Special monsters stay in the scene after death; the others are removed after a delay that
  // leaves time for the death views.
  if (!MonsterManager::isSpecialMonster(monsterId)) {
    // The numbers float on the floor, not on the monster: they go first.
    scheduleOnce(
        [this](float) {
          removeDamageLayer();
          removeFromParent();
        },
        kRemoveDelay, kRemoveKey);
  }
  buffs->applyMonsterDeathEffects();
  buffs->onTrigger(2);
  PetCompanion::get().monsterKilled();
  // The fight's end changes what the hero's sums read (kill effects, fight-long buffs gone).
  if (Hero* hero = FightScene::hero()) {
    hero->updateAttributes(true);
    HeroStatusBar::get().refreshAfterFight();
  }
  // A monster that leaves an object or an event on its cell makes way for it half a second on.
  const FightScene::KilledTile tile = FightScene::get().killedTile(getVec());
  // The removal must be armed as well as the cell having something to show; only then are the
  // monster's view parts taken away.
  if ((tile.npcObject != 0 || tile.eventObject != 0) && FightScene::get().armKilledMonsterRemoval()) {
    runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kEventMonsterRemoveDelay),
                                        cocos2d::CallFunc::create([this] { removeViewParts(); }), nullptr));
  }
  if (isBoss()) ActorDeeds::get().recordBossKill(monsterId);
  // Cleared only after the death effects and triggers above have run, since they may still need
  // the monster's buffs.
  buffs->clearMonsterBuffs();
  DungeonHud::get().showPetButton(true);
  // A boss of the main descent leaves its relic once per difficulty and floor.
  if (isBoss()) DropListManager::getInstance()->refreshRelicBox(getVec(), monsterId);
  CardDrops::onMonsterKilled({monsterId, isBoss(), grade});
}

// Judges how the boss was beaten from the fields as they stand at death, so it has to run before a
// reset clears them. Zero means no achievement. For 5102, 15 skill hits still earn it and 16 do
// not.
void MonsterBase::countBossDeathAchievements()
{
  int achievement = 0;
  switch (monsterId) {
    case 5003: achievement = _isEnraged ? 203003 : 0; break;
    case 5004: achievement = _emergencyHealed ? 0 : 203004; break;
    case 5102: achievement = _skillHitCount <= 15 ? 203007 : 0; break;
    case 5103: achievement = _heroUnhurt ? 203008 : 0; break;
    case 5104: achievement = _achievementFlag ? 203009 : 0; break;
    case 5105: achievement = _heroDamageMark < 100000 ? 203010 : 0; break;
    default: break;
  }
  if (achievement != 0) ActorDeeds::get().countAchievement(achievement);
}

void MonsterBase::endShowBuffs(cocos2d::Node* node)
{
  cocos2d::Node* holder = node ? node->getChildByName(kBuffHolder) : nullptr;
  if (!holder) return;
  for (cocos2d::Node* child : holder->getChildren()) {
    // Starts the closing animation without removing the effect. Children that are not skeletons
    // are passed over.
    if (auto* effect = dynamic_cast<spine::SkeletonAnimation*>(child)) effect->setAnimation(kBuffEndTrack, "end", false);
  }
}

void MonsterBase::endMountBuffEffects()
{
  endShowBuffs(getMountNode("mount_bottom"));
  endShowBuffs(getMountNode("mount_center"));
}

void MonsterBase::dropTreasure()
{
  // A negative award means no treasure; 0 is still passed on.
  if (award < 0) return;
  (void)FightScene::get().dropTreasure(this, award);
}

// Breaks off a fight and sends the monster home with full health. Rates, speed, cooldowns, buffs
// and turns go back to their starting values, so the next startFight begins afresh.
void MonsterBase::resetFight()
{
  _aiTurnIndex = 0;
  _fightStartTime = 0;
  _skillDamageRate = 1.0f;
  _damageRate = 1.0f;
  _isAttacking = false;
  if (_damageLayer) {
    _damageLayer->removeFromParent();
    _damageLayer->release();
    _damageLayer = nullptr;
  }
  if (_skeleton) {
    _skeleton->setTimeScale(1.0f);
    _skeleton->clearTracks();
    _skeleton->setToSetupPose();
  }
  _speedBonus = 0.0f;
  resetBossFight();
  // Must come before the walk home, which it would otherwise cancel.
  stopAllActions();
  runAction(cocos2d::MoveTo::create(0.15f, _homePosition));
  unscheduleTurns();
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  _attackCount = 0;
  // The maximum goes back to the base value too, which undoes changes made to it during the fight.
  maxHp = baseHp;
  hp = baseHp;
  VornBuffManager::getInstance()->clearMonsterBuffs();
  // The buff and suit effects hung on the centre go with the fight.
  if (cocos2d::Node* centre = getMountNode("mount_center")) centre->removeAllChildren();
  for (auto& [id, skill] : _monsterSkills) skill.cd = 0.0f;
  _targetHero = nullptr;
}

void MonsterBase::scheduleTurns()
{
  // The flag makes repeated calls harmless, so the turn callback is registered once.
  if (_turnsScheduled) return;
  _turnsScheduled = true;
  schedule([this](float dt) { attackUpdate(dt); }, kTurnKey);
}

void MonsterBase::unscheduleTurns()
{
  unschedule(kTurnKey);
  // Cleared along with the callback; if it stayed set, scheduleTurns would refuse to start the
  // next fight's turns.
  _turnsScheduled = false;
}
