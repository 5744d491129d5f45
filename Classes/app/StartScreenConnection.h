#pragma once

#include "cocos2d/scene/Node.h"

namespace cocos2d {
class Layer;
class Sprite;
}  // namespace cocos2d

// The start screen's connection to the leaderboard server: in online mode 2 it connects and
// logs in under a spinning, touch-blocking overlay, lifted when the connection fails, when the
// login answers, or 15 s after the connection was made at the latest.
class StartScreenConnection : public cocos2d::Node {
 public:
  static constexpr int kLeaderboardMode = 2;
  static constexpr float kLoginGuardSeconds = 15.0f;

  CREATE_FUNC(StartScreenConnection);

  // Step 3 of the start screen's entry.
  void start(int onlineMode);
  void showLoading();
  void hideLoading();
  void checkNetConnnect(float dt);
  bool isLoadingShown() const { return _loadingCircle || _touchBlocker; }

 private:
  void logInNow();

  cocos2d::Sprite* _loadingCircle = nullptr;
  cocos2d::Layer* _touchBlocker = nullptr;
};
