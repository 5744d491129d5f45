#pragma once

#include "cocos2d.h"

#include <functional>

// The chooser of a carried pearl: a dark veil with a hole over the tapped slot and a panel of
// the pearls carried in neither slot. A choice puts that pearl into the slot, applies the change
// and closes; a tap outside the panel closes without a change.
class BagNagaSelectBallLayer : public cocos2d::Layer {
 public:
  static constexpr float kPanelRise = 145.0f;
  static constexpr float kFirstPearlX = 141.0f;
  static constexpr float kPearlStep = 139.0f;
  static constexpr float kPearlY = 86.0f;
  static constexpr int kTitleTextId = 5192205;
  // A touch that moves this far from where it began is no tap.
  static constexpr float kTapSlop = 10.0f;

  static BagNagaSelectBallLayer* create(cocos2d::Vec2 slotPosition, int slotIndex, std::function<void()> callback);
  bool init(cocos2d::Vec2 slotPosition, int slotIndex, std::function<void()> callback);
  void onEnterTransitionDidFinish() override;
  void refreshView();

  cocos2d::Sprite* getPanel() const { return _panel; }
  // The pearl buttons in list order.
  const std::vector<cocos2d::MenuItemSprite*>& getPearlItems() const { return _pearlItems; }
  // The touch handlers as the listener runs them.
  void touchBegan(const cocos2d::Vec2& point);
  void touchMoved(const cocos2d::Vec2& point);
  void touchEnded(const cocos2d::Vec2& point);

 private:
  BagNagaSelectBallLayer();
  void createCover();
  void choose(int pearlType);

  cocos2d::Vec2 _slotPosition;
  int _slotIndex = 0;
  cocos2d::Sprite* _panel = nullptr;
  bool _tap = true;
  cocos2d::Vec2 _touchStart;
  std::function<void()> _callback;
  std::vector<cocos2d::MenuItemSprite*> _pearlItems;
};
