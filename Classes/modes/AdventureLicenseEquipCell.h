#pragma once

#include "modes/AdventureLicenseData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// The goods of one level's reward on one track, marked received, receivable or locked; a tap on
// a receivable cell claims that level through the season manager.
class AdventureLicenseEquipCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 221;
  static constexpr float kHeight = 93;
  // The locked paid track's caption.
  static constexpr int kLockedText = 5216008;
  // The visible window of the reward list, in the page node's space.
  static const cocos2d::Rect kListWindow;

  static AdventureLicenseEquipCell* create(AdventureLicenseData* data, bool isPaidTrack,
                                           cocos2d::extension::ScrollView* scrollView);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  bool receivable() const { return isReceivable; }
  bool paidTrack() const { return isPaidTrack; }
  AdventureLicenseData* getData() const { return licenseData; }
  cocos2d::Sprite* getBackground() const { return bgSprite; }
  bool showsLock() const { return lockShown; }

 private:
  bool init(AdventureLicenseData* data, bool paid, cocos2d::extension::ScrollView* view);

  AdventureLicenseData* licenseData = nullptr;
  cocos2d::Sprite* bgSprite = nullptr;
  cocos2d::Vec2 touchBeganPos;
  bool isPressed = false;
  bool isReceivable = false;
  bool isPaidTrack = false;
  bool lockShown = false;
  cocos2d::extension::ScrollView* scrollView = nullptr;
};
