#pragma once

#include "ui/BaseLayer.h"

#include <memory>

// The wait overlay: a dimmed backdrop, a turning circle and a waiting text, swallowing every
// touch until unlocked. Holders keep a handle, which tells them when the view is gone.
class LockViewLayer : public BaseLayer {
 public:
  using Handle = std::weak_ptr<const bool>;

  static LockViewLayer* create(bool withBackdrop, bool withCircle);

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void lock();
  void unLock();
  bool isReleased() const { return _released; }

  Handle getHandle() const { return _alive; }
  // True once the view behind the handle has been destroyed.
  static bool isWildPointer(const Handle& handle) { return handle.expired(); }

 private:
  LockViewLayer() = default;

  bool _withBackdrop = true;
  bool _withCircle = true;
  bool _released = false;
  cocos2d::Sprite* _circle = nullptr;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
