/*
 * Loads plist dictionaries and reads typed values from them. Every typed read goes through find,
 * so they share one idea of a present key, and points and sizes are read as text and then parsed.
 * Lookups return pointers into the caller's table, valid only while that table keeps the entry.
 */
#include "dungeon/model/FloorTables.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Accepts whole numbers with an optional minus; "-", "+3" and "1.5" count as text.
bool isNumber(const std::string& text)
{
  if (text.empty()) {
    return false;
  }
  const size_t start = text[0] == '-' ? 1 : 0;
  return start < text.size() && text.find_first_not_of("0123456789", start) == std::string::npos;
}

} // namespace

cocos2d::ValueMap FloorTables::load(const std::string& fileName)
{
  auto* files = cocos2d::FileUtils::getInstance();
  if (!files->isFileExist(fileName)) {
    // A missing file looks like an empty table, so later lookups simply find nothing.
    return {};
  }
  return files->getValueMapFromFile(fileName);
}

std::vector<std::string> FloorTables::sortedKeys(const cocos2d::ValueMap& table)
{
  std::vector<std::string> keys;
  keys.reserve(table.size());
  for (const auto& entry : table) {
    keys.push_back(entry.first);
  }
  // ValueMap is unordered, so the keys need a full order of their own: "10", "b", "2", "-1" become
  // "-1", "2", "10", "b".
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    const bool na = isNumber(a);
    const bool nb = isNumber(b);
    if (na != nb) {
      return na;
    }
    if (na) {
      const long long ia = std::atoll(a.c_str());
      const long long ib = std::atoll(b.c_str());
      if (ia != ib) {
        return ia < ib;
      }
    }
    // Equal numbers spelled differently also end here: "01" comes before "1", so no two distinct
    // keys tie.
    return a < b;
  });
  return keys;
}

const cocos2d::Value* FloorTables::find(const cocos2d::ValueMap& table, const std::string& key)
{
  const auto it = table.find(key);
  // A stored null value counts as absent.
  return it == table.end() || it->second.isNull() ? nullptr : &it->second;
}

const cocos2d::ValueMap* FloorTables::findMap(const cocos2d::ValueMap& table, const std::string& key)
{
  const cocos2d::Value* value = find(table, key);
  // The type is checked before the conversion, so a value of another kind gives null.
  return value && value->getType() == cocos2d::Value::Type::MAP ? &value->asValueMap() : nullptr;
}

const cocos2d::ValueVector* FloorTables::findVector(const cocos2d::ValueMap& table, const std::string& key)
{
  const cocos2d::Value* value = find(table, key);
  return value && value->getType() == cocos2d::Value::Type::VECTOR ? &value->asValueVector() : nullptr;
}

// True means a value was there, not that it was a number: asInt turns the string "12" into 12 and
// "abc" into 0.
bool FloorTables::readInt(const cocos2d::ValueMap& table, const std::string& key, int& value)
{
  const cocos2d::Value* found = find(table, key);
  if (found) {
    value = found->asInt();
  }
  return found != nullptr;
}

bool FloorTables::readBool(const cocos2d::ValueMap& table, const std::string& key, bool& value)
{
  const cocos2d::Value* found = find(table, key);
  if (found) {
    value = found->asBool();
  }
  return found != nullptr;
}

bool FloorTables::readFloat(const cocos2d::ValueMap& table, const std::string& key, float& value)
{
  const cocos2d::Value* found = find(table, key);
  if (found) {
    value = found->asFloat();
  }
  return found != nullptr;
}

bool FloorTables::readString(const cocos2d::ValueMap& table, const std::string& key, std::string& value)
{
  const cocos2d::Value* found = find(table, key);
  if (found) {
    value = found->asString();
  }
  return found != nullptr;
}

cocos2d::Vec2 FloorTables::parsePoint(const std::string& text)
{
  if (text.size() < 2) {
    return cocos2d::Vec2::ZERO;
  }
  // The outer characters are dropped without being looked at: "(3,4)" leaves "3,4", whose comma at
  // 1 splits it into 3 and 4.
  const std::string inner = text.substr(1, text.size() - 2);
  if (inner.empty()) {
    return cocos2d::Vec2::ZERO;
  }
  const size_t comma = inner.find(',');
  const float x = static_cast<float>(std::atof(inner.substr(0, comma).c_str()));
  // Without a comma, npos + 1 would wrap to 0 and read the first number again as y, hence the
  // test.
  const float y = comma == std::string::npos ? 0.0f : static_cast<float>(std::atof(inner.substr(comma + 1).c_str()));
  return cocos2d::Vec2(x, y);
}

bool FloorTables::readPoint(const cocos2d::ValueMap& table, const std::string& key, cocos2d::Vec2& value)
{
  std::string text;
  if (!readString(table, key, text)) {
    return false;
  }
  // Text too short to hold a point still counts as present and stores (0, 0).
  value = parsePoint(text);
  return true;
}

bool FloorTables::readSize(const cocos2d::ValueMap& table, const std::string& key, cocos2d::Size& value)
{
  cocos2d::Vec2 point;
  if (!readPoint(table, key, point)) {
    return false;
  }
  // The point's x becomes the width and its y the height.
  value = cocos2d::Size(point.x, point.y);
  return true;
}

bool FloorTables::isStoryId(int id)
{
  // The table stays for the whole run; if the file is absent at the first call, every later id is
  // unknown too.
  static const cocos2d::ValueMap stories = load("drama.plist");
  return stories.count(std::to_string(id)) != 0;
}
