#pragma once

#include "dungeon/generation/FloorGeometry.h"

#include <map>
#include <vector>

class RandomSource;
class MapManager;
struct CurrentFloor;
class TileData;
struct OccupyConfig;

// The content steps of a random floor: story objects, wall objects, items, monsters, pick-ups,
// the back-room reservation and blocking decorations, on the given current floor.
class FloorPlacer {
 public:
  FloorPlacer(MapManager& manager, CurrentFloor& floor, RandomSource& random);

  void makeSubDramas();
  bool placeStoryObject(TileData* tile, int dramaId, bool keepOccupyType);
  // Sets one object into the first drawn wall beside reachable ground, which becomes ground.
  void placeWallObject(int occupyType, int objectId);
  void makeItems();
  void makeMonsters();
  void assignRarity(TileData* tile, std::map<int, int>& rareCounts);
  void makeCoins();
  bool canMakeCrystals() const;
  void makeCrystals();
  void makeDreamEssences();
  void makeDecorations();
  void reserveBackRoom(int variant);

  // Percent chance that a monster guards each free side of a placed item.
  static int guardChanceByObject(int objectId);

 private:
  bool passesAlcoveTests(const cocos2d::Vec2& cell) const;
  void placeMonster(TileData* tile, int id, int occupyType, std::map<int, int>& rareCounts);
  void placeRuneLike(const std::vector<OccupyConfig>& rules, int occupyType);
  void decorate(const std::vector<TileData*>& candidates, double share, bool turnToGround);
  int backRoomDirection(const cocos2d::Vec2& cell) const;

  MapManager& _manager;
  CurrentFloor& _floor;
  RandomSource& _random;
  FloorGeometry _geometry;
};
