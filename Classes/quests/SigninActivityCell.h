#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>

struct ActivityData;
namespace cocos2d {
class Sprite;
class Touch;
class Event;
}  // namespace cocos2d

// One day of the sign-in strip: its number on a tab, a tick once signed or the reissue mark of a
// missed day. A tap (not a drag of the strip) hands the cell to the owner.
class SigninActivityCell : public cocos2d::Node {
 public:
  enum State { kSigned = 0, kCanSign = 1, kMissed = 2, kNotYet = 3, kSignedToday = 4 };
  static constexpr float kTapSlop = 10;
  static constexpr const char* kTabFrame = "ui_signin_lable.png";
  static constexpr const char* kSelectedFrame = "ui_signin_lable_selected.png";

  using Click = std::function<void(SigninActivityCell*)>;
  static SigninActivityCell* create(int day, ActivityData* activity, Click onClick);
  bool init(int day, ActivityData* activity, Click onClick);

  // The day's state at the server time now (Unix seconds); days are calendar days at UTC+8.
  static State stateOf(const ActivityData& activity, int day, long long now);
  static bool isToday(const ActivityData& activity, int day, long long now);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  int day = 0;
  bool today = false;
  int state = kNotYet;
  cocos2d::Sprite* tab = nullptr;

 private:
  SigninActivityCell();

  Click clickCallback;
  ActivityData* activity = nullptr;
  cocos2d::Vec2 touchStart;
  bool tap = false;
};
