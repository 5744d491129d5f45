#pragma once

#include "services/QFADHTTPRequest.h"

#include <map>
#include <string>

// The ad server's two requests, signed with the ad salt: the configuration sync and the ad request.
class QFADRewardAdService {
 public:
  explicit QFADRewardAdService(QFADSettings settings) : _settings(std::move(settings)) {}

  void synchronizeAds(QFADHTTPRequest::JsonDone done) const;
  void getAd(const std::string& game, QFADHTTPRequest::JsonDone done) const;

  // The forms as sent, for the sort id stored now.
  QFADHTTPRequest::Form syncForm(long long sortId) const;
  QFADHTTPRequest::Form adForm(const std::string& game, long long sortId) const;
  std::string syncUrl() const { return _settings.adServer + "//terrace/ad!synAds.action"; }
  std::string adUrl() const { return _settings.adServer + "/terrace/ad!getAd.action"; }
  static std::string jsonFromDic(const std::map<std::string, std::string>& dict) { return qfadJsonFromDic(dict); }

 private:
  QFADSettings _settings;
};
