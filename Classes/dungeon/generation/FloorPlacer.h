#pragma once

#include "dungeon/generation/FloorBuild.h"
#include "dungeon/generation/FloorGeometry.h"

#include <map>
#include <vector>

class RandomSource;
class TileData;
struct OccupyConfig;

// The content steps of a random floor: story objects, wall objects, items, monsters, pick-ups,
// the back-room reservation and blocking decorations, on a laid-out floor of the given configuration.
// The tiles it places are listed in the floor's lists.
class FloorPlacer {
 public:
  FloorPlacer(const FloorBuildInputs& inputs, const MapConfig& config, BuiltFloor& floor, RandomSource& random);

  void makeSubDramas();
  bool placeStoryObject(TileData* tile, int dramaId, bool keepOccupyType);
  // Puts a story object of the drama on the tile and lists it, unless the drama is unknown or collected.
  static bool placeStoryObject(const FloorGameState& state, TileData* tile, int dramaId, bool keepOccupyType,
                               std::vector<TileData*>& dramaTiles);
  // Gives a monster of the guarding kinds its guard zone: free ground or entrance sides, linked both ways.
  static void linkGuardZone(MapData& map, TileData* tile, int monsterId);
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

  const FloorBuildInputs& _inputs;
  const MapConfig& _config;
  BuiltFloor& _floor;
  MapData& _map;
  FloorTileLists& _lists;
  RandomSource& _random;
  FloorGeometry _geometry;
};
