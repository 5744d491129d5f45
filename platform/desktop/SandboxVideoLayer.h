#pragma once

#include "cocos2d.h"

#include <functional>

// The placeholder of a sandbox video: a dark screen labelled "sandbox video" (in Chinese too), a
// countdown and a close button. Closing ends it; `watched` says whether the countdown had run out by then. It
// takes every touch beneath it while it is up; a tap on it (not on the close button) is a click.
class SandboxVideoLayer : public cocos2d::LayerColor {
 public:
  static constexpr const char* kName = "SandboxVideoLayer";
  static constexpr int kZOrder = 10000;
  using Closed = std::function<void(bool watched)>;
  using Notice = std::function<void()>;

  static SandboxVideoLayer* create(float seconds, Closed onClosed);
  bool init(float seconds, Closed onClosed);
  // Told once when the countdown runs out, and at each click.
  void setOnEnded(Notice onEnded) { _onEnded = std::move(onEnded); }
  void setOnClicked(Notice onClicked) { _onClicked = std::move(onClicked); }

  // The close button's work: removes the screen, then tells the owner.
  void close();
  bool isWatched() const { return _left <= 0.0f; }
  float getSecondsLeft() const { return _left; }

 private:
  void tick(float delta);

  float _left = 0.0f;
  Closed _onClosed;
  Notice _onEnded;
  Notice _onClicked;
  cocos2d::Label* _countdown = nullptr;
};
