#pragma once

#include "cocos2d/math/Vec2.h"

#include <vector>

class RandomSource;
class FloorSight;
class MapData;
class TileData;

// The floor work of the two item skills: finding a hidden chest and disarming traps. Both report
// whether they found anything, so a skill that finds nothing costs nothing.
class FloorSkills {
 public:
  static constexpr int kTreasureSightRadius = 2;
  static constexpr int kDisarmRadius = 3;

  // Opens the fog (radius 2) on an unopened chest of the largest object id, drawn at random among
  // that id's cells; false when every chest is opened, gone or revealed before.
  static bool locateTreasure(MapData& mapData, FloorSight& sight, RandomSource& random, cocos2d::Vec2& treasure);
  // Removes the removable trigger objects around the hero; returns the tiles that lost any.
  static std::vector<TileData*> disarmTraps(MapData& mapData, const cocos2d::Vec2& heroCell);
};
