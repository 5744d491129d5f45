#pragma once

#include "dungeon/model/MapConfig.h"

#include "cocos2d/math/Rect.h"

#include <string>
#include <vector>

class FloorGeometry;
class RandomSource;
class MapManager;
struct CurrentFloor;
class TileData;
struct LegendEntry;

// Lays out the current floor of the floor model: random floors of carved corridors, or floors
// stamped from a character template, each finished with walls, objects and grids.
class FloorGenerator {
 public:
  // Attempts at a random floor before one without entrance or exit is kept.
  static constexpr int kLayoutAttempts = 8;

  FloorGenerator(MapManager& manager, CurrentFloor& floor, RandomSource& random);

  void generateRandomFloor(const MapConfig& config);
  void generateMap(const std::string& floorTemplate, const MapConfig& config);

  // Layout steps, each on the given current floor.
  void createMapData();
  cocos2d::Rect getCarveRect() const;
  void carveCorridors();
  // False when nothing is painted (the bounds then stay the whole grid).
  bool measureCarvedArea();
  void centreCarvedArea();
  bool placeEntrance();
  bool placeExit();

 private:
  bool layOutRandomFloor();
  void fillContent();
  void stampTemplate(const std::string& floorTemplate);
  void applyLegend(TileData& tile, const LegendEntry& entry, std::vector<int>& treasures);
  bool footprintAllowed(const LegendEntry& entry, int objectId) const;
  FloorGeometry geometry() const;

  MapManager& _manager;
  CurrentFloor& _floor;
  RandomSource& _random;
};
