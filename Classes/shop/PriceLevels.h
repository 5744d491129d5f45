#pragma once

#include "cocos2d/base/Value.h"

#include <optional>
#include <string>

// The price-level table: under each currency key ("CNY", "USD") a list of prices indexed by level.
namespace pricelevels {

// No store product costs more than this in either currency.
constexpr double kMaxPrice = 100000;

// The table kept in range as it is read: a price that is no number, negative or above kMaxPrice is
// refused with the table, the currency and the level named, and that level holds no price (the
// other levels keep their places); a currency entry that is no list is left out.
[[nodiscard]] cocos2d::ValueMap checked(const std::string& file, cocos2d::ValueMap table);

// The price of a level in the currency, when the checked table holds one.
[[nodiscard]] std::optional<double> priceAt(const cocos2d::ValueMap& table, const std::string& currency, int level);

}  // namespace pricelevels
