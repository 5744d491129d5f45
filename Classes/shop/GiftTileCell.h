#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// What the gift tab's two tiles share: the paper tile, the tap inside the visible list area, the
// countdown that asks for a rebuild once it runs out, and the shop's purchase callback.
class GiftTileCell : public cocos2d::Node {
 public:
  static constexpr float kTapSlop = 10.0f;
  static constexpr int kDetailsZ = 1000;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  bool onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  void updateCountdown(float delta);
  std::string getCountdownText() const;
  int getCountdownSeconds() const { return countdownSeconds; }
  cocos2d::Label* getCountdownLabel() const { return countdownLabel; }
  cocos2d::Sprite* getBackground() const { return background; }

 protected:
  GiftTileCell();
  ~GiftTileCell() override;
  // The paper of that frame, the cell's size taken from it, with the touch listener.
  void addBackground(const std::string& frame);
  void addCountdown(int seconds, float y, float scale);
  void addLimitLine(int remaining, float y);
  // Opens the details dialog with the buy action.
  virtual void openDetails() = 0;

  std::function<void()> purchaseCallback;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Sprite* iconSprite = nullptr;
  cocos2d::Label* countdownLabel = nullptr;
  int countdownSeconds = 0;
  cocos2d::Vec2 touchStart;
  bool tapped = false;
};
