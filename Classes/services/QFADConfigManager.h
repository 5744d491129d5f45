#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADHTTPRequest.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Applies the configuration sync: the ad list is stored as an XML property list
// ("advertconfig/advert_config.json"), each record with the members as the server sent them,
// videos of ads that left it are deleted and, on Wi-Fi, at most two missing videos are downloaded
// per sync.
class QFADConfigManager {
 public:
  static constexpr int kDownloadsPerSync = 2;
  using Probe = std::function<int()>;

  QFADConfigManager(QFADSettings settings, Probe probe) : _settings(std::move(settings)), _probe(std::move(probe)) {}
  QFADConfigManager(const QFADConfigManager&) = delete;
  QFADConfigManager& operator=(const QFADConfigManager&) = delete;

  // Success: the reply status was "1" and the list was stored; failure: the request failed.
  void getConfigAds(std::function<void()> success, std::function<void()> fail);
  void deleteAndDownloadVideos(const std::vector<QFADAdvertModel>& ads);
  void downLoadVideo(const std::string& url, const std::string& path);

  static std::string configPath();
  static bool saveConfigFile(const cocos2d::ValueVector& records);
  static bool saveConfigFile(const std::vector<QFADAdvertModel>& ads);
  // None when there is no readable file.
  static std::optional<cocos2d::ValueVector> getConfigRecords();
  static std::optional<std::vector<QFADAdvertModel>> getConfigFile();
  // Deletes the "advertconfig" folder with the file; false when it stays.
  static bool removeLocalConfigFile();
  // The stored form of an ad: its eight members, an absent text as the empty text, an absent id
  // (-1) or orientation left out.
  static cocos2d::ValueMap storedRecord(const QFADAdvertModel& ad);
  // A member of a JSON reply as the property list keeps it (nulls are left out).
  static cocos2d::Value storedValue(const rapidjson::Value& json);
  static std::vector<std::string> getVideoNames(const std::vector<QFADAdvertModel>& ads);
  static std::vector<long long> getAdIds(const std::vector<QFADAdvertModel>& ads);
  // The MD5 of a file's content; none when it cannot be opened.
  static std::optional<std::string> md5WithFilePath(const std::string& path);
  // The first stored ad with that sort id (or ad id); a blank record when none.
  static QFADAdvertModel getLocalAdvertBySortId(long long sortId);
  static QFADAdvertModel getLocalAdvertByAdId(long long adId);

  const std::vector<QFADAdvertModel>& adOnlineConfig() const { return _online; }
  int downloadsStarted() const { return _downloadsStarted; }

 private:
  QFADSettings _settings;
  Probe _probe;
  std::vector<QFADAdvertModel> _online;
  int _downloadsStarted = 0;
  // A sync answered after this object is gone is dropped.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
