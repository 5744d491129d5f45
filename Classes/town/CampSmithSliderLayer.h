#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ControlSlider.h"

#include <functional>

// The small panel on which the player chooses how many blessing items go into a strengthen,
// each adding 5 points to the rate, up to 100 %. Confirm reports the count; a tap outside the
// panel cancels. It changes no game state itself.
class CampSmithSliderLayer : public BaseLayer {
 public:
  static constexpr int kZOrder = 1001;
  static constexpr int kCountText = 521210;
  static constexpr int kRateText = 521211;
  static constexpr float kTapSlop = 10;

  static CampSmithSliderLayer* create(int rate, std::function<void(int)> onConfirm, std::function<void()> onCancel);

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  // The panel's rectangle in window coordinates.
  static cocos2d::Rect panelRect();
  int getMaximumCount() const { return _maximumCount; }
  cocos2d::extension::ControlSlider* getSlider() const { return _slider; }
  cocos2d::Label* getCountLabel() const { return _countLabel; }
  cocos2d::Label* getBonusLabel() const { return _bonusLabel; }
  void onCountChanged(int count);
  void confirm();
  // Tells the opener of the cancel and closes (a tap outside or the back key).
  void cancel();

 private:
  CampSmithSliderLayer();
  int sliderCount() const;

  std::function<void(int)> _onConfirm;
  std::function<void()> _onCancel;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _closePending = false;
  int _rate = 0;
  int _maximumCount = 1;
  int _minimumCount = 1;
  cocos2d::Label* _bonusLabel = nullptr;
  cocos2d::Label* _countLabel = nullptr;
  cocos2d::extension::ControlSlider* _slider = nullptr;
};
