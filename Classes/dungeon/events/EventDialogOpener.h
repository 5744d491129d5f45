#pragma once

#include "cocos2d/math/Vec2.h"

// Opens the event dialog of a floor cell on the dungeon screen, with the controls off while it is up.
class EventDialogOpener {
 public:
  static constexpr int kZOrder = 999;

  // False when the cell holds no event or no dungeon screen is up.
  static bool openAtCell(const cocos2d::Vec2& cell);
};
