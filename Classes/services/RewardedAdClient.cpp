/*
 * Refuses to start and only logs load requests; no listener event follows, so nobody should wait
 * for one.
 */
#include "services/RewardedAdClient.h"

#include "cocos2d/base/Log.h"

bool UnavailableAdClient::initialise(const InitRequest& /*request*/, std::string& error)
{
  error = "rewarded videos are not available on this machine";
  return false;
}

void UnavailableAdClient::load(const std::string& placement)
{
  cocos2d::log("ads: no ad client is installed; %s cannot load", placement.c_str());
}
