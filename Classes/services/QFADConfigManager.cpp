#include "services/QFADConfigManager.h"

#include "services/QFADDownloadManager.h"
#include "services/QFADRewardAdService.h"
#include "services/QFADVideoFileManager.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <filesystem>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;

namespace {

Value recordValue(const QFADAdvertModel& ad)
{
  ValueMap map;
  map["adId"] = Value(static_cast<int>(ad.adId));
  map["sortId"] = Value(static_cast<int>(ad.sortId));
  map["videoUrl"] = Value(ad.videoUrl);
  map["bannerUrl"] = Value(ad.bannerUrl);
  map["iosDownloadUrl"] = Value(ad.iosDownloadUrl);
  map["game"] = Value(ad.game);
  map["sec"] = Value(ad.sec.value_or(""));
  if (ad.orientation) map["orientation"] = Value(static_cast<int>(*ad.orientation));
  return Value(map);
}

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
    return found == map.end() ? fallback : static_cast<long long>(found->second.asDouble());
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

bool QFADConfigManager::saveConfigFile(const std::vector<QFADAdvertModel>& ads)
{
  if (!QFADVideoFileManager::createPath(QFADVideoFileManager::folder("advertconfig"))) return false;
  ValueVector list;
  for (const auto& ad : ads) list.push_back(recordValue(ad));
  return cocos2d::FileUtils::getInstance()->writeValueVectorToFile(list, configPath());
}

std::optional<std::vector<QFADAdvertModel>> QFADConfigManager::getConfigFile()
{
  if (!QFADVideoFileManager::isExistFile(configPath())) return std::nullopt;
  const ValueVector list = cocos2d::FileUtils::getInstance()->getValueVectorFromFile(configPath());
  std::vector<QFADAdvertModel> ads;
  for (const auto& value : list) ads.push_back(recordOf(value));
  return ads;
}

std::vector<std::string> QFADConfigManager::getVideoNames(const std::vector<QFADAdvertModel>& ads)
{
  std::vector<std::string> names;
  for (const auto& ad : ads) names.push_back(encryptUseMDfive(ad.videoUrl));
  return names;
}

QFADAdvertModel QFADConfigManager::getLocalAdvertBySortId(long long sortId)
{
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
    if (alive.expired()) return;
    if (!ok) {
      if (fail) fail();
      return;
    }
    if (!reply.HasMember("status") || !reply["status"].IsString() || std::string(reply["status"].GetString()) != "1") {
      return;
    }
    std::vector<QFADAdvertModel> ads;
    if (reply.HasMember("data") && reply["data"].IsArray()) {
      for (const auto& item : reply["data"].GetArray()) ads.push_back(QFADAdvertModel::advertModelWithDict(item));
    }
    deleteAndDownloadVideos(ads);
    if (success) {
      (void)saveConfigFile(ads);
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
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
      QFADVideoFileManager::removeFile(QFADVideoFileManager::folder("video") + "/" + name + ".mp4");
    }
  }
  if (_probe() != kQFADReachableViaWiFi) return;
  int started = 0;
  for (const auto& ad : ads) {
    if (started >= kDownloadsPerSync) break;
    const std::string path = QFADVideoFileManager::cachePath(ad.videoUrl);
    if (QFADVideoFileManager::isExistFile(path)) continue;
    downLoadVideo(ad.videoUrl, path);
    ++started;
  }
}

void QFADConfigManager::downLoadVideo(const std::string& url, const std::string& path)
{
  ++_downloadsStarted;
  QFADDownloadManager::create()->downloadURL(url, path, nullptr, [](QFADDownloadManager::Failure) {});
}
