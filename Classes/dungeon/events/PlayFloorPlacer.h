#pragma once

#include "dungeon/runtime/RuntimeObjectPlacer.h"

class TileData;

// Objects put on the floor being played by events, kills and the fish pond. A placed tile gets its
// node and its minimap cell at once. What a killed event monster leaves waits for the event
// manager's one-shot deferral when it is armed, and then shows under the event cover.
class PlayFloorPlacer {
 public:
  // A killed monster's object waits this long once the deferral is armed: the monster has left.
  static constexpr float kKilledMonsterDelay = 0.5f;

  static RuntimeObjectPlacer placer();
  // The death of a monster whose cell leaves an object: an armed deferral waits for it to go.
  // True when the events wait for the killed monster (the wait is then set).
  static bool armKilledMonsterDelay();

 private:
  static void showPlaced(TileData* tile);
  static void showTransmitted(TileData* tile);
};
