/*
 * Builds the signed forms for the configuration sync and the ad request, and posts them with the
 * last stored sort id.
 */
#include "services/QFADRewardAdService.h"

#include "services/QFADUserDefaultManage.h"

namespace {
constexpr const char* kPlatform = "2";
}

QFADHTTPRequest::Form QFADRewardAdService::syncForm(long long sortId) const
{
  const std::string sort = std::to_string(sortId);
  // The token hashes the values in this order: sort id 15 gives "152" followed by the salt.
  return {{"sortId", sort}, {"platform", kPlatform}, {"token", encryptUseMDfive(sort + kPlatform + _settings.adSalt)}};
}

QFADHTTPRequest::Form QFADRewardAdService::adForm(const std::string& game, long long sortId) const
{
  const std::string sort = std::to_string(sortId);
  return {{"game", game},
          {"sortId", sort},
          {"platform", kPlatform},
          {"token", encryptUseMDfive(game + sort + kPlatform + _settings.adSalt)}};
}

void QFADRewardAdService::synchronizeAds(QFADHTTPRequest::JsonDone done) const
{
  QFADHTTPRequest::postJson(syncUrl(), syncForm(QFADUserDefaultManage::getLastSortId()), std::move(done));
}

void QFADRewardAdService::getAd(const std::string& game, QFADHTTPRequest::JsonDone done) const
{
  QFADHTTPRequest::postJson(adUrl(), adForm(game, QFADUserDefaultManage::getLastSortId()), std::move(done));
}
