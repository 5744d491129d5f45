#pragma once

#include "cocos2d/base/Value.h"

#include <optional>
#include <string>

// Reading the goods tables: entries keyed by a decimal id, values kept as texts.
namespace goodstables {

// The decimal integer at the start of a text; 0 when it does not start with one.
int toInt(const std::string& text);
float toFloat(const std::string& text);
// The entry of a table under the id written in decimal; null when missing or not a map.
const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, int id);
const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, const std::string& key);
const cocos2d::ValueMap* child(const cocos2d::ValueMap& map, const std::string& key);
// A plain value as text; null when missing or a container.
std::optional<std::string> text(const cocos2d::ValueMap& map, const std::string& key);
// Reads an integer value when present; missing keys leave the field unchanged.
void readInt(const cocos2d::ValueMap& map, const std::string& key, int& field);

// The most levels a goods level table holds; rows keyed above it are left out.
constexpr int kMostLevels = 100;

// The numbers of a goods table (items, equipment, pet equipment, pet upgrade prices) kept in their stated ranges as the
// table is read: a value outside is logged by table, row and key and the key's default is used.
void keepGoodsInRange(cocos2d::ValueMap& table, const std::string& file);
// The bounds of a table of rolled attributes by level (min and max of each key) kept in range;
// rows keyed outside 1 to kMostLevels are left out.
void keepZonesInRange(cocos2d::ValueMap& table, const std::string& file);
// True when a level key of a goods level table lies in 1 to kMostLevels; logged otherwise.
[[nodiscard]] bool admitsLevelKey(const std::string& key, const std::string& file);

}  // namespace goodstables
