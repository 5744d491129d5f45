#pragma once

#include "cocos2d.h"
#include "cocos2d/effects/ProgressTimer.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

// The task board, the mission page of the notice board: the main, branch, daily and weekly tasks
// not yet received, each a NewTaskCell, and the luck bars of the daily and weekly re-rolls.
class NewTaskLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kViewX = 28.5f, kViewY = 124, kViewWidth = 540, kViewHeight = 732;
  static constexpr float kColumn = 241.5f;
  static constexpr float kHeaderHeight = 38, kLuckHeight = 80, kCellHeight = 241, kGap = 5;
  static constexpr float kStagger = 0.05f;
  static constexpr int kLuckText = 521242;
  static constexpr int kLuckyNextText = 513092;
  static constexpr int kHelpType = 8;
  static constexpr int kHelpSound = 140;
  static constexpr int kLuckSteps = 8;

  static NewTaskLayer* create(std::function<void()> callback, bool inDungeon);
  ~NewTaskLayer() override;
  virtual bool init(std::function<void()> callback, bool inDungeon);

  void refreshView();
  void refreshLuck();

  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::ProgressTimer* getLuckBar(bool daily) const { return daily ? dailyLuckBar : weekLuckBar; }
  cocos2d::Label* getLuckLabel(bool daily) const { return daily ? dailyLuckLabel : weekLuckLabel; }
  // The luck text and bar percentage of a counter.
  static int luckTextOf(int counter) { return counter >= kLuckSteps ? kLuckyNextText : kLuckText; }
  static float luckPercentOf(int counter) { return static_cast<float>(counter) / kLuckSteps * 100.0f; }

 private:
  NewTaskLayer();
  void addSection(cocos2d::Node* content, float& y, int title, const std::vector<struct NewTaskData*>& list, int luck);

  bool inDungeon = false;
  std::function<void()> refreshCallback;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Vec2 savedOffset{0, 1};
  cocos2d::ProgressTimer* dailyLuckBar = nullptr;
  cocos2d::ProgressTimer* weekLuckBar = nullptr;
  cocos2d::Label* dailyLuckLabel = nullptr;
  cocos2d::Label* weekLuckLabel = nullptr;
  cocos2d::EventListenerCustom* refreshListener = nullptr;
  cocos2d::EventListenerCustom* luckListener = nullptr;
};
