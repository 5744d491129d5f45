#include "data/ConfigTableRanges.h"

#include "data/BuffTableNames.h"
#include "data/TableRange.h"

#include <utility>

namespace configtables {

namespace {

// Buff rows: timers count down to 0, stacks are capped by "stacking_time" (below 0 values add up),
// values reach the seven-digit buff ids some effects give.
constexpr TableRange kTimerTypeRange{0, 8, 0};
constexpr TableRange kTimerValueRange{0, 1000000, 0};
constexpr TableRange kStackingRange{-100, 100, 0};
constexpr TableRange kSourceRange{0, 100, 0};
constexpr TableRange kCooldownRange{0, 86400, 0};  // seconds
constexpr TableRange kEffectTypeRange{0, 100000, 0};
constexpr TableRange kBuffValueRange{-10000000, 10000000, 0};
constexpr TableRange kTextIdRange{0, 99999999, 0};
constexpr TableRange kNoteKindRange{0, 100, 0};

// Stair choice: four bands of 100 floors; the price defaults to 10.
constexpr TableRange kStairFloorKeyRange{1, 400, 1};
constexpr TableRange kStairPriceRange{0, 1000000, 10};

// Repair prizes by equipment level (up to 40) and rarity.
constexpr TableRange kRepairLevelKeyRange{1, 40, 1};
constexpr TableRange kRepairRarityKeyRange{1, 7, 1};
constexpr TableRange kMaterialRange{0, 100000, 0};
constexpr TableRange kPrizePoolRange{0, 99999999, 0};

// General settings: minutes, diamonds per started hour, prices, item types, pet expedition limits.
constexpr TableRange kEraseUnitRange{0, 1000, 0};
constexpr TableRange kSupplyMinutesRange{0, 525600, 0};  // a year
constexpr TableRange kStonePriceRange{0, 10000000, 0};
constexpr TableRange kItemTypeRange{0, 999, 0};
constexpr TableRange kChanceRange{0, 10000, 0};  // per ten thousand
constexpr TableRange kDailyLimitRange{0, 1000, 0};

constexpr const char* kGeneralRow = "settings";

bool isBuffTable(const std::string& file)
{
  for (const char* name : bufftables::kAllTables) {
    if (file == name) return true;
  }
  return false;
}

void keepBuffs(cocos2d::ValueMap& table, const std::string& file)
{
  keepRowsInRange(table, file,
                  {{"timer_type", kTimerTypeRange}, {"timer_value", kTimerValueRange},
                   {"stacking_time", kStackingRange}, {"source", kSourceRange}, {"cd", kCooldownRange},
                   {"target_type", kEffectTypeRange}, {"target_value", kBuffValueRange},
                   {"target_value2", kBuffValueRange}, {"target_value3", kBuffValueRange},
                   {"timer_des", kTextIdRange}, {"target_des", kTextIdRange}, {"des_type", kNoteKindRange}});
}

void keepGeneral(cocos2d::ValueMap& table, const std::string& file)
{
  (void)kEraseUnitRange.keepCell(table, "monstercardEraseCD", file, kGeneralRow);
  (void)kSupplyMinutesRange.keepCell(table, "explorerSupply", file, kGeneralRow);
  (void)kSupplyMinutesRange.keepCell(table, "adventureTime", file, kGeneralRow);
  (void)kDailyLimitRange.keepCell(table, "adventureLimit", file, kGeneralRow);
  (void)kChanceRange.keepCell(table, "boxGenerateRate", file, kGeneralRow);
  // A refused list is dropped whole, as if the file had none.
  using ListKey = std::pair<const char*, TableRange>;
  for (const auto& [key, range] : {ListKey{"attributeStoneConsume", kStonePriceRange},
                                   ListKey{"gostShopCoinBecome", kItemTypeRange},
                                   ListKey{"adventurePayRefresh", kStonePriceRange}}) {
    if (!range.admitsTextList(table, key, ';', file, kGeneralRow)) table.erase(key);
  }
}

}  // namespace

cocos2d::ValueMap checked(const std::string& file, cocos2d::ValueMap table)
{
  if (isBuffTable(file)) {
    keepBuffs(table, file);
  } else if (file == "downstairsChoice.plist") {
    leaveOutRowsKeyedOutside(table, file, kStairFloorKeyRange);
    keepRowsInRange(table, file, {{"consume", kStairPriceRange}});
  } else if (file == "repair.plist") {
    leaveOutRowsKeyedOutside(table, file, kRepairLevelKeyRange);
    keepNestedRowsInRange(table, file, "level", kRepairRarityKeyRange,
                          {{"high_material", kMaterialRange}, {"normal_material", kMaterialRange},
                           {"prize", kPrizePoolRange}});
  } else if (file == "generalConfig.plist") {
    keepGeneral(table, file);
  }
  return table;
}

}  // namespace configtables
