/*
 * Runs one enchanting attempt in two phases: it first gathers the SQL for the materials, the new
 * enchantment and the hero's mana into one batch, then changes the objects in memory once that
 * batch is saved. A failed save therefore leaves bag, hero and equipment as they were. The bag's
 * and the hero's own write flags decide which statements join the batch.
 */
#include "bag/EnchantmentAttempt.h"

#include "actors/HeroStatusBar.h"
#include "data/BaseData.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "hero/HeroManager.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"

#include <algorithm>
#include <map>

namespace {

// Units per stack: one stack may be laid on several slots.
std::vector<std::pair<ItemData*, int>> countUnits(const std::vector<ItemData*>& stacks)
{
  // Grouping gives each stack a single reduction with its full count, in order of first
  // appearance: slots A, B, A become (A, 2), (B, 1).
  std::vector<std::pair<ItemData*, int>> counts;
  for (ItemData* stack : stacks) {
    auto same = std::find_if(counts.begin(), counts.end(), [stack](const auto& entry) { return entry.first == stack; });
    if (same == counts.end()) {
      counts.emplace_back(stack, 1);
    } else {
      ++same->second;
    }
  }
  return counts;
}

}  // namespace

EnchantmentAttempt EnchantmentAttempt::run(EquipmentData* equipment, const std::vector<ItemData*>& stacks,
                                           const EnchantmentResults& results, RandomSource& random)
{
  EnchantmentAttempt attempt;
  HeroManager* hero = HeroManager::getInstance();
  EquipmentManager* bag = EquipmentManager::getInstance();
  // Mana equal to the cost is enough. Leaving here returns the default result, with draw still -1.
  if (!equipment || stacks.empty() || hero->nowMp < results.totalCost) return attempt;

  // Each unit the bag still owns is used up; one it refuses is passed over and the attempt goes on.
  SqlBatch batch;
  std::vector<std::pair<ItemData*, int>> units;
  for (const auto& [stack, count] : countUnits(stacks)) {
    const bool owned = stack && bag->findItemByHaveId(stack->getHaveId()) == stack;
    const std::optional<SqlBatch> reduce = owned ? bag->reduceItemSql(stack, count) : std::nullopt;
    if (!reduce) {
      cocos2d::log("enchantment: a material on the table is no longer in the bag; it is not used");
      continue;
    }
    batch.insert(batch.end(), reduce->begin(), reduce->end());
    units.emplace_back(stack, count);
  }

  attempt.draw = random.getRandomNum(0, EnchantmentRules::kDrawRange - 1);
  const int index = EnchantmentRules::pick(results.entries, attempt.draw);
  // Stays null when pick returns a negative index, and that null later turns the attempt into
  // Failed, with the mana still paid.
  BaseData* record = nullptr;
  if (index >= 0) {
    const EnchantmentResultEntryData& entry = results.entries[static_cast<size_t>(index)];
    attempt.value = EnchantmentRules::valueOf(entry, random);
    record = BaseData::create();
    cocos2d::__String key(entry.key);
    cocos2d::__String value(std::to_string(attempt.value));
    record->caseKeyToAttr(&key, &value);
    attempt.resultText = entry.name + " " + std::to_string(attempt.value);
    if (bag->getWhriteToDb()) {
      const SqlBatch enchant = equipment->getEnchantSql(record, bag->getUseTempTable());
      batch.insert(batch.end(), enchant.begin(), enchant.end());
    }
  }

  // The hero's row as it stands after the payment.
  const int mpBefore = hero->nowMp;
  if (hero->whriteToDb) {
    // The save statement is built from the hero's current fields, so the reduced mana is set only
    // while building it. With 500 mana and a cost of 120 the SQL sees 380, and memory is back at
    // 500 until the save succeeds.
    hero->nowMp = mpBefore - results.totalCost;
    const SqlBatch mana = hero->getSaveHeroAttrSql(GameController::getInstance()->getChooseVornMode(), hero->useTempTable);
    hero->nowMp = mpBefore;
    batch.insert(batch.end(), mana.begin(), mana.end());
  }
  // With nothing to write, the database call is skipped and the attempt goes on in memory.
  if (!batch.empty() && !DataController::excSqlVec(batch)) {
    cocos2d::log("enchantment: the attempt could not be saved; nothing was used");
    attempt.outcome = Outcome::SaveFailed;
    attempt.resultText.clear();
    return attempt;
  }

  // Saved: memory follows without writing again.
  hero->nowMp = mpBefore - results.totalCost;
  HeroStatusBar::get().refreshMp();
  // Holds just the units whose reduction joined the batch, so memory and database drop the same
  // amounts.
  for (const auto& [stack, count] : units) bag->applyItemReduction(stack, count);
  if (record) {
    const bool write = bag->getWhriteToDb();
    // The enchantment's SQL was already in the batch, so writing is off while the record is set.
    // The earlier flag value is put back, which may itself be false.
    bag->setWhriteToDb(false);
    equipment->setEnchantRecord(record);
    bag->setWhriteToDb(write);
    attempt.outcome = Outcome::Succeeded;
  } else {
    attempt.outcome = Outcome::Failed;
  }
  return attempt;
}
