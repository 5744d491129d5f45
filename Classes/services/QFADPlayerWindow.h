#pragma once

#include "services/QFADPlayerWinController.h"

#include <functional>
#include <optional>

namespace cocos2d {
class Node;
}

// A window of its own over everything on screen: it takes the input while it is open and
// presents one screen in it 0.2 s after it opened. One at a time.
class QFADPlayerWindow {
 public:
  static constexpr const char* kWindowName = "QFADPlayerWindow";
  // Above the scene and the module's own notices.
  static constexpr int kWindowZOrder = 10999;
  static constexpr float kPresentDelay = 0.2f;

  static QFADPlayerWindow* shareInstance();

  // Opens the window over the running scene and presents the screen in it later; false (nothing
  // done) while a window is open or no scene runs.
  bool showWindow(cocos2d::Node* screen, unsigned orientationMask);
  // Takes the presented screen down, runs the completion, then closes the window; a later
  // showWindow opens a new one. Nothing while no window is open.
  void disMissCompletion(const std::function<void()>& completion);

  bool isShown() const { return _winController.has_value(); }
  const QFADPlayerWinController* winController() const { return _winController ? &*_winController : nullptr; }
  cocos2d::Node* window() const { return _window; }
  // The screen once it is presented; null before.
  cocos2d::Node* presented() const { return _presented; }
  // The scene that had the input when the window opened; it has it back once the window closes.
  cocos2d::Node* mainWindow() const { return _mainWindow; }

 private:
  void present();
  void close();

  cocos2d::Node* _window = nullptr;
  cocos2d::Node* _mainWindow = nullptr;
  cocos2d::Node* _pending = nullptr;
  cocos2d::Node* _presented = nullptr;
  std::optional<QFADPlayerWinController> _winController;
};
