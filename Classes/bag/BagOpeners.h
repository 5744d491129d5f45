#pragma once

#include <functional>

class BagRootLayer;
class BagRootLayerListener;

// Where the game opens the bag: the dungeon's item bar and the town hub's bag button.
class BagOpeners {
 public:
  // Pauses the dungeon screen, shows the bag over it and resumes the screen once the bag closed.
  // onClosed runs once the screen has resumed (a waiting grant tries again).
  static BagRootLayer* openFromDungeon(std::function<void()> onClosed = nullptr);
  // The town hub adds the bag to itself at z-order 1000 as its listener (which then saves the
  // worn equipment and dresses its hero); null when the hub is not running.
  static BagRootLayer* openFromTown(BagRootLayerListener* hub);
};
