/*
 * Checks the numbers of the goods tables against fixed ranges and gives typed access to their
 * entries. The two range passes change the table they are given, so they belong before any reading
 * of it. Lookups end in child() for nested maps and text() for plain values; both report a missing
 * key or a wrong kind of value as empty, and readInt builds on that to keep a field's earlier
 * value.
 */
#include "items/GoodsTables.h"

#include "data/TableRange.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace goodstables {

namespace {

// Stated bounds of the goods tables, above every value of the game's own rows.
constexpr TableRange kLevelRange{1, 40, 1};           // equipment levels stop at 40
constexpr TableRange kRarityRange{1, 6, 1};
constexpr TableRange kTypeRange{0, 999, 0};
constexpr TableRange kValueRange{0, 1000000, 0};      // an item's effect amount
constexpr TableRange kPriceRange{0, 10000000, 0};
constexpr TableRange kPointsRange{0, 100000, 0};      // magic cost
// Here -1 is itself within the range, so a row may state it without being logged.
constexpr TableRange kSuitRange{-1, 100000, -1};
constexpr TableRange kSuitCountRange{0, 5, 0};        // a suit has at most 5 pieces
constexpr TableRange kPetPartRange{0, 4, 0};
constexpr TableRange kAttributeRange{0, 1000000, 0};  // the bounds of a rolled attribute
constexpr TableRange kLevelKeyRange{1, kMostLevels, 1};

}  // namespace

void keepGoodsInRange(cocos2d::ValueMap& table, const std::string& file)
{
  keepRowsInRange(table, file,
                  {{"level", kLevelRange}, {"rare", kRarityRange}, {"type", kTypeRange}, {"value", kValueRange},
                   {"price", kPriceRange}, {"sellprice", kPriceRange}, {"mpcost", kPointsRange}, {"suit", kSuitRange},
                   {"suit_num", kSuitCountRange}, {"pet_equipment_type", kPetPartRange}, {"upgrade_price", kPriceRange}});
}

bool admitsLevelKey(const std::string& key, const std::string& file)
{
  return kLevelKeyRange.admitsRowKey(key, file);
}

void keepZonesInRange(cocos2d::ValueMap& table, const std::string& file)
{
  // Drops the rows with bad level keys first, so the loop below checks only levels that stay.
  leaveOutRowsKeyedOutside(table, file, kLevelKeyRange);
  for (auto& [level, row] : table) {
    if (row.getType() != cocos2d::Value::Type::MAP) continue;
    // The level joins the file name because the inner rows are keyed by attribute, and a log entry
    // would otherwise not tell which level it concerns.
    keepRowsInRange(row.asValueMap(), file + ", level " + level, {{"min", kAttributeRange}, {"max", kAttributeRange}});
  }
}

int toInt(const std::string& text)
{
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Clamped before the cast: where long has 64 bits, "3000000000" gives 2147483647 instead of
  // wrapping. "12abc" gives 12.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float toFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, const std::string& key) { return child(table, key); }

// The key must be written without padding: id 7 finds "7" but not "007".
const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, int id) { return child(table, std::to_string(id)); }

const cocos2d::ValueMap* child(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return nullptr;
  }
  // Points into the map itself, so it holds only while that entry stays in place.
  return &found->second.asValueMap();
}

std::optional<std::string> text(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end()) {
    return std::nullopt;
  }
  switch (found->second.getType()) {
    case cocos2d::Value::Type::MAP:
    case cocos2d::Value::Type::VECTOR:
    case cocos2d::Value::Type::NONE:
      return std::nullopt;
    default:
      return found->second.asString();
  }
}

void readInt(const cocos2d::ValueMap& map, const std::string& key, int& field)
{
  if (const auto value = text(map, key)) {
    // A key that is present but not numeric still overwrites the field, with 0.
    field = toInt(*value);
  }
}

}  // namespace goodstables
