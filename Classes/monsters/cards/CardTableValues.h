/*
 * Lookups that tolerate missing data, made to be chained: rowOf finds a row or gives null, and the
 * value readers accept that null and fall back to 0 or an empty text. Callers can therefore nest
 * them without checking each step.
 */
#pragma once

#include "cocos2d/base/Value.h"

#include <string>

// Reading the card tables: rows keyed by decimal text, numbers from numbers or decimal text.
namespace cardtables {

inline const cocos2d::ValueMap* rowOf(const cocos2d::ValueMap& table, const std::string& key)
{
  const auto found = table.find(key);
  // The type is checked first because asValueMap is only meant for a map. The returned pointer
  // aims into the table, so it must not outlive the entry.
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

// The key is plain decimal text: 1005 finds "1005" but not "01005".
inline const cocos2d::ValueMap* rowOf(const cocos2d::ValueMap& table, int key) { return rowOf(table, std::to_string(key)); }

inline const cocos2d::Value* valueOf(const cocos2d::ValueMap* row, const char* key)
{
  if (row == nullptr) return nullptr;
  const auto found = row->find(key);
  return found == row->end() ? nullptr : &found->second;
}

// Maps and lists have no single number and count as 0, like a missing row or key, so a caller
// cannot tell these from a stored 0.
inline int intOf(const cocos2d::ValueMap* row, const char* key)
{
  const cocos2d::Value* value = valueOf(row, key);
  return value == nullptr || value->getType() == cocos2d::Value::Type::MAP ||
                 value->getType() == cocos2d::Value::Type::VECTOR
             ? 0
             : value->asInt();
}

inline std::string textOf(const cocos2d::ValueMap* row, const char* key)
{
  const cocos2d::Value* value = valueOf(row, key);
  return value == nullptr || value->getType() == cocos2d::Value::Type::MAP ||
                 value->getType() == cocos2d::Value::Type::VECTOR
             ? std::string()
             : value->asString();
}

// Element index of a list of numbers; 0 when the list or the element is missing.
inline int listIntOf(const cocos2d::ValueMap* row, const char* key, size_t index)
{
  const cocos2d::Value* value = valueOf(row, key);
  if (value == nullptr || value->getType() != cocos2d::Value::Type::VECTOR) return 0;
  const auto& list = value->asValueVector();
  // Indexes start at 0: in a list of three, index 2 reads the last element and index 3 gives 0.
  return index < list.size() ? list[index].asInt() : 0;
}

}  // namespace cardtables
