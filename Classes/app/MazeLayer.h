#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

namespace cocos2d {
class Scene;
}

// The start image shown for 3 s before the loading screen; a tap opens the maze link.
class MazeLayer : public cocos2d::Node {
 public:
  static constexpr float kShowSeconds = 3.0f;

  static cocos2d::Scene* createScene(std::function<void()> callback);
  static MazeLayer* create(std::function<void()> callback = nullptr);
  bool init() override;
  void showMazeview(std::function<void()> callback);

  // The scene that follows (the loading screen of type 0); none keeps the running scene.
  static void setNextScene(std::function<cocos2d::Scene*()> factory);
  // Opens a link; the platform's opener by default. Only http and https links are passed on.
  static void setUrlOpener(std::function<bool(const std::string&)> opener);

  ~MazeLayer() override;

 private:
  MazeLayer();
  void close();

  std::function<void()> _callback;
};
