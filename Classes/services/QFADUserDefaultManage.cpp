/*
 * Keeps the ad module's values as text in the engine's UserDefault store. The sort id is saved as
 * a decimal number and the lists as JSON arrays of strings, and both are checked again when read,
 * so damaged text yields "no id" or an empty list instead of an error. Nothing is cached here:
 * each call goes to the store, and adding to a list reads, changes and rewrites all of it.
 */
#include "services/QFADUserDefaultManage.h"

#include "cocos2d/io/JsonReader.h"
#include "cocos2d/io/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

using cocos2d::UserDefault;

namespace {
// Two defaults no stored text equals at once: the settings store has no "is there" question.
constexpr const char* kAbsentA = "\x01" "absent";
constexpr const char* kAbsentB = "\x02" "absent";
}  // namespace

std::optional<std::string> QFADUserDefaultManage::getValueForKey(const char* key)
{
  UserDefault* settings = UserDefault::getInstance();
  const std::string value = settings->getStringForKey(key, kAbsentA);
  // One match could be a stored text that happens to equal the first default; the second query
  // then returns that same text, not the second default, and it counts as stored.
  if (value == kAbsentA && settings->getStringForKey(key, kAbsentB) == kAbsentB) return std::nullopt;
  return value;
}

std::optional<std::string> QFADUserDefaultManage::getValueForKey(const char* key,
                                                                 const std::optional<std::string>& defaultValue)
{
  std::optional<std::string> value = getValueForKey(key);
  // Without a default the key stays unset. A stored empty text counts as a value and is not
  // replaced.
  if (value || !defaultValue) return value;
  UserDefault::getInstance()->setStringForKey(key, *defaultValue);
  return defaultValue;
}

void QFADUserDefaultManage::setValue(const std::optional<std::string>& value, const char* key)
{
  // Converted to std::string to compare the text; comparing the two pointers would compare
  // addresses.
  const std::string absent = std::string(key) == kLastSortIdKey ? std::to_string(kNoSortId) : std::string();
  UserDefault::getInstance()->setStringForKey(key, value.value_or(absent));
  UserDefault::getInstance()->flush();
}

void QFADUserDefaultManage::removeValueForKey(const char* key)
{
  UserDefault::getInstance()->deleteValueForKey(key);
  UserDefault::getInstance()->flush();
}

long long QFADUserDefaultManage::getLastSortId()
{
  const std::string stored = getValueForKey(kLastSortIdKey).value_or("");
  // strtoll leaves errno alone on success, so an old ERANGE would spoil a good number.
  errno = 0;
  char* end = nullptr;
  const long long sortId = std::strtoll(stored.c_str(), &end, 10);
  // The empty text needs its own test, since parsing it also ends on the terminator. "12ab" stops
  // at the "a" and gives -1, as does a number too large for long long.
  if (stored.empty() || *end != '\0' || errno == ERANGE) return kNoSortId;
  return sortId;
}

void QFADUserDefaultManage::setLastSortId(long long sortId) { setValue(std::to_string(sortId), kLastSortIdKey); }

std::vector<std::string> QFADUserDefaultManage::getList(const char* key)
{
  const std::string stored = UserDefault::getInstance()->getStringForKey(key, "");
  std::vector<std::string> texts;
  rapidjson::Document document;
  cocos2d::JsonReader::read(stored, document, "stored ad list");
  if (!document.IsArray()) return texts;
  for (const auto& item : document.GetArray()) {
    // Items that are not strings are skipped; the explicit length keeps texts with embedded zero
    // bytes whole.
    if (item.IsString()) texts.emplace_back(item.GetString(), item.GetStringLength());
  }
  return texts;
}

void QFADUserDefaultManage::setList(const char* key, const std::vector<std::string>& texts)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartArray();
  for (const auto& text : texts) writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
  writer.EndArray();
  UserDefault::getInstance()->setStringForKey(key, std::string(buffer.GetString(), buffer.GetSize()));
  UserDefault::getInstance()->flush();
}

bool QFADUserDefaultManage::addToList(const char* key, const std::string& text)
{
  std::vector<std::string> texts = getList(key);
  // A repeated text keeps its old place and does not become the newest.
  if (std::find(texts.begin(), texts.end(), text) != texts.end()) return false;
  texts.push_back(text);
  // With 50 stored, the new text makes 51 and the first, oldest one is erased. A longer list found
  // in the store is cut to its last 50 as well.
  if (texts.size() > kMaxStoredReports) texts.erase(texts.begin(), texts.end() - kMaxStoredReports);
  setList(key, texts);
  return true;
}

std::string QFADUserDefaultManage::getStoredDeviceId() { return UserDefault::getInstance()->getStringForKey(kUuidKey, ""); }

void QFADUserDefaultManage::setStoredDeviceId(const std::string& id)
{
  UserDefault::getInstance()->setStringForKey(kUuidKey, id);
  UserDefault::getInstance()->flush();
}
