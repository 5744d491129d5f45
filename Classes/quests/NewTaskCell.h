#pragma once

#include "cocos2d.h"

#include <memory>

namespace cocos2d::extension {
class ScrollView;
}
namespace spine {
class SkeletonAnimation;
}
struct NewTaskData;

// One card of the task board: heading, progress, quality badge, description and reward icons; a
// finished card collects its reward when tapped, a daily or weekly card offers a paid re-roll. In
// read-only mode (opened from the dungeon) a tap only shows a hint and there is no re-roll.
class NewTaskCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 481;
  static constexpr float kHeight = 206;
  static constexpr int kRerollCost = 10;
  static constexpr int kHintText = 521237;
  static constexpr int kHeadingText = 521236;
  static constexpr int kButtonSound = 140;
  static constexpr int kCollectSound = 1161;
  // The board's visible list area, in the board's coordinates.
  static constexpr float kAreaX = 28.5f, kAreaY = 124, kAreaWidth = 540, kAreaHeight = 732;
  static constexpr float kTapSlop = 10;

  static NewTaskCell* create(NewTaskData* task, bool inDungeon, cocos2d::extension::ScrollView* scrollView);
  ~NewTaskCell() override;
  bool init(NewTaskData* task, bool inDungeon, cocos2d::extension::ScrollView* scrollView);

  void refreshView(NewTaskData* task);
  void receiveRewards();
  // The re-roll button's action: asks for the coupons, then replaces the task.
  void reroll();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  NewTaskData* getTaskData() const { return taskData; }
  bool isFinished() const { return finished; }
  spine::SkeletonAnimation* getRewardAnimation() const { return rewardAnimation; }
  cocos2d::Sprite* getBackground() const { return background; }

 private:
  NewTaskCell() = default;
  void collect();

  NewTaskData* taskData = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Vec2 touchStart;
  bool tapArmed = false;
  spine::SkeletonAnimation* rewardAnimation = nullptr;
  bool finished = false;
  bool inDungeon = false;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  // Cleared when the cell goes: a late coupon answer for it is dropped.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
