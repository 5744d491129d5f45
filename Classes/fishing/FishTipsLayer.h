#pragma once

#include "ui/BaseLayer.h"

// The panel fishing opens when no catch is left: in the town after the day's 24 catches, in the
// dungeon at a pond fished 5 times. It buys catches back with diamonds or a rewarded video, or
// gives up; in the town it counts down to the daily reset.
class FishTipsLayer : public BaseLayer {
 public:
  static constexpr int kZOrder = 1000;
  static constexpr int kTownText = 700035;
  static constexpr int kDungeonText = 700039;
  static constexpr int kCountdownText = 700036;
  static constexpr int kNoDiamondsText = 700028;
  static constexpr int kDungeonPrice = 50;
  static constexpr int kTownBasePrice = 200;
  static constexpr int kTownPriceStep = 100;
  static constexpr int kVideoCatches = 5;
  static constexpr const char* kTownVideoTag = "ad_video_fish";
  static constexpr const char* kDungeonVideoTag = "ad_video_vorn_fish";
  static constexpr const char* kUpdatePondEvent = "FISH_UPDATE_POND";

  static FishTipsLayer* create();
  bool init() override;
  void setFishPoint(const cocos2d::Vec2& cell) { fishPoint = cell; }

  void accelerateCallback();
  void adRotateMenuCallback();
  void abandonCallback();
  void updateCountdown(float);
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode, cocos2d::Event*) override {}

  // The diamonds a purchase costs here now.
  static int price();
  static int adType();
  // hh:mm:ss of two digits each.
  static std::string countdownText(int seconds);
  int getRemainingSeconds() const { return remainingSeconds; }

 protected:
  FishTipsLayer();
  ~FishTipsLayer() override;

 private:
  // The video's reward: 5 catches back in the town, 5 pond casts in the dungeon.
  void videoReward();
  cocos2d::Menu* makeButton(const char* frame, const char* name, const cocos2d::Vec2& at, std::function<void()> onTap);

  cocos2d::Label* timeLabel = nullptr;
  int remainingSeconds = 0;
  cocos2d::Vec2 fishPoint;
};
