#pragma once

#include "cocos2d/math/Vec2.h"

#include <functional>

class SlideInUILayer;

// Opens the event dialog of a floor cell on the dungeon screen, with the controls off while it is up.
// The town makes the dialog and installs its maker at start; until then no dialog opens.
class EventDialogOpener {
 public:
  static constexpr int kZOrder = 999;
  // The name the open dialog goes by: one at a time.
  static constexpr const char* kDialogName = "EventLayer";

  using Maker = std::function<SlideInUILayer*(const cocos2d::Vec2& cell)>;
  // None takes the maker away again.
  static void installMaker(Maker maker);

  // False when the cell holds no event, no dungeon screen is up or no dialog could be made.
  static bool openAtCell(const cocos2d::Vec2& cell);
};
