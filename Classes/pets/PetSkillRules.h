#pragma once

#include "cocos2d/base/Value.h"

#include <string>

class Pet;
class PetSkillData;

// The skill page's rules apart from its nodes: which skill a slot of the column shows, the
// description with its values, the pet-book price and the paid raise of one skill.
namespace petskill {

constexpr int kSlots = 5;
constexpr int kFirstSlot = 2;
constexpr int kNotEnoughText = 731014;

// Index into the pet's skill list shown by slot 0 (bottom) to 4: the last two ids at the bottom,
// then the first three; -1 for a slot a short list leaves empty.
int skillIndexOfSlot(int slot, int listSize);
// The record level ("skill_one_level" 0 ... "skill_five_level" 4) that slot keeps.
int levelIndexOfSlot(int slot);
// The first "|valueN" (N = 1 to 5) replaced by the absolute value N of the skill's level.
std::string fillDescription(const std::string& text, const PetSkillData& skill);
// "petskillupgrade.plist" as read: rows of the levels 1 to 100 whose "levelupcost" is a whole
// number of 0 to 1000000 books; any other row is named in the log and left out.
cocos2d::ValueMap readUpgradeTable();
// "levelupcost" of the row of the level to be reached; -1 without the row.
int priceOf(const cocos2d::ValueMap& upgradeTable, int levelToReach);
// The mode whose pet books pay: the chosen one, the dream mode counting as 1 outside the dungeon.
int spendMode(int chosenMode, int location);

enum class Raise { Raised, NotEnoughBooks, NotAllowed, NotSaved };

// Pays the price in pet books and raises the skill of the slot by one level (0 to 1 unlocks it);
// the books and the pet record are written in one transaction before anything changes in memory.
[[nodiscard]] Raise raiseSkill(Pet* pet, int slot, const cocos2d::ValueMap& upgradeTable);

}  // namespace petskill
