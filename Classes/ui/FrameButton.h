#pragma once

#include "cocos2d.h"

// The game's button: two sprites of one frame, the pressed one scaled 1.1 and kept centred.
class FrameButton {
 public:
  // mirrored flips both sprites horizontally. Null when the frame cannot be shown.
  static cocos2d::MenuItemSprite* create(const std::string& frameName, const cocos2d::ccMenuCallback& callback,
                                         bool mirrored = false);
};
