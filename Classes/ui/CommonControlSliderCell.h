#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ControlSlider.h"

#include <functional>

// A 330 x 26 cell, anchored at its centre, holding a control slider over a range of integers.
// Every value change of the slider reports the value rounded to the nearest integer.
class CommonControlSliderCell : public cocos2d::Node {
 public:
  using Callback = std::function<void(int)>;

  static CommonControlSliderCell* create(int minimum, int maximum, Callback onChange);

  bool init(int minimum, int maximum);
  cocos2d::extension::ControlSlider* getSlider() const { return _slider; }

 protected:
  CommonControlSliderCell();

 private:
  void onControlSlider(cocos2d::Ref* sender, cocos2d::extension::Control::EventType event);

  cocos2d::extension::ControlSlider* _slider = nullptr;
  Callback _callback;
};
