#pragma once

#include "modes/AdventureLicenseData.h"

#include "cocos2d.h"

// One season-pass task: description, experience, and by its state a count, a video button, a
// receive button or the completed stamp. A tap on its button acts through the season manager.
class AdventureLicenseTaskCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 480;
  static constexpr float kHeight = 206;
  static constexpr int kVideoKind = 8;
  static constexpr const char* kVideoPlacement = "ad_video_town";
  // The visible window of the task list, in the page node's space.
  static const cocos2d::Rect kListWindow;

  static AdventureLicenseTaskCell* create(AdventureLicenseTaskData* task);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  cocos2d::Sprite* getButton() const { return buttonSprite; }
  cocos2d::Sprite* getBanner() const { return bannerSprite; }

 private:
  bool init(AdventureLicenseTaskData* task);

  AdventureLicenseTaskData* taskData = nullptr;
  cocos2d::Sprite* bannerSprite = nullptr;
  cocos2d::Vec2 touchBeganPos;
  bool isPressed = false;
  cocos2d::Sprite* buttonSprite = nullptr;
};
