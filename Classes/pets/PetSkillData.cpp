/*
 * Holds one pet skill's table data and the numbers for its current level, and decides whether the
 * skill may be used. Creation reads the fixed fields first and then the values of level 1;
 * setLevel recomputes the values later. Both checks look at the current battle pet and floor at
 * the time of the call.
 */
#include "pets/PetSkillData.h"

#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include <algorithm>

namespace {

// The special floors 1000-1999 (floor number / 1000 is 1) allow no pet skill.
constexpr int kSpecialFloorBand = 1000;

int intOf(const cocos2d::ValueMap& row, const std::string& key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

std::string textOf(const cocos2d::ValueMap& row, const std::string& key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

}  // namespace

PetSkillData* PetSkillData::create(int skillId)
{
  auto* record = new (std::nothrow) PetSkillData();
  if (record && record->BaseData::init() && record->initWithId(skillId)) {
    record->autorelease();
    return record;
  }
  delete record;
  return nullptr;
}

bool PetSkillData::initWithId(int skillId)
{
  _skillId = skillId;
  loadInfo();
  loadLevelValues(1);
  return true;
}

void PetSkillData::loadInfo()
{
  const cocos2d::ValueMap* row = PetManager::getInstance()->getSkillRow(_skillId);
  // An unknown skill id leaves the fields at their defaults, and create still returns a record.
  if (!row) return;
  _type = intOf(*row, "type");
  _iconName = textOf(*row, "icon");
  _skillName = LocalString::getLocalString(textOf(*row, "name"));
  _description = LocalString::getLocalString(textOf(*row, "description"));
  _maxLevel = intOf(*row, "maxlevel");
  _values.skillCost = intOf(*row, "skillcost");
}

void PetSkillData::setLevel(int level)
{
  // The cap comes from loadInfo: with a maximum of 5, a request for 8 gives 5. Level 0 is kept as
  // the level, but the values of level 1 are loaded for it.
  _level = std::min(level, _maxLevel);
  loadLevelValues(_level == 0 ? 1 : _level);
}

void PetSkillData::loadLevelValues(int level)
{
  const cocos2d::ValueMap* row = PetManager::getInstance()->getSkillRow(_skillId);
  if (!row) return;
  // Growth counts from level 1: a base of 10 growing by 3 gives 10 + 3 * 3 = 19 at level 4.
  const int step = std::max(0, level - 1);
  for (int n = 1; n <= 5; ++n) {
    const int v = intOf(*row, "skillvalue_" + std::to_string(n)) + step * intOf(*row, "skillgrowvalue_" + std::to_string(n));
    // A computed 0 keeps the value it had.
    if (v != 0) _values.value[static_cast<size_t>(n - 1)] = v;
  }
  // Buff ids, unlock level and sound do not vary with the level, and here a 0 from the table does
  // overwrite.
  for (int n = 1; n <= 3; ++n) _values.buff[static_cast<size_t>(n - 1)] = intOf(*row, "buffid_" + std::to_string(n));
  _values.unlockLevel = intOf(*row, "unlocklevel");
  _values.sound = intOf(*row, "sound");
}

bool PetSkillData::canUse() const
{
  if (_level < 1) return false;
  const Pet* pet = PetManager::getInstance()->getBattlePet();
  if (!pet || !pet->getPetData()) return false;
  const int status = pet->getPetStatus();
  if (status == 1 || (status >= 3 && status <= 7)) return false;
  // Integer division picks the band: floor 1500 gives 1 and is refused, while 999 gives 0 and 2000
  // gives 2.
  if (GameController::getInstance()->getCurrentFloor() / kSpecialFloorBand == 1) return false;
  // Beans equal to the cost are enough.
  return pet->getPetData()->skillBeans >= _values.skillCost;
}

// Looser than canUse: pet status 3 is accepted and the beans are not checked, so a true here does
// not mean the skill can be paid for.
bool PetSkillData::isAllowedInFight() const
{
  if (_level < 1) return false;
  const Pet* pet = PetManager::getInstance()->getBattlePet();
  if (!pet || !pet->getPetData()) return false;
  const int status = pet->getPetStatus();
  if (status == 1 || (status >= 4 && status <= 7)) return false;
  return GameController::getInstance()->getCurrentFloor() / kSpecialFloorBand != 1;
}
