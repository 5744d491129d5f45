// Removal, the monster and pet lists, timers, trigger countdowns and the small list queries.
#include "battle/VornBuffManager.h"

#include <algorithm>

namespace {

// This is the float machine epsilon. A cooldown or rate at or below it counts as zero, so rounding
// residue does not keep a value alive.
constexpr float kEpsilon = 1.1920929e-7f;


}  // namespace

// The two arguments are alternatives, tested in one pass: the first record that matches either of
// them is taken, and one call removes one record. An effect type is compared with a record's first
// entry only, so a buff that carries it second is not found this way.
void VornBuffManager::removeBuff(int id, int effectType)
{
  // A zero id or effect type matches nothing: records without entries, or with the neutral
  // entry of an unreadable row, are not taken for another buff.
  BuffPtr buff;
  for (const BuffPtr& candidate : _heroBuffs) {
    if ((id != 0 && candidate->id == id) ||
        (effectType != 0 && !candidate->target_type.empty() && candidate->target_type.front() == effectType)) {
      buff = candidate;
      break;
    }
  }
  if (!buff) {
    return;
  }
  // These shield amounts belong to a buff id, while those in the loop below belong to an effect
  // type. One record can clear values in both places.
  switch (buff->id) {
    case 5080027: _shields.BuffAddShield = 0; break;
    case 5080058: _shields.BuffAddShield2 = 0; break;
    case 5910062: _shields.BuffAddShield3 = 0; break;
    case 5910063: _shields.BuffAddShield4 = 0; break;
    case 5910065: _shields.BuffAddShield5 = 0; break;
    case 5080094: _shields.BuffAddShield6 = 0; break;
    default: break;
  }
  for (size_t i = 0; i < buff->target_type.size(); ++i) {
    switch (buff->target_type[i]) {
      case 238: case 239:
        if (combat().hasBattlePet() && combat().petActState() != 2) combat().petRunIdle();
        break;
      case 302: _shields.BuffAddShield7 = 0; break;
      case 303: _shields.BuffAddShield8 = 0; break;
      case 326: _shields.BuffAddShield9 = 0; break;
      case 343: case 392: _shields.BuffAddShield10 = 0; break;
      case 3017: _shields.BuffAddShield11 = 0; break;
      // This strike fires because the buff leaves, so a buff that runs out in tickSecondTimers
      // triggers it too. Functions here that call eraseRecord themselves, such as clearSecondsList
      // and countDownStepBuffs, skip this whole switch.
      case 320:
        if (combat().hasHero()) combat().heroStrike(buff->target_value2[i], buff->target_value3[i], 3, false, 0, true);
        break;
      case 335:
        // Takes back this buff's share as a fraction: a scaled value of 15 lowers the reduction by
        // 0.15. The next line turns a negative or tiny remainder into exactly 0 before the skill
        // costs are shown again.
        _hero.MpLossReduction -= scaleByStack(buff->target_value2[i], buff->stackCount) / 100.0f;
        if (_hero.MpLossReduction <= kEpsilon) _hero.MpLossReduction = 0.0f;
        combat().refreshSkillBarCosts();
        break;
      default:
        break;
    }
  }
  // The local pointer keeps the record alive while both lists drop it. The shield refresh and the
  // new sum must follow the erasing, or they would still see the removed buff.
  updateHeroBuffIcon(2, *buff);
  eraseRecord(_heroBuffs, buff.get());
  eraseRecord(_secondsBuffs, buff.get());
  refreshShieldState();
  updateBuffAttribute(false, nullptr);
}

// A given record wins over the id, which is why callers that shaped their own record pass 0. With
// no record, one is built from the id.
void VornBuffManager::addMonsterBuff(int id, BuffPtr record)
{
  if (!record) {
    record = makeBuff(id, true);
  }
  // Timer type 8 takes effect at once and is never put in the list, so there is nothing to remove
  // later.
  if (record->timer_type == 8) {
    applyInstantBuff(0, *record);
    return;
  }
  BuffPtr old;
  for (const BuffPtr& buff : _monsterBuffs) {
    if (buff->id == record->id) {
      old = buff;
      break;
    }
  }
  // A stackable buff keeps its old record and effect values; only the count and timer change. The
  // count grows by at least 1 and stops at stacking_time: with a cap of 5, a count of 3 and a new
  // record with count 0 give 4, and a count of 5 stays 5.
  if (old && old->stacking_time != 0) {
    old->stackCount = std::min(old->stackCount + (record->stackCount >= 1 ? record->stackCount : 1), old->stacking_time);
    old->timer_value = record->timer_value;
    updateMonsterBuffIcon(1, *old);
    updateMonsterBuffAttribute(true);
    combat().showBuffEffect(*record, true, "");
    return;
  }
  // With stacking_time 0 the new record replaces the old one, so adding an id again does not leave
  // a second record of it.
  if (old) {
    updateMonsterBuffIcon(2, *old);
    eraseRecord(_monsterBuffs, old.get());
  }
  _monsterBuffs.push_back(record);
  updateBuffAttribute(false, nullptr);
  updateMonsterBuffAttribute(true);
  updateMonsterBuffIcon(0, *record);
  // Must come after updateMonsterBuffIcon, which hides the buff's effect on every change, an added
  // buff included.
  combat().showBuffEffect(*record, true, "");
}

void VornBuffManager::removeMonsterBuff(int id)
{
  BuffPtr buff;
  for (const BuffPtr& candidate : _monsterBuffs) {
    if (candidate->id == id) {
      buff = candidate;
      break;
    }
  }
  if (!buff) {
    return;
  }
  if (buff->hasEffect(302)) _shields.MonsterBuffAddShield = 0;
  if (buff->hasEffect(303)) _shields.MonsterBuffAddShield2 = 0;
  updateMonsterBuffIcon(2, *buff);
  eraseRecord(_monsterBuffs, buff.get());
  updateMonsterBuffAttribute(false);
}

// The change code is 0 for a new buff, 1 for a changed stack and 2 for a removed one, as the
// callers here use it. Without both a hero and a monster nothing is shown or hidden.
void VornBuffManager::updateMonsterBuffIcon(int change, const BuffData& buff)
{
  if (!combat().hasHero() || !combat().hasMonster()) {
    return;
  }
  combat().monsterBuffIcon(change, buff);
  combat().hideBuffEffect(buff, true);
}

// The monster values are reset directly instead of being summed again, so the list can be emptied
// last, after each icon has been taken down.
void VornBuffManager::clearMonsterBuffs()
{
  resetMonsterValues();
  const BuffList buffs = _monsterBuffs;
  for (const BuffPtr& buff : buffs) {
    updateMonsterBuffIcon(2, *buff);
  }
  _monsterBuffs.clear();
}

// Takes only the buffs that count in seconds (timer type 3). They are collected first, because
// erasing inside the walk would invalidate its iterator, and the collected pointers keep the
// records valid for the icon call.
void VornBuffManager::removeTimedMonsterBuffs()
{
  BuffList collected;
  for (const BuffPtr& buff : _monsterBuffs) {
    if (buff->timer_type == 3) collected.push_back(buff);
  }
  for (const BuffPtr& buff : collected) {
    eraseRecord(_monsterBuffs, buff.get());
    updateMonsterBuffIcon(2, *buff);
  }
  updateBuffAttribute(false, nullptr);
}

void VornBuffManager::removePetBuff(int id)
{
  BuffPtr buff;
  for (const BuffPtr& candidate : _petBuffs) {
    if (candidate->id == id) {
      buff = candidate;
      break;
    }
  }
  if (!buff) {
    return;
  }
  // The transformation has to end while the record still exists; once it is erased, nothing here
  // tells that effect 358 was active.
  if (combat().hasBattlePet() && buff->hasEffect(358)) {
    combat().petEndTransform();
  }
  eraseRecord(_petBuffs, buff.get());
  updatePetBuffAttribute();
}

// Hero cooldowns just run down to 0, whereas a pet cooldown that ends also calls
// onPetCooldownEnded. With 0.05 left and a dt of 0.1 both end at 0, and the pet buff fires in that
// same call. A cooldown already at 0 takes the else branch, so one ending fires once.
void VornBuffManager::updateBuffCooldowns(float dt)
{
  for (const BuffPtr& buff : _heroBuffs) {
    buff->cooldownLeft = buff->cooldownLeft > kEpsilon ? std::max(0.0f, buff->cooldownLeft - dt) : 0.0f;
  }
  const BuffList pets = _petBuffs;
  for (const BuffPtr& buff : pets) {
    if (buff->cooldownLeft > kEpsilon) {
      buff->cooldownLeft -= dt;
      if (buff->cooldownLeft <= 0.0f) {
        // Set to 0 before the call, since onPetCooldownEnded may restart the cooldown and a later
        // reset would wipe that out.
        buff->cooldownLeft = 0.0f;
        onPetCooldownEnded(*buff);
      }
    } else {
      buff->cooldownLeft = 0.0f;
    }
  }
}

void VornBuffManager::restartBuffCooldown(BuffData& buff)
{
  if (buff.hasCooldown) {
    buff.cooldownLeft = buff.cooldown;
  }
}

// Counts whole seconds for the hero and pet buffs. The accumulator is tested before dt is added
// and drops any excess: with a dt of 0.25, four calls fill it to 1.0 and the fifth takes a second
// off, then starts again at 0.25. A buff whose timer_value reaches 0 is removed on the next call,
// not in the one that took the last second.
void VornBuffManager::tickSecondTimers(float dt)
{
  BuffList collected;
  const BuffList seconds = _secondsBuffs;
  for (const BuffPtr& buff : seconds) {
    if (buff->timer_value > 0) {
      if (buff->secondAccumulator >= 1.0f) {
        buff->timer_value -= 1;
        buff->secondAccumulator = 0.0f;
        // Runs after the decrement, so the last tick of a buff sees a timer_value of 0.
        applyHeroTickEffects(*buff);
      }
      buff->secondAccumulator += dt;
    } else {
      collected.push_back(buff);
    }
  }
  for (const BuffPtr& buff : collected) {
    // The membership test matters because removeBuff searches by id: for a record that has already
    // left, it could remove another one with the same id.
    if (contains(_heroBuffs, buff.get())) removeBuff(buff->id, 0);
  }
  if (!collected.empty()) {
    updateBuffAttribute(false, nullptr);
  }
  BuffList expiredPets;
  for (const BuffPtr& buff : _petBuffs) {
    // Pet buffs follow the same clock, but a passing second has no tick effect for them.
    if (buff->timer_type != 3) continue;
    if (buff->timer_value > 0) {
      if (buff->secondAccumulator >= 1.0f) {
        buff->timer_value -= 1;
        buff->secondAccumulator = 0.0f;
      }
      buff->secondAccumulator += dt;
    } else {
      expiredPets.push_back(buff);
    }
  }
  for (const BuffPtr& buff : expiredPets) {
    if (contains(_petBuffs, buff.get())) removePetBuff(buff->id);
  }
  if (combat().hasHero() && combat().heroStatus() == 3) {
    const BuffList heroBuffs = _heroBuffs;
    for (const BuffPtr& buff : heroBuffs) {
      for (size_t i = 0; i < buff->target_type.size(); ++i) {
        if (buff->target_type[i] != 439) continue;
        const float after = static_cast<float>(buff->target_value[i]);
        // Effect 439 heals at an interval of target_value seconds, with a floor of half a second,
        // so a value of 0 heals about twice a second. The amount is in ten-thousandths of maximum
        // health: 250 with 2000 health gives 50.
        if (buff->secondAccumulator >= after && buff->secondAccumulator >= 0.5f) {
          buff->secondAccumulator = 0.0f;
          combat().heroHeal(static_cast<int>(buff->target_value2[i] / 10000.0f * heroMaxHp()));
        }
        buff->secondAccumulator += dt;
      }
    }
  }
}

void VornBuffManager::clearSecondsList()
{
  const BuffList seconds = _secondsBuffs;
  for (const BuffPtr& buff : seconds) {
    eraseRecord(_heroBuffs, buff.get());
    updateHeroBuffIcon(2, *buff);
  }
  _secondsBuffs.clear();
  // Sum again so no value of an erased buff stays behind.
  if (!seconds.empty()) {
    updateBuffAttribute(false, nullptr);
  }
}

// Uses the same one-second clock as tickSecondTimers for monster buffs of timer type 3. Expired
// ones are erased in a batch, and the attributes are summed once afterwards. It also drives the
// two periodic pet triggers, which run whether or not the monster has buffs, so it has to be
// called even with an empty list.
void VornBuffManager::tickMonsterBuffs(float dt)
{
  BuffList collected;
  const BuffList monsterBuffs = _monsterBuffs;
  for (const BuffPtr& buff : monsterBuffs) {
    if (buff->timer_type != 3) continue;
    if (buff->timer_value > 0) {
      if (buff->secondAccumulator >= 1.0f) {
        buff->timer_value -= 1;
        buff->secondAccumulator = 0.0f;
        applyMonsterTickEffects(*buff);
      }
      buff->secondAccumulator += dt;
    } else {
      collected.push_back(buff);
    }
  }
  if (!collected.empty()) {
    for (const BuffPtr& buff : collected) {
      eraseRecord(_monsterBuffs, buff.get());
      updateMonsterBuffIcon(2, *buff);
    }
    updateMonsterBuffAttribute(false);
  }
  if (_shields.oneSecondTimer >= 1.0f) {
    _shields.oneSecondTimer = 0.0f;
    triggerOneSecondPetEffects();
  }
  _shields.oneSecondTimer += dt;
  if (_fourSecondTimer >= 4.0f) {
    _fourSecondTimer = 0.0f;
    triggerFourSecondPetEffects();
  }
  _fourSecondTimer += dt;
}

// Counts events instead of seconds: a buff loses one from timer_value when the event's kind equals
// its timer_type, and goes when the value drops below 1. Kind 2 also clears fight state:
// cooldowns, shields, monster buffs and the hero and pet buffs marked battle_empty.
void VornBuffManager::onTrigger(int kind)
{
  if (!_heroBuffs.empty()) {
    if (kind == 2) {
      _nextCrit = false;
      _frozenBallAttackCount = 0;
      _nextSkillDamage = 0.0f;
    }
    BuffList collected;
    for (const BuffPtr& buff : _heroBuffs) {
      if (kind == 2 && buff->hasCooldown) buff->cooldownLeft = 0.0f;
      // Only these kinds count down here. Timer type 3 is run by the second timers, so it must
      // stay out of this list.
      const bool counts = kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 7;
      if (counts && buff->timer_type == kind) {
        buff->timer_value -= 1;
        if (buff->timer_value < 1) collected.push_back(buff);
      }
    }
    for (const BuffPtr& buff : collected) {
      if (contains(_heroBuffs, buff.get())) removeBuff(buff->id, 0);
    }
    if (!collected.empty()) {
      updateBuffAttribute(false, nullptr);
    }
  }
  if (kind != 2) {
    return;
  }
  resetShieldValues();
  BuffList fightBuffs;
  for (const BuffPtr& buff : _heroBuffs) {
    // Source 10 is dropped here even without the battle_empty mark.
    if (buff->source == 10 || buff->battle_empty) fightBuffs.push_back(buff);
  }
  bool removed = false;
  for (const BuffPtr& buff : fightBuffs) {
    if (contains(_heroBuffs, buff.get())) {
      removeBuff(buff->id, 0);
      removed = true;
    }
  }
  _monsterBuffs.clear();
  if (removed) {
    updateBuffAttribute(false, nullptr);
    (void)saveBuffs();
  }
  BuffList petFightBuffs;
  for (const BuffPtr& buff : _petBuffs) {
    if (buff->hasCooldown) buff->cooldownLeft = 0.0f;
    if (buff->battle_empty) petFightBuffs.push_back(buff);
  }
  for (const BuffPtr& buff : petFightBuffs) {
    if (contains(_petBuffs, buff.get())) removePetBuff(buff->id);
  }
}

// Handles timer type 1 buffs with effect 23. A timer of 3 lasts three calls, while finish ends it
// in one. The count drops once per matching entry, not once per buff.
void VornBuffManager::countDownStepBuffs(bool finish)
{
  BuffList collected;
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->timer_type != 1) continue;
    bool taken = false;
    for (int type : buff->target_type) {
      if (type != 23) continue;
      if (finish) {
        buff->timer_value = 0;
        taken = true;
      } else {
        buff->timer_value -= 1;
        taken = taken || buff->timer_value < 1;
      }
    }
    if (taken) collected.push_back(buff);
  }
  for (const BuffPtr& buff : collected) {
    eraseRecord(_heroBuffs, buff.get());
    eraseRecord(_secondsBuffs, buff.get());
    updateHeroBuffIcon(2, *buff);
  }
  if (!collected.empty()) {
    updateBuffAttribute(false, nullptr);
  }
}

void VornBuffManager::removeRaceBuffs()
{
  sumAndStore(eraseBySource(_heroBuffs, {5}, false), true);
}

void VornBuffManager::removePetSkillBuffs()
{
  sumAndStore(eraseBySource(_heroBuffs, {6}, false), false);
}

// Removes timer type 0 records. The sum is made again whenever the list held something at the
// start, even if no record was removed.
void VornBuffManager::removeUntimedBuffs()
{
  const bool hadBuffs = !_heroBuffs.empty();
  BuffList collected;
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->timer_type == 0) collected.push_back(buff);
  }
  for (const BuffPtr& buff : collected) {
    eraseRecord(_heroBuffs, buff.get());
    updateHeroBuffIcon(2, *buff);
  }
  if (hadBuffs) {
    updateBuffAttribute(false, nullptr);
  }
}

// The sixth value of these skills, value(5), holds the id of the buff to give. A skill at level 0
// gives nothing, and other skill ids are ignored.
void VornBuffManager::applySkillBuffs(const PetSkillValues& skill)
{
  if (skill.level <= 0) return;
  switch (skill.id) {
    case 1091: case 1092: case 1093: case 1095: case 1125: addBuff(skill.value(5)); break;
    case 1132: case 1133: addPetBuff(skill.value(5)); break;
    default: break;
  }
}

void VornBuffManager::applySkillBuffsSecondGroup(const PetSkillValues& skill)
{
  if (skill.level <= 0) return;
  // Builds the buff's own record and overwrites its first values with those of the skill, so
  // strength follows the skill. The second value is a pointer so that null can mean "leave it",
  // which 0 could not.
  const auto withFirst = [&](int value0, const int* value0b) {
    BuffPtr record = makeBuff(skill.value(5), false);
    if (!record->target_value.empty()) record->target_value[0] = value0;
    if (value0b != nullptr && !record->target_value2.empty()) record->target_value2[0] = *value0b;
    addPetBuff(0, record);
  };
  switch (skill.id) {
    case 1135: withFirst(features().raceInUse() == 6 ? skill.value(1) : skill.value(0), nullptr); break;
    case 1141: case 1142: case 1143: withFirst(skill.value(0), nullptr); break;
    case 1145: {
      const int second = skill.value(1);
      withFirst(skill.value(0), &second);
      break;
    }
    default: break;
  }
}

// Rebuilds the suit buffs from nothing: the records of source 1 are erased and summed away before
// the active suits add theirs, so values of a suit no longer worn do not remain.
void VornBuffManager::refreshSuitBuffs()
{
  _suitsDirty = false;
  eraseBySource(_heroBuffs, {1}, true);
  updateBuffAttribute(false, nullptr);
  // A suit value of 0 means "keep what the record has"; only non-zero values replace the first
  // entry of each list.
  const auto shaped = [](const SuitEffect& suit) {
    BuffPtr record = makeBuff(suit.buffId, false);
    if (suit.value1 != 0 && !record->target_value.empty()) record->target_value[0] = suit.value1;
    if (suit.value2 != 0 && !record->target_value2.empty()) record->target_value2[0] = suit.value2;
    if (suit.value3 != 0 && !record->target_value3.empty()) record->target_value3[0] = suit.value3;
    return record;
  };
  for (const SuitEffect& suit : equipment().getActiveSuits()) {
    if (suit.kind == 503) addBuff(0, shaped(suit));
  }
  // Suit kinds that give no buff in this function; 529, for one, is handled by applySuitBuffs.
  static const int kNothingHere[] = {502, 505, 518, 522, 525, 527, 529, 532, 538, 541, 544, 548, 549, 550,
                                     552, 558, 569, 570, 571, 572, 573, 577, 578};
  for (const SuitEffect& suit : equipment().getActiveSuits()) {
    if (suit.kind < 501 || suit.kind > 583) continue;
    if (std::find(std::begin(kNothingHere), std::end(kNothingHere), suit.kind) != std::end(kNothingHere)) continue;
    if (suit.kind == 533) {
      BuffPtr record = makeBuff(suit.buffId, false);
      if (suit.value1 != 0 && !record->target_value.empty()) record->target_value[0] = suit.value1;
      // For kind 533 the second suit value is the stack limit, so it must not go through shaped,
      // which would write it to target_value2.
      record->stacking_time = suit.value2;
      addBuff(0, record);
    } else {
      addBuff(0, shaped(suit));
    }
  }
}

void VornBuffManager::applySuitBuffs()
{
  BuffList records;
  for (const SuitEffect& suit : equipment().getActiveSuits()) {
    if (suit.kind != 529 || suit.buffId == 0) continue;
    BuffPtr record = makeBuff(suit.buffId, false);
    // Unlike in refreshSuitBuffs, a first value of 0 is written too.
    if (!record->target_value.empty()) record->target_value[0] = suit.value1;
    record->stacking_time = suit.value2;
    records.push_back(record);
  }
  for (const BuffPtr& record : records) addBuff(0, record);
}

// Effect 109 names another buff in target_value. The answer tells whether that buff was missing
// before any add, so it is true even when the buff has just been granted. With several entries the
// last one decides. Passing false only asks.
bool VornBuffManager::grantLinkedBuffs(bool add)
{
  bool answer = false;
  const BuffList buffs = _heroBuffs;
  for (const BuffPtr& buff : buffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 109) continue;
      const int linked = buff->target_value[i];
      if (findBuff(linked) == nullptr) {
        if (add) addBuff(linked);
        answer = true;
      } else {
        answer = false;
      }
    }
  }
  return answer;
}

BuffPtr VornBuffManager::findBuff(int id) const
{
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->id == id) return buff;
  }
  return nullptr;
}

// Adds up one effect over the buffs of a single timer type, each entry scaled by its buff's stack
// count.
int VornBuffManager::sumEffectValue(int effectType, int timerType) const
{
  int sum = 0;
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->timer_type != timerType) continue;
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == effectType) sum += scaleByStack(buff->target_value[i], buff->stackCount);
    }
  }
  return sum;
}

// The list number is 0, 1 or 2 for the three value lists; another number, or an empty list, gives
// 0.
int VornBuffManager::getFirstEffectValue(const BuffData& buff, int list)
{
  const std::vector<int>* values = list == 0 ? &buff.target_value : list == 1 ? &buff.target_value2
                                 : list == 2 ? &buff.target_value3 : nullptr;
  if (values == nullptr || values->empty()) return 0;
  return scaleByStack(values->front(), buff.stackCount);
}

BuffPtr VornBuffManager::findBuffWithEffect423() const
{
  BuffPtr last;
  for (const BuffPtr& buff : _heroBuffs) {
    if (buff->hasEffect(423)) last = buff;
  }
  return last;
}

// The last matching entry wins, and its value is returned without stack scaling.
int VornBuffManager::getEffect107Value() const
{
  int value = 0;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == 107) value = buff->target_value[i];
    }
  }
  return value;
}

bool VornBuffManager::hasEffect234() const
{
  return std::any_of(_heroBuffs.begin(), _heroBuffs.end(), [](const BuffPtr& b) { return b->hasEffect(234); });
}
