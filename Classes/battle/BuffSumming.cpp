// Summing the hero and pet buff lists into the manager's values, always from scratch.
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"

#include "data/BaseData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {


// a ÷ b truncating toward zero, 0 for b = 0.
int idiv(long long a, long long b) { return b == 0 ? 0 : static_cast<int>(a / b); }
// Rounds toward positive infinity, so a fraction of a bonus counts as a whole point: 2.1 becomes
// 3, while -2.9 becomes -2.
int ceilInt(double x) { return static_cast<int>(std::ceil(x)); }

}  // namespace

// Holds contributions that are applied only after the walk over all entries. Effects that read
// running totals during the walk therefore do not see them, whatever the order of the buffs.
struct SumAccumulators {
  // Real-valued because effects 419 and 425 add hundredths of a percent; defencePercent is whole
  // and drops such fractions.
  float attackPercent = 0.0f;
  int flatAttack = 0;
  int defencePercent = 0;
  int flatDefence = 0;
  int moveSpeed = 0;
  int flatPenetrate = 0;
  int flatMagic = 0;
  int flatHpReply = 0;
  int flatMpReply = 0;
  // Fire, water, wood, light, dark.
  std::array<int, 5> flatAttackOf{};
  std::array<int, 5> flatDefenceOf{};
  int flatHealth = 0;
};

namespace {

// The element order is fire, water, wood, light, dark, the same as in the base arrays and the
// accumulators. One index must mean the same element in all of them, and cases such as type - 59
// rely on it.
std::array<int*, 5> attackValues(HeroBuffValues& h)
{
  return {&h.MageAtkFireAttr, &h.MageAtkWaterAttr, &h.MageAtkWoodAttr, &h.MageAtkOpticalAttr, &h.MageAtkDarkAttr};
}
std::array<int*, 5> defenceValues(HeroBuffValues& h)
{
  return {&h.MageDefenceFireAttr, &h.MageDefenceWaterAttr, &h.MageDefenceWoodAttr, &h.MageDefenceOpticalAttr,
          &h.MageDefenceDarkAttr};
}
std::array<int, 5> baseAttacks(const BaseData& b) { return {b.atk_fire, b.atk_water, b.atk_wood, b.atk_light, b.atk_dark}; }
std::array<int, 5> baseDefences(const BaseData& b) { return {b.def_fire, b.def_water, b.def_wood, b.def_light, b.def_dark}; }

}  // namespace

// Walks every entry once through sumHeroEntry, then applies the accumulators in fixed steps. The
// arguments adding and added matter only to effects that act at the moment a buff is put on,
// chiefly the shields.
void VornBuffManager::updateBuffAttribute(bool adding, const BuffData* added)
{
  // The reset comes before the empty check, so that losing the last buff clears the old bonuses.
  resetHeroValues();
  if (_heroBuffs.empty()) {
    return;
  }
  // A member rather than an argument, because sumHeroEntry reads it. It is cleared right after the
  // walk.
  _addingPass = adding;
  SumAccumulators acc;
  // Filled with pairs: the id of the buff to take off (0 if it was not held), then the id of the
  // buff carrying effect 307.
  std::vector<int> deferred307;
  // Work on a snapshot: nothing in the walk changes the list, but it stays valid if a port call did.
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      sumHeroEntry(*buff, i, acc, deferred307);
    }
  }
  _addingPass = false;
  const BaseData& b = base();
  // Step 5: attack and defence.
  if (acc.attackPercent != 0.0f) {
    // The percentage is taken of the base value and rounded up: 10 percent of a base of 55 adds 6.
    _hero.MinAtk += ceilInt(b.atk_min * acc.attackPercent / 100.0);
    _hero.MaxAtk += ceilInt(b.atk_max * acc.attackPercent / 100.0);
  }
  if (acc.flatAttack != 0) {
    _hero.MinAtk += acc.flatAttack;
    _hero.MaxAtk += acc.flatAttack;
  }
  if (acc.defencePercent != 0) {
    // Unlike attack, this truncates: 10 percent of 55 adds 5. The product is formed in 64 bits so
    // that a large base cannot overflow.
    _hero.Def += idiv(static_cast<long long>(b.defence) * acc.defencePercent, 100);
  }
  _hero.Def += acc.flatDefence;
  // Only water and light are added here; the other three elements follow in step 8. Each index
  // must be applied in just one of the two places.
  _hero.MageAtkWaterAttr += acc.flatAttackOf[1];
  _hero.MageAtkOpticalAttr += acc.flatAttackOf[3];
  // Step 6: move time.
  if (acc.moveSpeed != 0) {
    // A higher speed shortens the time: a sum of 25 gives 100 / 125 * 0.25 = 0.2. A sum of 0 keeps
    // the value from the reset.
    _hero.MoveTime = 100.0f / (100.0f + acc.moveSpeed) * 0.25f;
  }
  // Step 7: effect 140, the later entry wins.
  bool has140 = false;
  // Both conversions are computed before either is applied, so neither feeds the other. With magic
  // 200 and a second value of 10, IgnoreDefence gains 20; with penetrate 50 and a first value of
  // 20, Mgc gains 10.
  int m140 = 0, p140 = 0;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 140) continue;
      const long long penetrateTotal = _hero.IgnoreDefence + b.penetrate;
      const long long magicTotal = _hero.Mgc + b.mage;
      m140 = idiv(magicTotal * buff->target_value2[i], 100);
      p140 = idiv(penetrateTotal * buff->target_value[i], 100);
      has140 = true;
    }
  }
  if (has140) {
    _hero.IgnoreDefence += m140;
    _hero.Mgc += p140;
  }
  // Step 8: the remaining accumulators.
  _hero.IgnoreDefence += acc.flatPenetrate;
  // Flat penetrate and flat magic go in after effect 140, so they are not part of the totals it
  // converts.
  _hero.Mgc += acc.flatMagic;
  _hero.HpReply += acc.flatHpReply;
  _hero.MageReply += acc.flatMpReply;
  _hero.MageAtkFireAttr += acc.flatAttackOf[0];
  _hero.MageAtkWoodAttr += acc.flatAttackOf[2];
  _hero.MageAtkDarkAttr += acc.flatAttackOf[4];
  const auto defences = defenceValues(_hero);
  for (int e = 0; e < 5; ++e) *defences[e] += acc.flatDefenceOf[e];
  _hero.MaxHp += acc.flatHealth;
  // Step 9: shields that need the added buff.
  const float shieldFactor = 1.0f + _hero.ShieldPercent + _hero.ForcefieldShieldPercent;
  // This walk has to follow the first one, because shieldFactor needs the finished shield
  // percentages.
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int type = buff->target_type[i];
      const int tv = buff->target_value[i];
      // Compares the effect type at the same index of the added buff, not the buff's id.
      const bool sameEntry = added != nullptr && i < added->target_type.size() && added->target_type[i] == type;
      if (type == 326) {
        if (sameEntry && adding) {
          // With a value of 150, magic of 200 and shield bonuses of 0.25 in total, the shield is
          // 300 * 1.25 = 375. Putting the buff on again overwrites what is left, unlike the
          // shields in sumHeroEntry, which are filled only when empty.
          _shields.BuffAddShield9 = static_cast<int>(idiv(static_cast<long long>(tv) * heroMgc(), 100) * shieldFactor);
        }
        // The magic bonus lasts as long as the shield does: the reset takes it away in each pass,
        // and it returns only while the shield is above 0.
        if (_shields.BuffAddShield9 > 0) {
          _hero.Mgc += idiv(static_cast<long long>(buff->target_value2[i]) * b.mage, 100);
        }
      } else if (type == 343 || type == 392) {
        if (sameEntry && adding) {
          _shields.BuffAddShield10 = static_cast<int>(idiv(static_cast<long long>(tv) * heroMgc(), 100) * shieldFactor);
        }
        if (sameEntry && _shields.BuffAddShield10 > 0) {
          _hero.AdvancedDamageDiscount += scaleByStack(buff->target_value2[i], buff->stackCount) / 100.0f;
        }
      } else if (type == 3017 && sameEntry && adding) {
        // Here the value is itself the amount of the shield, not a percentage of an attribute.
        _shields.BuffAddShield11 = static_cast<int>(tv * shieldFactor);
      }
    }
  }
  // Effect 307: removals after the pass (each sums again).
  for (size_t k = 0; k + 1 < deferred307.size(); k += 2) {
    const int target = deferred307[k];
    const int self = deferred307[k + 1];
    if (target != 0) removeBuff(target, 0);
    removeBuff(self, 0);
  }
}

// Adds one effect entry of one buff to the totals. Cases that write to _hero are visible to later
// entries at once, while those that write to acc wait for the end of the walk.
void VornBuffManager::sumHeroEntry(const BuffData& buff, size_t i, SumAccumulators& acc, std::vector<int>& deferred307)
{
  const int type = buff.target_type[i];
  // The value lists may be shorter than target_type; a missing value reads as 0.
  const int tv = i < buff.target_value.size() ? buff.target_value[i] : 0;
  const int tv2 = i < buff.target_value2.size() ? buff.target_value2[i] : 0;
  const int tv3 = i < buff.target_value3.size() ? buff.target_value3[i] : 0;
  // v and w are the first and second values scaled by the stack count. tv, tv2 and tv3 stay raw,
  // for ids, selectors, caps and effects that do not scale in the usual way.
  const int v = scaleByStack(tv, buff.stackCount);
  const int w = scaleByStack(tv2, buff.stackCount);
  const BaseData& b = base();
  const auto attacks = attackValues(_hero);
  const auto defences = defenceValues(_hero);
  const auto bAtk = baseAttacks(b);
  const auto bDef = baseDefences(b);
  // Multiplies before dividing and truncates toward zero: 10 percent of 155 is 15. A divisor of
  // 10000 serves values in hundredths of a percent, so 250 means 2.5 percent.
  const auto percentOf = [](int baseValue, int value, int divisor) {
    return idiv(static_cast<long long>(baseValue) * value, divisor);
  };
  switch (type) {
    // Flat and simple values.
    case 21: case 105: acc.moveSpeed += v; break;
    case 31: _hero.Exp += v; break;
    case 32: _hero.Gold += v; break;
    case 33: _hero.Lucky += v; break;
    case 51: acc.attackPercent += v; break;
    case 52: case 125: acc.defencePercent += v; break;
    case 54: _hero.Critical += v; break;
    case 55: _hero.Dodge += v; break;
    case 81: acc.flatAttack += v; break;
    case 82: acc.flatDefence += v; break;
    case 83: acc.flatAttackOf[3] += v; break;
    case 84: acc.flatAttackOf[1] += v; break;
    case 89: acc.flatAttackOf[0] += v; break;
    case 90: acc.flatAttackOf[2] += v; break;
    case 91: acc.flatAttackOf[4] += v; break;
    case 85: acc.flatPenetrate += v; break;
    case 86: acc.flatMagic += v; break;
    case 87: acc.flatHpReply += v; break;
    case 88: acc.flatMpReply += v; break;
    // Types 92 to 96 follow the element order, so 94 lands on index 2, wood.
    case 92: case 93: case 94: case 95: case 96: acc.flatDefenceOf[type - 92] += v; break;
    case 97: acc.flatHealth += v; break;
    case 106: _hero.GoldGuardCost += v; break;
    // Written directly, so effects 120, 123 and 175 see it if they come later in the walk; the
    // flat fire attack of effect 89 stays hidden from them.
    case 205: _hero.MageAtkFireAttr += v; break;
    case 216: _hero.Effect216Count += 1; break;
    case 410: for (int& f : acc.flatAttackOf) f += v; break;
    case 411: for (int& f : acc.flatDefenceOf) f += v; break;
    case 412: _hero.AbsGold += v; break;
    case 413: _hero.AbsExp += v; break;
    case 414: _hero.MinAtk += v; break;
    case 415: _hero.MaxAtk += v; break;
    case 416: _hero.MaxHp += v; break;
    case 417: _hero.MaxMp += v; break;
    // The value is in hundredths of a percent and keeps its fraction: 250 adds 2.5.
    case 425: acc.attackPercent += v / 100.0f; break;
    // The integer division drops the fraction, so 250 adds 2 here.
    case 428: acc.defencePercent += idiv(v, 100); break;
    case 431: _hero.Exp += idiv(v, 100); break;
    case 432: _hero.Gold += idiv(v, 100); break;
    case 434: _hero.Critical += idiv(v, 100); break;
    case 437: _hero.Dodge += idiv(v, 100); break;
    // Real-valued rates.
    case 46: case 305: case 340: _hero.AtkSpeed += v / 100.0f; break;
    case 47: _hero.TreatmentAddition += v / 100.0f; break;
    case 48: _hero.SkillDamageAddition += v / 100.0f; break;
    case 49: _hero.MagicSpeed += v / 100.0f; break;
    case 80: case 129: case 138: _hero.DamageAddition += v / 100.0f; break;
    case 104: _hero.ShieldPercent += v / 100.0f; break;
    case 118: _hero.ElementDamage += v / 100.0f; break;
    case 121: _hero.IgnoreMageDefenceHeroPart += v / 100.0f; break;
    // Assigned, not added: with several such entries the last one in the walk counts.
    case 130: _hero.ForcefieldShieldPercent = v / 100.0f; break;
    case 132: _hero.MagicDamage += v / 100.0f; break;
    case 142: _hero.StrikeAndHealReply += v / 100.0f; break;
    case 143: _hero.DotHurt += v / 100.0f; break;
    case 145: _hero.DotReduction += v / 100.0f; break;
    case 160: _hero.DotHurtAddHp += v / 100.0f; break;
    case 204: _hero.CounterInjuryProportion += v / 100.0f; break;
    case 310: case 320: _hero.AdvancedDamageDiscount += v / 100.0f; break;
    case 311: _hero.AllDamageAdditionBonus += v / 100.0f; break;
    // These two take their rate from the second value, unlike the other damage additions.
    case 324: case 404: _hero.DamageAddition += w / 100.0f; break;
    case 373: _hero.NormalAttackBonus += v / 100.0f; break;
    case 374: _hero.NormalAttackBonus2 += v / 100.0f; break;
    case 389: _hero.CriticalHitDamage += v / 100.0f; break;
    case 421: _hero.EquipProportionValue += v / 10000.0f; break;
    case 435: _hero.DamageAddition += v / 10000.0f; break;
    case 438: _hero.IgnoreMageDefenceHeroPart += v / 10000.0f; break;
    // Percentages of the hero's base attributes.
    case 53: _hero.Mgc += percentOf(b.mage, v, 100); break;
    case 56: _hero.IgnoreDefence += percentOf(b.penetrate, v, 100); break;
    case 57: _hero.HpReply += percentOf(b.reply_hp, v, 100); break;
    case 58: _hero.MageReply += percentOf(b.reply_mp, v, 100); break;
    // Percentages use the base value, not the running total, so two bonuses of 10 percent on a
    // base of 200 add 20 each and do not compound.
    case 59: case 60: case 61: case 62: case 63: *attacks[type - 59] += percentOf(bAtk[type - 59], v, 100); break;
    case 64: case 65: case 66: case 67: case 68: *defences[type - 64] += percentOf(bDef[type - 64], v, 100); break;
    case 69: for (int e = 0; e < 5; ++e) *attacks[e] += percentOf(bAtk[e], v, 100); break;
    case 70: for (int e = 0; e < 5; ++e) *defences[e] += percentOf(bDef[e], v, 100); break;
    case 71: _hero.MaxHp += b.hp * v / 100.0f; break;
    case 72: _hero.MaxMp += b.mp * v / 100.0f; break;
    // Crosses over between the sides: each element's defence grows by a share of that element's
    // base attack. Effect 403 does the reverse.
    case 181: for (int e = 0; e < 5; ++e) *defences[e] += percentOf(bAtk[e], v, 100); break;
    case 212: case 241:
      acc.defencePercent += v;
      for (int e = 0; e < 5; ++e) *defences[e] += percentOf(bDef[e], v, 100);
      break;
    // Differs from 212 and 241 in that the elemental defences use the second value, while plain
    // defence uses the first.
    case 306:
      acc.defencePercent += v;
      for (int e = 0; e < 5; ++e) *defences[e] += percentOf(bDef[e], w, 100);
      break;
    case 328:
      _hero.MaxHp += b.hp * v / 100.0f;
      _hero.MaxMp += b.mp * v / 100.0f;
      acc.attackPercent += v;
      acc.defencePercent += v;
      _hero.Mgc += percentOf(b.mage, v, 100);
      // Critical and dodge gain plain points, whereas the attributes above gain a percentage of
      // their base.
      _hero.Critical += v;
      _hero.Dodge += v;
      break;
    // Turns base defence into health: with a defence of 400, a value of 25 adds 100.
    case 386: _hero.MaxHp += b.defence * v / 100.0f; break;
    case 403: for (int e = 0; e < 5; ++e) *attacks[e] += percentOf(bDef[e], v, 100); break;
    case 424: _hero.MaxHp += b.hp * v / 10000.0f; break;
    case 426: _hero.Mgc += percentOf(b.mage, v, 10000); break;
    case 427: _hero.IgnoreDefence += percentOf(b.penetrate, v, 10000); break;
    case 429: for (int e = 0; e < 5; ++e) *defences[e] += percentOf(bDef[e], v, 10000); break;
    case 430: _hero.MageReply += percentOf(b.reply_mp, v, 10000); break;
    case 304:
      if (combat().hasHero()) {
        // The share is truncated before it is scaled by the stack count, so the fraction is lost
        // first: 10 percent of 15 counts as 1, not 1.5.
        _hero.MinAtk += scaleByStack(static_cast<int>(b.atk_min * tv / 100.0f), buff.stackCount);
        _hero.MaxAtk += scaleByStack(static_cast<int>(b.atk_max * tv / 100.0f), buff.stackCount);
        for (int e = 0; e < 5; ++e) *attacks[e] += scaleByStack(static_cast<int>(bAtk[e] * tv2 / 100.0f), buff.stackCount);
      }
      break;
    case 370:
      // The second value is a selector, and only 3 has an effect here; the percentage is in the
      // third value.
      if (tv2 == 3) {
        const float f = tv3 / 100.0f;
        _hero.MinAtk += scaleByStack(static_cast<int>(b.atk_min * f), buff.stackCount);
        _hero.MaxAtk += scaleByStack(static_cast<int>(b.atk_max * f), buff.stackCount);
      }
      break;
    // Values that read the totals summed so far.
    case 120: {
      // Picks the element with the highest total of base and bonus so far; on a tie the earlier
      // one stays. The gain uses the base alone: fire at 50 + 40 beats water at 80, and 10 percent
      // then adds 5.
      int best = 0;
      for (int e = 1; e < 5; ++e) {
        if (bAtk[e] + *attacks[e] > bAtk[best] + *attacks[best]) best = e;
      }
      *attacks[best] += percentOf(bAtk[best], v, 100);
      break;
    }
    case 123: {
      // The smallest total is found before anything is written, so all five elements gain the same
      // amount. A smallest total of 30 with a value of 20 adds 6 to each.
      int smallest = bAtk[0] + *attacks[0];
      for (int e = 1; e < 5; ++e) smallest = std::min(smallest, bAtk[e] + *attacks[e]);
      for (int e = 0; e < 5; ++e) *attacks[e] += percentOf(smallest, v, 100);
      break;
    }
    // The second value is a cap: 10 percent of 2000 would be 200, but with a cap of 150 only 150
    // is added.
    case 174: _hero.Mgc += std::min(percentOf(heroMaxMp(), v, 100), tv2); break;
    case 175: {
      // Counts the elements whose total attack is exactly 0 at this point. Two of them, a value of
      // 5 and a defence of 300 add 300 * 5 * 2 / 100 = 30.
      int zero = 0;
      for (int e = 0; e < 5; ++e) zero += (bAtk[e] + *attacks[e] == 0) ? 1 : 0;
      _hero.Def += idiv(static_cast<long long>(b.defence) * v * zero, 100);
      break;
    }
    case 101:
      if (tv2 != 0) {
        // The list holds shared records, so this sets the flag on the buff itself. It is set
        // before the icon update, which is handed the same record.
        BuffData& mutableBuff = const_cast<BuffData&>(buff);
        const int lost = getLostHealthPercent();
        if (lost != 0) {
          // Only full steps of lost health count: 35 percent lost with a step of 10 and a gain of
          // 4 adds 3 * 4 = 12. A step of 0 adds nothing, since idiv then returns 0.
          acc.moveSpeed += idiv(lost, tv) * tv2;
          mutableBuff.is_icon = 1;
          updateHeroBuffIcon(0, buff);
        } else {
          mutableBuff.is_icon = 0;
          updateHeroBuffIcon(2, buff);
        }
      }
      break;
    // Needs at least one stack of that kind but does not grow with more; effect 114 multiplies by
    // the count. Effects 184 and 116 differ in the same way.
    case 111: if (countKind402Stacks() >= 1) _hero.DamageAddition += v / 100.0f; break;
    case 114: {
      const int k = countKind400Stacks();
      if (k >= 1) _hero.DamageAddition += scaleByStack(tv * k, buff.stackCount) / 100.0f;
      break;
    }
    case 116: {
      const int k = countKind401Stacks();
      if (k >= 1) _hero.Critical += k * v;
      break;
    }
    case 184: if (countKind401Stacks() >= 1) _hero.Critical += v; break;
    // Night takes the second value and day the first, both in hundredths of a percent.
    case 419: acc.attackPercent += features().isNight() ? w / 100.0f : v / 100.0f; break;
    // Equipment and pet.
    case 230: case 231: case 359: {
      // Each type is tied to one equipment part. The bonus is a percentage of that piece's own
      // defence and health, rounded up for each piece and not scaled by stacks.
      const int part = type == 230 ? 5 : (type == 231 ? 2 : 3);
      for (const WornEquipment& piece : equipment().heroWornEquipment()) {
        if (piece.part != part) continue;
        _hero.Def += ceilInt(tv / 100.0f * piece.defence);
        _hero.MaxHp += ceilInt(tv / 100.0f * piece.hp);
      }
      break;
    }
    case 232:
      for (const WornEquipment& piece : equipment().heroWornEquipment()) {
        if (piece.part != 1) continue;
        _hero.MinAtk += ceilInt(tv / 100.0f * piece.atkMin);
        _hero.MaxAtk += ceilInt(tv / 100.0f * piece.atkMax);
      }
      break;
    case 233: case 420:
      if (combat().hasBattlePet()) {
        // Both types do the same with different units: 233 is in percent, 420 in hundredths of a
        // percent.
        const float f = type == 233 ? tv / 100.0f : tv / 10000.0f;
        for (const WornEquipment& piece : equipment().petWornEquipment()) {
          // Part 11 supplies attack, and parts 12 and 13 supply defence and health.
          if (piece.part == 11) {
            _hero.PetMinAtk += ceilInt(f * piece.atkMin);
            _hero.PetMaxAtk += ceilInt(f * piece.atkMax);
          } else if (piece.part == 12 || piece.part == 13) {
            _hero.PetDef += ceilInt(f * piece.defence);
            _hero.PetMaxHp += ceilInt(f * piece.hp);
          }
        }
      }
      break;
    case 236:
      if (combat().hasBattlePet()) {
        _hero.PetAtkSpeed += v / 100.0f;
        _hero.PetFightingMinAtk += ceilInt(combat().petMinAtkWithBuff() / 100.0f * tv2);
        _hero.PetFightingMaxAtk += ceilInt(combat().petMaxAtkWithBuff() / 100.0f * tv2);
      }
      break;
    case 355:
      if (tv2 == 3 && combat().hasBattlePet()) {
        const int a = static_cast<int>(combat().petRollAttack() * tv / 100.0f);
        // Goes through the accumulator, so effect 140 does not convert it. Only a third value of 7
        // has an effect here.
        if (a > 0 && tv3 == 7) acc.flatMagic += a;
      }
      break;
    // Flags.
    case 103: _hero.SuitsIsDecreased = true; break;
    case 119: _hero.WeakPointIsWeakness = true; break;
    case 122: _hero.FullAttributeWeakness = true; break;
    case 146: _hero.HeroDotHurtCanCritical = true; break;
    case 167: _hero.GreedyGold = true; break;
    case 168: _hero.GreedyExp = true; break;
    case 206: _hero.SensitiveSmell = true; break;
    // Shares its total with effect 421, but the value is in percent here and in hundredths of a
    // percent there.
    case 207: _hero.MasterOfEquipment = true; _hero.EquipProportionValue += v / 100.0f; break;
    case 208: _hero.TransformIntoWerewolf = true; acc.attackPercent += v; break;
    case 210: _hero.Invincible = true; break;
    case 211: _hero.MusicianSkillThreeActivate = true; break;
    case 214: _hero.Effect214Flag = true; break;
    case 215: _hero.Effect215Flag = true; break;
    case 238:
      _hero.FloraFlowerState = true;
      if (combat().hasBattlePet()) combat().petPlayAnimationOnce("attack2_flower", 0.2f);
      break;
    case 239:
      _hero.FloraBudState = true;
      if (combat().hasBattlePet()) combat().petPlayAnimationOnce("attack3_flower", 1.2f);
      break;
    case 240: _hero.Effect240Flag = true; break;
    case 309: _hero.UseSkillAntiInjury = true; break;
    case 327: _hero.MgcCanCrit = true; break;
    // Shields, set while adding and only when empty.
    case 127: case 158: case 201: case 202: case 209: case 237: case 302: case 303: {
      // Outside an adding pass the shields are left alone; otherwise each new sum would refill a
      // shield that damage had used up.
      if (!_addingPass) break;
      int* shield = nullptr;
      int amount = 0;
      switch (type) {
        case 127: shield = &_shields.BuffAddShield; amount = percentOf(tv, b.defence, 100); break;
        case 158: shield = &_shields.BuffAddShield2; amount = percentOf(tv, heroMaxHp(), 100); break;
        case 201: shield = &_shields.BuffAddShield3; amount = tv; break;
        case 202: shield = &_shields.BuffAddShield4; amount = tv; break;
        case 209: shield = &_shields.BuffAddShield5; amount = percentOf(tv, heroMaxHp(), 100); break;
        case 237:
          // This leaves only the inner switch. Without a pet, shield stays null and the check
          // below skips the write.
          if (!combat().hasBattlePet()) break;
          shield = &_shields.BuffAddShield6;
          amount = percentOf(tv, combat().petAttribute("atk_wood"), 100);
          break;
        case 302: shield = &_shields.BuffAddShield7; amount = percentOf(tv, heroMaxHp(), 100); break;
        default: shield = &_shields.BuffAddShield8; amount = percentOf(tv, heroMaxHp(), 100); break;
      }
      // A shield with points left is neither topped up nor replaced.
      if (shield != nullptr && *shield <= 0) *shield = amount;
      break;
    }
    // Lists, records and actions.
    case 115: case 133: if (tv != 0) _useRuneVector.push_back(tv); break;
    // Takes the rune id from the second value, unlike 115 and 133, which use the first.
    case 135: if (tv2 != 0) _useRuneVector.push_back(tv2); break;
    case 128:
      if (tv != 0) {
        // The value names a skill, and the id of each learned rune of that skill is added.
        for (RunesData* rune : SkillManager::getInstance()->getLearnedRunesOfSkill(tv)) {
          _useRuneVector.push_back(rune->getRuneId());
        }
      }
      break;
    // One slot per type, so the last such entry in the walk replaces any before it.
    case 322: _counterattack = makeBuff(buff.id, false); break;
    case 364: _counterattack2 = makeBuff(buff.id, false); break;
    case 335:
      _hero.Dodge += v;
      _hero.MpLossReduction += w / 100.0f;
      if (_addingPass) combat().refreshSkillBarCosts();
      break;
    case 307:
      if (combat().hasHero() && combat().hasMonster()) {
        int target = 0;
        // Looks for a held buff whose id is the first value and deals damage with that buff's
        // stack count. The search stops at the first match.
        for (const BuffPtr& other : _heroBuffs) {
          if (other->id == tv) {
            combat().monsterDealBuffDamageToHero(tv2, tv3, 1, other->stackCount);
            target = tv;
            break;
          }
        }
        // Queued even when the search finds nothing: the target is then 0, and only the buff
        // carrying this effect is removed.
        deferred307.push_back(target);
        deferred307.push_back(buff.id);
      }
      break;
    case 308:
      if (combat().hasMonster()) {
        // Searches the monster's buffs instead of the hero's, always passes a stack count of 1 and
        // queues no removal.
        for (const BuffPtr& other : _monsterBuffs) {
          if (other->id == tv) {
            combat().monsterDealBuffDamageToHero(tv2, tv3, 2, 1);
            break;
          }
        }
      }
      break;
    case 423:
      // Strengthens buffs that active drawings grant: for each listed id found in a drawing's map,
      // the j-th value of this buff applies to the j-th effect of the granted one.
      for (const DrawingGrant& drawing : features().activeDrawings()) {
        for (const std::string& idText : drawing.effect423Ids) {
          const auto found = drawing.buffs.find(std::atoi(idText.c_str()));
          if (found == drawing.buffs.end() || !found->second) continue;
          const BuffData& granted = *found->second;
          // A stack count below 1 counts as one stack, so the granted buff still contributes.
          const int n = granted.stackCount < 1 ? 1 : granted.stackCount;
          for (size_t j = 0; j < granted.target_type.size(); ++j) {
            if (j >= buff.target_value.size()) continue;
            const int u = scaleByStack(buff.target_value[j], buff.stackCount);
            switch (granted.target_type[j]) {
              // Two stacks, a base health of 5000 and a value of 100 add 2 * 5000 * 100 / 10000 =
              // 100.
              case 424: _hero.MaxHp += ceilInt(n * b.hp * u / 10000.0); break;
              case 425: acc.attackPercent += n * u / 100.0f; break;
              case 426: _hero.Mgc += ceilInt(n * u * b.mage / 10000.0); break;
              case 434: _hero.Critical += idiv(static_cast<long long>(n) * u, 100); break;
              default: break;
            }
          }
        }
      }
      break;
    // Types without a case add nothing here. Effects 140, 326, 343, 392 and 3017 also land here,
    // because updateBuffAttribute handles them after the walk.
    default:
      break;
  }
}

// Rebuilds the pet's values from its own list. Percentages are taken of the attributes the combat
// port reports, so they do not compound with each other or with flat bonuses.
void VornBuffManager::updatePetBuffAttribute()
{
  // Done before the early return, so that no bonuses remain once the list is empty or the pet is
  // gone.
  resetPetValues();
  if (_petBuffs.empty() || !combat().hasBattlePet()) {
    return;
  }
  float attackPercent = 0.0f;
  int flatAttack = 0, flatPenetrate = 0;
  std::array<int, 5> flatOf{};  // fire, water, wood, light, dark
  // The keys, flatOf and values share one element order; type - 59 indexes both the keys and the
  // values.
  const std::array<const char*, 5> keys = {"atk_fire", "atk_water", "atk_wood", "atk_light", "atk_dark"};
  std::array<int*, 5> values = {&_pet.PetCherubAtkFireAttr, &_pet.PetCherubAtkWaterAttr, &_pet.PetCherubAtkWoodAttr,
                                &_pet.PetCherubAtkOpticalAttr, &_pet.PetCherubAtkDarkAttr};
  // The first eleven slots match types 245 to 255 in order, so type 250 uses index 5. Types 3012
  // and 3014 take the fixed slots 11 and 12, so a new entry must not shift them.
  std::array<float*, 13> chances = {&_pet.PetTriggerChance245, &_pet.PetTriggerChance246, &_pet.PetTriggerChance247,
                                    &_pet.PetTriggerChance248, &_pet.PetTriggerChance249, &_pet.PetTriggerChance250,
                                    &_pet.PetTriggerChance251, &_pet.PetTriggerChance252, &_pet.PetTriggerChance253,
                                    &_pet.PetTriggerChance254, &_pet.PetTriggerChance255, &_pet.PetTriggerChance3012,
                                    &_pet.PetTriggerChance3014};
  CombatPort& pet = combat();
  for (const BuffPtr& buff : _petBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int type = buff->target_type[i];
      const int v = scaleByStack(buff->target_value[i], buff->stackCount);
      if (type == 51) attackPercent += v;
      else if (type == 56) _pet.PetCherubIgnoreDefence += idiv(static_cast<long long>(v) * pet.petAttribute("penetrate"), 100);
      else if (type >= 59 && type <= 63) *values[type - 59] += idiv(static_cast<long long>(v) * pet.petAttribute(keys[type - 59]), 100);
      else if (type == 69) for (int e = 0; e < 5; ++e) *values[e] += idiv(static_cast<long long>(v) * pet.petAttribute(keys[e]), 100);
      else if (type == 81) flatAttack += v;
      else if (type == 83) flatOf[3] += v;
      else if (type == 84) flatOf[1] += v;
      else if (type == 89) flatOf[0] += v;
      else if (type == 90) flatOf[2] += v;
      else if (type == 91) flatOf[4] += v;
      else if (type == 85) flatPenetrate += v;
      else if (type == 244) _pet.PassiveEnergyConservation += v / 100.0f;
      else if (type >= 245 && type <= 255) *chances[type - 245] += v / 100.0f;
      else if (type == 3012) *chances[11] += v / 100.0f;
      else if (type == 3014) *chances[12] += v / 100.0f;
    }
  }
  // Applied once with the sum of all type 51 entries, so truncation happens a single time: two
  // bonuses of 5 percent on an attack of 50 add 5, where one by one they would add 2 each.
  if (attackPercent != 0.0f) {
    const int percent = static_cast<int>(attackPercent);
    _pet.PetCherubMinAtk += idiv(static_cast<long long>(pet.petAttribute("atk_min")) * percent, 100);
    _pet.PetCherubMaxAtk += idiv(static_cast<long long>(pet.petAttribute("atk_max")) * percent, 100);
  }
  // The flat bonus raises minimum and maximum alike, so the spread between them stays the same.
  _pet.PetCherubMinAtk += flatAttack;
  _pet.PetCherubMaxAtk += flatAttack;
  _pet.PetCherubIgnoreDefence += flatPenetrate;
  for (int e = 0; e < 5; ++e) *values[e] += flatOf[e];
}
