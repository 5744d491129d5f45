// Fight arithmetic of buffs: monster values, instant and per-second effects, shields, stacks.
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"

#include "data/BaseData.h"
#include "data/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Seconds accumulators up to this size count as zero.
constexpr float kEpsilon = 1.1920929e-7f;

// Callers widen one factor to long long so that a product such as percent times maximum health
// cannot overflow before the division. The result is cut toward zero, and a zero divisor gives 0.
int idiv(long long a, long long b) { return b == 0 ? 0 : static_cast<int>(a / b); }

}  // namespace

// Rebuilds the monster's buff values from a reset, so repeated calls do not add up. Without a
// monster its buff list is dropped as well. Shields are filled only when refill is set, so a plain
// recalculation does not give back a spent one.
void VornBuffManager::updateMonsterBuffAttribute(bool refill)
{
  resetMonsterValues();
  if (!combat().hasMonster()) {
    _monsterBuffs.clear();
    return;
  }
  if (_monsterBuffs.empty()) {
    return;
  }
  CombatPort& m = combat();
  const auto atk = m.monsterMagicAttacks();
  const auto def = m.monsterMagicDefences();
  // The pointers must stand in the same element order as the entries of atk and def, since one
  // index e is used for both.
  std::array<int*, 5> magicAtk = {&_monster.MonsterMageAtkFireAttr, &_monster.MonsterMageAtkWaterAttr,
                                  &_monster.MonsterMageAtkWoodAttr, &_monster.MonsterMageAtkOpticalAttr,
                                  &_monster.MonsterMageAtkDarkAttr};
  std::array<int*, 5> magicDef = {&_monster.MonsterMageDefenceFireAttr, &_monster.MonsterMageDefenceWaterAttr,
                                  &_monster.MonsterMageDefenceWoodAttr, &_monster.MonsterMageDefenceOpticalAttr,
                                  &_monster.MonsterMageDefenceDarkAttr};
  std::vector<int> detonations;
  // A strike below can change the monster's buffs, so the loop walks a copy of the list.
  const BuffList snapshot = _monsterBuffs;
  for (const BuffPtr& buff : snapshot) {
    const int stacks = buff->stackCount;
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int type = buff->target_type[i];
      const int value = buff->target_value[i];
      const int value2 = buff->target_value2[i];
      const int value3 = buff->target_value3[i];
      const int scaled = scaleByStack(value, stacks);
      // Takes a share of the monster's own value, cuts it to a whole number and then applies the
      // stacks: 15 percent of 250 is 37. As the base is never the running sum, two 10 percent
      // buffs on 100 add 20, not 21.
      const auto part = [&](int own, int percent, int divisor) {
        return scaleByStack(static_cast<int>(static_cast<float>(own) * percent / divisor), stacks);
      };
      switch (type) {
        case 46: case 305: _monster.MonsterAtkSpeed += scaled / 100.0f; break;
        // These types slow the monster whatever sign the value has: 20 and -20 both take off 0.2.
        case 2001: case 3003: _monster.MonsterAtkSpeed -= std::fabs(scaled / 100.0f); break;
        case 80: case 1007: _monster.MonsterDamageFromMonsterBuffs += scaled / 100.0f; break;
        case 310: _monster.MonsterAdvancedDamageDiscount += scaled / 100.0f; break;
        case 394: _monster.IgnoreMageDefenceMonsterPart += scaled / 100.0f; break;
        case 302: case 303: {
          int& shield = type == 302 ? _shields.MonsterBuffAddShield : _shields.MonsterBuffAddShield2;
          // Only an empty shield is filled: 20 percent of 5000 maximum health gives 1000, while a
          // shield with 1 point left stays at 1.
          if (refill && shield <= 0) {
            const int a = idiv(static_cast<long long>(value) * m.monsterMaxHp(), 100);
            shield = std::max(shield - a, 0) + a;
          }
          break;
        }
        case 304:
          _monster.MonsterAtkMin += part(m.monsterAtkMin(), value, 100);
          _monster.MonsterAtkMax += part(m.monsterAtkMax(), value, 100);
          for (int e = 0; e < 5; ++e) *magicAtk[e] += part(atk[e], value2, 100);
          break;
        case 395:
          _monster.MonsterAtkMin -= part(m.monsterAtkMin(), value, 100);
          _monster.MonsterAtkMax -= part(m.monsterAtkMax(), value, 100);
          break;
        case 3002: for (int e = 0; e < 5; ++e) *magicAtk[e] += part(atk[e], -value, 100); break;
        case 306: case 433: {
          // Type 433 counts in hundredths of a percent: 250 on a defence of 1000 adds 25, where
          // type 306 would add 2500.
          const int divisor = type == 306 ? 100 : 10000;
          _monster.MonsterDef += part(m.monsterDefence(), value, divisor);
          for (int e = 0; e < 5; ++e) *magicDef[e] += part(def[e], value2, divisor);
          break;
        }
        case 1008:
          _monster.MonsterDef += part(m.monsterDefence(), -value, 100);
          for (int e = 0; e < 5; ++e) *magicDef[e] += part(def[e], -value, 100);
          break;
        case 1100:
          _monster.MonsterDef = static_cast<int>(_monster.MonsterDef + m.monsterDefence() * static_cast<float>(scaled) / 100.0f);
          break;
        case 3001:
          // The absolute value makes this a reduction for either sign, unlike type 1100 above,
          // which follows the sign.
          _monster.MonsterDef = static_cast<int>(_monster.MonsterDef - std::fabs(m.monsterDefence() * scaled / 100.0f));
          break;
        case 1005:
          *magicDef[0] += part(def[0], -value, 100);
          _monster.MonsterFireWeakness = true;
          break;
        case 3006: _monster.MonsterFireWeakness = true; break;
        case 3007: _monster.MonsterWaterWeakness = true; break;
        case 3008: _monster.MonsterWoodWeakness = true; break;
        case 2002: case 3009: _monster.MonsterLightWeakness = true; break;
        case 3010: _monster.MonsterDarkWeakness = true; break;
        case 3011:
          _monster.MonsterFireWeakness = _monster.MonsterWaterWeakness = _monster.MonsterWoodWeakness = true;
          _monster.MonsterLightWeakness = _monster.MonsterDarkWeakness = true;
          break;
        case 309: _monster.MonsterUseSkillAntiInjury = true; break;
        // Looks for the monster buff whose id is in value, strikes once with value2 and value3 and
        // marks that buff for removal. The buff carrying the effect is used up even when no
        // partner or no hero is found.
        case 307:
          if (combat().hasHero()) {
            for (const BuffPtr& other : snapshot) {
              if (other->id == value) {
                combat().heroStrike(value2, value3, 1, other->stackCount != 0, 0, true);
                detonations.push_back(other->id);
                break;
              }
            }
          }
          detonations.push_back(buff->id);
          break;
        // Strikes like type 307 when the partner buff is present, but leaves both buffs in place.
        case 308:
          if (combat().hasHero()) {
            for (const BuffPtr& other : snapshot) {
              if (other->id == value) {
                combat().heroStrike(value2, value3, 2, false, 0, true);
                break;
              }
            }
          }
          break;
        default:
          break;
      }
    }
  }
  // Removal waits until all effects are read, so a used-up buff can still be found as a partner by
  // later ones.
  for (int id : detonations) {
    removeMonsterBuff(id);
  }
}

// Applies the one-time effects of a buff; targetKind is 1 for the hero and 0 for the monster, and
// other effect types are passed over.
void VornBuffManager::applyInstantBuff(int targetKind, const BuffData& buff)
{
  CombatPort& c = combat();
  for (size_t i = 0; i < buff.target_type.size(); ++i) {
    const int type = buff.target_type[i];
    const int value = buff.target_value[i];
    const int value2 = buff.target_value2[i];
    if (type == 11 && targetKind == 1) {
      // The value is a percentage of maximum health, and its sign chooses between harm and
      // healing: -5 with 2000 maximum health is 100 damage.
      const float amount = static_cast<float>(idiv(static_cast<long long>(getFirstEffectValue(buff, 0)) * heroMaxHp(), 100));
      if (amount < 0) c.heroTakeDamage(static_cast<int>(std::fabs(amount)), 3, 0);
      else c.heroChangeHp(false, true, amount);
    } else if (type == 11 && targetKind == 0) {
      const float amount = static_cast<float>(idiv(static_cast<long long>(getFirstEffectValue(buff, 0)) * c.monsterMaxHp(), 100));
      if (amount < 0) c.monsterTakeDamage(static_cast<int>(std::fabs(amount)), 3, 0, false);
      else c.monsterHeal(static_cast<int>(amount));
    } else if (type == 301 && targetKind == 1) {
      // The target is the side that gets hit, so a buff aimed at the hero makes the monster
      // strike, and the reverse below.
      c.monsterDealBuffDamageToHero(value, value2, 1, 1);
    } else if (type == 301 && targetKind == 0) {
      c.heroStrike(value, value2, 1, false, 0, true);
    } else if (type == 3013 && c.hasBattlePet() && c.hasMonster()) {
      // Attack and energy shares are summed before the cut to a whole number: attack 200 at 150
      // percent plus energy 40 at 50 percent gives 320.
      const float base = static_cast<int>(c.petTotalMaxAtk() * value / 100.0f + c.petEnergy() * value2 / 100.0f);
      // Adding 1 to the roll keeps a critical value of 0 from succeeding by the roll; the suit is
      // asked only when the roll fails.
      const bool critical = 1 + RandomSource::getInstance()->getRandomNum(0, 99) <= c.petTotalCrit() || c.petSuitCritical();
      const float damage = base * c.petDamageFactor() * (critical ? 1.5f : 1.0f);
      c.monsterTakeDamage(static_cast<int>(damage), 2, 0, critical);
      // A killing hit has to be followed up here: the pet goes back to its place and the hero
      // handles the death.
      if (c.monsterHp() <= 0) {
        c.petResetPosition();
        c.heroHandleMonsterDead();
      }
      c.showBuffEffect(buff, true, "");
    }
  }
}

// Runs one tick of a hero buff. The healing factor f is gathered first from the type 180 effects
// of all hero buffs, this one included; it strengthens healing and leaves damage alone.
void VornBuffManager::applyHeroTickEffects(const BuffData& buff)
{
  float f = 1.0f;
  for (const BuffPtr& other : _heroBuffs) {
    for (size_t i = 0; i < other->target_type.size(); ++i) {
      if (other->target_type[i] == 180) f += other->target_value[i] / 100.0f;
    }
  }
  CombatPort& c = combat();
  for (size_t i = 0; i < buff.target_type.size(); ++i) {
    const int type = buff.target_type[i];
    const int scaled = scaleByStack(buff.target_value[i], buff.stackCount);
    int amount = 0;
    bool healOrHurt = false;
    if (type == 11) {
      amount = scaled;
      const int first = getFirstEffectValue(buff, 0);
      // A non-zero percentage replaces the flat stacked amount: 3 with 1500 maximum health gives
      // 45.
      if (first != 0) amount = idiv(static_cast<long long>(first) * heroMaxHp(), 100);
      healOrHurt = true;
    } else if (type == 17) {
      amount = scaled;
      healOrHurt = true;
    } else if (type == 203) {
      amount = scaled;
      // A shield adds a full extra share of healing: a factor of 1.2 becomes 2.2, so 50 heals 110.
      if (hasAnyShield()) f += 1.0f;
      healOrHurt = true;
    } else if (type == 330) {
      // This type restores health and mana as percentages of their maximum, without stacks or the
      // healing factor.
      c.heroChangeHp(true, true, static_cast<int>(buff.target_value[i] * heroMaxHp() / 100.0f));
      c.heroChangeMp(static_cast<int>(buff.target_value2[i] * heroMaxMp() / 100.0f), true, true);
    } else if (type == 341) {
      c.monsterDealBuffDamageToHero(buff.target_value[i], buff.target_value2[i], 1, 1);
    }
    if (healOrHurt) {
      // A negative amount goes through the damage path as a positive number, and zero triggers
      // neither call.
      if (amount < 0) c.heroTakeDamage(std::abs(amount), 3, 0);
      else if (amount > 0) c.heroChangeHp(false, true, amount * f);
    }
  }
}

// Runs one tick of a monster buff. Each effect checks for the hero, pet or monster it needs and is
// skipped without it, so one buff may act only in part.
void VornBuffManager::applyMonsterTickEffects(const BuffData& buff)
{
  CombatPort& c = combat();
  for (size_t i = 0; i < buff.target_type.size(); ++i) {
    const int type = buff.target_type[i];
    const int value = buff.target_value[i];
    const int value2 = buff.target_value2[i];
    const int value3 = buff.target_value3[i];
    const int scaled = scaleByStack(value, buff.stackCount);
    switch (type) {
      case 318:
        if (c.hasHero()) {
          const StrikeResult r = c.heroStrike(value, value3, 3, false, 500, true);
          // Each negative damage part counts as 0 so that it cannot reduce the healing: parts 120
          // and -1 at 25 percent heal 30.
          const int sum = std::max(r.damagePart1, 0) + std::max(r.damagePart2, 0);
          c.heroHeal(static_cast<int>(sum * value2 / 100));
        }
        break;
      case 329:
        if (c.hasHero()) {
          if (c.hasMonster()) c.heroStrike(value, value2, 3, false, 100, true);
          // The cooldown starts again even when there was no monster to strike. The cast needs an
          // object that is not really const, so pass a buff from the live list.
          restartBuffCooldown(const_cast<BuffData&>(buff));
        }
        break;
      case 341: case 342:
        if (c.hasHero()) c.heroStrike(value, value2, 1, false, type == 341 ? 400 : 401, true);
        break;
      case 1001: case 1002: case 1003:
        if (c.hasMonster()) {
          // Scaled by the hero's attack: 25 percent of 240 is 60. The last codes sort the damage
          // into the groups that the countKind methods count, 1001 as 400, 1002 as 402 and 1003 as
          // 401.
          const int damage = static_cast<int>(scaled / 100.0f * c.heroAttackByType(1));
          if (damage != 0) c.monsterTakeDamage(damage, 4, type == 1001 ? 400 : (type == 1002 ? 402 : 401), false);
        }
        break;
      case 1004: case 2003: case 2004: case 3004: case 3005:
        if (c.hasBattlePet() && c.hasMonster()) {
          const int damage = static_cast<int>(scaled / 100.0f * c.petAttackByType(1));
          // The pet's effects use the same groups: 1004 and 2004 give 402, 2003 gives 403, 3004
          // gives 401, and 3005 is what remains for 400.
          const int sub = (type == 1004 || type == 2004) ? 402 : type == 2003 ? 403 : type == 3004 ? 401 : 400;
          if (damage != 0) c.monsterTakeDamage(damage, 4, sub, false);
        }
        break;
      default:
        break;
    }
  }
}

namespace {

// Takes health and mana changes as signed percentages of the maximum; a zero percentage makes no
// call at all.
void healthAndMana(VornBuffManager& m, CombatPort& c, int h, int mana, int maxHp, int maxMp)
{
  (void)m;
  if (h != 0) {
    const float amount = static_cast<float>(idiv(static_cast<long long>(h) * maxHp, 100));
    if (amount < 0) c.heroTakeDamage(static_cast<int>(std::fabs(amount)), 3, 0);
    else c.heroChangeHp(false, true, amount);
  }
  if (mana != 0) {
    int change = idiv(static_cast<long long>(mana) * maxMp, 100);
    // A drain stops at the mana the hero has: with 30 left, a change of -50 becomes -30.
    if (change < 0 && change + c.heroMp() < 1) change = -c.heroMp();
    c.heroChangeMp(change, false, true);
  }
}

}  // namespace

void VornBuffManager::applyStepHealEffects()
{
  healthAndMana(*this, combat(), sumEffectValue(11, 1), sumEffectValue(12, 1), heroMaxHp(), heroMaxMp());
}

// Works like the step healing, but sums the effects registered under 2 instead of 1, then gives
// the buff of each active kind 505 suit that names one.
void VornBuffManager::applyMonsterDeathEffects()
{
  healthAndMana(*this, combat(), sumEffectValue(11, 2), sumEffectValue(12, 2), heroMaxHp(), heroMaxMp());
  for (const SuitEffect& suit : equipment().getActiveSuits()) {
    if (suit.kind == 505 && suit.buffId != 0) addBuff(suit.buffId);
  }
}

void VornBuffManager::triggerMonsterHotBuffAndSkillDot()
{
  if (!combat().hasHero() || !combat().hasMonster()) {
    return;
  }
  // The detonation is handed over as a callback for the animation's trigger. It keeps a plain this
  // pointer, so the manager must outlive the animation.
  combat().playOnMonster("effect_suit_woundtear", "trigger", [this] { detonateMonsterDamageOverTime(); });
}

void VornBuffManager::detonateMonsterDamageOverTime()
{
  // One extra tick of every running seconds buff of the monster; nothing is counted down.
  const BuffList snapshot = _monsterBuffs;
  // The ticks can strike the monster and change its buffs, hence the copy.
  for (const BuffPtr& buff : snapshot) {
    // A buff whose accumulator is still at zero has not begun its seconds and gets no extra tick.
    if (buff->timer_type == 3 && buff->timer_value > 0 && buff->secondAccumulator > kEpsilon) {
      applyMonsterTickEffects(*buff);
    }
  }
  const int skillValue = combat().monsterSkill2011Value();
  // A negative value means there is nothing to detonate for skill 2011; 0 still goes through.
  if (skillValue >= 0) {
    int sub = 400;
    // The runes change the damage group from the default 400. Later matches overwrite earlier
    // ones, and 1113 wins over 1112 within one rune.
    for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2011)) {
      if (rune->hasValueType(1112)) sub = 402;
      if (rune->hasValueType(1113)) sub = 401;
    }
    const float damage = combat().monsterScaleDamage(static_cast<float>(skillValue));
    combat().monsterTakeDamage(static_cast<int>(damage), 4, sub, false);
  }
}

// The hero's skill shield is kept apart from the eleven buff shields and is enough by itself.
bool VornBuffManager::hasAnyShield() const
{
  if (combat().heroSkillShield() >= 1) return true;
  const int shields[] = {_shields.BuffAddShield,  _shields.BuffAddShield2, _shields.BuffAddShield3, _shields.BuffAddShield4,
                         _shields.BuffAddShield5, _shields.BuffAddShield6, _shields.BuffAddShield7, _shields.BuffAddShield8,
                         _shields.BuffAddShield9, _shields.BuffAddShield10, _shields.BuffAddShield11};
  return std::any_of(std::begin(shields), std::end(shields), [](int s) { return s >= 1; });
}

// Brings everything that hangs on the shields in line with them: first the suit buffs, then the
// strikes of type 329, last the animations. Call it after shield amounts change.
void VornBuffManager::refreshShieldState()
{
  if (!combat().hasHero()) {
    return;
  }
  const bool shielded = hasAnyShield();
  for (const SuitEffect& suit : equipment().getActiveSuits()) {
    if (suit.kind != 577 || suit.buffId == 0) continue;
    // Looking the buff up first means it is added or removed only when the shield state changes,
    // not on every refresh.
    if (shielded && findBuff(suit.buffId) == nullptr) addBuff(suit.buffId);
    if (!shielded && findBuff(suit.buffId) != nullptr) removeBuff(suit.buffId, 0);
  }
  if (combat().heroStatus() == 3) {
    const BuffList snapshot = _heroBuffs;
    for (const BuffPtr& buff : snapshot) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        // The cooldown limits how often these strikes come while the hero stays in status 3; a
        // buff still cooling down is passed over.
        if (buff->target_type[i] != 329 || buff->cooldownLeft > 0.0f) continue;
        if (combat().hasMonster()) combat().heroStrike(buff->target_value[i], buff->target_value2[i], 3, false, 500, true);
        restartBuffCooldown(*buff);
      }
    }
  }
  // The amounts are read here, after the steps above, because added buffs and strikes may have
  // changed them. Shields 3 and 4 are left out of the main animation as they have their own.
  const ShieldValues& s = _shields;
  const bool main = s.BuffAddShield >= 1 || s.BuffAddShield2 >= 1 || s.BuffAddShield5 >= 1 || s.BuffAddShield6 >= 1 ||
                    s.BuffAddShield7 >= 1 || s.BuffAddShield8 >= 1 || s.BuffAddShield9 >= 1 || s.BuffAddShield10 >= 1 ||
                    s.BuffAddShield11 >= 1;
  combat().heroShieldAnim(1, main);
  combat().heroShieldAnim(3, s.BuffAddShield3 >= 1);
  combat().heroShieldAnim(4, s.BuffAddShield4 >= 1);
}

// Lets the shields absorb a blow in list order and returns the damage left over. With shields of
// 30 and 50, a blow of 60 breaks the first, leaves 20 on the second and returns 0. Attack type 6
// passes the shields by. The count in broken is added to, not reset, and the pointer may be null.
int VornBuffManager::spendHeroShields(int damage, int attackType, int* broken)
{
  if (attackType == 6) {
    return damage;
  }
  int* shields[] = {&_shields.BuffAddShield,  &_shields.BuffAddShield2, &_shields.BuffAddShield3, &_shields.BuffAddShield4,
                    &_shields.BuffAddShield5, &_shields.BuffAddShield6, &_shields.BuffAddShield7, &_shields.BuffAddShield8,
                    &_shields.BuffAddShield9, &_shields.BuffAddShield10, &_shields.BuffAddShield11};
  static const int kShieldBuffIds[] = {5080027, 5080058, 5910062, 5910063, 5910065, 5080094};
  // The first six shields belong to fixed buff ids; the other five are found by effect type, so
  // entry k - 6 here must match shield k.
  static const std::vector<int> kShieldEffects[] = {{302}, {303}, {326}, {343, 392}, {3017}};
  for (int k = 0; k < 11 && damage > 0; ++k) {
    int& shield = *shields[k];
    if (shield < 1) continue;
    if (shield < damage) {
      damage -= shield;
      shield = 0;
    } else {
      shield -= damage;
      damage = 0;
    }
    // A shield used up exactly also counts as broken, since it ends at 0.
    if (shield >= 1) continue;
    if (broken) ++*broken;
    // A broken shield takes its buff off.
    if (k < 6) {
      removeBuff(kShieldBuffIds[k], 0);
      // Only the fifth shield, that of buff 5910065, heals the hero when it breaks.
      if (k == 4) {
        const int heal = getLostHealthPetBonus();
        if (heal > 0) combat().heroChangeHp(false, true, static_cast<float>(heal));
      }
    } else {
      const std::vector<int>& effects = kShieldEffects[k - 6];
      // Holders are collected first because removing a buff changes the list being searched; the
      // inner break keeps a buff with both 343 and 392 from being listed twice.
      BuffList holders;
      for (const BuffPtr& buff : _heroBuffs) {
        for (int effect : effects) {
          if (buff->hasEffect(effect)) {
            holders.push_back(buff);
            break;
          }
        }
      }
      for (const BuffPtr& buff : holders) {
        // A broken type 302 shield strikes back before its buff is removed.
        if (k == 6) {
          for (size_t i = 0; i < buff->target_type.size(); ++i) {
            // A value list shorter than the effect list ends the blow's intake (std::out_of_range).
            if (buff->target_type[i] == 302) combat().heroStrike(buff->target_value2.at(i), buff->target_value3.at(i), 1, false, 100, true);
          }
        }
        removeBuff(buff->id, 0);
      }
    }
  }
  return damage;
}

int VornBuffManager::getLostHealthPercent() const
{
  const int maxHp = heroMaxHp();
  if (maxHp == 0) return 0;
  // Rounded down: 500 of 800 health is 37.5 percent lost and gives 37.
  return static_cast<int>(std::floor(static_cast<float>(maxHp - combat().heroHp()) / maxHp * 100.0f));
}

namespace {

// A buff that does not stack counts once, whatever its stackCount holds.
int stackWeight(const BuffData& buff) { return buff.stacking_time > 0 ? buff.stackCount : 1; }

}  // namespace

// Sums the stacks of the 402 damage group on the monster: those of skill 2011 for each active rune
// with 1112, plus the monster buffs of that group. A buff with two matching effects counts for
// both.
int VornBuffManager::countKind402Stacks() const
{
  if (!combat().hasHero() || !combat().hasMonster()) return 0;
  int count = 0;
  const int skillStacks = combat().monsterSkill2011Stacks();
  // Negative means that the skill contributes no stacks.
  if (skillStacks >= 0) {
    for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2011)) {
      if (rune->hasValueType(1112)) count += skillStacks;
    }
  }
  for (const BuffPtr& buff : _monsterBuffs) {
    for (int type : buff->target_type) {
      if (type == 1002 || type == 2004 || type == 1004) count += stackWeight(*buff);
    }
  }
  return count;
}

int VornBuffManager::countKind400Stacks() const
{
  if (!combat().hasHero() || !combat().hasMonster()) return 0;
  int count = 0;
  const int skillStacks = combat().monsterSkill2011Stacks();
  if (skillStacks >= 0) {
    const auto runes = SkillManager::getInstance()->getActiveRunesOfSkill(2011);
    // The skill's stacks belong to this group when no rune is active or at least one has 1117;
    // they are added once, however many runes match.
    bool counts = runes.empty();
    for (RunesData* rune : runes) counts = counts || rune->hasValueType(1117);
    if (counts) count += skillStacks;
  }
  for (const BuffPtr& buff : _monsterBuffs) {
    for (int type : buff->target_type) {
      if (type == 1001 || type == 3005 || type == 341) count += stackWeight(*buff);
    }
  }
  return count;
}

int VornBuffManager::countKind401Stacks() const
{
  if (!combat().hasHero() || !combat().hasMonster()) return 0;
  int count = 0;
  const int skillStacks = combat().monsterSkill2011Stacks();
  if (skillStacks >= 0) {
    for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2011)) {
      // Value type 1113 moves the skill's stacks into this group, as it moves the damage code to
      // 401 in the detonation.
      if (rune->hasValueType(1113)) count += skillStacks;
    }
  }
  for (const BuffPtr& buff : _monsterBuffs) {
    for (int type : buff->target_type) {
      if (type == 1003 || type == 3004) count += stackWeight(*buff);
    }
  }
  return count;
}

// Skill 2011 has no share in this group, so only monster buffs are counted.
int VornBuffManager::countKind403Stacks() const
{
  if (!combat().hasHero() || !combat().hasMonster()) return 0;
  int count = 0;
  for (const BuffPtr& buff : _monsterBuffs) {
    for (int type : buff->target_type) {
      if (type == 2003) count += stackWeight(*buff);
    }
  }
  return count;
}

// Works out the hero's move time from the speed percentages of all hero buffs. With no buffs the
// old value stays; with buffs that add up to 0 it is left at 0.
void VornBuffManager::updateMoveTime()
{
  if (_heroBuffs.empty()) return;
  _hero.MoveTime = 0.0f;
  int s = 0;
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int type = buff->target_type[i];
      const int value = buff->target_value[i];
      if (type == 21 || type == 105) {
        s += value;
      } else if (type == 101 && buff->target_value2[i] != 0) {
        // Lost health gives speed in whole steps: 37 percent lost, a step of 10 and 5 per step add
        // 15. The buff's icon is shown only while some health is missing.
        const int lost = getLostHealthPercent();
        if (lost != 0) {
          buff->is_icon = 1;
          s += idiv(lost, value) * buff->target_value2[i];
          updateHeroBuffIcon(0, *buff);
        } else {
          buff->is_icon = 0;
          updateHeroBuffIcon(2, *buff);
        }
      }
    }
  }
  // A higher sum shortens the time: 25 gives 100 / 125 * 0.25 = 0.2.
  if (s != 0) _hero.MoveTime = 100.0f / (100.0f + s) * 0.25f;
}

// Returns each reduction as its own fraction and leaves combining them to the caller. Type 76 is
// in percent and type 436 in hundredths of a percent, so 250 there is 0.025. The advanced discount
// always closes the list, which is therefore never empty.
std::vector<float> VornBuffManager::getDamageReductions() const
{
  std::vector<float> reductions;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 76) reductions.push_back(buff->target_value[i] / 100.0f);
      if (buff->target_type[i] == 436) reductions.push_back(buff->target_value[i] / 10000.0f);
    }
  }
  reductions.push_back(_hero.AdvancedDamageDiscount);
  return reductions;
}

float VornBuffManager::getRuneDefenceReduction() const
{
  float r = 0.0f;
  for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2008)) {
    const auto& types = rune->getValueTypes();
    const auto& values = rune->getValues();
    for (size_t i = 0; i < types.size() && i < values.size(); ++i) {
      // Counted in ten-thousandths, so 1500 adds 0.15.
      if (types[i] == 1081) r += values[i] / 10000.0f;
    }
  }
  r += getIgnoreMonsterMageDefence();
  // Runes and buffs together can ignore at most the whole defence.
  return std::min(r, 1.0f);
}
