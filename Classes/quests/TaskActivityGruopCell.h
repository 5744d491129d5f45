#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <vector>

struct ActivityData;
class ActivityNewData;
namespace cocos2d {
class Sprite;
class Touch;
class Event;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// One server activity with its tasks in the task-activity panel: a banner with the title, the
// time left and a hint while a task can be collected; a tap folds or unfolds the task rows under
// it (the flag lives in the activity). The cell collects the rows' tasks: bag room first, then
// the manager's grant; the owner rebuilds its list afterwards.
class TaskActivityGruopCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 485, kBannerHeight = 180;
  static constexpr float kPanelTop = 120, kRowStep = 112;
  static constexpr float kTitleX = 35, kTitleMargin = 10;  // the server title on the banner's flag
  // The panel's cap insets start this far in.
  static constexpr float kPanelCap = 10;
  static constexpr int kPeriodText = 5193149;
  static constexpr int kBagFullText = 700162;
  static constexpr float kTapSlop = 10;
  static constexpr const char* kTaskUpdateEvent = "NPC_TASK_UPDATE";

  static TaskActivityGruopCell* create(ActivityData* activity, std::vector<ActivityNewData*> tasks,
                                       std::function<void(bool)> onChange, cocos2d::extension::ScrollView* scrollView);
  bool init(ActivityData* activity, std::vector<ActivityNewData*> tasks, std::function<void(bool)> onChange,
            cocos2d::extension::ScrollView* scrollView);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  cocos2d::Rect getVisibleRect() const;
  // A row's receive tap.
  void claim(ActivityNewData* task);

  cocos2d::Sprite* getBanner() const { return banner; }

 private:
  std::function<void(bool)> ownerCallback;
  ActivityData* activity = nullptr;
  std::vector<ActivityNewData*> tasks;
  cocos2d::Sprite* banner = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Vec2 touchStart;
  bool tap = false;
};
