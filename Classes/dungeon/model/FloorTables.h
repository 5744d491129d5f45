#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <string>
#include <vector>

// Checked reads of configuration plists: absent keys leave the target alone, dictionaries are
// visited in a fixed order (numeric keys by value, then the rest by text).
class FloorTables {
 public:
  static cocos2d::ValueMap load(const std::string& fileName);
  static std::vector<std::string> sortedKeys(const cocos2d::ValueMap& table);

  static const cocos2d::Value* find(const cocos2d::ValueMap& table, const std::string& key);
  static const cocos2d::ValueMap* findMap(const cocos2d::ValueMap& table, const std::string& key);
  static const cocos2d::ValueVector* findVector(const cocos2d::ValueMap& table, const std::string& key);
  // Each returns whether the key was present and stores its value.
  static bool readInt(const cocos2d::ValueMap& table, const std::string& key, int& value);
  static bool readBool(const cocos2d::ValueMap& table, const std::string& key, bool& value);
  static bool readFloat(const cocos2d::ValueMap& table, const std::string& key, float& value);
  static bool readString(const cocos2d::ValueMap& table, const std::string& key, std::string& value);
  static bool readPoint(const cocos2d::ValueMap& table, const std::string& key, cocos2d::Vec2& value);
  static bool readSize(const cocos2d::ValueMap& table, const std::string& key, cocos2d::Size& value);
  // Whether the story table ("drama.plist", read once) holds the story id.
  static bool isStoryId(int id);
  // "(x,y)": drops the first and last character and splits at ","; one number gives (x, 0).
  static cocos2d::Vec2 parsePoint(const std::string& text);
};
