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

}  // namespace goodstables
