#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

class ActivityNewData;
namespace cocos2d {
class Sprite;
class Touch;
class Event;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// One row of an activity's task list: its goal, its progress, its reward icons and, on the right,
// the seal of a collected task or the receive button of a finished one. A tap on the button hands
// the task to the owner, which collects it and rebuilds its list.
class ActivityTaskCell : public cocos2d::Node {
 public:
  static constexpr float kServerWidth = 464, kServerHeight = 108;
  static constexpr float kFestivalWidth = 524, kFestivalHeight = 134;
  static constexpr float kTapSlop = 10;
  // The button's tap box, in its own space.
  static constexpr float kButtonTapWidth = 127, kButtonTapHeight = 47;
  static constexpr float kIconX = 57, kIconStep = 65, kIconY = 43;
  static constexpr float kIconDelay = 0.05f;
  static constexpr int kCharacterTarget = 14;
  static constexpr const char* kGoalSentences = "activityDataLanguages.plist";

  static ActivityTaskCell* create(ActivityNewData* task, std::function<void(ActivityNewData*)> onClaim,
                                  cocos2d::extension::ScrollView* scrollView);
  bool init(ActivityNewData* task, std::function<void(ActivityNewData*)> onClaim, cocos2d::extension::ScrollView* scrollView);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  cocos2d::Rect getVisibleRect() const;
  // Where a list's cells can be touched: the list's window on the screen, or the whole window.
  static cocos2d::Rect visibleRectOf(cocos2d::extension::ScrollView* list);

  // The goal sentence of a server task: its kind's sentence in the goal-sentence table, filled with
  // the count and, for a targeted task, the target's name; empty when either is missing.
  static std::string goalOf(const ActivityNewData& task);
  // The festival character a collection task asks for, or null.
  static const char* characterFrameOf(int targetId);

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
