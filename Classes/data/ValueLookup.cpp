/*
 * Reads values out of nested table maps without ever inserting a key. Lookups can be chained,
 * because a null map is treated as one that lacks the key. Found entries are returned as pointers
 * or references into the caller's table, so they hold only while that table and the entry exist.
 */
#include "data/ValueLookup.h"

#include "cocos2d/base/StringUtils.h"

#include <cstdlib>

const cocos2d::Value* ValueLookup::find(const cocos2d::ValueMap* map, const std::string& key)
{
  if (!map) {
    return nullptr;
  }
  const auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

const cocos2d::ValueMap* ValueLookup::findMap(const cocos2d::ValueMap* map, const std::string& key)
{
  const auto* value = find(map, key);
  return value && value->getType() == cocos2d::Value::Type::MAP ? &value->asValueMap() : nullptr;
}

const cocos2d::ValueVector& ValueLookup::findList(const cocos2d::ValueMap* map, const std::string& key)
{
  // Static, so the reference returned for a missing list stays valid after the call.
  static const cocos2d::ValueVector none;
  const auto* value = find(map, key);
  return value && value->getType() == cocos2d::Value::Type::VECTOR ? value->asValueVector() : none;
}

const cocos2d::Value* ValueLookup::element(const cocos2d::ValueVector& list, int index)
{
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

int ValueLookup::toInt(const cocos2d::Value& value)
{
  // atoi stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0.
  return value.getType() == cocos2d::Value::Type::STRING ? std::atoi(value.asString().c_str()) : value.asInt();
}

int ValueLookup::intAt(const cocos2d::ValueMap& map, const std::string& key, int fallback)
{
  const cocos2d::Value* value = find(&map, key);
  // The fallback covers only a missing key: a stored "abc" reads as 0 even when the fallback is 5.
  return value ? toInt(*value) : fallback;
}

std::vector<std::string> ValueLookup::fields(const std::string& text, char delimiter)
{
  return cocos2d::StringUtils::split(text, delimiter, cocos2d::StringUtils::EmptyFields::Drop);
}
