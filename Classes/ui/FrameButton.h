#pragma once

#include "cocos2d.h"

// The game's button: sprites of one frame, the pressed one scaled (1.1 by default) and kept
// centred, the disabled one as the normal one.
class FrameButton {
 public:
  // mirrored flips the sprites horizontally. Null when the frame cannot be shown.
  static cocos2d::MenuItemSprite* create(const std::string& frameName, const cocos2d::ccMenuCallback& callback,
                                         bool mirrored = false, float pressedScale = 1.1f);
  // Scales an item image and shifts it so that it keeps the centre of its unscaled size (a menu
  // item puts its images at their lower left corner).
  static void scaleCentred(cocos2d::Node* image, float scale = 1.1f);
};
