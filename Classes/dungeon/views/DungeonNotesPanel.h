#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>

// The mission notes panel of the dungeon screen, as the floor's features see it: they fold it
// while they play an event and unfold it afterwards. The tasks' owner installs the maker; until
// then the dungeon screen has no panel and folding does nothing.
class DungeonNotesPanel : public cocos2d::Node {
 public:
  using Maker = std::function<DungeonNotesPanel*()>;
  static void setMaker(Maker maker);
  static DungeonNotesPanel* make();

  virtual void foldPanel() = 0;
  virtual void unfoldPanel() = 0;
  virtual void refreshTaskList() = 0;
  // The list scrolls sooner so that the panel ends above worldY (as far as its shortest list allows).
  virtual void keepAbove(float worldY) = 0;
};
