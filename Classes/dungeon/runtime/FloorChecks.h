#pragma once

#include "cocos2d/math/Vec2.h"

#include <functional>

class FloorSight;
class HiddenMonsterQuery;
class MapData;

// Questions the dungeon screen asks about the floor: is the exit near and seen, can it be reached,
// and how deep a floor number counts.
class FloorChecks {
 public:
  static constexpr int kExitNearCells = 4;

  // Main mode, floors 1 to 100 only: an explored exit within 4 cells of the hero in x and y.
  static bool isExitSighted(const MapData& mapData, const FloorSight& sight, const cocos2d::Vec2& heroCell, int mode, int floor);
  // The same, the floor read only once an explored exit is near (it comes from the save).
  static bool isExitSighted(const MapData& mapData, const FloorSight& sight, const cocos2d::Vec2& heroCell, int mode,
                            const std::function<int()>& readFloor);
  // A path leads from the hero to the floor's first exit (true when the hero stands on it or there is none).
  static bool isExitReachable(const MapData& mapData, const cocos2d::Vec2& heroCell, const HiddenMonsterQuery* monsters);
  // The plain floor 1-100 (1-5 in mode 3) a floor number counts as; ghostDungeonRows counts the
  // boss floors of mode 4.
  static int getFloorLevel(int mode, int floor, int ghostDungeonRows);
};
