#include "items/GoodsTables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace goodstables {

int toInt(const std::string& text)
{
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float toFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, const std::string& key) { return child(table, key); }

const cocos2d::ValueMap* entry(const cocos2d::ValueMap& table, int id) { return child(table, std::to_string(id)); }

const cocos2d::ValueMap* child(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return nullptr;
  }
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
    field = toInt(*value);
  }
}

}  // namespace goodstables
