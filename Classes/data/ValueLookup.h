#pragma once

#include "cocos2d/base/Value.h"

#include <string>
#include <vector>

// Reading data tables loaded as value maps: missing keys and entries of the wrong kind read as absent.
class ValueLookup {
 public:
  static const cocos2d::Value* find(const cocos2d::ValueMap* map, const std::string& key);
  static const cocos2d::ValueMap* findMap(const cocos2d::ValueMap* map, const std::string& key);
  // The list under key; an empty list when it is missing or not a list.
  static const cocos2d::ValueVector& findList(const cocos2d::ValueMap* map, const std::string& key);
  // Element index of the list; null outside it.
  static const cocos2d::Value* element(const cocos2d::ValueVector& list, int index);
  // Numbers as they are, texts by their leading decimal integer.
  static int toInt(const cocos2d::Value& value);
  // The integer under key; fallback when the key is missing.
  static int intAt(const cocos2d::ValueMap& map, const std::string& key, int fallback = 0);
  // The fields of a table text between delimiters; empty fields are dropped.
  static std::vector<std::string> fields(const std::string& text, char delimiter);
};
