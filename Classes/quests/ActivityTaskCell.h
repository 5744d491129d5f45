#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/scene/Node.h"

#include <functional>

class ActivityNewData;
namespace cocos2d {
class Sprite;
class Touch;
class Event;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// One row of an activity's task list: its goal, its progress, its reward and, on the right, the
// seal of a collected task or the receive button of a finished one. A tap on the button hands
// the task to the owner, which collects it and rebuilds its list.
class ActivityTaskCell : public cocos2d::Node {
 public:
  static constexpr float kServerWidth = 464, kServerHeight = 108;
  static constexpr float kFestivalWidth = 524, kFestivalHeight = 134;
  static constexpr int kGoalText = 5193150;
  static constexpr float kTapSlop = 10;

  static ActivityTaskCell* create(ActivityNewData* task, std::function<void(ActivityNewData*)> onClaim,
                                  cocos2d::extension::ScrollView* scrollView);
  bool init(ActivityNewData* task, std::function<void(ActivityNewData*)> onClaim, cocos2d::extension::ScrollView* scrollView);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  cocos2d::Rect getVisibleRect() const;
  // Where a list's cells can be touched: the list's window on the screen, or the whole window.
  static cocos2d::Rect visibleRectOf(cocos2d::extension::ScrollView* list);

  bool isReceivable() const { return receivable; }
  ActivityNewData* getTask() const { return task; }
  cocos2d::Sprite* getReceiveButton() const { return receiveButton; }

 private:
  std::function<void(ActivityNewData*)> claimCallback;
  bool receivable = false;
  ActivityNewData* task = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Vec2 touchStart;
  bool tap = false;
  cocos2d::Sprite* receiveButton = nullptr;
  bool serverLook = false;
};
