#pragma once

#include "home/HomeScreenKit.h"
#include "home/HomeUnlockDeliverData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>

// One daily build task of the house or the stage: the resource's icon, the task's text, the
// progress it gives and a deliver button, or the finished mark once delivered.
class HomeBuildCell : public cocos2d::Node {
 public:
  static HomeBuildCell* create(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                               cocos2d::extension::ScrollView* scrollView);
  bool init(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
            cocos2d::extension::ScrollView* scrollView);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // The deliver button's action.
  void deliver();
  // Row order of the lists: unfinished first, then those that can be delivered, then by resource.
  static bool comesBefore(bool finishedA, bool shortA, int itemA, bool finishedB, bool shortB, int itemB);

  bool isFinished() const { return _finished; }
  bool isShort() const { return _short; }
  const HomeUnlockDeliverData& getTask() const { return *_task; }
  cocos2d::Sprite* getDeliverButton() const { return _deliverButton; }

 private:
  HomeBuildCell() = default;

  std::function<void()> _refresh;
  bool _finished = false;
  bool _short = false;
  std::shared_ptr<HomeUnlockDeliverData> _task;
  HomeScreenKit::Tap _tap;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _deliverButton = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::ValueMap _levelTable;
  int _kind = 1;
  int _level = 1;
  int _points = 0;
  int _highest = 5;
};
