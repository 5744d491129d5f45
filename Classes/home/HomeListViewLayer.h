#pragma once

#include "home/HomeScreenKit.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// The levels of the house or the stage, one card each from level 1 down to level 5: its picture,
// name and description, locked levels marked with the level before them. A tap outside closes it.
class HomeListViewLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kPitch = 202;
  static constexpr float kViewWidth = 466;
  static constexpr float kViewHeight = 658;

  static HomeListViewLayer* create(int kind);
  bool init(int kind);
  // Whether a card of a level is drawn locked for a current level and a level count.
  static bool isLocked(int level, int current, int count) { return current < count && current < level; }

  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Sprite* getPanel() const { return _panel; }

 private:
  HomeListViewLayer() = default;

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  HomeScreenKit::Tap _tap;
  int _kind = 1;
  cocos2d::Sprite* _panel = nullptr;
};
