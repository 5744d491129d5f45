#pragma once

#include "cocos2d/base/Macros.h"

NS_CC_BEGIN

// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
  // Stretches the design size over the whole frame; the aspect may change.
  EXACT_FIT = 0,
  // Fills the frame keeping the aspect; the design area overflowing the frame is cropped.
  NO_BORDER = 1,
  // Shows the whole design area keeping the aspect; letterboxed.
  SHOW_ALL = 2,
  // Keeps the design height; the design width follows the frame's aspect.
  FIXED_HEIGHT = 3,
  // Keeps the design width; the design height follows the frame's aspect.
  FIXED_WIDTH = 4,
  UNKNOWN,
};

NS_CC_END
