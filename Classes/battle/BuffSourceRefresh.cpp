// The refreshes of the features that grant buffs: each takes its own source off and puts on
// again what the feature grants now.
#include "battle/VornBuffManager.h"
#include "data/ValueLookup.h"


#include <algorithm>
#include <set>

namespace {

// Text without leading digits converts to 0 and raises no error, so a blank field yields id or
// value 0.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

// A column that is absent reads the same as an empty one, so callers need just one emptiness test.
std::string textOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

}  // namespace

// Source 3 comes off first, so a costume no longer owned loses its buff. An id of 0 marks a
// costume without a buff and is skipped.
void VornBuffManager::refreshFashionBuffs()
{
  bool changed = eraseBySource(_heroBuffs, {3}, false);
  for (int id : features().ownedFashionBuffIds()) {
    if (id != 0) {
      addBuff(id);
      changed = true;
    }
  }
  sumAndStore(changed, true);
}

// Only source 4 is erased here, which is why the costume buffs are still in the list when they are
// added a second time. The caller decides through store whether the result is stored.
void VornBuffManager::refreshHomeBuffs(bool store)
{
  bool changed = eraseBySource(_heroBuffs, {4}, false);
  for (int id : features().homeBuffIds()) {
    addBuff(id);
    changed = true;
  }
  // The costume buffs go on again over the ones there: a stacking one gains a stack (up to its most).
  for (int id : features().ownedFashionBuffIds()) {
    if (id != 0) {
      addBuff(id);
      changed = true;
    }
  }
  sumAndStore(changed, store);
}

// Pairs the n-th id of a talent with the n-th value group. With "buffid" 501;502 and "value"
// 10,20;30, buff 501 gets 10 and 20 and buff 502 gets 30. An empty value text leaves the records
// as makeBuff built them.
void VornBuffManager::refreshRaceBuffs()
{
  bool changed = eraseBySource(_heroBuffs, {5}, false);
  if (features().raceInUse() != 0) {
    for (const std::string& key : ValueLookup::fields(features().raceTalentText(), ';')) {
      const cocos2d::ValueMap* talent = features().raceTalent(key);
      if (talent == nullptr) continue;
      const auto ids = ValueLookup::fields(textOf(*talent, "buffid"), ';');
      const std::string valueText = textOf(*talent, "value");
      const auto groups = ValueLookup::fields(valueText, ';');
      for (size_t n = 0; n < ids.size(); ++n) {
        BuffPtr record = makeBuff(toInt(ids[n]), false);
        if (!valueText.empty()) {
          if (n >= groups.size()) {
            return;  // fewer value groups than ids: stop without summing
          }
          const auto numbers = ValueLookup::fields(groups[n], ',');
          // At most three numbers are used, and a 0 keeps the entry already there. For entries 5
          // and 6, the group 10,0,7 gives 10 and 6, then appends 7 as a third entry.
          for (size_t k = 0; k < numbers.size() && k < 3; ++k) {
            const int number = toInt(numbers[k]);
            if (number == 0) continue;
            if (k < record->target_value.size()) {
              record->target_value[k] = number;
            } else if (k == 0) {
              return;  // a first value for a buff without entries
            } else {
              record->target_value.push_back(number);
            }
          }
        }
        addBuff(0, record);
        changed = true;
      }
    }
  }
  sumAndStore(changed, true);
}

// Cards go through addCardBuff, which merges equal ids, while completed decks use the plain
// addBuff. The sum at the end covers both.
void VornBuffManager::refreshCardBuffs()
{
  bool changed = eraseBySource(_heroBuffs, {7}, false);
  for (const CardInEffect& card : features().cardsInEffect()) {
    const cocos2d::ValueMap* row = features().cardAttributeRow(card.cardId);
    if (row == nullptr) continue;
    changed = true;
    std::vector<std::string> levelValues;
    const auto found = row->find("value");
    if (found != row->end() && found->second.getType() == cocos2d::Value::Type::VECTOR) {
      const auto& perLevel = found->second.asValueVector();
      // Levels count from 1 and the array from 0, so level 3 reads index 2. A level of 0 or below
      // is treated as level 1.
      const size_t index = static_cast<size_t>(std::max(card.level, 1) - 1);
      if (index >= perLevel.size()) {
        return;  // a level the value array does not reach
      }
      levelValues = ValueLookup::fields(perLevel[index].asString(), ';');
    }
    for (size_t n = 0; n < card.buffIds.size(); ++n) {
      BuffPtr record = makeBuff(card.buffIds[n], false);
      // Level values apply only when there is exactly one per buff. Two buffs with 5;8 get 5 and 8
      // as first values; two buffs with a single value keep the ones they were built with.
      if (levelValues.size() == card.buffIds.size()) {
        if (record->target_value.empty()) return;
        record->target_value[0] = toInt(levelValues[n]);
      }
      addCardBuff(record);
    }
  }
  for (const std::string& deck : features().completeDeckBuffTexts()) {
    if (deck.empty() || deck == "0") continue;
    for (const std::string& id : ValueLookup::fields(deck, ';')) {
      addBuff(toInt(id));
    }
  }
  sumAndStore(changed, true);
}

// Merges a card's record into a held buff of the same id by adding the first values: 10, 5 and 1
// plus 3, 2 and 1 become 13, 7 and 2. The merge writes straight into the held record, so the
// caller has to sum afterwards.
void VornBuffManager::addCardBuff(BuffPtr record)
{
  BuffPtr old = findBuff(record->id);
  if (!old) {
    addBuff(0, record);
    return;
  }
  std::vector<int> BuffData::*const lists[] = {&BuffData::target_value, &BuffData::target_value2, &BuffData::target_value3};
  for (auto list : lists) {
    std::vector<int>& mine = (*old).*list;
    const std::vector<int>& theirs = (*record).*list;
    if (mine.empty() || theirs.empty()) {
      addBuff(0, record);
      return;
    }
    mine[0] += theirs[0];
  }
}

void VornBuffManager::refreshAlbumBuffs(bool noStore)
{
  const bool erased = eraseBySource(_heroBuffs, {8}, false);
  for (int id : features().albumBuffIds()) {
    if (id != 0) addBuff(id);
  }
  sumAndStore(erased, !noStore);
}

// These records live in the pet list and are summed by updatePetBuffAttribute, not by sumAndStore.
// In a text such as 700,12,5 the first number is the id, 12 replaces the first target_value and 5
// the first target_value2; target_value3 stays.
void VornBuffManager::refreshPetBuffs()
{
  eraseBySource(_petBuffs, {9}, false);
  for (const auto& cherub : features().battleCherubBuffTexts()) {
    bool stop = false;
    for (const std::string& text : cherub) {
      const auto numbers = ValueLookup::fields(text, ',');
      if (numbers.empty()) continue;
      BuffPtr record = makeBuff(toInt(numbers[0]), false);
      std::vector<int>* lists[] = {&record->target_value, &record->target_value2, &record->target_value3};
      for (size_t k = 1; k < numbers.size() && k <= 3; ++k) {
        if (lists[k - 1]->empty()) {
          // A number aimed at an empty list ends both loops. That record is not added, but those
          // added before it stay and are still summed.
          stop = true;
          break;
        }
        (*lists[k - 1])[0] = toInt(numbers[k]);
      }
      if (stop) break;
      addPetBuff(0, record);
    }
    if (stop) break;
  }
  updatePetBuffAttribute();
}

// The erase runs whatever the race, so switching away from race 6 drops these buffs. Skills count
// only with type 2, a non-empty effect and no replacing skill.
void VornBuffManager::refreshNagaBuffs(bool noStore)
{
  const bool erased = eraseBySource(_heroBuffs, {11, 12}, true);
  if (features().raceInUse() == 6) {
    for (const NagaSkillEffect& skill : features().activeNagaSkills()) {
      if (skill.skillType != 2 || skill.effect.empty() || skill.replaceSkillId != 0) continue;
      for (const std::string& id : ValueLookup::fields(skill.effect, ';')) addBuff(toInt(id));
    }
    for (const BuffPtr& record : features().carriedPearlBuffs()) {
      if (record) addBuff(0, record);
    }
  }
  sumAndStore(erased, !noStore);
}

void VornBuffManager::refreshAttributeStoneBuffs()
{
  const bool erased = eraseBySource(_heroBuffs, {14}, true);
  for (const BuffPtr& record : features().attributeStoneBuffs()) {
    // The list receives a clone, so later changes to the held buff do not reach the feature's own
    // record.
    if (record) addBuff(0, record->clone());
  }
  sumAndStore(erased, false);
}

void VornBuffManager::refreshDrawingBuffs()
{
  const bool erased = eraseBySource(_heroBuffs, {15, 16}, true);
  // Duplicates are recognised by address, not by id: one record reached through two drawings, or
  // through both maps of one drawing, is granted once.
  std::set<const BuffData*> seen;
  BuffList gathered;
  for (const DrawingGrant& drawing : features().activeDrawings()) {
    for (const auto& [id, record] : drawing.buffs) {
      if (record && seen.insert(record.get()).second) gathered.push_back(record);
    }
    // The board's talent level grants its record, the top level too.
    if (drawing.level > 0) {
      const auto found = drawing.levelBuffs.find(drawing.level);
      if (found != drawing.levelBuffs.end() && found->second && seen.insert(found->second.get()).second) {
        gathered.push_back(found->second);
      }
    }
  }
  for (const BuffPtr& record : gathered) addBuff(0, record->clone());
  // The ids are collected first because addBuff may change _heroBuffs, which would invalidate the
  // loop over it. An entry of type 418 pairs a race with a buff id: values 6 and 900 grant buff
  // 900 while race 6 is in use.
  std::vector<int> raceGrants;
  for (const BuffPtr& buff : _heroBuffs) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 418 || i >= buff->target_value.size() || i >= buff->target_value2.size()) continue;
      if (features().raceInUse() == buff->target_value[i] && buff->target_value2[i] > 0) {
        raceGrants.push_back(buff->target_value2[i]);
      }
    }
  }
  for (int id : raceGrants) addBuff(id);
  sumAndStore(erased, false);
}
