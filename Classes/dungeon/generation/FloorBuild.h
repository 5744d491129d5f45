#pragma once

#include "dungeon/model/FloorServices.h"
#include "dungeon/model/FloorState.h"

#include "cocos2d/math/Size.h"

#include <memory>

// What the build steps read besides a floor's configuration. The tables are not const: trigger and
// map object records are made from them on first use and kept there.
struct FloorBuildInputs {
  const FloorGameState& state;
  FloorTableSet& tables;
  // The mode whose tables are loaded (the floor model's mode).
  int vornMode = 1;
  // The floor being built, 0 for none.
  int floor = 0;
};

// A floor as the build steps hand it on: its record, the size of its carved area, the tiles the
// content steps listed and the variant of its back room.
struct BuiltFloor {
  std::unique_ptr<MapData> mapData;
  cocos2d::Size carvedSize;
  FloorTileLists lists;
  int backRoomMode = 2;
};
