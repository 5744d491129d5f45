/*
 * Fetches the ad list, brings the cached videos in line with it and stores it on disk. A sync
 * starts in getConfigAds, which reads the reply into typed records for the video work and into
 * generic values for storage. deleteAndDownloadVideos then compares the new list with the stored
 * one, using names derived from the video URLs, before the file is overwritten. The lookups by id
 * read the stored file on each call, not the list kept in memory.
 */
#include "services/QFADConfigManager.h"

#include "services/QFADDownloadManager.h"
#include "services/QFADRewardAdService.h"
#include "services/QFADVideoFileManager.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;

namespace {

// Reads back what storedRecord or storedValue wrote; a value that is not a map gives a blank
// record.
QFADAdvertModel recordOf(const Value& value)
{
  QFADAdvertModel ad;
  if (value.getType() != Value::Type::MAP) return ad;
  const ValueMap& map = value.asValueMap();
  auto text = [&map](const char* name) {
    auto found = map.find(name);
    return found == map.end() ? std::string() : found->second.asString();
  };
  auto number = [&map](const char* name, long long fallback) {
    auto found = map.find(name);
    if (found == map.end()) return fallback;
    const Value& value = found->second;
    // Ids too large for an int were stored as doubles, so both forms are read.
    return value.getType() == Value::Type::INTEGER ? static_cast<long long>(value.asInt())
                                                   : static_cast<long long>(value.asDouble());
  };
  ad.adId = number("adId", -1);
  ad.sortId = number("sortId", -1);
  ad.videoUrl = text("videoUrl");
  ad.bannerUrl = text("bannerUrl");
  ad.iosDownloadUrl = text("iosDownloadUrl");
  ad.game = text("game");
  if (map.count("sec")) ad.sec = text("sec");
  if (map.count("orientation")) ad.orientation = number("orientation", 0);
  return ad;
}

}  // namespace

std::string QFADConfigManager::configPath() { return QFADVideoFileManager::folder("advertconfig") + "/advert_config.json"; }

ValueMap QFADConfigManager::storedRecord(const QFADAdvertModel& ad)
{
  ValueMap map;
  const auto id = [](long long value) {
    // Value's integer has 32 bits, so an id of 3000000000 goes in as a double.
    return value >= INT32_MIN && value <= INT32_MAX ? Value(static_cast<int>(value)) : Value(static_cast<double>(value));
  };
  if (ad.adId != -1) map["adId"] = id(ad.adId);
  if (ad.sortId != -1) map["sortId"] = id(ad.sortId);
  map["videoUrl"] = Value(ad.videoUrl);
  map["bannerUrl"] = Value(ad.bannerUrl);
  map["iosDownloadUrl"] = Value(ad.iosDownloadUrl);
  map["game"] = Value(ad.game);
  // An absent sec reads back as present but empty; seconds() gives 0 for both.
  map["sec"] = Value(ad.sec.value_or(""));
  if (ad.orientation) map["orientation"] = id(*ad.orientation);
  return map;
}

Value QFADConfigManager::storedValue(const rapidjson::Value& json)
{
  if (json.IsString()) return Value(std::string(json.GetString(), json.GetStringLength()));
  if (json.IsBool()) return Value(json.GetBool());
  // Tested before IsNumber, which is true for integers as well and would turn small ids into
  // doubles.
  if (json.IsInt()) return Value(json.GetInt());
  // Ids past 32 bits stay exact as doubles up to 2^53.
  if (json.IsNumber()) return Value(json.GetDouble());
  if (json.IsArray()) {
    ValueVector list;
    for (const auto& item : json.GetArray()) {
      // Later items move up: [1, null, 2] is stored as [1, 2].
      if (!item.IsNull()) list.push_back(storedValue(item));
    }
    return Value(std::move(list));
  }
  if (json.IsObject()) {
    ValueMap map;
    for (const auto& member : json.GetObject()) {
      if (!member.value.IsNull()) map[member.name.GetString()] = storedValue(member.value);
    }
    return Value(std::move(map));
  }
  // Reached only by a null passed in directly, as the loops above skip theirs.
  return Value();
}

bool QFADConfigManager::saveConfigFile(const ValueVector& records)
{
  // The folder may be absent, for one after removeLocalConfigFile, so it is made before the write.
  if (!QFADVideoFileManager::createPath(QFADVideoFileManager::folder("advertconfig"))) return false;
  return cocos2d::FileUtils::getInstance()->writeValueVectorToFile(records, configPath());
}

bool QFADConfigManager::saveConfigFile(const std::vector<QFADAdvertModel>& ads)
{
  ValueVector records;
  for (const auto& ad : ads) records.push_back(Value(storedRecord(ad)));
  return saveConfigFile(records);
}

std::optional<ValueVector> QFADConfigManager::getConfigRecords()
{
  if (!QFADVideoFileManager::isExistFile(configPath())) return std::nullopt;
  return cocos2d::FileUtils::getInstance()->getValueVectorFromFile(configPath());
}

std::optional<std::vector<QFADAdvertModel>> QFADConfigManager::getConfigFile()
{
  const auto records = getConfigRecords();
  if (!records) return std::nullopt;
  std::vector<QFADAdvertModel> ads;
  for (const auto& value : *records) ads.push_back(recordOf(value));
  return ads;
}

bool QFADConfigManager::removeLocalConfigFile()
{
  const std::string folder = QFADVideoFileManager::folder("advertconfig");
  // A folder that is already absent counts as removed.
  if (!QFADVideoFileManager::isExistFile(folder)) return true;
  return QFADVideoFileManager::removeFile(folder);
}

std::vector<long long> QFADConfigManager::getAdIds(const std::vector<QFADAdvertModel>& ads)
{
  std::vector<long long> ids;
  for (const auto& ad : ads) ids.push_back(ad.adId);
  return ids;
}

std::optional<std::string> QFADConfigManager::md5WithFilePath(const std::string& path) { return qfadMd5WithFilePath(path); }

std::vector<std::string> QFADConfigManager::getVideoNames(const std::vector<QFADAdvertModel>& ads)
{
  // One name for each ad, in list order, with repeats kept.
  std::vector<std::string> names;
  for (const auto& ad : ads) names.push_back(encryptUseMDfive(ad.videoUrl));
  return names;
}

QFADAdvertModel QFADConfigManager::getLocalAdvertBySortId(long long sortId)
{
  // value_or returns a vector of its own, which the loop keeps alive; a missing file gives an
  // empty one and so a blank record.
  for (const auto& ad : getConfigFile().value_or(std::vector<QFADAdvertModel>{})) {
    if (ad.sortId == sortId) return ad;
  }
  return {};
}

QFADAdvertModel QFADConfigManager::getLocalAdvertByAdId(long long adId)
{
  for (const auto& ad : getConfigFile().value_or(std::vector<QFADAdvertModel>{})) {
    if (ad.adId == adId) return ad;
  }
  return {};
}

void QFADConfigManager::getConfigAds(std::function<void()> success, std::function<void()> fail)
{
  QFADRewardAdService(_settings).synchronizeAds([this, alive = std::weak_ptr<bool>(_alive), success, fail](bool ok, const rapidjson::Document& reply) {
    // Tested before any member is touched: the manager holds the only lasting shared pointer, so
    // its destruction expires this one.
    if (alive.expired()) return;
    if (!ok) {
      if (fail) fail();
      return;
    }
    // Status is compared as text, so a numeric 1 does not count. A reply refused here changes no
    // files and calls neither callback.
    if (!reply.HasMember("status") || !reply["status"].IsString() || std::string(reply["status"].GetString()) != "1") {
      return;
    }
    std::vector<QFADAdvertModel> ads;
    ValueVector records;
    if (reply.HasMember("data") && reply["data"].IsArray()) {
      for (const auto& item : reply["data"].GetArray()) {
        ads.push_back(QFADAdvertModel::advertModelWithDict(item));
        if (!item.IsNull()) records.push_back(storedValue(item));
      }
    }
    // Has to come before the save: it reads the previous list from the file, and after an
    // overwrite the videos of dropped ads could no longer be found.
    deleteAndDownloadVideos(ads);
    if (success) {
      (void)saveConfigFile(records);
      // Set before success runs, so the callback already finds the new list in adOnlineConfig().
      _online = ads;
      success();
    }
  });
}

void QFADConfigManager::deleteAndDownloadVideos(const std::vector<QFADAdvertModel>& ads)
{
  const auto previous = getConfigFile().value_or(std::vector<QFADAdvertModel>{});
  const auto kept = getVideoNames(ads);
  for (const auto& name : getVideoNames(previous)) {
    // Names are compared, not ads, so a video stays while another ad in the new list uses the same
    // URL.
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
      QFADVideoFileManager::removeFile(QFADVideoFileManager::folder("video") + "/" + name + ".mp4");
    }
  }
  // Deletion above happens on any connection; only downloads need Wi-Fi.
  if (_probe() != kQFADReachableViaWiFi) return;
  int started = 0;
  for (const auto& ad : ads) {
    if (started >= kDownloadsPerSync) break;
    const std::string path = QFADVideoFileManager::cachePath(ad.videoUrl);
    // Cached videos do not use up the limit: with five ads and the first cached, the second and
    // third are fetched and the last two wait for a later sync.
    if (QFADVideoFileManager::isExistFile(path)) continue;
    downLoadVideo(ad.videoUrl, path);
    ++started;
  }
}

void QFADConfigManager::downLoadVideo(const std::string& url, const std::string& path)
{
  ++_downloadsStarted;
  // Failures are ignored here; a file still missing at a later sync is picked again.
  QFADDownloadManager::create()->downloadURL(url, path, nullptr, [](QFADDownloadManager::Failure) {});
}
