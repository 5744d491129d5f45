#pragma once

#include "ghost/GhostVornData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

// One row of the manor's boss list: a banner by rarity with the boss's icon and name and, above
// rarity 1, the reward bonus. A tap inside the list's visible area runs the callback.
class GhostBossCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 462;
  static constexpr float kHeight = 144;
  static constexpr float kTapSlop = 10;
  static constexpr int kBonusText = 5192163;

  static GhostBossCell* create(const GhostVornData& level, std::function<void()> tapCallback,
                               cocos2d::extension::ScrollView* scrollView);
  bool init(const GhostVornData& level, std::function<void()> tapCallback, cocos2d::extension::ScrollView* scrollView);

  static const char* bannerOf(int rarity);
  // The badge of a rarity; null for rarity 1 and below.
  static const char* badgeOf(int rarity);
  cocos2d::Rect getVisibleRect() const;
  // The window rectangle a list shows (the whole window without a list).
  static cocos2d::Rect visibleRectOf(const cocos2d::extension::ScrollView* scrollView);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 protected:
  GhostBossCell() = default;
  ~GhostBossCell() override;

 private:
  GhostVornData _level;
  std::function<void()> _tapCallback;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
};
