#include "app/StartScreenConnection.h"

#include "cocos2d/action/RepeatForever.h"
#include "cocos2d/action/RotateBy.h"
#include "app/ServerTownPlayers.h"
#include "net/CloudStorageManager.h"
#include "net/LeaderboardClient.h"
#include "net/NetworkManager.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/scene/Layer.h"
#include "cocos2d/sprite/Sprite.h"
#include "state/GameController.h"

USING_NS_CC;

namespace {
std::string accountName() { return CloudStorageManager::getInstance()->getAccountName(); }
}  // namespace

void StartScreenConnection::start(int onlineMode)
{
  LeaderboardClient* client = LeaderboardClient::getInstance();
  const unsigned char state = client->getState();
  if (onlineMode != kLeaderboardMode || state == LeaderboardClient::CONNECTED || state == LeaderboardClient::CONNECTING) {
    return;
  }
  schedule(CC_SCHEDULE_SELECTOR(StartScreenConnection::checkNetConnnect), 0.0f);
  client->setAccountName(accountName());
  client->connectAsync();
  showLoading();
}

void StartScreenConnection::checkNetConnnect(float /*dt*/)
{
  LeaderboardClient* client = LeaderboardClient::getInstance();
  switch (client->getState()) {
    case LeaderboardClient::CONNECTED:
      unschedule(CC_SCHEDULE_SELECTOR(StartScreenConnection::checkNetConnnect));
      scheduleOnce([this](float) { hideLoading(); }, kLoginGuardSeconds, "NewworkTimeoutCheck");
      client->setAccountName(accountName());
      if (client->hasVerifyKey() && !client->needsVerify()) {
        logInNow();
      } else {
        client->verify([this](bool) {
          LeaderboardClient::getInstance()->closeConnection();
          logInNow();
        });
      }
      break;
    case LeaderboardClient::FAILED:
      unschedule(CC_SCHEDULE_SELECTOR(StartScreenConnection::checkNetConnnect));
      hideLoading();
      break;
    default:
      break;
  }
}

void StartScreenConnection::logInNow()
{
  LeaderboardClient* client = LeaderboardClient::getInstance();
  if (client->connectNow()) {
    client->logIn([this, client](bool) {
      hideLoading();
      // The town's players come from the server once logged in.
      if (auto* session = dynamic_cast<NetworkManager*>(client)) ServerTownPlayers::request(*session);
    });
  } else {
    hideLoading();
  }
}

void StartScreenConnection::showLoading()
{
  hideLoading();
  const Size size = Director::getInstance()->getWinSize();
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  if (!_loadingCircle) {
    _loadingCircle = Sprite::create();
  }
  _loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  _loadingCircle->setPosition(Vec2(size.width / 2, size.height / 2));
  addChild(_loadingCircle, 999);

  _touchBlocker = Layer::create();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  _touchBlocker->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _touchBlocker);
  addChild(_touchBlocker, 999);
}

void StartScreenConnection::hideLoading()
{
  if (_loadingCircle) {
    _loadingCircle->removeFromParent();
    _loadingCircle = nullptr;
  }
  if (_touchBlocker) {
    _touchBlocker->getEventDispatcher()->removeEventListenersForTarget(_touchBlocker);
    _touchBlocker->removeFromParent();
    _touchBlocker = nullptr;
  }
}
