#pragma once

#include "ui/LockViewLayer.h"

// Holds the one full-screen lock view of the running scene, locked while shown. The view may go
// with its scene; the host tells that from the view's handle and never touches a destroyed view.
class LockViewHost {
 public:
  // Above the screens and dialogs of the running scene.
  static constexpr int kLockViewZOrder = 3996;

  // A fresh lock view on the running scene; the earlier one, if any, goes.
  void show(bool dimmed, bool withCircle);
  void remove();
  bool isShown() const;

 private:
  LockViewLayer* _view = nullptr;
  LockViewLayer::Handle _alive;
};
