#include "services/QFADUserDefaultManage.h"

#include "services/QFADHTTPRequest.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/io/JsonReader.h"
#include "cocos2d/io/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <random>

using cocos2d::UserDefault;


long long QFADUserDefaultManage::getLastSortId()
{
  return std::stoll(UserDefault::getInstance()->getStringForKey(kLastSortIdKey, "-1"));
}

void QFADUserDefaultManage::setLastSortId(long long sortId)
{
  UserDefault::getInstance()->setStringForKey(kLastSortIdKey, std::to_string(sortId));
  UserDefault::getInstance()->flush();
}

std::vector<std::string> QFADUserDefaultManage::getList(const char* key)
{
  const std::string stored = UserDefault::getInstance()->getStringForKey(key, "");
  std::vector<std::string> texts;
  rapidjson::Document document;
  cocos2d::JsonReader::read(stored, document, "stored ad list");
  if (!document.IsArray()) return texts;
  for (const auto& item : document.GetArray()) {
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
  if (std::find(texts.begin(), texts.end(), text) != texts.end()) return false;
  texts.push_back(text);
  if (texts.size() > kMaxStoredReports) texts.erase(texts.begin(), texts.end() - kMaxStoredReports);
  setList(key, texts);
  return true;
}

std::string QFADUserDefaultManage::getMAC()
{
  auto* settings = UserDefault::getInstance();
  std::string id = settings->getStringForKey(kUuidKey, "");
  if (id.empty()) {
    id = randomUuid();
    settings->setStringForKey(kUuidKey, id);
    settings->flush();
  }
  return id;
}

std::string QFADUserDefaultManage::getPhoneSerial() { return getMAC(); }
std::string QFADUserDefaultManage::getModel() { return "desktop"; }
std::string QFADUserDefaultManage::clickIdFrom(const std::string& digest, std::uint32_t random, std::uint32_t fallback)
{
  static constexpr char kAlphabet[] = "23456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
  std::string id;
  for (size_t at = 0; at + 4 <= digest.size() && at < 32; at += 4) {
    const unsigned long group = std::strtoul(digest.substr(at, 4).c_str(), nullptr, 16);
    id += kAlphabet[group % (sizeof kAlphabet - 1)];
  }
  id += std::to_string(random % 100000);
  return id.size() >= 12 ? id : std::to_string(static_cast<std::int32_t>(fallback));
}

std::string QFADUserDefaultManage::getClickId()
{
  std::random_device device;
  const std::uint32_t random = device();
  const std::uint32_t fallback = device();
  return clickIdFrom(encryptUseMDfive(randomUuid()), random, fallback);
}
std::string QFADUserDefaultManage::getOsVersion() { return "linux"; }
