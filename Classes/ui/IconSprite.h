#pragma once

#include "cocos2d.h"

#include <string>

// Sprites of frame names that come from data (goods and buff icons).
class IconSprite {
 public:
  // The frame's sprite, or an empty sprite when neither the frame nor the fallback frame is loaded.
  static cocos2d::Sprite* create(const std::string& frameName);
  // Loads the sheets that hold every goods icon (items, kept goods, equipment and pet gear).
  static void loadGoodsSheets();
  // The claw of pet gear, inside the frame's top-left corner (8 points in from both edges).
  static void addClawMark(cocos2d::Sprite* frame);
};
