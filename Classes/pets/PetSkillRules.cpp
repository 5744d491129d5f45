/*
 * Holds the skill page's rules: the slot mappings, the description text, the price table and the
 * paid raise. The layer draws with the same mappings and prices that raiseSkill uses to check and
 * pay, so a change here alters both. raiseSkill resolves slot, skill and level first, then the
 * price, then the purse, and touches the record only when all of them allow it.
 */
#include "pets/PetSkillRules.h"

#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "data/TableRange.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include <cstdlib>

namespace petskill {

namespace {

// Slots 0 and 1 hold the fifth and fourth level, slots 2 to 4 the first three.
constexpr int kLevelOfSlot[kSlots] = {4, 3, 0, 1, 2};
constexpr int kDungeon = 2;
constexpr int kDreamMode = 2;

}  // namespace

int levelIndexOfSlot(int slot) { return slot >= 0 && slot < kSlots ? kLevelOfSlot[slot] : -1; }

// A list of 7 shows index 6 in slot 0, 5 in slot 1 and 0, 1, 2 in slots 2 to 4. A list of 3 leaves
// slots 0 and 1 empty, as their indexes 4 and 3 lie past its end.
int skillIndexOfSlot(int slot, int listSize)
{
  if (slot < 0 || slot >= kSlots) return -1;
  if (listSize >= kSlots) {
    if (slot == 0) return listSize - 1;
    if (slot == 1) return listSize - 2;
    return slot - 2;
  }
  // A short list fills the slots of its own record levels only.
  const int index = kLevelOfSlot[slot];
  return index < listSize ? index : -1;
}

std::string fillDescription(const std::string& text, const PetSkillData& skill)
{
  std::string out = text;
  for (int n = 1; n <= 5; ++n) {
    const std::string key = "|value" + std::to_string(n);
    const size_t at = out.find(key);
    if (at == std::string::npos) continue;
    // A value of -15 is written as 15, so the sentence itself has to say that something is
    // lowered.
    out.replace(at, key.size(), std::to_string(std::abs(skill.value(n))));
  }
  return out;
}

cocos2d::ValueMap readUpgradeTable()
{
  static constexpr const char* kTable = "petskillupgrade.plist";
  constexpr TableRange kLevelRange{1, 100, 1};
  // Static so that the lambda below can use it without a capture.
  static constexpr TableRange kBooksRange{0, 1000000, 0};
  cocos2d::ValueMap table = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kTable);
  leaveOutRowsKeyedOutside(table, kTable, kLevelRange);
  leaveOutRowsRefused(table, [](const std::string& level, cocos2d::ValueMap& row) {
    return kBooksRange.admitsCell(row, "levelupcost", kTable, level);
  });
  return table;
}

// -1 cannot be mistaken for a price, since readUpgradeTable keeps costs of 0 and more.
int priceOf(const cocos2d::ValueMap& upgradeTable, int levelToReach)
{
  const auto row = upgradeTable.find(std::to_string(levelToReach));
  if (row == upgradeTable.end() || row->second.getType() != cocos2d::Value::Type::MAP) return -1;
  const cocos2d::ValueMap& values = row->second.asValueMap();
  const auto cost = values.find("levelupcost");
  return cost == values.end() ? -1 : cost->second.asInt();
}

// Mode 2 pays from mode 1 unless the location is 2; other modes pay from themselves.
int spendMode(int chosenMode, int location) { return chosenMode == kDreamMode && location != kDungeon ? 1 : chosenMode; }

Raise raiseSkill(Pet* pet, int slot, const cocos2d::ValueMap& upgradeTable)
{
  PetData* record = pet ? pet->getPetData() : nullptr;
  const int levelIndex = levelIndexOfSlot(slot);
  const int skillIndex = record ? skillIndexOfSlot(slot, static_cast<int>(record->skills.size())) : -1;
  if (!record || levelIndex < 0 || skillIndex < 0) return Raise::NotAllowed;
  PetSkillData* skill = record->skills.at(static_cast<size_t>(skillIndex));
  const int level = record->skillLevels[levelIndex];
  if (level >= skill->getMaxLevel()) return Raise::NotAllowed;
  if (level == 0 && record->nowLevel < skill->getValues().unlockLevel) return Raise::NotAllowed;
  const int price = priceOf(upgradeTable, level + 1);
  if (price < 0) return Raise::NotAllowed;
  GameController* game = GameController::getInstance();
  const int mode = spendMode(game->getChooseVornMode(), game->getLocation());
  if (game->getPetBook(mode) < price) return Raise::NotEnoughBooks;

  PetManager* pets = PetManager::getInstance();
  // The level goes into the record first because getSaveSql writes what the record holds. If the
  // payment with this batch fails, the old level is put back and the skill object has not been
  // touched. With 25 books, a price of 20 and level 3, success leaves 5 books and level 4.
  record->skillLevels[levelIndex] = level + 1;
  SqlBatch write;
  if (pets->getWhriteToDb()) write = PetData::getSaveSql(record, pets->getUseTempTable());
  if (!game->addCurrencyWith(GameController::Currency::PetBook, mode, -price, write)) {
    record->skillLevels[levelIndex] = level;
    return Raise::NotSaved;
  }
  skill->setLevel(level + 1);
  pet->refreshData();
  return Raise::Raised;
}

}  // namespace petskill
