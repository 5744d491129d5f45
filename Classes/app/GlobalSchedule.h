#pragma once

#include "web/IdentityBindingLayer.h"
#include "web/PlayTimeCheck.h"

#include "cocos2d.h"

#include <functional>
#include <memory>

// The process's one per-frame scheduler entry beside the screens: the play-time check for minors
// (simplified Chinese only), the floating tip's cool-down, the town column's slide and the weather
// cycle. Created by the first start gate and never destroyed in play; its address stays in a
// class-static pointer.
class GlobalSchedule : public cocos2d::Ref {
 public:
  static constexpr const char* kBlockingText = "未满18周岁玩家不能进行游戏";
  static constexpr const char* kBlockingName = "MinorBlocked";
  static constexpr const char* kBoundText = IdentityBindingLayer::kBoundText;
  static constexpr const char* kTooLongText =
      "【健康系统】您今日的游戏时间已经很长了，根据健康系统规则，您在一段时间内无法登陆游戏。您下次可登录的时间为次日00：00后，请劳逸结合，合理安排游戏时间。";

  // The first call registers the tick (interval, delay) and becomes the instance; later calls
  // register nothing and leave the instance as it was.
  static GlobalSchedule* create(float interval, float delay);
  static GlobalSchedule* getInstance() { return _instance; }
  static void pauseGlobal();
  static void resumeGlobal();
  // Language 1 and an age below 18 (not supplied yet counts); false without an instance.
  static bool isMinor();

  // The device clock the rules read; tests set their own before the instance is created.
  static void setClock(std::function<long long()> clock);
  // That clock's time now, in seconds since 1970.
  static long long deviceNow();
  // Forgets the instance and its tick (tests only: a new process).
  static void destroyForTests();

  // The start gate of a game's start: false when the game must not start now (a minor, or the
  // day's play over; a player without a known age is then asked to bind an identity).
  static bool runStartGate();

  void update(float dt);
  bool uupdateAntiAddiction();
  // The dialog that ends the game for a minor; lifted above the age notice when asked.
  static void showBlockingDialog(bool lifted);
  PlayTimeCheck& check() { return _check; }

  ~GlobalSchedule() override;

 private:
  GlobalSchedule();
  static PlayTimeCheck::Hooks gameHooks();

  static GlobalSchedule* _instance;
  PlayTimeCheck _check;
  bool _scheduled = false;
};
