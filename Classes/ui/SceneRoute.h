#pragma once

#include <functional>

namespace cocos2d {
class Scene;
}

// The loading screen's routes between the start screen, the town and the dungeon, for the areas
// below the application frame. The frame installs the scene maker at start; until it does, no
// route is made: createLoadingScene answers null and logs that no maker is installed.
class SceneRoute {
 public:
  // Loading types of the routes the lower areas take.
  static constexpr int kLaunch = 0;
  static constexpr int kEnterRun = 1;
  static constexpr int kFinishedRun = 2;
  static constexpr int kLostRun = 3;
  static constexpr int kBackToStart = 5;
  static constexpr int kExpiredLogin = 6;

  using Maker = std::function<cocos2d::Scene*(int loadingType)>;

  // None takes the maker away again.
  static void install(Maker maker);
  // The loading screen of the type, null when no maker is installed or it made none.
  [[nodiscard]] static cocos2d::Scene* createLoadingScene(int loadingType);
  // Replaces the running scene by the loading screen of the type; false when none was made.
  static bool goToLoading(int loadingType);
};
