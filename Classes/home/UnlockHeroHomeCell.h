#pragma once

#include "home/HomeScreenKit.h"
#include "home/HomeUnlockDeliverData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>

// One delivery towards unlocking the villa or the dock: the resource's icon and name, the count
// delivered of the count asked, and a deliver button that opens the donation dialog.
class UnlockHeroHomeCell : public cocos2d::Node {
 public:
  static UnlockHeroHomeCell* create(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                                    cocos2d::extension::ScrollView* scrollView);
  bool init(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
            cocos2d::extension::ScrollView* scrollView);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  void deliver();
  // A row is short when it still asks for more and the player has none, or it got more than asked.
  static bool isShortRow(int delivered, int required, int owned)
  {
    return delivered != required && (owned < 1 || delivered > required);
  }

  bool isFinished() const { return _finished; }
  bool isShort() const { return _short; }
  const HomeUnlockDeliverData& getTask() const { return *_task; }
  cocos2d::Sprite* getDeliverButton() const { return _deliverButton; }

 private:
  UnlockHeroHomeCell() = default;

  std::function<void()> _refresh;
  bool _finished = false;
  bool _short = false;
  std::shared_ptr<HomeUnlockDeliverData> _task;
  HomeScreenKit::Tap _tap;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _deliverButton = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  int _kind = 1;
};
