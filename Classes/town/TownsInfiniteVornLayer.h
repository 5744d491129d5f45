#pragma once

#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// The crack of the town ring: the endless-mode keeper and the pet keeper, each with a button
// pop-up or, while they have a task, that task's event; the crack holds up to three town events
// a day and counts down to the next day when none is left.
class TownsInfiniteVornLayer : public TownsBuildingLayer {
 public:
  static constexpr int kEndlessNpc = 1;
  static constexpr int kPetNpc = 2;
  static constexpr int kEndlessMarkTag = 666;
  static constexpr int kPetMarkTag = 667;
  static constexpr int kCrackMarkTag = 668;
  static constexpr int kFinishedCrackEvent = 2990161;
  static constexpr int kCountdownTitle = 700037;
  static constexpr int kCountdownText = 700038;
  static constexpr int kPopupZ = 999;
  static constexpr int kButtonTrack = 2;
  // The marks and pop-ups move by this on an iPad screen.
  static inline const cocos2d::Vec2 kIPadShift{-70, 60};
  static constexpr int kEndlessGuide = 1000034;
  static constexpr int kPetGuide = 1000038;
  static constexpr const char* kDailyTask = "2810001";
  static constexpr const char* kGuidepostKey = "5";
  static constexpr const char* kEndlessPopupName = "EndlessKeeperPopup";
  static constexpr const char* kPetPopupName = "PetKeeperPopup";

  // The screens behind the pop-ups; each says "not available yet" until its owner installs it.
  struct Screens {
    std::function<void()> endlessEntry;
    std::function<void()> petPreparation;
    std::function<void()> petExpedition;
  };
  static void setScreens(Screens screens);

  static TownsInfiniteVornLayer* create(ClickHandler onClick);
  ~TownsInfiniteVornLayer() override;
  // The mark picture and guidepost state of the endless keeper: his daily task wins.
  // Seconds until the server's UTC day ends: what was left of it when the time was answered
  // (at answeredAt on the device clock) less the device seconds since, at least 0.
  static int secondsToDayEnd(int leftAtAnswer, long long answeredAt, long long now);
  static std::string endlessMark(const std::string& icon, const std::string& savedTask);

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // Closes the endless keeper's pop-up; false when it is not open.
  bool closePopup() override;
  bool closePopupForBackKey() override;

  bool pressAt(const cocos2d::Vec2& point);
  void tapAreas(const cocos2d::Vec2& point);
  void refreshTaskMarks();

  spine::SkeletonAnimation* getEndlessPopup() const { return _endlessPopup; }
  spine::SkeletonAnimation* getPetPopup() const { return _petPopup; }

 private:
  explicit TownsInfiniteVornLayer(ClickHandler onClick);
  void openCrack();
  void showCountdown();
  void openEvent(int eventId, const cocos2d::Vec2& cameraOffset);
  spine::SkeletonAnimation* openPopup(bool pet);
  void showPopupGuide(spine::SkeletonAnimation* popup, bool pet);
  void removePopups();
  cocos2d::Vec2 markPlace(float x, float y) const;
  bool inArea(const char* name, const cocos2d::Vec2& point) const;

  spine::SkeletonAnimation* _endlessPopup = nullptr;
  spine::SkeletonAnimation* _petPopup = nullptr;
  int _endlessTaskId = 0;
  int _petTaskId = 0;
  cocos2d::EventListenerCustom* _taskListener = nullptr;
};
