// The blow of a naga race skill: every effect id of the skill's buffs is one action.
#include "actors/FightRandom.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "hero/NagaSkillData.h"
#include "hero/ZevuziDodOrazeru.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// A column shorter than target_type reads as 0 at the positions it lacks, so the value columns
// need not have equal lengths.
int at(const std::vector<int>& values, size_t i) { return i < values.size() ? values[i] : 0; }

// Empty pieces are dropped, so "12;;34" gives 12 and 34, and an empty text gives no ids and thus
// no effects.
std::vector<int> splitIds(const std::string& text)
{
  std::vector<int> ids;
  std::stringstream stream(text);
  std::string piece;
  while (std::getline(stream, piece, ';')) {
    if (!piece.empty()) ids.push_back(std::atoi(piece.c_str()));
  }
  return ids;
}

// Keeps a part that is not above zero from lowering a sum or turning a heal into a loss.
int positive(int amount) { return amount > 0 ? amount : 0; }

bool killed(int result) { return result == 1 || result == 6; }

// Effects whose meaning is open are skipped; each is logged once.
void logUndefinedOnce(int effect)
{
  static std::set<int> logged;
  if (logged.insert(effect).second) cocos2d::log("naga effect %d has no defined action; skipped", effect);
}

}  // namespace

// Walks the buffs of the current naga skill and carries out each target_type in order. The result
// is the critical flag of the last effect that set it, because later effects overwrite it rather
// than add to it.
bool Hero::triggerNagaSkillHurt()
{
  if (!_currentNagaSkill) return false;
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  if (!race || race->race != ZevuziDodOrazeru::kNagaRace) return false;
  std::vector<BuffPtr> records;
  // The records are made before the first effect runs, so the loop below does not read
  // _currentNagaSkill again.
  for (int id : splitIds(_currentNagaSkill->buffId)) records.push_back(makeBuff(id));
  VornBuffManager* b = VornBuffManager::getInstance();
  bool critical = false;
  // Here the fourth argument is false; doubleStrike passes true and lands the damage itself
  // through beAttack.
  const auto hit = [this](int percent, int kind, int base) { return computeMagicDamage(percent, kind, base, false, 0, 1); };
  // Looked up anew on each call and 0 without a monster, so effects that run after a kill can
  // still ask.
  const auto stacks = [this]() {
    Skill* dot = _fightMonster ? _fightMonster->findRunningSkill(1, 2011) : nullptr;
    return dot ? dot->triggerNum : 0;
  };
  // Both parts computed without intake and dealt as one blow; a plain hit without 2011 stacks.
  const auto doubleStrike = [&](int p1, int k1, int p2, int k2) {
    // Without stacks the second percent and kind go unused. The return value tells whether the
    // double blow was dealt, not whether it killed.
    if (stacks() <= 0 || !_fightMonster) {
      critical = hit(p1, k1, 1).critical;
      return false;
    }
    const EffectHit a = computeMagicDamage(p1, k1, 1, true, 0, 1);
    const EffectHit c = computeMagicDamage(p2, k2, 1, true, 0, 1);
    // Each part is clamped before adding: physical parts of 120 and -1 give 120, not 119. A sum of
    // 0 is then replaced by kNoDamage.
    int physical = positive(a.physical) + positive(c.physical);
    int magic = positive(a.magic) + positive(c.magic);
    if (physical == 0) physical = kNoDamage;
    if (magic == 0) magic = kNoDamage;
    critical = a.critical || c.critical;
    if (_fightMonster->beAttack(physical, magic, 2, 0, critical) != 0) handleMonsterDead();
    return true;
  };
  // Integer division drops the rest: 90 physical and 45 magic at 20 percent heal 27, while a total
  // of 4 heals 0, which is why the callers test the share first.
  const auto healShare = [this](const EffectHit& h, int percent) {
    return (positive(h.physical) + positive(h.magic)) * percent / 100;
  };
  for (const BuffPtr& record : records) {
    const BuffData& g = *record;
    for (size_t i = 0; i < g.target_type.size(); ++i) {
      // The three values belong to the effect at the same position i. What each one means depends
      // on the case.
      const int tv = at(g.target_value, i);
      const int tv2 = at(g.target_value2, i);
      const int tv3 = at(g.target_value3, i);
      switch (g.target_type[i]) {
        case 301: critical = hit(tv, tv2, 1).critical; break;
        case 305:
        case 306:
        case 318:
        case 329:
        case 394:
        case 395: b->addMonsterBuff(0, record); break;
        case 319:
          recoverHp(getMaxHp() * tv / 100);
          b->combat().showBuffEffect(*record, false, "");
          break;
        case 321: {
          critical = hit(tv, tv2, 3).critical;
          if (tv3 != 0) b->addMonsterBuff(0, makeBuff(tv3));
          break;
        }
        case 323:
        case 382: {
          // The two types differ just in the base argument. Here tv3 is a percentage of maximum
          // mana, so 10 of 240 gives back 24.
          const EffectHit h = hit(tv, tv2, g.target_type[i] == 323 ? 3 : 1);
          critical = h.critical;
          if (killed(h.result)) recoverMp(getMaxMp() * tv3 / 100);
          break;
        }
        case 331: {
          const EffectHit h = hit(tv, tv2, 3);
          critical = h.critical;
          b->combat().showBuffEffect(*record, true, "");
          if (healShare(h, tv3) >= 1) recoverHp(healShare(h, tv3));
          break;
        }
        case 333: {
          const EffectHit h = hit(tv, tv2, 1);
          critical = h.critical;
          if (h.critical && healShare(h, tv3) >= 1) recoverHp(healShare(h, tv3));
          break;
        }
        case 336: {
          // The columns shift for this type: the kind is fixed at 1, tv2 is the heal share and tv3
          // the id of a buff for the hero.
          const EffectHit h = hit(tv, 1, 1);
          critical = h.critical;
          if (healShare(h, tv2) > 0) recoverHp(healShare(h, tv2));
          b->addBuff(0, makeBuff(tv3));
          break;
        }
        case 337: {
          critical = hit(tv, tv2, 1).critical;
          // Set after the hit, so the hit above is computed before the flag is raised.
          b->setNextCrit(true);
          break;
        }
        case 338: {
          const EffectHit h = hit(tv, tv2, 1);
          critical = h.critical;
          if (h.critical) b->addMonsterBuff(0, makeBuff(tv3));
          break;
        }
        case 339: (void)doubleStrike(tv, tv2, tv3, 1); break;
        case 344: {
          critical = hit(tv, tv2, 1).critical;
          if (tv3 != 0) b->addMonsterBuff(0, makeBuff(tv3));
          break;
        }
        case 360: {
          const EffectHit h = hit(tv, tv2, 1);
          critical = h.critical;
          // A flat amount of mana, unlike the percentage that types 323 and 382 take from the same
          // column.
          if (killed(h.result)) recoverMp(tv3);
          break;
        }
        case 361:
          for (int id : {tv, tv2, tv3}) {
            if (id == 0) continue;
            BuffPtr extra = makeBuff(id);
            // An id of 0 in the record counts as not found, and makeBuff is asked again with its
            // second argument set.
            if (extra->id == 0) extra = makeBuff(id, true);
            b->addMonsterBuff(0, extra);
          }
          break;
        case 363:
          if (b->findBuff(tv)) {
            if (tv2 != 0) b->addMonsterBuff(tv2);
            if (tv3 != 0) b->addMonsterBuff(tv3);
          }
          break;
        case 369: {
          // The temporary record's values at this position; a shorter record deals nothing.
          bool found = false;
          // tv is a buff id looked for on the monster: tv2 names the record to strike with when it
          // is there, tv3 when it is not.
          for (const BuffPtr& buff : b->getMonsterBuffs()) found = found || buff->id == tv;
          const int other = found ? tv2 : tv3;
          if (other == 0) break;
          BuffPtr temp = makeBuff(other);
          if (i < temp->target_value.size() && i < temp->target_value2.size()) {
            critical = hit(temp->target_value[i], temp->target_value2[i], 1).critical;
          } else {
            logUndefinedOnce(369);
          }
          break;
        }
        case 370: {
          int cost = getMaxHp() * tv / 100;
          // The cost leaves at least one point: with 1000 maximum and 200 current health, 30
          // percent asks for 300 and takes 199. At 1 health it takes nothing.
          if (cost >= getHp()) cost = getHp() - 1;
          if (cost < 1) cost = 0;
          (void)changeHp(static_cast<float>(-cost), false, true);
          b->addBuff(0, record);
          break;
        }
        case 384:
        case 393: {
          const EffectHit h = hit(tv, tv2, g.target_type[i] == 393 ? 3 : 1);
          critical = h.critical;
          if (killed(h.result)) recoverHp(getMaxHp() * tv3 / 100);
          break;
        }
        case 385: {
          // The first active buff naming itself at this position tops up shield 9 by its share.
          for (const BuffPtr& own : b->getHeroBuffs()) {
            if (i >= own->target_value.size() || own->id != own->target_value[i]) continue;
            const int shield = b->getBuffAddShield9();
            if (shield > 0 && i < own->target_value2.size()) {
              // A shield of 50 with 80 magic and a share of 25 becomes 70. Without a shield
              // nothing is added, and the search still ends at this first match.
              b->setBuffAddShield9(shield + getMgc() * own->target_value2[i] / 100);
            }
            break;
          }
          break;
        }
        case 400:
          if (doubleStrike(tv, 1, tv2, 1)) recoverHp(getMaxHp() * tv3 / 100);
          break;
        case 401:
          (void)doubleStrike(tv, 1, tv2, 1);
          // doubleStrike sets critical in both of its branches, so this follow-up also works after
          // a plain hit.
          if (critical) (void)hit(tv3, 1, 1);
          break;
        case 407: {
          b->setCritical(b->getCritical() + tv);
          const EffectHit h = hit(tv2, 1, 1);
          if (h.critical && positive(h.physical) * tv3 / 100 > 0) recoverHp(positive(h.physical) * tv3 / 100);
          // Takes back the same tv from the present value instead of restoring a saved one, so a
          // change made during the hit is kept.
          b->setCritical(b->getCritical() - tv);
          break;
        }
        case 408: {
          critical = hit(tv, 1, 1).critical;
          b->setNextCrit(true);
          if (tv2 >= fightrandom::percent()) (void)computeMagicDamage(tv3, 1, 4, false, 100, 1);
          break;
        }
        case 409: {
          critical = hit(tv, tv2, 1).critical;
          b->setNextCrit(true);
          b->setNextSkillDamage(static_cast<float>(tv3) / 100.0f);
          break;
        }
        // A type not listed above puts the whole record on the hero, once for each position that
        // holds such a type.
        default: b->addBuff(0, record); break;
      }
    }
  }
  return critical;
}
