#include "services/QFADVideoPlayerLayer.h"

#include "services/QFADAlertView.h"
#include "services/QFADHTTPRequest.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"

#include "cocos2d/app/AppEvents.h"
#include "cocos2d/video/VideoPlayer.h"

using namespace cocos2d;
using cocos2d::experimental::ui::VideoPlayer;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kTimerKey = "QFADTimer";
constexpr float kRadius = 15.0f;
constexpr float kCardHudSeconds = 20.0f;

// A white circle of radius 15 whose top-left corner sits 50 points from the right and 20 from the top.
Node* circleAtCorner(const Size& win)
{
  auto* circle = DrawNode::create();
  circle->drawDot(Vec2::ZERO, kRadius, Color4F::WHITE);
  circle->setContentSize(Size(2 * kRadius, 2 * kRadius));
  circle->setPosition(win.width - 50 + kRadius, win.height - 20 - kRadius);
  return circle;
}

std::string text(const char* id) { return LocalString::getLocalString(id); }

}  // namespace

bool QFADVideoPlayerLayer::isOpenableAddress(const std::string& url)
{
  return !qfadHostOf(url).empty() && url.find_first_of(" \t\r\n\"'<>") == std::string::npos;
}

QFADVideoPlayerLayer* QFADVideoPlayerLayer::create(const QFADAdvertModel& ad, int seconds, Events events)
{
  auto* layer = new QFADVideoPlayerLayer();
  if (layer->init(ad, seconds, std::move(events))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool QFADVideoPlayerLayer::init(const QFADAdvertModel& ad, int seconds, Events events)
{
  if (!LayerColor::initWithColor(Color4B::BLACK)) return false;
  setName(kName);
  _ad = ad;
  _events = std::move(events);
  _currentSecond = seconds;
  const Size win = Director::getInstance()->getWinSize();

  _player = VideoPlayer::create();
  _player->setContentSize(win);
  _player->setKeepAspectRatioEnabled(true);
  _player->addEventListener([this](Ref*, VideoPlayer::EventType event) {
    if (event == VideoPlayer::EventType::PLAYING) {
      QFADAlertView::hideHud(this);
    } else if (event == VideoPlayer::EventType::COMPLETED) {
      playBackFinished();
    } else if (event == VideoPlayer::EventType::ERROR) {
      playFailed();
    }
  });
  addChild(_player);

  showCountdown();

  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
  // The ad closes by its own button: the back key goes no further.
  BackKey::bind(this, nullptr);
  startTimer();
  listenTo(AppEvents::kWillResignActive, [this] { applicationWillResignActive(); });
  listenTo(AppEvents::kDidBecomeActive, [this] { applicationDidBecomeActive(); });
  listenTo(AppEvents::kAudioInterruptionBegan, [this] { audioInterruption(true); });
  listenTo(AppEvents::kAudioInterruptionEnded, [this] { audioInterruption(false); });
  QFADAlertView::showHud(this, kCardHudSeconds);
  return true;
}

void QFADVideoPlayerLayer::startTimer() { schedule([this](float) { handleTimer(); }, 1.0f, kTimerKey); }

void QFADVideoPlayerLayer::listenTo(const char* event, std::function<void()> handler)
{
  auto* listener = EventListenerCustom::create(event, [handler](EventCustom*) { handler(); });
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void QFADVideoPlayerLayer::applicationWillResignActive()
{
  if (_closed || _inactive) return;
  _inactive = true;
  // The countdown waits while the close button is not there yet.
  if (!_close) unschedule(kTimerKey);
  _player->pause();
}

void QFADVideoPlayerLayer::applicationDidBecomeActive()
{
  if (_closed || !_inactive) return;
  _inactive = false;
  if (!_close) {
    startTimer();
    handleTimer();
  }
  if (!_interrupted) _player->resume();
}

void QFADVideoPlayerLayer::audioInterruption(bool began)
{
  if (_closed || began == _interrupted) return;
  _interrupted = began;
  if (began) {
    _player->pause();
  } else if (!_inactive) {
    _player->resume();
  }
}

void QFADVideoPlayerLayer::showCountdown()
{
  const Size win = Director::getInstance()->getWinSize();
  _countdown = circleAtCorner(win);
  _countdown->setName(kCountdownName);
  _countdownLabel = Label::createWithBMFont(kFont, std::to_string(_currentSecond), TextHAlignment::CENTER);
  _countdownLabel->setColor(Color3B(128, 128, 128));
  _countdownLabel->setScale(0.8f);
  _countdown->addChild(_countdownLabel);
  addChild(_countdown, 3);
}

void QFADVideoPlayerLayer::playFile(const std::string& path)
{
  if (_closed) return;
  _player->setFileName(path);
  _player->play();
  // A stream that finished while the game was away waits for its return.
  if (isSuspended()) _player->pause();
  QFADAlertView::hideHud(this);
}

void QFADVideoPlayerLayer::playAsset(std::shared_ptr<QFADStreamingAsset> asset)
{
  if (_closed || !asset) return;
  _asset = std::move(asset);
  _player->setFileName(_asset->address());
  _player->setReader(_asset);
  _player->play();
  if (isSuspended()) _player->pause();
  // The observer of what has loaded: the whole movie once, then it rests.
  schedule(
      [this](float) {
        // Only bytes that showed a picture make a video worth keeping.
        if (!_asset || _player->getPicturesShown() == 0 || !_asset->loadedWhole()) return;
        unschedule("QFADLoaded");
        if (_events.loadedWhole) _events.loadedWhole();
      },
      0.0f, "QFADLoaded");
}

void QFADVideoPlayerLayer::playFailed()
{
  if (_failed || _isPlayFinish) return;
  _failed = true;
  QFADAlertView::hideHud(this);
  showCloseButton();
  if (_events.message) _events.message(QFADMessage::kFailed);
}

void QFADVideoPlayerLayer::handleTimer()
{
  if (_currentSecond <= 0) {
    _currentSecond = 0;
    showCloseButton();
    return;
  }
  --_currentSecond;
  if (_countdownLabel) _countdownLabel->setString(std::to_string(_currentSecond));
}

void QFADVideoPlayerLayer::showCloseButton()
{
  if (_close) {
    _close->setLocalZOrder(5);
    return;
  }
  unschedule(kTimerKey);
  if (_countdown) {
    _countdown->removeFromParent();
    _countdown = nullptr;
    _countdownLabel = nullptr;
  }
  const Size win = Director::getInstance()->getWinSize();
  auto* circle = circleAtCorner(win);
  auto* cross = DrawNode::create();
  const float arm = 6.0f;
  cross->drawSegment(Vec2(-arm, -arm), Vec2(arm, arm), 1.5f, Color4F(0.4f, 0.4f, 0.4f, 1));
  cross->drawSegment(Vec2(-arm, arm), Vec2(arm, -arm), 1.5f, Color4F(0.4f, 0.4f, 0.4f, 1));
  circle->addChild(cross);
  auto* hit = Node::create();
  hit->setContentSize(Size(2 * kRadius, 2 * kRadius));
  auto* item = MenuItemSprite::create(hit, nullptr, [this](Ref*) { closeVideo(); });
  item->setName(kCloseName);
  item->setContentSize(Size(2 * kRadius, 2 * kRadius));
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(circle->getPosition());
  _close = Node::create();
  _close->addChild(circle);
  _close->addChild(menu);
  addChild(_close, 5);
}

void QFADVideoPlayerLayer::playBackFinished()
{
  if (_isPlayFinish) return;
  _isPlayFinish = true;
  buildEndCard();
  showCloseButton();
  if (_events.message) _events.message(QFADMessage::kFinished);
}

void QFADVideoPlayerLayer::buildEndCard()
{
  const Size win = Director::getInstance()->getWinSize();
  _endCard = LayerColor::create(Color4B(250, 250, 250, 255), win.width, win.height);
  _endCard->setName(kEndCardName);
  addChild(_endCard, 4);
  reloadWebView();
}

void QFADVideoPlayerLayer::reloadWebView()
{
  if (!_endCard) return;
  const int load = ++_cardLoads;
  if (!isOpenableAddress(_ad.bannerUrl)) return showEndCardPage(false);
  QFADAlertView::showHud(_endCard, kCardHudSeconds);
  retain();
  QFADHTTPRequest::get(_ad.bannerUrl, {}, [this, load](const QFADReply& reply) {
    if (load == _cardLoads && !_closed && _endCard) {
      QFADAlertView::hideHud(_endCard);
      showEndCardPage(reply.ok && reply.status == 200);
    }
    release();
  });
}

void QFADVideoPlayerLayer::showEndCardPage(bool loaded)
{
  _endCard->removeAllChildren();
  const Size win = _endCard->getContentSize();
  auto* menu = Menu::create();
  menu->setPosition(Vec2::ZERO);
  _endCard->addChild(menu);
  auto button = [menu](const std::string& title, const char* name, const Vec2& at, std::function<void()> action) {
    auto* label = Label::createWithBMFont(kFont, title, TextHAlignment::CENTER);
    label->setColor(Color3B::WHITE);
    auto* back = LayerColor::create(Color4B(40, 120, 220, 255), label->getContentSize().width + 48, 52);
    label->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    back->addChild(label);
    auto* item = MenuItemSprite::create(back, nullptr, [action](Ref*) { action(); });
    item->setContentSize(back->getContentSize());
    item->setName(name);
    item->setPosition(at);
    menu->addChild(item);
  };
  if (loaded) {
    auto* title = Label::createWithBMFont(kFont, _ad.game, TextHAlignment::CENTER);
    title->setColor(Color3B(30, 30, 30));
    title->setPosition(win.width / 2, win.height * 0.62f);
    _endCard->addChild(title);
    button(text("710107"), kDownloadName, Vec2(win.width / 2, win.height * 0.38f), [this] { downLoad(); });
  } else {
    auto* note = Label::createWithBMFont(kFont, text("710109"), TextHAlignment::CENTER);
    note->setColor(Color3B(30, 30, 30));
    note->setPosition(win.width / 2, win.height * 0.62f);
    _endCard->addChild(note);
    button(text("710108"), kReloadName, Vec2(win.width / 2, win.height * 0.38f), [this] { reloadWebView(); });
  }
}

void QFADVideoPlayerLayer::downLoad()
{
  if (_events.message) _events.message(QFADMessage::kDownload);
  if (isOpenableAddress(_ad.iosDownloadUrl) && _events.open) _events.open(_ad.iosDownloadUrl);
}

void QFADVideoPlayerLayer::closeVideo()
{
  if (_closed) return;
  _closed = true;
  unschedule(kTimerKey);
  _player->stop();
  auto closed = std::move(_events.closed);
  _events = {};
  retain();
  removeFromParent();
  if (closed) closed();
  release();
}
