#pragma once

#include "cocos2d.h"

// How the screens size a label to a box.
class LabelFit {
 public:
  // Scales the label down until it fits the box, never above maxScale.
  static void shrinkInto(cocos2d::Label* label, const cocos2d::Size& box, float maxScale = 1);
  // Wraps the label at the box's width and scales it down to fit the box's height, never below
  // kFloor; then a scale above maxScale is lowered to it.
  static void fitInSize(cocos2d::Label* label, const cocos2d::Size& box, float maxScale = 1);

  // Wraps the label at its words and takes the largest scale, up to maxScale, at which the wrapped
  // text fits the box and no word of letters is broken across lines (in steps of kWrapStep, down to
  // one step).
  static void wrapInto(cocos2d::Label* label, const cocos2d::Size& box, float maxScale = 1);

  static constexpr float kWrapStep = 0.02f;
  static constexpr float kFloor = 0.9f;
};
