/*
 * Reads prices out of a table of currency lists and refuses the cells that hold no usable price.
 * checked() goes through a whole table, empties the bad cells and logs what it refuses; priceAt()
 * looks up a single level. Both read a cell through numberOf() and inRange(), so a cell that one
 * refuses the other refuses too.
 */
#include "shop/PriceLevels.h"

#include "cocos2d/base/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace pricelevels {

namespace {

// A price as a number, a real or the text of one; nothing for anything else.
std::optional<double> numberOf(const cocos2d::Value& value)
{
  using Type = cocos2d::Value::Type;
  switch (value.getType()) {
    case Type::INTEGER:
    case Type::BYTE:
    case Type::FLOAT:
    case Type::DOUBLE: return value.asDouble();
    case Type::STRING: {
      const std::string text = value.asString();
      char* end = nullptr;
      // Empty text becomes NaN, which inRange() refuses. Other text must be read to its last
      // character: "12.5" gives 12.5, while "12x" stops at the x and gives nothing.
      const double n = text.empty() ? NAN : std::strtod(text.c_str(), &end);
      if (!text.empty() && *end != '\0') return std::nullopt;
      return n;
    }
    default: return std::nullopt;
  }
}

bool inRange(double price) { return std::isfinite(price) && price >= 0 && price <= kMaxPrice; }

}  // namespace

cocos2d::ValueMap checked(const std::string& file, cocos2d::ValueMap table)
{
  for (auto entry = table.begin(); entry != table.end();) {
    if (entry->second.getType() != cocos2d::Value::Type::VECTOR) {
      cocos2d::log("table %s, row %s: a currency that is no list of prices; the row is left out", file.c_str(),
                   entry->first.c_str());
      // erase() hands back the next entry, so the loop must not advance again.
      entry = table.erase(entry);
      continue;
    }
    cocos2d::ValueVector& prices = entry->second.asValueVector();
    for (size_t level = 0; level < prices.size(); ++level) {
      const std::optional<double> price = numberOf(prices[level]);
      if (price && inRange(*price)) continue;
      std::string shown = "a list";
      if (price) {
        char number[64];
        std::snprintf(number, sizeof number, "%.15g", *price);
        shown = number;
      } else if (prices[level].getType() != cocos2d::Value::Type::VECTOR &&
                 prices[level].getType() != cocos2d::Value::Type::MAP) {
        shown = "\"" + prices[level].asString() + "\"";
      }
      cocos2d::log("table %s, row %s, key %zu: %s is no price in 0..%.0f; the level has no price", file.c_str(),
                   entry->first.c_str(), level, shown.c_str(), kMaxPrice);
      // The cell is emptied, not erased: with the prices 6, -1, 30 level 2 still finds 30 and
      // level 1 finds nothing.
      prices[level] = cocos2d::Value();
    }
    entry = std::next(entry);
  }
  return table;
}

std::optional<double> priceAt(const cocos2d::ValueMap& table, const std::string& currency, int level)
{
  const auto found = table.find(currency);
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::VECTOR) return std::nullopt;
  const cocos2d::ValueVector& prices = found->second.asValueVector();
  if (level < 0 || level >= static_cast<int>(prices.size())) return std::nullopt;
  // The range is checked again here, so a table that never went through checked() gives no price
  // out of range either.
  const std::optional<double> price = numberOf(prices[static_cast<size_t>(level)]);
  if (!price || !inRange(*price)) return std::nullopt;
  return price;
}

}  // namespace pricelevels
