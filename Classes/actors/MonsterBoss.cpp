// The bosses' fixed patterns: their turns, their blows by attack state, their health thresholds
// and phases, boss 5005's second form and boss 5105's channel and guard; the weakening of
// skill 2012.
#include "actors/ActorDeeds.h"
#include "actors/DamageLayer.h"
#include "actors/DungeonHud.h"
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/FloorView.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/SkillData.h"
#include "items/EquipmentSuitData.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

namespace {

// The spine tracks of the special animations. onBossTrackComplete() tells a finished animation by
// its track number alone, so one started on the wrong track would set off the wrong follow-up, or
// none.
constexpr int kChangeTrack = 10;
constexpr int kRageTrack = 11;
constexpr int kExtraTrack = 12;
constexpr int kNo = RoleBase::kNoDamage;
constexpr float kStoryTextSeconds = 3.0f;
// Boss 5005's first form beaten within 15 s; boss 5105 beaten.
constexpr long kQuickFightSeconds = 15;
constexpr int kQuickFightAchievement = 203005;
// Boss 5101 held out for two minutes.
constexpr long kLongFightSeconds = 120;
constexpr int kLongFightAchievement = 203006;
constexpr int kLastBossAchievement = 202015;

// A boss value by mode and difficulty: mode 1 is the first mode, 0 any other mode; difficulty 0
// any difficulty. The first rule that matches wins, else the base value.
struct Rule {
  int mode;
  int difficulty;
  int value;
};

// Mode and difficulty are read afresh on each call, so nothing is cached between fights. With base
// 2250 and the rules {1, 4, 3500} and {0, 0, 1600}, mode 1 at difficulty 4 gives 3500, mode 1 at
// difficulty 3 falls through to 2250, and mode 2 gives 1600 at any difficulty. Since the first
// match wins, a rule with difficulty 0 must come after the narrower ones for its mode.
int pick(int base, std::initializer_list<Rule> rules)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int difficulty = game->getChooseDifficulty(mode);
  for (const Rule& rule : rules) {
    const bool modeMatches = rule.mode == 1 ? mode == 1 : mode != 1;
    if (modeMatches && (rule.difficulty == 0 || rule.difficulty == difficulty)) return rule.value;
  }
  return base;
}

bool modeThreeOrFive()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  return mode == 3 || mode == 5;
}

bool odd() { return fightrandom::raw() % 2 == 1; }

void play(int sound) { (void)SoundController::PlaySoundWithType(sound); }

// The format must hold a single integer placeholder. A result longer than 31 characters is cut by
// snprintf() instead of overrunning the buffer.
std::string numbered(const char* format, int n)
{
  char name[32];
  std::snprintf(name, sizeof(name), format, n);
  return name;
}

}  // namespace

// Picks this turn's animation and sets _attackState, which bossBlow() later joins with the
// monster's id to find the blow. Choosing and striking are thus separate steps, and a new pattern
// needs both a state here and its case there. False means the id has no pattern here.
bool MonsterBase::startBossAttack()
{
  const bool chinese = GameController::getLanguage() == 1;
  spine::spTrackEntry* entry = nullptr;
  // Appends to the attack track, while set() below replaces what plays there. A negative state
  // leaves _attackState as it was. Both record the track entry, which stays null without a
  // skeleton, and the end of the method relies on that.
  const auto queue = [&](const std::string& name, int state) {
    if (_skeleton) entry = _skeleton->addAnimation(kAttackTrack, name, false);
    if (state >= 0) _attackState = state;
  };
  const auto set = [&](const std::string& name, int state) {
    if (_skeleton) entry = _skeleton->setAnimation(kAttackTrack, name, false);
    if (state >= 0) _attackState = state;
  };
  Hero* hero = FightScene::hero();
  switch (monsterId) {
    case 5001:
      if (_attackCount % 4 == 0) {
        queue("skill1", 1);
        // The raised rate outlives this turn's choice: it holds until the blow of state 1 puts it
        // back to 1, so the two places must stay paired.
        _skillDamageRate = 1.5f;
      } else {
        queue("attack", 0);
      }
      break;
    case 5002: queue(_attackCount % 4 == 1 ? "skill1" : "attack", _attackCount % 4 == 1 ? 1 : 0); break;
    case 5003:
      if (odd()) {
        queue("skill1", 1);
        _skillDamageRate = 1.2f;
      } else {
        queue("attack", 0);
      }
      break;
    case 5004: {
      // At a twentieth of full health or less the choice is no longer random and the boss heals:
      // with maxHp 10000, from 500 down.
      if (static_cast<float>(hp) <= static_cast<float>(maxHp) * 0.05f) {
        queue("skill3", 3);
        break;
      }
      const bool curseRunning =
          hero && (hero->isSuitRunning(30003) || hero->isSuitRunning(30004) || hero->isSuitRunning(30005) || hero->isSuitRunning(30006));
      int d = 0;
      // A roll of 2 is thrown again while one of the four curses still runs on the hero, so a
      // second is not laid over it. The other three choices then share the odds evenly.
      do {
        d = static_cast<int>(fightrandom::raw() % 4) + 1;
      } while (d == 2 && curseRunning);
      if (d == 1) queue("skill1", 1);
      if (d == 2) {
        queue("skill2", 2);
        play(77);
        // The curse is given as the turn starts, not at the blow. The remainder 0 to 3 picks one
        // of the suits 30003 to 30006, the same four that the test above looks for.
        giftSuitSkill(30003 + static_cast<int>(fightrandom::raw() % 4), -1);
      }
      if (d == 3) queue("skill3", 3);
      if (d == 4) queue("attack", 0);
      break;
    }
    case 5005:
      if (_isEnraged) {
        // Two turns out of three use skill 6; on counts divisible by 3 a coin toss picks skill 7
        // or 8. The state equals the skill's number, as it does for the first form's skills 1 to
        // 5.
        if (_attackCount % 3 != 0) {
          queue("skill6", 6);
        } else {
          const bool seven = odd();
          queue(seven ? "skill7" : "skill8", seven ? 7 : 8);
          play(84);
        }
      } else {
        const int k = static_cast<int>(fightrandom::raw() % 5) + 1;
        queue(numbered("skill%d", k), k);
      }
      break;
    case 5101:
      if (_attackCount % 4 == 0 || _attackCount % 4 == 3) queue("skill3", 3);
      if (_attackCount % 4 == 1) {
        queue("skill1", 1);
        if (chinese) queue("skill1_harmonious", -1);
      }
      if (_attackCount % 4 == 2) queue("skill2", 2);
      break;
    case 5102:
      // Skin number 0 means that no order has been drawn yet. Afterwards the worn skin's number
      // serves as both the skill's number and the state, so the skin decides which blow lands.
      if (_skinNumber == 0) shuffleSkinOrder();
      queue(numbered("skill%d", _skinNumber), _skinNumber);
      break;
    case 5103:
      // State 3 is set by bossThresholds() at low health. The -1 keeps it, so from then on each
      // turn takes this branch and strikes with blow 510303.
      if (_attackState == 3) {
        queue("skill1", -1);
        if (_skeleton) _skeleton->setTimeScale(1.4f);
      } else if (_attackCount % 3 == 1) {
        queue("skill1", 1);
      } else if (_attackCount % 3 == 2) {
        queue("skill2", 2);
      } else if (odd()) {
        queue("skill2", 2);
      } else {
        queue("skill1", 1);
        // The extra count keeps skill1 from coming twice running. On count 3 it moves to 4, so a
        // next turn at count 5 takes skill2; without it count 4 would bring skill1 again.
        _attackCount += 1;
      }
      break;
    case 5104: {
      const auto debuff = [this] {
        giftSuitSkill(40010, -1);
        play(179);
        _skillHitCount += 1;
      };
      // The first turn is sure to lay the debuff; later turns do so one time in ten, whichever
      // attack follows.
      if (_attackCount == 1) {
        debuff();
        queue("attack1", 1);
      } else if (_attackCount % 2 == 1) {
        if (fightrandom::raw() % 10 == 0) debuff();
        queue("attack1", 1);
      } else {
        if (fightrandom::raw() % 10 == 0) debuff();
        queue("skill1", 2);
      }
      break;
    }
    case 5105:
      if (_phase == 0) {
        queue("skill1", -1);
      } else if (_phase == 1) {
        // The roll runs from 1 to 10, so 4 to 10 give the plain attack seven times in ten. The
        // remaining three tenths are split evenly between the two special attacks.
        if (static_cast<int>(fightrandom::raw() % 10) + 1 > 3) {
          queue("attack_a", 1);
        } else if (fightrandom::raw() % 2 + 1 == 1) {
          queue("attack2002", 6);
        } else {
          queue("attack2006", 7);
          play(92);
        }
      } else if (_phase == 2) {
        if (static_cast<int>(fightrandom::raw() % 10) + 1 > 3) {
          queue("attack_b", 1);
        } else {
          // The special three tenths fall to three attacks here, one tenth each. Their states 10,
          // 8 and 9 do not follow the order of k, so the sound is chosen by k and not by state.
          const int k = static_cast<int>(fightrandom::raw() % 3) + 1;
          if (k == 1) queue(chinese ? "attack2001_harmonious" : "attack2001", 10);
          if (k == 2) queue("attack2009", 8);
          if (k == 3) queue("attack2013", 9);
          play(k == 1 ? 89 : (k == 2 ? 93 : 95));
        }
      } else if (_phase == 3) {
        if (static_cast<int>(fightrandom::raw() % 10) + 1 > 3) {
          queue("attack_c", 1);
        } else {
          const int k = static_cast<int>(fightrandom::raw() % 3) + 1;
          if (k == 1) queue("attack2002_2", 6);
          if (k == 2) queue("attack2014", 11);
          if (k == 3) queue(chinese ? "attack2015_harmonious" : "attack2015", 12);
        }
      } else if (_attackState == 5) {
        queue("skill4", 1);
        // A plain effect, kept so that the boss's death stops it.
        _loopSoundId = SoundController::PlaySoundWithType(189);
        setRoomAnimation("skill4");
      } else if (_attackState == 4) {
        // The channel: its first part once, the second part every turn until the guard breaks.
        if (_channelStart) {
          // One of five variants, kept for the whole channel: it names all three animation parts
          // and, through hitHeroByChannel(), fixes which of the hero's values is set against the
          // damage.
          _channelVariant = static_cast<int>(fightrandom::raw() % 5) + 1;
          set(numbered("skill3_%d_01", _channelVariant), -1);
          setRoomAnimation(numbered("skill3_%d_01", _channelVariant));
          startLoopSound(188);
          _channelStart = false;
          _channelDone = false;
        }
        queue(numbered("skill3_%d_02", _channelVariant), -1);
        // Added directly rather than through setRoomAnimation(), which clears the tracks and would
        // cut off the first part just started.
        if (_roomSkeleton) _roomSkeleton->addAnimation(kRoomTrack, numbered("skill3_%d_02", _channelVariant), false);
        hitHeroByChannel();
        // bossGuard() counts the guard down between turns, but only here does the channel end. The
        // closing part replaces the second part queued just above, the loop stops, and state 1
        // returns the boss to its usual turns. _channelDone is what later lets bossThresholds()
        // choose state 5.
        if (_channelBreakHits == 0) {
          set(numbered("skill3_%d_03", _channelVariant), -1);
          setRoomAnimation(numbered("skill3_%d_03", _channelVariant));
          SoundController::StopSoundWithSoundId(_loopSoundId);
          _loopSoundId = -1;
          _channelDone = true;
          _attackState = 1;
        }
      } else if (_attackCount == 1) {
        if (_skeleton) _skeleton->clearTracks();
        set("skill2", 3);
      } else if (_attackCount % 4 == 1) {
        queue("skill1", 2);
      } else {
        queue("attack1", 1);
      }
      break;
    default: return false;
  }
  // Without the animation no completion would end the turn: it ends now.
  if (!entry) _isAttacking = false;
  return true;
}

void MonsterBase::startLoopSound(int sound)
{
  // One loop at a time: a loop still playing stops before the next starts.
  if (_loopSoundId >= 0) SoundController::StopSoundWithSoundId(_loopSoundId);
  _loopSoundId = SoundController::PlaySoundWithTypeLoop(sound);
}

void MonsterBase::setRoomAnimation(const std::string& name)
{
  // Clearing first drops parts still queued from an earlier animation, which would otherwise go on
  // after the new one.
  if (!_roomSkeleton) return;
  _roomSkeleton->clearTracks();
  _roomSkeleton->setAnimation(kRoomTrack, name, false);
}

// Puts a suit's skill on the hero from the boss's side, hence isOwn set to false. A value of 0 or
// more overrides the skill's attack number, while a negative one leaves it as create() made it.
// Without a hero or suit data nothing happens.
void MonsterBase::giftSuitSkill(int suitId, int value)
{
  Hero* hero = FightScene::hero();
  EquipmentSuitData* suit = EquipmentSuitData::create(suitId);
  if (!hero || !suit) return;
  Skill* skill = Skill::create(3, suit);
  skill->isOwn = false;
  if (value >= 0) skill->atkNum = value;
  hero->addSkill(skill);
}

// The hero's value of each kind is taken off separately and each part stops at zero, so a strong
// defence in one kind cannot eat into the other. With damage 4000 and hero values of 1500 and
// 5000, the parts are 2500 and 0, and 2500 lands. A kind2 of 0 means a single part.
void MonsterBase::bossMagicBlow(int damage, int kind1, int kind2)
{
  Hero* hero = FightScene::hero();
  if (!hero) return;
  int d = std::max(0, damage - hero->getAttackByType(kind1));
  if (kind2 != 0) d += std::max(0, damage - hero->getAttackByType(kind2));
  (void)hero->beAttack(kNo, d, 2, 0, false);
}

// Health stops at maxHp, but the number shown is the full amount: at 9000 of 10000 a heal of 3200
// ends at 10000 and shows 3200. The damage layer must exist before it is used.
void MonsterBase::bossHeal(int amount)
{
  hp = std::min(maxHp, hp + amount);
  ensureDamageLayer();
  _damageLayer->showDamage(3, amount);
}

void MonsterBase::hitHeroByChannel()
{
  Hero* hero = FightScene::hero();
  if (!hero) return;
  const int base = pick(2250, {{1, 4, 3500}, {0, 0, 1600}});
  // Variants 1 to 5 map to the hero's value types 3 to 7. Both the turn in startBossAttack() and
  // the blow of state 4 call this method.
  const int d = std::max(0, base - hero->getAttackByType(_channelVariant + 2));
  (void)hero->beAttack(kNo, d, 1, 0, false);
}

// Lands the blow for the state that startBossAttack() chose. False leaves the blow to the caller:
// with no hero, in states 0 and 13, or for a monster that has no case and is no boss of this
// range. True means the blow has been dealt with, even if it did no harm.
bool MonsterBase::bossBlow()
{
  Hero* hero = FightScene::hero();
  if (!hero || _attackState == 0 || _attackState == 13) return false;
  const auto roll = [this] { return fightrandom::range(getAtkMin(), getAtkMax()); };
  const auto rolledPhysical = [&] {
    const float F = defenceFactor(hero->getAttackByType(2));
    // The weakening, the skill's rate and the hero's defence all multiply one roll, and the
    // product is rounded up. A roll of 101 at rates 0.8 and 1 with a defence factor of 0.5 gives
    // 40.4, so 41.
    const int P = static_cast<int>(std::ceil(static_cast<float>(roll()) * _damageRate * _skillDamageRate * F));
    if (hero->beAttack(P, 0, 2, 0, false) == 4) _heroUnhurt = false;
  };
  const int dark = getMageAttacks()[4];
  // The first-form numbers of boss 5005 and those of its enraged skills 7 and 8.
  const int first5005 = pick(400, {{1, 2, 1200}, {0, 1, 1000}});
  const int enraged5005 = pick(400, {{1, 2, 700}, {0, 1, 600}});
  // Id and state in one number: boss 5004 in state 3 gives 500403. This needs states below 100, or
  // one boss's keys would run into the next one's.
  const int key = monsterId * 100 + _attackState;
  switch (key) {
    case 500101:
      hitHero();
      play(63);
      // Back to the normal rate once the strengthened blow has landed, or the following attacks
      // would keep it.
      _skillDamageRate = 1.0f;
      break;
    case 500201:
      giftSuitSkill(30001, roll());
      play(67);
      break;
    case 500301:
      hitHero();
      play(71);
      _skillDamageRate = 1.0f;
      break;
    case 500401:
      bossMagicBlow(modeThreeOrFive() ? 2 * dark : pick(500, {{1, 2, 2200}, {0, 1, 1600}}), 7, 0);
      play(76);
      break;
    case 500403:
      // The flag must be set before the heal, which can lift health above the twentieth being
      // tested.
      if (static_cast<float>(hp) <= static_cast<float>(maxHp) * 0.05f) _emergencyHealed = true;
      bossHeal(modeThreeOrFive() ? 10 * atkMin : pick(3200, {{1, 2, 7500}, {0, 1, 4800}}));
      play(78);
      break;
    case 500501: bossMagicBlow(first5005, 3, 0); play(81); break;
    case 500502: bossMagicBlow(first5005, 4, 0); play(81); break;
    case 500503: bossMagicBlow(first5005, 5, 0); play(81); break;
    case 500504: bossMagicBlow(first5005, 6, 0); play(81); break;
    case 500505: bossMagicBlow(first5005, 7, 0); play(81); break;
    case 500506:
      giftSuitSkill(30002, static_cast<int>(static_cast<float>(roll()) * _damageRate));
      hitHero();
      play(82);
      break;
    case 500507: bossMagicBlow(enraged5005, 7, 0); break;
    case 500508: bossMagicBlow(enraged5005, 6, 0); break;
    case 510101:
    case 510102: {
      Hero* target = hero;
      EquipmentSuitData* suit = EquipmentSuitData::create(_attackState == 1 ? 30007 : 30008);
      Skill* gift = suit ? Skill::create(3, suit) : nullptr;
      if (gift) {
        gift->isOwn = false;
        gift->atkNum = roll();
        // The gift is built and its strength rolled before the hit, but handed over after it. The
        // retain keeps it alive across hitHero(), and the release below gives that hold back once
        // the hero has the skill.
        gift->retain();
      }
      hitHero();
      if (gift) {
        target->addSkill(gift);
        gift->release();
      }
      play(_attackState == 1 ? 150 : 151);
      break;
    }
    case 510103:
      bossMagicBlow(modeThreeOrFive() ? static_cast<int>(2.5 * dark) : pick(5600, {{0, 2, 450}}), 7, 0);
      play(152);
      break;
    case 510201:
    case 510203:
    case 510204: {
      // A curse of the skin's element, then its magic.
      const int gift = _attackState == 1 ? 40006 : (_attackState == 3 ? 40007 : (pick(0, {{0, 2, 1}}) == 1 ? 40016 : 40008));
      giftSuitSkill(gift, _attackState == 1 ? roll() : -1);
      bossMagicBlow(pick(2500, {{1, 4, 5550}, {0, 2, 250}}), _attackState == 1 ? 3 : (_attackState == 3 ? 5 : 7), 0);
      play(_attackState == 1 ? 162 : (_attackState == 3 ? 163 : 164));
      _skillHitCount += 1;
      break;
    }
    case 510202:
    case 510205:
      bossMagicBlow(_attackState == 2 ? pick(7500, {{1, 4, 13500}, {0, 2, 750}}) : pick(7500, {{1, 4, 13500}, {0, 0, 750}}),
                    _attackState == 2 ? 4 : 6, 0);
      play(_attackState == 2 ? 161 : 165);
      _skillHitCount += 1;
      break;
    case 510301: rolledPhysical(); play(170); break;
    case 510302:
      bossMagicBlow(pick(4000, {{1, 4, 7500}, {0, 2, 1250}}), 7, 3);
      play(171);
      _skillHitCount += 1;
      break;
    case 510303:
      rolledPhysical();
      play(170);
      _skillHitCount += 1;
      break;
    case 510401: hitHero(); play(177); break;
    case 510402:
      bossMagicBlow(pick(15000, {{1, 4, 25000}, {0, 2, 12000}}), 6, 0);
      play(178);
      _skillHitCount += 1;
      break;
    case 510501:
      hitHero();
      if (_phase == 0 || _phase == 4) play(185);
      play(fightrandom::raw() % 2 == 0 ? 86 : 87);
      break;
    case 510502:
      bossMagicBlow(pick(12000, {{1, 4, 15000}, {0, 2, 7000}}), 7, 3);
      play(186);
      break;
    case 510503:
      _heroDamageMark = hero->getFightDamageTaken();
      giftSuitSkill(40015, -1);
      play(187);
      break;
    case 510504: hitHeroByChannel(); break;
    case 510505: (void)hero->beAttack(10 * hero->getMaxHp(), kNo, 6, 0, false); break;
    case 510506:
      bossHeal(pick(2000, {{1, 3, 45000}, {1, 4, 120000}, {0, 2, 35000}, {0, 0, 45000}}));
      play(90);
      break;
    case 510507: (void)hero->beAttack(pick(1500, {{1, 3, 4500}, {1, 4, 5500}, {0, 2, 3500}}), kNo, 2, 0, false); break;
    case 510508: {
      // Two more yes or no picks. Mode 1 at difficulty 4 gives 35000 to the hero for 10000 of the
      // boss's own health, other modes at difficulty 2 give 18500 for 6000, and the rest 22500 for
      // 6000. The boss pays first and strikes only if it is still alive.
      const bool hard = pick(0, {{1, 4, 1}}) == 1;
      const bool other = pick(0, {{0, 2, 1}}) == 1;
      const int P = hard ? 35000 : (other ? 18500 : 22500);
      const int S = hard ? 10000 : 6000;
      (void)applyDamage(S, kNo, 5, false);
      _damageLayer->showDamage(2, S);
      if (isAlive()) (void)hero->beAttack(P, kNo, 2, 0, false);
      break;
    }
    case 510509: {
      const int B = pick(0, {{1, 3, 12000}, {1, 4, 22000}, {0, 2, 10000}});
      int P = kNo;
      // Each full tenth of health lost adds a tenth to the damage. The integer division drops
      // started tenths: with B 10000, maxHp 90000 and hp 60000 it gives 3, so the blow is 13000. A
      // base of 0 means no rule matched, and P stays at no damage.
      if (B != 0 && maxHp > 0) P = static_cast<int>(B * (1.0 + 0.1 * ((maxHp - hp) * 10 / maxHp)));
      (void)hero->beAttack(P, 0, 2, 0, false);
      break;
    }
    case 510510: {
      const int P = pick(15000, {{1, 3, 10000}, {1, 4, 20000}, {0, 2, 8000}});
      const int H = pick(10000, {{1, 3, 15000}, {1, 4, 30000}, {0, 2, 12000}});
      bossHeal(H);
      (void)hero->beAttack(P, kNo, 2, 0, false);
      break;
    }
    case 510511:
      (void)hero->beAttack(kNo, pick(20000, {{1, 3, 18500}, {1, 4, 32500}, {0, 0, 15500}}), 2, 0, false);
      play(96);
      break;
    case 510512:
      (void)hero->beAttack(hero->getHp() / 2, kNo, 6, 0, false);
      play(99);
      break;
    // A listed boss in a state without a case still counts as handled. Boss 5004's state 2 ends
    // here, since its curse was already given when the turn began.
    default: return monsterId >= 5001 && monsterId <= 5105 && isBoss();
  }
  return true;
}

// While the channel's guard stands, a hit costs the guard one count and goes to applyDamage() with
// both amounts at 0. The caller takes its answer from result only when this returns true. After
// the last count hits are no longer stopped here, though the channel itself lasts until the boss's
// next turn.
bool MonsterBase::bossGuard(int type, bool critical, int& result)
{
  if (monsterId != 5105 || _attackState != 4 || _channelBreakHits <= 0) return false;
  _channelBreakHits -= 1;
  result = applyDamage(0, 0, type, critical);
  return true;
}

void MonsterBase::bossThresholds()
{
  // Measured against baseHp and not maxHp, since the phases and the second form rewrite maxHp. A
  // base of 0 or less counts as no health left.
  const float r = baseHp > 0 ? static_cast<float>(hp) / static_cast<float>(baseHp) : 0.0f;
  if (monsterId == 5102) {
    // Only the wish for a skin is noted here; onBossAttackEnd() carries it out when the turn is
    // over. Each fifth of health has its own step, so a ratio of 0.65 asks for 2 and 0.15 for 5.
    _skinTarget = 1;
    if (r >= 0.6f && r < 0.8f) _skinTarget = 2;
    if (r >= 0.4f && r < 0.6f) _skinTarget = 3;
    if (r >= 0.2f && r < 0.4f) _skinTarget = 4;
    if (r >= 0.0f && r < 0.2f) _skinTarget = 5;
  }
  // Happens once per fight: _wildPlayed blocks repeats until resetBossFight(), and state 3 stays
  // because the attack choice does not overwrite it.
  if (monsterId == 5103 && r < 0.25f && !_wildPlayed) {
    if (_skeleton) _skeleton->setAnimation(kChangeTrack, "wild", false);
    _attackState = 3;
    play(172);
    _wildPlayed = true;
  }
  if (monsterId != 5105 || _phase != 4) return;
  if (r < 0.1f) {
    if (_channelDone) _attackState = 5;
    return;
  }
  // Three channels, below 70, 50 and 30 percent, each taken once and in order. At 0.65 with stage
  // 1, needed is 1, so the channel starts and the stage moves to 2; another hit at 0.6 then
  // changes nothing, and the next channel waits for a ratio below 0.5.
  const int needed = r < 0.3f ? 3 : (r < 0.5f ? 2 : (r < 0.7f ? 1 : 0));
  if (needed == 0 || _finalStage != needed) return;
  _channelStart = true;
  _attackState = 4;
  // The number of hits bossGuard() must absorb before the channel can break.
  _channelBreakHits = 20;
  _finalStage += 1;
}

// Decides what empty health means for each boss: a change of form, a new phase or death. Health at
// zero therefore does not mean the boss is dead, and actDead() is called only on the paths that
// really end the fight.
int MonsterBase::bossZeroHealth()
{
  if (monsterId == 5005) {
    if (_isEnraged) {
      // The hero waits out the boss's end behind the bars.
      if (Hero* hero = FightScene::hero()) hero->pauseForEvent();
      DungeonHud::get().foldTaskNotes();
      actDead();
      FloorView::get().showCinemaBars();
      return 1;
    }
    const long elapsed = std::labs(static_cast<long>(std::time(nullptr)) - _fightStartTime);
    // The start time is overwritten by the length of the fight in seconds, so from here on the
    // field no longer holds a moment in time.
    _fightStartTime = elapsed;
    if (elapsed <= kQuickFightSeconds) ActorDeeds::get().countAchievement(kQuickFightAchievement);
    hp = 0;
    // The flag keeps a further hit during the story text from starting the second form twice.
    // Turns stay unscheduled until the change animation completes.
    if (!_isChanging) {
      _isChanging = true;
      unscheduleTurns();
      bossSecondFight(0.0f);
    }
    return 4;
  }
  if (monsterId == 5105) {
    // Health is refilled at once, but the change animation waits for the end of the turn, when
    // onBossAttackEnd() sees the pending flag. With baseHp 100000 the phases hold 25000, 30000,
    // 35000 and 100000; the first is set in onBossAttackEnd().
    const auto rebuild = [this](int health) {
      hp = health;
      maxHp = health;
      _phaseChangePending = true;
    };
    switch (_phase) {
      case 1:
        _phase = 2;
        rebuild(static_cast<int>(baseHp * 0.3));
        break;
      case 2:
        _phase = 3;
        rebuild(static_cast<int>(baseHp * 0.35));
        break;
      case 3:
        _phase = 4;
        rebuild(baseHp);
        _attackCount = 0;
        break;
      case 4:
        SoundController::StopSoundWithSoundId(_loopSoundId);
        if (Hero* hero = FightScene::hero()) hero->pauseForEvent();
        ActorDeeds::get().countAchievement(kLastBossAchievement);
        actDead();
        FloorView::get().showCinemaBars();
        break;
      // Phase 0 cannot be beaten: the boss neither dies nor moves on here, and only the end of a
      // turn leads it into phase 1.
      default: break;
    }
    return 1;
  }
  if (monsterId == 5101) {
    const long elapsed = std::labs(static_cast<long>(std::time(nullptr)) - _fightStartTime);
    _fightStartTime = elapsed;
    if (elapsed >= kLongFightSeconds) ActorDeeds::get().countAchievement(kLongFightAchievement);
  }
  actDead();
  return 1;
}

void MonsterBase::bossSecondFight(float /*unused*/)
{
  // The change waits for the text to be read; the boss is held until then.
  retain();
  FightScene::get().showStoryText("521042", "521021", kStoryTextSeconds, [this] {
    changeIntoSecondForm();
    // Released last, because this may be the final hold on the boss and the change above still
    // uses it.
    release();
  });
}

// Setting _isEnraged switches startBossAttack() to skills 6 to 8 and makes the next empty health a
// real death in bossZeroHealth(). When the change animation completes, onBossTrackComplete()
// clears _isChanging and schedules turns again.
void MonsterBase::changeIntoSecondForm()
{
  _isEnraged = true;
  if (_skeleton) {
    _skeleton->clearTracks();
    _skeleton->setTimeScale(1.0f);
    _skeleton->setAnimation(kChangeTrack, "change", false);
  }
  play(80);
  if (_roomSkeleton) {
    _roomSkeleton->setAnimation(0, "change1", false);
    _roomSkeleton->addAnimation(0, "change2", true);
  }
  maxHp *= 3;
  hp = maxHp;
}

void MonsterBase::onBossAttackEnd()
{
  if (monsterId == 5003) {
    const int at = GameController::getInstance()->getChooseVornMode() == 1 ? 9 : 17;
    // The rage comes on exactly one count, 9 in mode 1 and 17 in the others. This only plays the
    // warning; its completion sets the enraged state.
    if (_attackCount == at && _skeleton) _skeleton->setAnimation(kRageTrack, "red", false);
  }
  // The skin changes between turns so that an attack is not cut short. The new look is put on
  // later, by the animation's own event in onEffectEvent().
  if (monsterId == 5102 && _skinTarget != _skinIndex && !_isChanging) {
    _skinIndex = _skinTarget;
    _isChanging = true;
    unscheduleTurns();
    if (_skeleton) {
      _skeleton->clearTracks();
      _skeleton->setAnimation(kChangeTrack, "change", false);
    }
    _skillHitCount = 0;
  }
  if (monsterId != 5105) return;
  // The first turn to end in phase 0 always leads into phase 1, whatever health is left, with a
  // quarter of baseHp as the new full health.
  if (_phase == 0) {
    if (!_isChanging) {
      _isChanging = true;
      unscheduleTurns();
      if (_skeleton) _skeleton->clearTracks();
      play(184);
      if (_skeleton) _skeleton->setAnimation(kChangeTrack, "change1", false);
      _phase = 1;
      hp = maxHp = static_cast<int>(baseHp * 0.25);
    }
  } else if (_phaseChangePending) {
    _isChanging = true;
    unscheduleTurns();
    if (_skeleton) _skeleton->clearTracks();
    play(184);
    // The phase was already raised by bossZeroHealth(), so its number names the animation:
    // entering phase 3 plays change3.
    if (_skeleton) _skeleton->setAnimation(kChangeTrack, numbered("change%d", std::min(_phase, 4)), false);
  }
  if (_damageLayer && _skeleton) {
    _damageLayer->setPosition(getPosition() + cocos2d::Vec2(0.0f, _skeleton->getBoundingBox().size.height / 3.0f));
  }
  _phaseChangePending = false;
}

void MonsterBase::onBossTrackComplete(int track)
{
  if (track == kChangeTrack) {
    _isChanging = false;
    // Completion is what restarts the turns stopped for a change, so a change that unschedules
    // them must play on this track.
    scheduleTurns();
  } else if (track == kRageTrack && monsterId == 5003) {
    _isEnraged = true;
    _isAttacking = true;
    if (_skeleton) {
      (void)_skeleton->setSkin("b");
      _skeleton->addAnimation(kAttackTrack, "wild", false);
    }
    play(72);
    Hero* hero = FightScene::hero();
    if (hero && hero->isAlive()) {
      // The raging boss attacks at once without waiting for its next turn. Counting up also takes
      // it past 9 or 17, so the equality test in onBossAttackEnd() does not start the rage again.
      _attackCount += 1;
      startAttack();
    }
  } else if (track == kExtraTrack) {
    runIdle();
  } else if (track == kDeadTrack && (monsterId == 5005 || monsterId == 5105)) {
    runFinalBossEnding();
  }
}

void MonsterBase::resetBossFight()
{
  if (monsterId == 5102) {
    shuffleSkinOrder();
    _skillHitCount = 0;
  }
  if (monsterId == 5103) {
    _wildPlayed = false;
    _attackState = 1;
  }
  if (monsterId == 5105) {
    _heroDamageMark = 0;
    _channelBreakHits = 0;
    _finalStage = 1;
    _phase = 0;
    _channelStart = false;
    if (_roomSkeleton) {
      _roomSkeleton->clearTracks();
      _roomSkeleton->setToSetupPose();
    }
    // Must be tested before the state is set back to 1 below; otherwise a fight left in
    // mid-channel would keep its loop sounding.
    if (_attackState == 4) SoundController::StopSoundWithSoundId(_loopSoundId);
    _attackState = 1;
  }
  _heroUnhurt = true;
  _weakenStacks = 0;
  _emergencyHealed = false;
  _achievementFlag = false;
  _phaseChangePending = false;
  if (monsterId == 5003 && _skeleton) (void)_skeleton->setSkin("a");
  // Still reads _isEnraged, which is why the flag is cleared only at the very end. The way back
  // plays on the extra track, and its completion starts the idle animation in place of the direct
  // call below.
  if (monsterId == 5005 && _isEnraged && _skeleton) {
    _skeleton->clearTracks();
    _skeleton->setAnimation(kExtraTrack, "back", false);
    if (_roomSkeleton) {
      _roomSkeleton->clearTracks();
      _roomSkeleton->setAnimation(0, "back", false);
    }
  } else {
    runIdle();
  }
  _isChanging = false;
  _isEnraged = false;
}

void MonsterBase::addWeakenStack(SkillData* skill)
{
  if (!skill || skill->getSkillId() != 2012) return;
  _weakenStacks = std::min(3, _weakenStacks + 1);
  // Computed anew from the number of stacks instead of multiplied onto the old rate. With an
  // attribute of 10 the rate goes 0.9, 0.8, 0.7 and stays there, as stacks stop at 3.
  _damageRate = static_cast<float>(1.0 - static_cast<double>(skill->getAttribute1()) * _weakenStacks / 100.0);
}

void MonsterBase::showAttackFx(const std::string& name)
{
  Hero* hero = FightScene::hero();
  if (!hero || !hero->getParent()) return;
  auto* effect = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (!effect) return;
  const bool harmonious = GameController::getLanguage() == 1 && name == "fx_weapon_monster";
  effect->setAnimation(0, harmonious ? "animation1_harmonious" : "animation1", false);
  // Removal goes through an action, so the effect is not destroyed inside its own completion
  // callback.
  effect->setCompleteListener([effect](int, int) { effect->runAction(cocos2d::RemoveSelf::create(true)); });
  effect->setPosition(hero->getPosition());
  hero->getParent()->addChild(effect, hero->getLocalZOrder());
}

void MonsterBase::onEffectEvent(const std::string& name, const std::string& text)
{
  if (name == "dead_event_shake") {
    FightScene& screen = FightScene::get();
    screen.resetMapPosition();
    // Each shake starts from the callback of the one before, so the three follow one another
    // instead of overlapping.
    screen.shakeScreen(4, 15.0f, [] {
      FightScene::get().shakeScreen(5, 10.0f, [] { FightScene::get().shakeScreen(3, 5.0f, nullptr); });
    });
  }
  // Stands before the check for a dead monster, so that sounds in the death animation still play.
  // A name ending in _172 plays sound 172.
  if (name.find("sound") != std::string::npos) {
    const size_t cut = name.rfind('_');
    // The last piece names the sound; one that is not a number plays sound 0.
    if (cut != std::string::npos) play(std::atoi(name.substr(cut + 1).c_str()));
  }
  if (_monsterState == kStateDead) return;
  if (name == "attack_event_fx") showAttackFx(text);
  if (name == "attack_event_boss_skill_fx1") {
    static constexpr int kShaking[] = {5001, 5003, 5005, 5101, 5102, 5103, 5104, 5105};
    // Differs from the list above by boss 5002, which brings the room's cheer without shaking the
    // screen. Boss 5004 is in neither.
    static constexpr int kCheering[] = {5001, 5002, 5003, 5005, 5101, 5102, 5103, 5104, 5105};
    if (std::find(std::begin(kShaking), std::end(kShaking), monsterId) != std::end(kShaking)) {
      FightScene::get().shakeScreen(7, 5.0f, nullptr);
    }
    if (_roomSkeleton && std::find(std::begin(kCheering), std::end(kCheering), monsterId) != std::end(kCheering)) {
      _roomSkeleton->setAnimation(2, "obj_happy", false);
    }
  }
  if (name == "attack_event_boss_skill_fx3" && monsterId == 5102) {
    // _skinIndex is a step from 1 to 5, while _skinOrder holds the shuffled skin for each step,
    // counted from 0. Step 3 reads slot 2, and the number found there also decides the coming
    // skills.
    _skinNumber = _skinOrder[static_cast<size_t>(std::clamp(_skinIndex, 1, 5) - 1)];
    if (_skeleton) (void)_skeleton->setSkin(std::to_string(_skinNumber));
  }
  if (name == "attack_event_boss_skill_fx2" && monsterId == 5003) {
    _speedBonus = 2.0f;
    if (_skeleton) _skeleton->setTimeScale(1.0f + _speedBonus);
  }
}

void MonsterBase::runFinalBossEnding()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int difficulty = game->getChooseDifficulty(mode);
  if (mode != 1) {
    finishFinalBoss(mode, difficulty);
    return;
  }
  struct Story {
    int monster, difficulty;
    const char* first;
    const char* second;
  };
  // In mode 1 finishFinalBoss() is reached only through a matching row, so another ending boss or
  // difficulty needs a row of its own for the bars to lift.
  static constexpr Story kStories[] = {{5005, 1, "521018", "521019"},
                                       {5005, 2, "521117", "521019"},
                                       {5105, 3, "521112", "521019"},
                                       {5105, 4, "521113", "521021"}};
  for (const Story& story : kStories) {
    if (story.monster != monsterId || story.difficulty != difficulty) continue;
    constexpr float kEndingText = 1.5f;
    retain();
    FightScene::get().showStoryText(story.first, story.second, kEndingText, [this, mode, difficulty] {
      finishFinalBoss(mode, difficulty);
      release();
    });
  }
}

void MonsterBase::finishFinalBoss(int mode, int difficulty)
{
  // The bars lift and the hero is free again.
  FloorView::get().dismissCinemaBars();
  if (Hero* hero = FightScene::hero()) hero->resumeAfterEvent();
  GameController* game = GameController::getInstance();
  // Compared with the difficulty just beaten, so that progress is written only at the frontier.
  // Beating difficulty 1 with 3 already unlocked changes nothing here, and later unlocks are not
  // set back.
  const int unlocked = game->getUnlockDifficulty(mode);
  if (mode == 1 && monsterId == 5005) {
    if (difficulty == 1 && unlocked <= 1) {
      game->updateFinishDifficulty(1, 1);
      game->setUnlockDifficulty(1, 2);
      game->setUnlockVornMode(2);
      game->setUnlockDifficulty(2, 1);
      ActorDeeds::get().difficultyCleared(1);
    } else if (difficulty == 2 && unlocked <= 2) {
      game->updateFinishDifficulty(1, 2);
      game->setUnlockDifficulty(1, 3);
      ActorDeeds::get().difficultyCleared(2);
    }
  } else if (mode == 1 && monsterId == 5105) {
    if (difficulty == 3 && unlocked <= 3) {
      game->updateFinishDifficulty(1, 3);
      game->setUnlockDifficulty(1, 4);
      game->setUnlockDifficulty(2, 2);
      ActorDeeds::get().difficultyCleared(3);
    } else if (difficulty == 4 && unlocked <= 4) {
      game->updateFinishDifficulty(1, 4);
      ActorDeeds::get().difficultyCleared(4);
    }
  } else if (mode != 1) {
    // Outside mode 1 the story ends with boss 5005 at difficulty 1 and with boss 5105 at
    // difficulty 2; other pairs leave progress untouched.
    if ((monsterId == 5005 && difficulty == 1 && unlocked <= 1) || (monsterId == 5105 && difficulty == 2 && unlocked <= 2)) {
      game->updateFinishDifficulty(mode, difficulty);
      game->setCompleteDreamLand(true);
    }
  }
}

void MonsterBase::shuffleSkinOrder()
{
  std::array<int, 5> left{1, 2, 3, 4, 5};
  for (int& slot : _skinOrder) {
    size_t at = 0;
    // Draws again until it meets a number not yet used, since used ones are set to 0. Five slots
    // take five numbers, so there is always one left to find, and each skin appears exactly once.
    do {
      at = fightrandom::raw() % 5;
    } while (left[at] == 0);
    slot = left[at];
    left[at] = 0;
  }
  // Target and index start out equal, so onBossAttackEnd() sees no change to make until health
  // drops a step.
  _skinTarget = 1;
  _skinIndex = 1;
  _skinNumber = _skinOrder[0];
  if (_skeleton) (void)_skeleton->setSkin(std::to_string(_skinNumber));
}

// The first answer found wins: -1 for silence, then the table's sound, the shared sound 23, a
// boss's own sound, and last a number made from the id. Ids 1101 to 1999 are used whole, others
// lose their thousands: 1005 gives 5 and 5102 gives 102.
int MonsterBase::attackSoundOf(int monsterId, int tableSound)
{
  if (monsterId == 5201) return -1;
  if (tableSound != 0) return tableSound;
  static constexpr int kSharedSound[] = {1009, 1023, 1031, 1040, 1055, 1112, 1123, 1128, 1145, 1151};
  static constexpr std::pair<int, int> kBossSounds[] = {{5001, 62}, {5002, 66}, {5003, 70}, {5004, 75}};
  for (int id : kSharedSound) {
    if (id == monsterId) return 23;
  }
  for (const auto& [id, bossSound] : kBossSounds) {
    if (id == monsterId) return bossSound;
  }
  return monsterId >= 1101 && monsterId <= 1999 ? monsterId : monsterId % 1000;
}

void MonsterBase::playAttackSound()
{
  const int sound = attackSoundOf(monsterId, MonsterManager::getInstance()->getAttackSoundEffect(monsterId));
  if (sound >= 0) play(sound);
}
