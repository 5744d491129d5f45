/*
 * Drives one rewarded-video placement of an ad client and turns its events into calls on
 * UPManager. The client and app key have to be set before viewDidLoad, which initialises the
 * client, registers this object as listener and loads a first video. Until that succeeds loadAds
 * does nothing and playAds fails the request. After a show, the outcome arrives through the
 * listener methods.
 */
#include "services/IronSourceViewController.h"

#include "services/UPManager.h"

#include "cocos2d/base/Log.h"

IronSourceViewController* IronSourceViewController::getInstance()
{
  static IronSourceViewController* controller = new IronSourceViewController();
  return controller;
}

void IronSourceViewController::setClient(RewardedAdClient* client)
{
  _client = client;
  // _initialised being true implies a non-null, started client; adIsRead and loadAds use _client
  // on that promise alone.
  _initialised = false;
}

void IronSourceViewController::viewDidLoad()
{
  _initialised = false;
  if (!_client) {
    cocos2d::log("LevelPlay 初始化失败: %s", "no ad network on this machine");
    return;
  }
  std::string error;
  const RewardedAdClient::InitRequest request{_appKey, {kAdFormat}, kUserId};
  if (!_client->initialise(request, error)) {
    cocos2d::log("LevelPlay 初始化失败: %s", error.c_str());
    return;
  }
  cocos2d::log("LevelPlay 初始化成功");
  _initialised = true;
  // The listener goes in before the load, so the result of the first load can reach it.
  _client->setListener(kPlacementName, this);
  _client->load(kPlacementName);
}

bool IronSourceViewController::adIsRead() const { return _initialised && _client->isReady(kPlacementName); }

void IronSourceViewController::loadAds()
{
  if (_initialised) _client->load(kPlacementName);
}

void IronSourceViewController::playAds()
{
  if (!adIsRead()) {
    cocos2d::log("广告未准备好");
    // No show means no closing event, so the front has to be told here that the request failed.
    UPManager::getInstance()->failRequest();
    return;
  }
  _client->show(kPlacementName);
}

void IronSourceViewController::adLoaded(const std::string&) { cocos2d::log("ironSource 广告加载成功"); }

void IronSourceViewController::adLoadFailed(const std::string&, const std::string& error)
{
  cocos2d::log(" ironSource 广告加载失败: %s", error.c_str());
}

void IronSourceViewController::adStarted(const std::string&, const std::string&)
{
  cocos2d::log("ironSource 广告开始展示");
  UPManager::getInstance()->muteSoundForVideo();
}

void IronSourceViewController::adRewarded(const std::string&, const std::string&)
{
  cocos2d::log("ironSource 用户获得奖励");
  UPManager* front = UPManager::getInstance();
  front->giveReward();
  front->restoreSound();
  // Fetches the next video already at the reward, without waiting for the close.
  loadAds();
}

void IronSourceViewController::adShowFailed(const std::string&, const std::string& error, const std::string&)
{
  cocos2d::log("ironSource show failed: %s", error.c_str());
  UPManager* front = UPManager::getInstance();
  front->restoreSound();
  front->failRequest();
}

// The rewarded flag is ignored: the reward is given in adRewarded, and closing just restores sound
// and ends the request.
void IronSourceViewController::adClosed(const std::string&, bool, const std::string&)
{
  UPManager* front = UPManager::getInstance();
  front->restoreSound();
  front->endRequest();
}

// The network's play-end and click events carry nothing the game acts on.
void IronSourceViewController::adPlayEnded(const std::string&, const std::string&) {}

void IronSourceViewController::adClicked(const std::string&, const std::string&) {}
