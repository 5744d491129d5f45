/*
 * Connects the start screen to the leaderboard server and covers the screen while it waits.
 * start() begins an asynchronous connection and polls its state each frame; once connected, the
 * client verifies if it has to, then logInNow() logs in and asks for the town's players. The
 * spinner, touch blocker and notice form one overlay that showLoading() builds and hideLoading()
 * takes away, whether the login is answered, the connection fails or the guard time runs out.
 */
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
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {
std::string accountName() { return CloudStorageManager::getInstance()->getAccountName(); }

constexpr const char* kNoticeFont = "Helvetica";
constexpr float kNoticeFontSize = 24;
constexpr float kNoticeBelowSpinner = 70;
constexpr float kNoticeWidth = 520;
// The notice stands on a dark plate: the start screen's own texts may lie under it.
const cocos2d::Color4B kNoticePlate(0, 0, 0, 210);
constexpr float kNoticePadding = 16;
}  // namespace

void StartScreenConnection::start(int onlineMode)
{
  LeaderboardClient* client = LeaderboardClient::getInstance();
  const unsigned char state = client->getState();
  // A connection that is already up or under way is left alone, so no second poll or overlay
  // starts. After a failure a new call tries again.
  if (onlineMode != kLeaderboardMode || state == LeaderboardClient::CONNECTED || state == LeaderboardClient::CONNECTING) {
    return;
  }
  // An interval of 0 runs the check every frame until it meets CONNECTED or FAILED.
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
      // Lifts the overlay after the guard time even if no reply has come, so the player is not
      // locked out. It does not cancel the login.
      scheduleOnce([this](float) { hideLoading(); }, kLoginGuardSeconds, "NewworkTimeoutCheck");
      client->setAccountName(accountName());
      if (client->hasVerifyKey() && !client->needsVerify()) {
        logInNow();
      } else {
        // The result is ignored: after either answer the connection is closed, and logInNow()
        // opens a fresh one for the login.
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
  // Clears an overlay that is still up, since the pointers below are overwritten and the old nodes
  // would stay on the screen.
  hideLoading();
  const Size size = Director::getInstance()->getWinSize();
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  if (!_loadingCircle) {
    // An empty sprite stands in for a missing frame, so the calls below always have a node.
    _loadingCircle = Sprite::create();
  }
  _loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  _loadingCircle->setPosition(Vec2(size.width / 2, size.height / 2));
  addChild(_loadingCircle, 999);

  _touchBlocker = Layer::create();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and with swallowing on it goes no further to the nodes below.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  _touchBlocker->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _touchBlocker);
  addChild(_touchBlocker, 999);

  _notice = Label::createWithSystemFont(LocalString::getLocalString(kConnectingText), kNoticeFont, kNoticeFontSize);
  _notice->setName(kNoticeName);
  _notice->setAlignment(TextHAlignment::CENTER);
  _notice->setMaxLineWidth(kNoticeWidth);
  _notice->setPosition(Vec2(size.width / 2, size.height / 2 - kNoticeBelowSpinner));
  _noticePlate = LayerColor::create(kNoticePlate);
  // A layer ignores its anchor point by default; this makes the position mean the plate's centre,
  // like the label's.
  _noticePlate->ignoreAnchorPointForPosition(false);
  _noticePlate->setAnchorPoint(Vec2(0.5f, 0.5f));
  _noticePlate->setPosition(_notice->getPosition());
  // Both have the same z order, so the plate must be added first to lie under the text.
  addChild(_noticePlate, 999);
  addChild(_notice, 999);
  fitNoticePlate();
}

void StartScreenConnection::removeTouchBlocker()
{
  if (_touchBlocker) {
    _touchBlocker->getEventDispatcher()->removeEventListenersForTarget(_touchBlocker);
    _touchBlocker->removeFromParent();
    _touchBlocker = nullptr;
  }
}

void StartScreenConnection::fitNoticePlate()
{
  // The padding counts on both sides: a text of 200 by 30 gets a plate of 232 by 62.
  const Size text = _notice->getContentSize();
  _noticePlate->setContentSize(Size(text.width + 2 * kNoticePadding, text.height + 2 * kNoticePadding));
}

// May run several times for one connection, from the guard timer and from the login reply;
// clearing each pointer makes the later calls harmless. The plate needs no test of its own, as it
// is made and removed together with the notice.
void StartScreenConnection::hideLoading()
{
  if (_loadingCircle) {
    _loadingCircle->removeFromParent();
    _loadingCircle = nullptr;
  }
  removeTouchBlocker();
  if (_notice) {
    _notice->removeFromParent();
    _notice = nullptr;
    _noticePlate->removeFromParent();
    _noticePlate = nullptr;
  }
}
