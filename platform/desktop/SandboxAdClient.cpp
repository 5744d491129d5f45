/*
 * Plays the part of an ad network for rewarded videos. Loading marks a placement ready, and
 * showing spends that mark and reports to the placement's listener as the mode says. Two modes
 * answer inside the call; the others put a placeholder screen on the running scene, whose
 * callbacks report the rest. Listeners are held as raw pointers and copied into those callbacks,
 * so a listener must outlive any video shown for it.
 */
#include "SandboxAdClient.h"

#include "SandboxVideoLayer.h"

#include "cocos2d.h"

#include <cstdlib>

namespace {
// What the sandbox tells about its videos.
std::string extraOf(const std::string& placement)
{
  return R"({"source":"sandbox","placementId":")" + placement + R"("})";
}
}  // namespace

SandboxAdClient::Mode SandboxAdClient::modeFromText(const std::string& text)
{
  if (text == "at-once") return Mode::kAtOnce;
  if (text == "never") return Mode::kNever;
  if (text == "fails") return Mode::kFails;
  return Mode::kAfterScreen;
}

SandboxAdClient::Mode SandboxAdClient::modeFromEnvironment()
{
  const char* text = std::getenv(kModeVariable);
  return modeFromText(text ? text : "");
}

bool SandboxAdClient::initialise(const InitRequest& request, std::string& /*error*/)
{
  _initRequest = request;
  // The key is never written out: the line says only whether one was given.
  cocos2d::log("sandbox ads: local ad source started for user %s (%s app key); nothing is fetched or sent",
               request.userId.c_str(), request.appKey.empty() ? "no" : "an");
  return true;
}

void SandboxAdClient::setListener(const std::string& placement, Listener* listener) { _listeners[placement] = listener; }

SandboxAdClient::Listener* SandboxAdClient::listenerOf(const std::string& placement) const
{
  const auto found = _listeners.find(placement);
  return found == _listeners.end() ? nullptr : found->second;
}

bool SandboxAdClient::isReady(const std::string& placement) const
{
  const auto found = _ready.find(placement);
  return found != _ready.end() && found->second;
}

void SandboxAdClient::load(const std::string& placement)
{
  // Set before the listener is told, so isReady is already true inside adLoaded.
  _ready[placement] = true;
  if (Listener* listener = listenerOf(placement)) listener->adLoaded(placement);
}

void SandboxAdClient::show(const std::string& placement)
{
  Listener* listener = listenerOf(placement);
  if (!listener) return;
  // Spent even when the show then fails, so isReady stays false until the next load.
  _ready[placement] = false;
  const std::string extra = extraOf(placement);
  if (_mode == Mode::kFails) {
    listener->adShowFailed(placement, "the sandbox ad source is set to fail", extra);
    return;
  }
  if (_mode == Mode::kAtOnce) {
    listener->adStarted(placement, extra);
    listener->adPlayEnded(placement, extra);
    listener->adRewarded(placement, extra);
    listener->adClosed(placement, true, extra);
    return;
  }
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) {
    listener->adShowFailed(placement, "no screen to show the sandbox video on", extra);
    return;
  }
  // The mode is read now, so a later setMode does not change a video already on screen. With
  // kNever the same screen plays, but nothing is earned even when it is watched to the end.
  const bool rewards = _mode == Mode::kAfterScreen;
  auto* screen = SandboxVideoLayer::create(kVideoSeconds, [listener, placement, extra, rewards](bool watched) {
    // Closing after 1 of the 3 seconds gives no adRewarded, and adClosed gets false.
    const bool earned = rewards && watched;
    if (earned) listener->adRewarded(placement, extra);
    listener->adClosed(placement, earned, extra);
  });
  screen->setOnEnded([listener, placement, extra] { listener->adPlayEnded(placement, extra); });
  screen->setOnClicked([listener, placement, extra] { listener->adClicked(placement, extra); });
  scene->addChild(screen, SandboxVideoLayer::kZOrder);
  listener->adStarted(placement, extra);
}
