#pragma once

#include "ui/LockViewLayer.h"

namespace cocos2d {
class Node;
}

// Holds the one full-screen lock view of the running scene. The view may go with its scene;
// the host tells that from the view's handle and never touches a destroyed view.
class LockViewHost {
 public:
  // Above every screen and dialog of the running scene.
  static constexpr int kLockViewZOrder = 10001;

  // A fresh lock view on the running scene; the earlier one, if any, goes.
  void show(bool dimmed, bool withCircle);
  void remove();
  bool isShown() const;

 private:
  cocos2d::Node* _view = nullptr;
  LockViewLayer::Handle _alive;
};
