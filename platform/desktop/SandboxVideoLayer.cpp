/*
 * Covers the scene with an opaque placeholder that counts down in place of a video. A scheduled
 * tick runs the time down and reports the end, a touch outside the close button reports a click,
 * and closing removes the screen before telling whether it was watched. The close callback is
 * given at creation, while those for the end and for clicks are set afterwards.
 */
#include "SandboxVideoLayer.h"

#include "data/GameSettings.h"

#include <cmath>
#include <string>

using namespace cocos2d;

namespace {
constexpr const char* kFont = "font_text_content.fnt";

struct Texts {
  const char* title;
  const char* note;
  const char* closeButton;
  const char* secondsLeft;  // followed by the seconds
  const char* secondsUnit;
  const char* earned;
};

constexpr Texts kEnglish = {"sandbox video", "no advertiser: a local stand-in", "close", "reward in ", " s",
                            "reward earned: close"};
constexpr Texts kChinese = {"本地广告视频", "无广告商：本地替代", "关闭", "", " 秒后获得奖励", "已获得奖励：关闭"};

const Texts& texts()
{
  const int language = GameSettings::language();
  return language == 1 || language == 2 ? kChinese : kEnglish;
}
}  // namespace

SandboxVideoLayer* SandboxVideoLayer::create(float seconds, Closed onClosed)
{
  auto* layer = new SandboxVideoLayer();
  if (layer->init(seconds, std::move(onClosed))) {
    layer->autorelease();
    return layer;
  }
  // Not yet autoreleased here, so it is deleted directly.
  delete layer;
  return nullptr;
}

bool SandboxVideoLayer::init(float seconds, Closed onClosed)
{
  if (!LayerColor::initWithColor(Color4B(16, 16, 24, 255))) return false;
  setName(kName);
  _left = seconds;
  _onClosed = std::move(onClosed);
  const Size win = Director::getInstance()->getWinSize();

  auto* title = Label::createWithBMFont(kFont, texts().title, TextHAlignment::CENTER);
  title->setName("SandboxVideoTitle");
  title->setPosition(win.width / 2, win.height / 2 + 60);
  addChild(title);
  auto* note = Label::createWithBMFont(kFont, texts().note, TextHAlignment::CENTER);
  note->setScale(0.7f);
  note->setPosition(win.width / 2, win.height / 2 + 20);
  addChild(note);
  _countdown = Label::createWithBMFont(kFont, "", TextHAlignment::CENTER);
  _countdown->setName("SandboxVideoCountdown");
  _countdown->setPosition(win.width / 2, win.height / 2 - 30);
  addChild(_countdown);
  // Fills in the countdown text at once, without using up any time.
  tick(0.0f);

  auto* closeLabel = Label::createWithBMFont(kFont, texts().closeButton, TextHAlignment::CENTER);
  auto* closeItem = MenuItemLabel::create(closeLabel, [this](Ref*) { close(); });
  closeItem->setName("SandboxVideoClose");
  auto* menu = Menu::createWithItem(closeItem);
  menu->setPosition(win.width - 70, win.height - 40);
  addChild(menu, 1);

  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  swallow->onTouchEnded = [this](Touch*, Event*) {
    if (_onClicked) _onClicked();
  };
  // The menu is drawn above this layer and gets touches first. Those it leaves are swallowed, so
  // the scene below does not react.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
  schedule([this](float delta) { tick(delta); }, 0.1f, "SandboxVideoTick");
  return true;
}

void SandboxVideoLayer::tick(float delta)
{
  // The end is reported only on the step that reaches zero: 0.05 left and a delta of 0.1 reports
  // it, and the next tick finds 0 and stays quiet.
  const bool wasRunning = _left > 0.0f;
  _left = std::max(0.0f, _left - delta);
  if (wasRunning && _left <= 0.0f && _onEnded) _onEnded();
  // Rounded up, so 2.1 seconds left shows 3, and the earned text waits for exactly 0.
  const int shown = static_cast<int>(std::ceil(_left));
  const Texts& text = texts();
  _countdown->setString(shown > 0 ? text.secondsLeft + std::to_string(shown) + text.secondsUnit : text.earned);
}

void SandboxVideoLayer::close()
{
  if (!_onClosed) return;
  // Taken out of the member first, so a second close returns early and the callback runs once.
  Closed told = std::move(_onClosed);
  _onClosed = nullptr;
  const bool watched = isWatched();
  // Leaving the parent may drop the last reference; this one keeps the layer alive until the
  // callback has returned.
  retain();
  unschedule("SandboxVideoTick");
  removeFromParent();
  told(watched);
  release();
}
