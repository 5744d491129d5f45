#pragma once

#include "cocos2d/app/ResolutionPolicy.h"
#include "cocos2d/base/Types.h"
#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/testing/InputInjection.h"
#include "cocos2d/testing/ScreenCheck.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

NS_CC_BEGIN

class GLView;
class Node;
class Scene;

namespace testing {

// Runs scenes headless for tests: a hidden GLView installed in the Director, fixed-step
// frames, input in design points, pixel read-back and log capture.
class TestDriver {
 public:
  explicit TestDriver(const Size& frameSize = Size(640, 1136), const Size& designSize = Size(640, 1136),
                      ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT);
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  GLView* getView() const { return _view; }

  // Runs (or replaces) the scene and steps one frame of zero length so it is running and drawn.
  void runWithScene(Scene* scene);
  // Each frame handles pending SDL events, then runs Director::mainLoop(dt).
  void step(int frames = 1, float dt = 1.0f / 60.0f);

  // Touch id 0 through the view's frame-pixel path.
  void touchDown(const Vec2& designPoint);
  void touchMove(const Vec2& designPoint);
  void touchUp(const Vec2& designPoint);
  // Down, one frame, up.
  void tap(const Vec2& designPoint);
  // Pressed then released through the director's dispatcher.
  void pressKey(EventKeyboard::KeyCode code);

  // Depth-first in the running scene; nullptr when absent.
  Node* findNode(const std::string& name) const;
  Node* findNode(int tag) const;
  // The first node the test accepts, in the same order: one walk for many names.
  Node* findNodeWhere(const std::function<bool(Node*)>& matches) const;

  // Frame pixels with a top-left origin, where the view puts a design point.
  Vec2 designToFrame(const Vec2& designPoint) const;
  Color4B readPixel(const Vec2& designPoint) const;
  // Saves the last drawn frame (drawn now when the director is not drawing).
  bool saveFrame(const std::string& pngPath) const;

  // Faults a player would see on the running scene (see ScreenCheck); empty when it is clean.
  std::vector<std::string> checkScreen(const ScreenCheck::Expect& expect = {}) const;

  std::vector<std::string> logLines() const;
  void clearLog();
  bool logContains(const std::string& text) const;

 private:
  void sendTouch(TouchPhase phase, const Vec2& designPoint);

  GLView* _view = nullptr;
  ScreenCheck _screenCheck;
  mutable std::mutex _logMutex;
  std::vector<std::string> _logLines;
};

}  // namespace testing
NS_CC_END
