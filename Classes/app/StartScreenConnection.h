#pragma once

#include "cocos2d/scene/Node.h"

namespace cocos2d {
class Label;
class Layer;
class LayerColor;
class Sprite;
}  // namespace cocos2d

// The start screen's connection to the leaderboard server: in online mode 2 it connects and
// logs in under a spinning, touch-blocking overlay, lifted when the connection fails, when the
// login answers, or 15 s after the connection was made at the latest. The overlay says it is
// connecting; while the client still connects the screen sets no limit of its own (the client's
// connect gives up by itself).
class StartScreenConnection : public cocos2d::Node {
 public:
  static constexpr int kLeaderboardMode = 2;
  static constexpr float kLoginGuardSeconds = 15.0f;
  static constexpr const char* kConnectingText = "730120";
  static constexpr const char* kNoticeName = "LeaderboardConnecting";

  CREATE_FUNC(StartScreenConnection);

  // Step 3 of the start screen's entry.
  void start(int onlineMode);
  void showLoading();
  void hideLoading();
  void checkNetConnnect(float dt);
  bool isLoadingShown() const { return _loadingCircle || _touchBlocker; }
  bool blocksTouches() const { return _touchBlocker != nullptr; }

 private:
  void logInNow();
  void removeTouchBlocker();
  void fitNoticePlate();

  cocos2d::Sprite* _loadingCircle = nullptr;
  cocos2d::Layer* _touchBlocker = nullptr;
  cocos2d::Label* _notice = nullptr;
  cocos2d::LayerColor* _noticePlate = nullptr;
};
