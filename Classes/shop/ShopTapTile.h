#pragma once

#include "cocos2d.h"

// A tile of the purchase shop's lists that takes a tap: a touch that lands on the tile inside the
// visible list area and moves less than the slop before it ends.
class ShopTapTile : public cocos2d::Node {
 public:
  static constexpr float kTapSlop = 10.0f;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 protected:
  ShopTapTile() = default;
  // A listener that does not swallow, with the priority of that node.
  void listenOn(cocos2d::Node* priority);
  // Whether the tile takes a touch now (a locked tile takes none).
  virtual bool takesTouches() const { return true; }
  // The picture's look while pressed, and the tap itself.
  virtual void pressed(bool down) = 0;
  virtual void tap() = 0;

  cocos2d::Vec2 touchStart;
  bool tapped = false;
};
