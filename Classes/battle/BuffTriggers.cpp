// Buff effects that fire at moments of a fight: attacks, skill use, spent mana, hits, the pet.
#include "battle/VornBuffManager.h"

#include "data/RandomSource.h"
#include "state/GameController.h"

#include <algorithm>

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

// Takes long long so that a percentage times a large health value does not overflow an int before
// the division. The result is cut toward zero, and a zero divisor gives 0.
int idiv(long long a, long long b) { return b == 0 ? 0 : static_cast<int>(a / b); }
bool ready(const BuffData& buff) { return buff.cooldownLeft <= kEpsilon; }

RandomSource& rng() { return *RandomSource::getInstance(); }
// AUtils::getRandomNum (1, 100) at most the chance.
bool integerRoll(int chance) { return rng().getRandomNum(1, 100) <= chance; }
// A float in [0, 100) at most the chance.
bool floatRoll(int chance) { return rng().nextUInt32() / 4294967296.0f * 100.0f <= static_cast<float>(chance); }
// The chance is in ten-thousandths: 250 passes about 2.5 percent of the time.
bool tenThousandRoll(int chance) { return 1 + static_cast<int>(rng().nextUInt32() % 10000) <= chance; }
// Here the chance is a fraction, compared with a whole number from 0 to 99, and equality passes:
// 0.25 succeeds on 0 to 25. A chance of zero returns before a random number is drawn.
bool managerChance(float p)
{
  return p > kEpsilon && p * 100.0f >= static_cast<int>(rng().nextUInt32() / 4294967296.0f * 100.0f);
}

}  // namespace

// Exactly the given percentage counts as below: 30 of 100 health passes for 30.
bool VornBuffManager::healthBelowPercent(float percent) const
{
  return static_cast<float>(combat().monsterHp()) <= combat().monsterMaxHp() * percent / 100.0f;
}

void VornBuffManager::strikeExecute() { combat().heroStrike(100, 3, 2, false, 100, true); }

// Runs each effect entry of the hero's buffs once for an attack. The entry's type picks the case,
// and the same index in the three value lists supplies its numbers, so those lists must be at
// least as long as target_type. Most cases test the kind of attack first and roll last, so an
// attack that does not qualify draws no random number for them.
void VornBuffManager::triggerAttackEffects(bool skill, bool critical)
{
  CombatPort& c = combat();
  if (!c.hasHero()) {
    return;
  }
  const bool normal = !skill;
  const bool monsterFree = c.hasMonster() && !c.monsterBlocking();
  // The value says which attacks count: 0 for normal ones, 1 for skills, 2 for both.
  const auto selects = [&](int value) { return (value == 0 && normal) || (value == 1 && skill) || value == 2; };
  // Heals a percentage of maximum health: 5 with 2000 health gives 100.
  const auto heal = [&](int percent) { c.heroChangeHp(false, true, static_cast<float>(idiv(static_cast<long long>(percent) * heroMaxHp(), 100))); };
  // The target code is 0 for the monster, 1 for the hero and 2 for the pet; others do nothing.
  const auto byTarget = [&](int target, int id) {
    if (target == 0) addMonsterBuff(0, makeBuff(id, true));
    else if (target == 1) addBuff(id);
    else if (target == 2) addPetBuff(id);
  };
  // The effects below add buffs to the live list, so the walk uses a copy. A buff gained during
  // this attack therefore does not act until the next one.
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buffPtr : snapshot) {
    BuffData& buff = *buffPtr;
    for (size_t i = 0; i < buff.target_type.size(); ++i) {
      const int value = buff.target_value[i];
      const int value2 = buff.target_value2[i];
      const int value3 = buff.target_value3[i];
      const int scaled = scaleByStack(value, buff.stackCount);
      switch (buff.target_type[i]) {
        case 112: if (integerRoll(scaled)) triggerMonsterHotBuffAndSkillDot(); break;
        case 113:
          // The cooldown is tested before the roll and restarts only on success, so a failed roll
          // leaves the buff ready for the next attack.
          if (ready(buff) && integerRoll(scaled)) {
            addMonsterBuff(value2);
            restartBuffCooldown(buff);
          }
          break;
        case 314:
          // One counter serves all entries of this type, and it also grows while the monster is
          // absent or blocking. It returns to 0 before the roll, so a failed roll uses up the
          // collected attacks as well.
          _frozenBallAttackCount += 1;
          if (monsterFree && _frozenBallAttackCount >= value3) {
            _frozenBallAttackCount = 0;
            if (integerRoll(value)) c.monsterFreeze(static_cast<float>(value2));
          }
          break;
        case 315:
          if (skill && c.hasMonster() && integerRoll(value)) {
            c.showBuffEffect(buff, true, "");
            c.heroStrike(value2, value3, 1, false, 100, true);
          }
          break;
        case 324:
          if (monsterFree && healthBelowPercent(static_cast<float>(value3))) {
            c.showBuffEffect(buff, true, "");
            strikeExecute();
          }
          break;
        case 325:
          if (normal && monsterFree && floatRoll(value)) {
            c.playSound(99);
            c.showBuffEffect(buff, true, "trigger");
            strikeExecute();
          }
          break;
        case 332: if (normal && c.hasMonster()) addMonsterBuff(0, makeBuff(value, true)); break;
        case 334:
          if (skill) {
            for (int id : {value, value2, value3}) if (id != 0) addBuff(id);
          }
          break;
        case 362: if (selects(value)) heal(value2); break;
        case 365: if (normal && c.hasMonster() && floatRoll(value)) c.heroStrike(value2, value3, 1, false, 100, true); break;
        case 366: if (selects(value)) byTarget(value2, value3); break;
        case 368:
          if (normal && floatRoll(value)) {
            int change = idiv(static_cast<long long>(value2) * heroMaxMp(), 100);
            // Keeps a drain from taking more mana than the hero has. With 30 mana, a maximum of
            // 200 and a value of -20, the change of -40 becomes -30.
            if (change < 0 && change + c.heroMp() < 1) change = -c.heroMp();
            c.heroChangeMp(change, false, true);
          }
          break;
        case 376:
          if (normal && floatRoll(value)) {
            for (int id : {value2, value3}) if (id != 0) addBuff(id);
          }
          break;
        case 378:
          if (normal && c.hasMonster() && floatRoll(value)) {
            for (int id : {value2, value3}) if (id != 0) addMonsterBuff(id);
          }
          break;
        case 380:
          if (skill && integerRoll(value)) {
            for (int id : {value2, value3}) if (id != 0) addBuff(id);
          }
          break;
        case 388: if (skill && integerRoll(value)) c.heroStrike(value2, value3, 3, false, 100, true); break;
        case 390: if (skill && critical && integerRoll(value)) heal(value2); break;
        case 398:
          if (normal && monsterFree && floatRoll(value)) {
            c.playSound(99);
            c.showBuffEffect(buff, true, "trigger");
            strikeExecute();
            // Restores a share of what is missing, read after the strike. With 400 of 1000 health
            // and a value of 10 this gives 60; at full health it is 0 and the call is skipped.
            const int hp = idiv(static_cast<long long>(heroMaxHp() - c.heroHp()) * value2, 100);
            const int mp = idiv(static_cast<long long>(heroMaxMp() - c.heroMp()) * value3, 100);
            if (hp > 0) c.heroChangeHp(false, true, static_cast<float>(hp));
            if (mp > 0) c.heroChangeMp(mp, false, true);
          }
          break;
        case 399:
          if (normal && monsterFree && floatRoll(value)) {
            c.playSound(99);
            c.showBuffEffect(buff, true, "trigger");
            strikeExecute();
            addBuff(value2);
          }
          break;
        case 404:
          if (monsterFree && healthBelowPercent(static_cast<float>(value3))) {
            c.showBuffEffect(buff, true, "");
            strikeExecute();
            c.heroHeal(idiv(static_cast<long long>(heroMaxHp()) * value3, 100));
          }
          break;
        case 405: if (normal && integerRoll(value)) heal(value2); break;
        case 406:
          if (skill && c.hasMonster() && integerRoll(value)) {
            for (int id : {value2, value3}) if (id != 0) addMonsterBuff(id);
          }
          break;
        case 422:
          if (skill && tenThousandRoll(value3)) {
            const StrikeResult first = c.heroStrike(value / 100, 2, 3, false, 100, true);
            // The second strike depends on the first one's result: outcomes 1 and 6 cancel it.
            if (first.outcome != 1 && first.outcome != 6) c.heroStrike(value2 / 100, 1, 1, false, 100, true);
          }
          break;
        case 440: if (selects(value) && tenThousandRoll(value2)) addMonsterBuff(0, makeBuff(value3, true)); break;
        default: break;
      }
    }
  }
}

// The first entry of effect 213 with a non-zero value decides alone. If its buff is still cooling
// down, the function ends without looking at later buffs. The granted record takes its first value
// from pet skill 1091 when that skill is found.
void VornBuffManager::triggerSkillUseBuff()
{
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 213) continue;
      if (!ready(*buff)) return;
      if (buff->target_value[i] == 0) continue;
      BuffPtr record = makeBuff(buff->target_value[i], false);
      std::vector<PetSkillValues> skills;
      if (const PetSkillValues* skill = petSkill(1091, skills); skill != nullptr && !record->target_value.empty()) {
        record->target_value[0] = skill->value(0);
      }
      addBuff(0, record);
      restartBuffCooldown(*buff);
      return;
    }
  }
}

// Spent mana adds up in two totals, and only spentManaForPet is paid out here. It grows even
// without a pet, so mana spent earlier counts once a pet with effect 356 is there.
void VornBuffManager::addLoseMp(int mana)
{
  _shields.LoseMp += mana;
  _shields.spentManaForPet += mana;
  if (_petBuffs.empty() || !combat().hasBattlePet()) {
    return;
  }
  for (const BuffPtr& buff : _petBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      // Each entry pays out at most once per call and keeps the rest. With a price of 50 and a
      // total of 120, one payout leaves 70, and the next call can pay again.
      if (buff->target_type[i] == 356 && buff->target_value[i] <= _shields.spentManaForPet) {
        _shields.spentManaForPet -= buff->target_value[i];
        combat().petAddSkillBean(buff->target_value2[i]);
      }
    }
  }
}

// Every entry of effect 108 makes its own roll, and the last success sets the rate; rates are not
// added. A value of 150 gives 1.5, and no success gives 0.
float VornBuffManager::rollExtraStrike()
{
  float answer = 0.0f;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 108 && integerRoll(buff->target_value[i])) answer = buff->target_value2[i] / 100.0f;
    }
  }
  return answer;
}

// Gives 1 on any success, otherwise 0. Each success spends its buff's cooldown at once, so call
// this only when the answer will be used.
float VornBuffManager::rollCounterStrike()
{
  float answer = 0.0f;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 126 && ready(*buff) && integerRoll(buff->target_value[i])) {
        restartBuffCooldown(*buff);
        answer = 1.0f;
      }
    }
  }
  return answer;
}

// Only reads the gold; payExtraStrikeGold takes it. The rate of effect 106 counts only while the
// gold covers the cost, with the last entry winning, but GoldGuardBonus is added in either case.
float VornBuffManager::getExtraStrikeGoldBonus() const
{
  float a = 0.0f;
  GameController* game = GameController::getInstance();
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 106) continue;
      if (_hero.GoldGuardCost > 0 && game->getGold(game->getChooseVornMode()) >= _hero.GoldGuardCost) {
        a = buff->target_value2[i] / 100.0f;
      }
    }
  }
  return a + _hero.GoldGuardBonus;
}

// Repeats the test of getExtraStrikeGoldBonus, so the cost is taken in full or not at all and does
// not push the gold below zero.
void VornBuffManager::payExtraStrikeGold()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  if (_hero.GoldGuardCost >= 1 && game->getGold(mode) >= _hero.GoldGuardCost) {
    game->addGold(mode, -_hero.GoldGuardCost);
  }
}

float VornBuffManager::getEffect124Value() const
{
  float value = 0.0f;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 124) value = buff->target_value[i] / 100.0f;
    }
  }
  return value;
}

// The last successful entry supplies both the rate and the monster buff, though each success
// restarts its own buff's cooldown. The monster buff is added once, after the loop.
float VornBuffManager::rollEffect110()
{
  float answer = 0.0f;
  int monsterBuffId = 0;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 110 || i >= buff->target_value.size()) continue;
      if (ready(*buff) && integerRoll(buff->target_value[i])) {
        restartBuffCooldown(*buff);
        // A record built short of its parallel lists takes no rate and no monster buff.
        monsterBuffId = i < buff->target_value3.size() ? buff->target_value3[i] : 0;
        answer = i < buff->target_value2.size() ? buff->target_value2[i] / 100.0f : 0.0f;
      }
    }
  }
  if (monsterBuffId != 0) addMonsterBuff(monsterBuffId);
  return answer;
}

float VornBuffManager::takeEffect117()
{
  float x = 0.0f;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 117 && ready(*buff)) {
        restartBuffCooldown(*buff);
        x = buff->target_value[i] / 100.0f;
      }
    }
  }
  // The rate is multiplied by the stack count: a value of 20 with 3 stacks gives 0.6. With no
  // stacks the result is 0, although the cooldown has already been spent.
  return x > kEpsilon ? x * countKind401Stacks() : x;
}

// The first buff with effect 211 decides; if it is cooling down, nothing happens at all. The first
// entry of each of its three lists is the id of a buff to give, and unknown ids are passed over.
void VornBuffManager::triggerMusicianBuffs()
{
  if (!_hero.MusicianSkillThreeActivate || _hero.Effect216Count != 0) return;
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    if (!buff->hasEffect(211)) continue;
    if (!ready(*buff)) return;
    std::vector<PetSkillValues> skills;
    const PetSkillValues* skill = petSkill(1093, skills);
    for (int list = 0; list < 3; ++list) {
      const std::vector<int>& values = list == 0 ? buff->target_value : list == 1 ? buff->target_value2 : buff->target_value3;
      const int id = values.empty() ? 0 : values.front();
      if (!BuffTables::isKnownId(id)) continue;
      BuffPtr record = makeBuff(id, false);
      // Pet skill 1093 shapes the record by its first effect: 210 takes a new duration, 11 a new
      // value and 51 both. Without the skill the record's own numbers stand.
      if (skill != nullptr && !record->target_type.empty()) {
        const int first = record->target_type.front();
        if (first == 210) record->timer_value = skill->value(0);
        if (first == 11) record->target_value[0] = skill->value(1);
        if (first == 51) {
          record->target_value[0] = skill->value(2);
          record->timer_value = skill->value(0);
        }
      }
      addBuff(0, record);
      restartBuffCooldown(*buff);
    }
    // Added in every run that gets past the cooldown test, whatever the three ids gave.
    addBuff(5910069);
    return;
  }
}

// Gives a buff while the hero's health is at or below a threshold from pet skill 1095, and takes
// it away above that. The cooldown is tested first, so while it runs the buff is neither given nor
// removed.
void VornBuffManager::triggerLowHealthPetBuff()
{
  if (!_hero.Effect215Flag || !combat().hasBattlePet()) return;
  std::vector<PetSkillValues> skills;
  const PetSkillValues* skill = petSkill(1095, skills);
  const int threshold = skill != nullptr ? skill->value(0) : 0;
  const int amount = skill != nullptr ? skill->value(1) + (features().raceInUse() == 2 ? skill->value(2) : 0) : 0;
  const int maxHp = heroMaxHp();
  // Health in percent: 300 of 1000 gives (1 - 0.7) * 100 = 30, which grants the buff at a
  // threshold of 40. The test on maxHp avoids a division by zero.
  const float health = maxHp > 0 ? (1.0f - static_cast<float>(maxHp - combat().heroHp()) / maxHp) * 100.0f : 0.0f;
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    if (!buff->hasEffect(215)) continue;
    if (!ready(*buff)) return;
    if (threshold < health) {
      // Searches by effect type instead of id, so it relies on 212 being the first effect of the
      // granted buff.
      removeBuff(0, 212);
      return;
    }
    const int id = buff->target_value.empty() ? 0 : buff->target_value.front();
    if (BuffTables::isKnownId(id)) {
      BuffPtr record = makeBuff(id, false);
      if (!record->target_value.empty()) record->target_value[0] = amount;
      addBuff(0, record);
      restartBuffCooldown(*buff);
    }
    return;
  }
}

// Effect 367 fires when the hero's health in percent is at or below the buff's first value, scaled
// by stacks. The first entry of target_value2 picks the monster (0), hero (1) or pet (2), and that
// of target_value3 is the buff id. The cooldown restarts even if the target code matches none of
// them.
void VornBuffManager::triggerLowHealthBuff()
{
  if (!combat().hasHero()) return;
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 367 || !ready(*buff)) continue;
      const int maxHp = heroMaxHp();
      const float percent = maxHp > 0 ? static_cast<float>(combat().heroHp()) / maxHp * 100.0f : 0.0f;
      if (percent <= getFirstEffectValue(*buff, 0)) {
        const int id = buff->target_value3.empty() ? 0 : buff->target_value3.front();
        const int target = buff->target_value2.empty() ? 0 : buff->target_value2.front();
        if (target == 0) addMonsterBuff(0, makeBuff(id, true));
        else if (target == 1) addBuff(id);
        else if (target == 2) addPetBuff(id);
        restartBuffCooldown(*buff);
      }
    }
  }
}

// Skill 1091 gives value(1) for each 100 health lost, with the fraction cut off: 450 lost and a
// value of 3 give 13. With the skill the result is at least 1, even at full health; 0 means the
// skill was not found.
int VornBuffManager::getLostHealthPetBonus() const
{
  std::vector<PetSkillValues> skills;
  const PetSkillValues* skill = petSkill(1091, skills);
  if (skill == nullptr) return 0;
  const double lost = static_cast<double>(heroMaxHp() - combat().heroHp());
  return std::max(1, static_cast<int>(lost / 100.0 * skill->value(1)));
}

// Called by updateBuffCooldowns when a pet cooldown reaches 0. If the pet or hero is absent, or
// the hero's status is not 3, the cooldown is not restarted, and since a cooldown at 0 does not
// end again, the effect rests until restartEffect3015Cooldowns starts it.
void VornBuffManager::onPetCooldownEnded(BuffData& buff)
{
  for (size_t i = 0; i < buff.target_type.size(); ++i) {
    if (buff.target_type[i] != 3015) continue;
    if (!combat().hasBattlePet() || !combat().hasHero() || combat().heroStatus() != 3) continue;
    BuffPtr record = makeBuff(buff.target_value2[i], false);
    if (i < record->target_value.size()) {
      // The value is a percentage of the pet's energy: 50 with an energy of 80 gives 40.
      record->target_value[i] = static_cast<int>(buff.target_value[i] / 100.0f * combat().petEnergy());
    }
    addBuff(0, record);
    // A lucky roll grants the buff a second time, through a clone so that the two adds do not
    // share one record.
    if (managerChance(_pet.PetTriggerChance3014)) addBuff(0, record->clone());
    restartBuffCooldown(buff);
  }
}

void VornBuffManager::restartEffect3015Cooldowns()
{
  for (const BuffPtr& buff : _petBuffs) {
    if (buff->hasEffect(3015)) restartBuffCooldown(*buff);
  }
}

void VornBuffManager::triggerPetAttackEffects()
{
  // The order is fixed: types 245 to 255 sit at index type - 245, so 250 reads index 5, and 3012
  // comes last at 11. A new type needs its place here and in the lookup below.
  const float chances[12] = {_pet.PetTriggerChance245, _pet.PetTriggerChance246, _pet.PetTriggerChance247,
                             _pet.PetTriggerChance248, _pet.PetTriggerChance249, _pet.PetTriggerChance250,
                             _pet.PetTriggerChance251, _pet.PetTriggerChance252, _pet.PetTriggerChance253,
                             _pet.PetTriggerChance254, _pet.PetTriggerChance255, _pet.PetTriggerChance3012};
  bool passed[12];
  // Each chance is rolled once per attack, before the loop, so all buffs with the same effect
  // succeed or fail together.
  for (int k = 0; k < 12; ++k) passed[k] = managerChance(chances[k]);
  const BuffList snapshot = _petBuffs;
  for (const BuffPtr& buff : snapshot) {
    if (!ready(*buff)) continue;
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      const int type = buff->target_type[i];
      if (type >= 245 && type <= 255 && passed[type - 245]) {
        if (buff->target_value2[i] != 0) addMonsterBuff(buff->target_value2[i]);
      } else if (type == 3012 && passed[11] && combat().hasBattlePet()) {
        BuffPtr record = makeBuff(buff->target_value2[i], true);
        std::vector<PetSkillValues> skills;
        if (const PetSkillValues* skill = petSkill(1141, skills); skill != nullptr) {
          if (i < record->target_value.size()) record->target_value[i] = skill->value(2);
          if (i < record->target_value2.size()) record->target_value2[i] = skill->value(1);
          addMonsterBuff(0, record);
          if (managerChance(_pet.PetTriggerChance3014)) addMonsterBuff(0, record->clone());
        }
        // Restarted even when skill 1141 is missing and no monster buff was added. Effects 245 to
        // 255 do not restart the cooldown here.
        restartBuffCooldown(*buff);
      }
    }
  }
}

// Works only while some pet buff has effect 358, the one whose removal ends the transformation.
// Each entry of effect 357 then grants a buff, whose first value comes from the pet skill that
// names this buff's id in value(5).
void VornBuffManager::grantPetEffect357Buffs()
{
  if (!combat().hasBattlePet()) return;
  const bool transformed = std::any_of(_petBuffs.begin(), _petBuffs.end(), [](const BuffPtr& b) { return b->hasEffect(358); });
  if (!transformed) return;
  const std::vector<PetSkillValues> skills = features().battlePetSkills();
  BuffList kept;
  const BuffList snapshot = _petBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 357) continue;
      BuffPtr record = makeBuff(buff->target_value2[i], false);
      for (const PetSkillValues& skill : skills) {
        if (skill.value(5) == buff->id && !record->target_value.empty()) record->target_value[0] = skill.value(0);
      }
      // The value selects the receiver: 1 is the hero, 2 the pet, anything else the monster.
      // Records for the pet wait in kept and are added after the walk.
      const int how = buff->target_value[i];
      if (how == 1) addBuff(0, record);
      else if (how == 2) kept.push_back(record);
      else addMonsterBuff(0, record);
    }
  }
  for (const BuffPtr& record : kept) addPetBuff(0, record);
}

// Called about once a second by tickMonsterBuffs. Effect 214 puts a buff on the monster, with pet
// skill 1092 setting both its strength and its stack limit.
void VornBuffManager::triggerOneSecondPetEffects()
{
  const BuffList snapshot = _heroBuffs;
  for (const BuffPtr& buff : snapshot) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 214 || !ready(*buff) || !BuffTables::isKnownId(buff->target_value[i])) continue;
      BuffPtr record = makeBuff(buff->target_value[i], true);
      std::vector<PetSkillValues> skills;
      if (const PetSkillValues* skill = petSkill(1092, skills); skill != nullptr) {
        if (!record->target_value.empty()) record->target_value[0] = skill->value(0);
        record->stacking_time = skill->value(1);
      }
      addMonsterBuff(0, record);
      restartBuffCooldown(*buff);
    }
  }
  const BuffList monsterBuffs = _monsterBuffs;
  for (const BuffPtr& buff : monsterBuffs) {
    for (int type : buff->target_type) {
      // Adding the buff's own id again makes a stackable one gain a stack and restart its timer
      // each second, up to its limit. addMonsterBuff changes the live list, hence the copy above.
      if (type == 394 || type == 395) addMonsterBuff(buff->id);
    }
  }
}

// Grants one buff at most: the first entry of effect 240 with a known id wins. Returning right
// after addBuff also means that the walk over the live list never continues once the list may have
// changed.
void VornBuffManager::triggerFourSecondPetEffects()
{
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 240 || !BuffTables::isKnownId(buff->target_value[i])) continue;
      BuffPtr record = makeBuff(buff->target_value[i], false);
      std::vector<PetSkillValues> skills;
      if (const PetSkillValues* skill = petSkill(1125, skills); skill != nullptr && !record->target_value.empty()) {
        record->target_value[0] = skill->value(0);
      }
      addBuff(0, record);
      return;
    }
  }
}
