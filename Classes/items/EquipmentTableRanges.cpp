/*
 * Holds the rows of several equipment tables to fixed number ranges, editing the caller's map in
 * place. Simple tables pass a list of keys with their ranges to a shared row check, while nested
 * maps and separated lists are walked here. The draw lists are also compared with the codex, so
 * the codex must already be loaded when keepCodexDropsInRange is called.
 */
#include "items/EquipmentTableRanges.h"

#include "data/TableRange.h"
#include "data/ValueLookup.h"

#include "cocos2d/base/Log.h"

#include <iterator>

namespace goodstables {

namespace {

constexpr TableRange kEffectKindRange{0, 100000, 0};
constexpr TableRange kEffectValueRange{-100000, 100000, 0};  // stacks, amounts, per-ten-thousand factors
constexpr TableRange kBuffIdRange{0, 10000000, 0};
constexpr TableRange kSuitRange{-1, 100000, -1};
constexpr TableRange kSuitCountRange{0, 5, 0};  // a suit has at most 5 pieces
constexpr TableRange kSuitEffectIdRange{0, 100000, 0};
constexpr TableRange kCodexIdRange{1, 100000, 1};
constexpr TableRange kWeightRange{0, 1000000, 0};
constexpr TableRange kPriceRange{0, 10000000, 0};
constexpr TableRange kGoodsIdRange{0, 9999999, 0};
constexpr TableRange kUpgradeValueRange{0, 100000, 0};  // one level's bonus, multiplied by the stars

}  // namespace

void keepSuitSkillsInRange(cocos2d::ValueMap& table, const std::string& file)
{
  keepRowsInRange(table, file,
                  {{"type", kEffectKindRange}, {"Value1", kEffectValueRange}, {"Value2", kEffectValueRange},
                   {"Value3", kEffectValueRange}, {"buffid", kBuffIdRange}, {"heroeffect", kBuffIdRange},
                   {"monsterseffect", kBuffIdRange}});
}

void keepCodexInRange(cocos2d::ValueMap& table, const std::string& file)
{
  keepRowsInRange(table, file, {{"suit", kSuitRange}, {"suit_num", kSuitCountRange}, {"sp_skill", kSuitEffectIdRange}});
  for (auto& [id, entry] : table) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    // The three ids sit in a nested map, out of reach of the flat key list above, so they are
    // checked one by one. For entry "12" the row is named "12/suitim".
    const auto suits = entry.asValueMap().find("suitim");
    if (suits == entry.asValueMap().end() || suits->second.getType() != cocos2d::Value::Type::MAP) continue;
    for (const char* key : {"im1", "im2", "im3"}) {
      (void)kSuitEffectIdRange.keepCell(suits->second.asValueMap(), key, file, id + "/suitim");
    }
  }
}

namespace {

// True when every codex a draw row names has an entry of the codex; otherwise false, logged.
bool namesKnownCodex(const cocos2d::ValueMap& row, const std::string& file, const std::string& rowName,
                     const cocos2d::ValueMap& codex)
{
  const auto ids = row.find("baoDianID");
  // A row without the key names no codex and so passes. Ids are looked up as text, exactly as the
  // codex is keyed.
  if (ids == row.end()) return true;
  for (const std::string& id : ValueLookup::fields(ids->second.asString(), ';')) {
    if (codex.count(id) == 0) {
      cocos2d::log("table %s, row %s, key baoDianID: codex %s has no entry; the row is left out", file.c_str(),
                   rowName.c_str(), id.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

void keepCodexDropsInRange(cocos2d::ValueMap& drops, const std::string& file, const cocos2d::ValueMap& codex)
{
  for (auto row = drops.begin(); row != drops.end();) {
    // The checks stop at the first failure, so the codex lookup only sees ids that passed the
    // range check. A row that is not a map has no lists to read and is kept.
    const bool kept = row->second.getType() != cocos2d::Value::Type::MAP ||
                      (kCodexIdRange.admitsTextList(row->second.asValueMap(), "baoDianID", ';', file, row->first) &&
                       kWeightRange.admitsTextList(row->second.asValueMap(), "dropWeight", ';', file, row->first) &&
                       namesKnownCodex(row->second.asValueMap(), file, row->first, codex));
    // Erasing invalidates the iterator of the erased row, so the loop goes on from the one erase
    // returns.
    row = kept ? std::next(row) : drops.erase(row);
  }
}

void keepForgingInRange(cocos2d::ValueMap& table, const std::string& file)
{
  keepRowsInRange(table, file, {{"cost", kPriceRange}, {"material", kGoodsIdRange}});
}

void keepUpgradeRowInRange(cocos2d::ValueMap& row, const std::string& file, const std::string& level)
{
  // No key list is used: whatever attribute the row holds gets the same range.
  for (auto& cell : row) {
    (void)kUpgradeValueRange.keepCell(row, cell.first, file, level);
  }
}

}  // namespace goodstables
