/*
 * Drives the ad screen from three sources: the video player's events, a one-second timer and
 * application notices. init wires all of them and builds the fixed parts, after which playFile or
 * playAsset hands the player its movie. setState and handleTimer queue spinnerRule, which compares
 * _state with _isShowHud a little later on the cocos thread. _inactive and _interrupted are kept
 * apart because either one alone has to hold the video. closeVideo sets _closed first, so that
 * queued work and late page replies find it and do nothing. Work that may outlive the scene
 * retains the layer and releases it when it has run.
 */
#include "services/QFADVideoPlayerLayer.h"

#include "services/QFADAlertView.h"
#include "services/QFADHTTPRequest.h"
#include "services/QFADStreamingAsset.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"

#include "cocos2d/app/AppEvents.h"
#include "cocos2d/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;
using cocos2d::experimental::ui::VideoPlayer;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kTimerKey = "QFADTimer";
constexpr const char* kBufferKey = "QFADBuffer";
constexpr const char* kLoadedKey = "QFADLoaded";
constexpr float kRadius = 15.0f;
constexpr float kHudSeconds = 20.0f;
constexpr int kCardZ = 4;
constexpr int kCloseZ = 5;

// A white circle of radius 15: the countdown's and the close button's.
Node* circleAt(const Vec2& at)
{
  auto* circle = DrawNode::create();
  // The dot is drawn on the node's own origin, so the given position is the circle's centre and a
  // child left at (0, 0) is centred on it.
  circle->drawDot(Vec2::ZERO, kRadius, Color4F::WHITE);
  circle->setContentSize(Size(2 * kRadius, 2 * kRadius));
  circle->setPosition(at);
  return circle;
}

}  // namespace

bool QFADVideoPlayerLayer::isOpenableAddress(const std::string& url)
{
  return !qfadHostOf(url).empty() && url.find_first_of(" \t\r\n\"'<>") == std::string::npos;
}

// A landscape ad on an upright portrait window gives 90, and a portrait ad on a landscape-right
// window gives -90. An orientation of 0, which layOut passes when the ad has none, matches neither
// case and gives no turn.
int QFADVideoPlayerLayer::getTransformArc(long long adOrientation, int interfaceOrientation)
{
  const bool landscape = interfaceOrientation == kLandscapeRight || interfaceOrientation == kLandscapeLeft;
  if (adOrientation == kLandscapeVideo && !landscape) return interfaceOrientation == kPortrait ? 90 : -90;
  if (adOrientation == kPortraitVideo && landscape) return interfaceOrientation == kLandscapeLeft ? 90 : -90;
  return 0;
}

int QFADVideoPlayerLayer::interfaceOrientation()
{
  const Size win = Director::getInstance()->getWinSize();
  // The comparison is strict, so a square window counts as portrait.
  return win.width > win.height ? kLandscapeRight : kPortrait;
}

QFADVideoPlayerLayer* QFADVideoPlayerLayer::create(const QFADAdvertModel& ad, int seconds, Events events, bool direct)
{
  // A new layer starts with one reference. On success autorelease gives that reference to the
  // pool, so the caller has to add the layer to a parent or retain it before the pool drains; on
  // failure nobody else holds it and it is deleted directly.
  auto* layer = new QFADVideoPlayerLayer();
  if (layer->init(ad, seconds, std::move(events), direct)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool QFADVideoPlayerLayer::init(const QFADAdvertModel& ad, int seconds, Events events, bool direct)
{
  if (!LayerColor::initWithColor(direct ? Color4B::WHITE : Color4B::BLACK)) return false;
  setName(kName);
  _ad = ad;
  _events = std::move(events);
  _currentSecond = seconds;
  // Set straight away: no notice, no spinner until the first tick.
  if (!direct) _state = kPreparing;

  _player = VideoPlayer::create();
  _player->setKeepAspectRatioEnabled(true);
  // The movie covers the root, whatever its own shape; what overflows is cut off.
  _player->setAspectFillEnabled(true);
  // The handler captures the bare layer pointer. That fits because the player is the layer's child
  // and the handler is set on the player itself.
  _player->addEventListener([this](Ref*, VideoPlayer::EventType event) {
    if (event == VideoPlayer::EventType::PLAYING) {
      setState(kPlaying);
    } else if (event == VideoPlayer::EventType::COMPLETED) {
      playBackFinished();
    } else if (event == VideoPlayer::EventType::ERROR) {
      playFailed();
    }
  });
  addChild(_player);
  // layOut has to come before showCountdown and buildEndCard: both place their nodes by the
  // content size it sets.
  layOut(direct);
  showCountdown();

  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Returning true claims the touch, and swallowing keeps it from whatever lies under the ad. The
  // menus of the close button and the end card are drawn above the layer, so they are asked first.
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
  // The ad closes by its own button: the back key goes no further.
  BackKey::bind(this, nullptr);
  listenTo(AppEvents::kWillResignActive, [this] { applicationWillResignActive(); });
  listenTo(AppEvents::kDidBecomeActive, [this] { applicationDidBecomeActive(); });
  listenTo(AppEvents::kAudioInterruptionBegan, [this] { audioInterruption(true); });
  listenTo(AppEvents::kAudioInterruptionEnded, [this] { audioInterruption(false); });
  // Loaded hidden from the start, so that the page is ready when the movie ends.
  if (!direct) buildEndCard();
  startTimer();
  return true;
}

// The root is W x H, or H x W turned about the window's centre when the ad's orientation is not
// the interface's.
void QFADVideoPlayerLayer::layOut(bool direct)
{
  const Size win = Director::getInstance()->getWinSize();
  // With a 400 x 800 window and a landscape ad the arc is 90 and the root becomes 800 x 400, which
  // covers the window once turned.
  const int arc = direct ? 0 : getTransformArc(_ad.orientation.value_or(0), interfaceOrientation());
  const Size root = arc != 0 ? Size(win.height, win.width) : win;
  setContentSize(root);
  // A layer by default ignores its anchor when it is positioned. Without this line its lower left
  // corner, not its centre, would land on the middle of the window and the turned root would miss
  // it.
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setPosition(win.width / 2, win.height / 2);
  setRotation(static_cast<float>(arc));
  _player->setContentSize(root);
}

// 50 points from the right edge and 20 from the top of the root.
Vec2 QFADVideoPlayerLayer::cornerPosition() const
{
  const Size root = getContentSize();
  // The result is the circle's centre in root coordinates, so it turns with the layer. On an 800 x
  // 400 root it is (765, 365): the circle's left edge is at 750 and its top at 380.
  return Vec2(root.width - 50 + kRadius, root.height - 20 - kRadius);
}

void QFADVideoPlayerLayer::startTimer() { schedule([this](float) { handleTimer(); }, 1.0f, kTimerKey); }

void QFADVideoPlayerLayer::listenTo(const char* event, std::function<void()> handler)
{
  auto* listener = EventListenerCustom::create(event, [handler](EventCustom*) { handler(); });
  // Bound to the layer as a scene graph listener, so it goes when the layer goes; the handlers
  // passed by init capture the bare pointer and rely on that.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void QFADVideoPlayerLayer::setState(long long state)
{
  // Setting the same state again posts no second notice and queues nothing.
  if (state == _state || _closed) return;
  // Paired with the release in the queued function: the layer may be removed from its parent
  // before that function runs.
  retain();
  Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] {
    if (!_closed) spinnerRule();
    release();
  });
  _state = state;
  // Listeners get a pointer to this local. It is valid during the dispatch, so a listener that
  // needs the value later has to copy it.
  long long value = state;
  _eventDispatcher->dispatchCustomEvent(kStateChangedNotification, &value);
}

void QFADVideoPlayerLayer::spinnerRule()
{
  // Every state but kPlaying wants the spinner, including the 0 a direct play starts with.
  // _isShowHud makes repeated calls harmless: the spinner is shown once and hidden once per
  // change.
  if (_state != kPlaying && !_isShowHud) {
    _isShowHud = true;
    QFADAlertView::showHud(this, kHudSeconds);
  } else if (_state == kPlaying && _isShowHud) {
    _isShowHud = false;
    QFADAlertView::hideHud(this);
  }
}

void QFADVideoPlayerLayer::applicationWillResignActive()
{
  if (_closed || _inactive) return;
  _inactive = true;
  // The countdown waits while the close button is not there yet.
  if (!_close) unschedule(kTimerKey);
  _player->pause();
  setState(kSuspended);
}

void QFADVideoPlayerLayer::applicationDidBecomeActive()
{
  if (_closed || !_inactive) return;
  _inactive = false;
  if (!_close) {
    startTimer();
    handleTimer();
  }
  // When an audio interruption is still on, the video stays paused here and
  // audioInterruption(false) resumes it later. In the opposite order that method leaves the resume
  // to this one.
  if (!_interrupted) _player->resume();
  setState(kPlaying);
}

void QFADVideoPlayerLayer::audioInterruption(bool began)
{
  // A repeated begin, or an end without a begin, changes nothing. An interruption leaves the
  // countdown running and _state as it is.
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
  _countdown = circleAt(cornerPosition());
  _countdown->setName(kCountdownName);
  _countdownLabel = Label::createWithBMFont(kFont, std::to_string(_currentSecond), TextHAlignment::CENTER);
  _countdownLabel->setColor(Color3B(128, 128, 128));
  // The 24-point font drawn at 18 points.
  _countdownLabel->setScale(18.0f / 24.0f);
  _countdown->addChild(_countdownLabel);
  // Order 3 keeps the countdown under the end card at 4 and the close button at 5.
  addChild(_countdown, 3);
}

void QFADVideoPlayerLayer::playFile(const std::string& path)
{
  if (_closed) return;
  _player->setFileName(path);
  _player->play();
  // A stream that finished while the game was away waits for its return.
  if (isSuspended()) _player->pause();
}

void QFADVideoPlayerLayer::playAsset(std::shared_ptr<QFADStreamingAsset> asset)
{
  if (_closed || !asset) return;
  // The layer shares ownership of the asset, since the two checks scheduled below read it long
  // after this call.
  _asset = std::move(asset);
  // A streamed movie starts on white.
  setColor(Color3B::WHITE);
  _player->setBackdropColor(Color3B::WHITE);
  _player->setFileName(_asset->address());
  _player->setReader(_asset);
  _player->play();
  if (isSuspended()) _player->pause();
  // The observer of what has loaded: the whole movie once, then it rests.
  schedule(
      [this](float) {
        // Only bytes that showed a picture make a video worth keeping.
        if (!_asset || _player->getPicturesShown() == 0 || !_asset->loadedWhole()) return;
        // Stopped before the callback is called, so the check does not run again on the next
        // frame.
        unschedule(kLoadedKey);
        if (_events.loadedWhole) _events.loadedWhole();
      },
      0.0f, kLoadedKey);
  schedule([this](float) { watchBuffer(); }, 0.0f, kBufferKey);
}

// A playing stream whose reads wait for bytes pauses until they come.
void QFADVideoPlayerLayer::watchBuffer()
{
  // Runs on each frame. kPreparing is left alone, as a stream leaves it through the player's
  // PLAYING event; a suspended video is left alone too, so that arriving bytes cannot resume it in
  // the background.
  if (!_asset || _closed || isSuspended()) return;
  const bool empty = _asset->isWaitingForBytes();
  if (empty && _state == kPlaying) {
    _player->pause();
    setState(kBuffering);
  } else if (!empty && _state == kBuffering) {
    setState(kPlaying);
    _player->resume();
  }
}

void QFADVideoPlayerLayer::playFailed()
{
  // The screen stays: it closes by the close button once the countdown has offered it.
  if (_events.message) _events.message(QFADMessage::kFailed);
}

void QFADVideoPlayerLayer::handleTimer()
{
  // The tick that finds 0 brings the button, not the one that reaches it. Starting from 2, the
  // ticks show 1, then 0, and the third replaces the circle with the close button.
  if (_currentSecond <= 0) {
    _currentSecond = 0;
    showCloseButton();
  } else {
    --_currentSecond;
  }
  retain();
  Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] {
    if (!_closed) spinnerRule();
    release();
  });
  // The label is null once showCloseButton has removed the countdown, which can have happened a
  // few lines above.
  if (_countdownLabel) _countdownLabel->setString(std::to_string(_currentSecond));
}

void QFADVideoPlayerLayer::showCloseButton()
{
  // Both the timer and the end of the movie lead here. Whichever comes second finds the button
  // made and just sets its order again.
  if (_close) {
    _close->setLocalZOrder(kCloseZ);
    return;
  }
  // With the button on screen the countdown has no more use. The two application handlers also
  // read _close to decide whether the timer needs stopping or starting.
  unschedule(kTimerKey);
  if (_countdown) {
    _countdown->removeFromParent();
    _countdown = nullptr;
    _countdownLabel = nullptr;
  }
  auto* circle = circleAt(cornerPosition());
  auto* cross = DrawNode::create();
  const float arm = 6.0f;
  cross->drawSegment(Vec2(-arm, -arm), Vec2(arm, arm), 1.5f, Color4F(0.4f, 0.4f, 0.4f, 1));
  cross->drawSegment(Vec2(-arm, arm), Vec2(arm, -arm), 1.5f, Color4F(0.4f, 0.4f, 0.4f, 1));
  circle->addChild(cross);
  // An empty node gives the menu item its 30 x 30 touch area, while the circle and cross beside it
  // do the drawing. The menu sits at the circle's centre, so the two coincide.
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
  addChild(_close, kCloseZ);
}

void QFADVideoPlayerLayer::playBackFinished()
{
  // Keeps a second COMPLETED event from sending kFinished again.
  if (_isPlayFinish) return;
  _isPlayFinish = true;
  // A direct play has no end card, hence the check. The close button follows even if the countdown
  // still had seconds left.
  if (_endCard) _endCard->setVisible(true);
  showCloseButton();
  if (_events.message) _events.message(QFADMessage::kFinished);
}

// A landscape ad's card is as wide as the longer side of the window, any other as the shorter.
void QFADVideoPlayerLayer::buildEndCard()
{
  const Size win = Director::getInstance()->getWinSize();
  const float longer = std::floor(std::max(win.width, win.height));
  const float shorter = std::floor(std::min(win.width, win.height));
  const Size card = _ad.orientation.value_or(0) == kLandscapeVideo ? Size(longer, shorter) : Size(shorter, longer);
  _endCard = LayerColor::create(Color4B(250, 250, 250, 255), card.width, card.height);
  _endCard->setName(kEndCardName);
  // Aligns the card with the root's top edge: a card of height 400 on a root of height 400 sits at
  // y = 0.
  _endCard->setPosition(0, getContentSize().height - card.height);
  _endCard->setVisible(false);
  addChild(_endCard, kCardZ);
  reloadWebView();
}

void QFADVideoPlayerLayer::reloadWebView()
{
  if (!_endCard || _closed) return;
  // Numbers the load so that a late reply can be told apart. If Reload is tapped while load 1 is
  // pending, the count becomes 2 and the reply to load 1 is dropped.
  const int load = ++_cardLoads;
  if (!isOpenableAddress(_ad.bannerUrl)) return loadErrorPage();
  // Held until the reply handler has run, so the layer outlives a close during the request. The
  // release there stands outside the check, because a dropped reply has to give the reference back
  // too.
  retain();
  QFADHTTPRequest::get(_ad.bannerUrl, {}, [this, load](const QFADReply& reply) {
    if (load == _cardLoads && !_closed && _endCard) {
      if (reply.ok && reply.status == 200) {
        loadEndCardPage(reply.body);
      } else {
        loadErrorPage();
      }
    }
    release();
  });
}

void QFADVideoPlayerLayer::loadErrorPage()
{
  loadEndCardPage(FileUtils::getInstance()->getStringFromFile(kErrorPage));
}

// The page's title and text, and a button for each element that calls one of the two functions.
void QFADVideoPlayerLayer::loadEndCardPage(const std::string& html)
{
  _page = QFADEndCardPage::read(html, [](const std::string& id) { return LocalString::getLocalString(id); });
  _endCard->removeAllChildren();
  const Size card = _endCard->getContentSize();
  float y = card.height * 0.75f;
  auto addText = [&](const std::string& text, float scale) {
    // The wrap width applies before scaling, so it is divided by the scale. On a card 800 wide
    // with scale 0.8 the limit is 800, drawn as 640, which is 80 percent of the card.
    auto* label = Label::createWithBMFont(kFont, text, TextHAlignment::CENTER, static_cast<int>(card.width * 0.8f / scale));
    label->setColor(Color3B(30, 30, 30));
    label->setScale(scale);
    label->setPosition(card.width / 2, y);
    _endCard->addChild(label);
    y -= label->getContentSize().height * scale + 16;
  };
  if (!_page.title.empty()) addText(_page.title, 1.1f);
  for (const std::string& line : _page.lines) addText(line, 0.8f);
  auto* menu = Menu::create();
  menu->setPosition(Vec2::ZERO);
  _endCard->addChild(menu);
  // Buttons start at 40 percent of the card's height, or lower when the text already reaches below
  // that.
  y = std::min(y, card.height * 0.4f);
  for (const QFADEndCardPage::Button& button : _page.buttons) {
    const bool download = button.action == QFADEndCardPage::Action::Download;
    auto* label = Label::createWithBMFont(kFont, button.label, TextHAlignment::CENTER);
    label->setColor(Color3B::WHITE);
    auto* back = LayerColor::create(Color4B(40, 120, 220, 255), label->getContentSize().width + 48, 52);
    label->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    back->addChild(label);
    // The action is captured as a plain bool, since the button it came from belongs to _page,
    // which the next load replaces.
    auto* item = MenuItemSprite::create(back, nullptr, [this, download](Ref*) {
      if (download) {
        downLoad();
      } else {
        reloadWebView();
      }
    });
    item->setContentSize(back->getContentSize());
    item->setName(download ? kDownloadName : kReloadName);
    item->setPosition(card.width / 2, y);
    menu->addChild(item);
    y -= 72;
  }
}

void QFADVideoPlayerLayer::downLoad()
{
  // The message goes out even when the address is then refused or no opener is set.
  if (_events.message) _events.message(QFADMessage::kDownload);
  if (isOpenableAddress(_ad.iosDownloadUrl) && _events.open) _events.open(_ad.iosDownloadUrl);
}

void QFADVideoPlayerLayer::closeVideo()
{
  if (_closed) return;
  _closed = true;
  unschedule(kTimerKey);
  unschedule(kBufferKey);
  _player->stop();
  if (_isShowHud) QFADAlertView::hideHud(this);
  // Taken out before _events is cleared, so it can still be called at the end, while any later
  // event finds empty callbacks.
  auto closed = std::move(_events.closed);
  _events = {};
  // removeFromParent may drop the last other reference; this one keeps the layer alive until the
  // closed callback has returned.
  retain();
  removeFromParent();
  if (closed) closed();
  release();
}
