#pragma once

#include "dungeon/generation/FloorBuild.h"
#include "dungeon/model/MapConfig.h"

#include "cocos2d/math/Rect.h"

#include <string>
#include <vector>

class FloorGeometry;
class RandomSource;
class TileData;
struct LegendEntry;

// Builds floors from their configuration: random floors of carved corridors, floors stamped from a
// character template and the fixed floor. Each build runs configuration -> layout -> content ->
// grids; every step takes the floor the previous one made and hands it on.
class FloorGenerator {
 public:
  // Attempts at a random floor before one without entrance or exit is kept.
  static constexpr int kLayoutAttempts = 8;

  FloorGenerator(const FloorBuildInputs& inputs, RandomSource& random);

  [[nodiscard]] BuiltFloor generateRandomFloor(const MapConfig& config) const;
  [[nodiscard]] BuiltFloor generateMap(const std::string& floorTemplate, const MapConfig& config) const;
  // The 30 x 30 floor of fixed content; the configuration gives its tables and tile size.
  [[nodiscard]] BuiltFloor buildFixedFloor(const MapConfig& config) const;

  // Steps of a random floor.
  [[nodiscard]] BuiltFloor layOutRandomFloor(const MapConfig& config) const;
  [[nodiscard]] BuiltFloor placeContent(const MapConfig& config, BuiltFloor floor) const;
  // Brushes every tile once more and fills the blocking and mask grids.
  [[nodiscard]] BuiltFloor buildGrids(BuiltFloor floor) const;

  // Layout steps.
  [[nodiscard]] BuiltFloor createMapData(const MapConfig& config) const;
  static cocos2d::Rect getCarveRect(const BuiltFloor& floor);
  void carveCorridors(const MapConfig& config, BuiltFloor& floor) const;
  // False when nothing is painted (the bounds then stay the whole grid).
  static bool measureCarvedArea(MapData& map);
  static void centreCarvedArea(BuiltFloor& floor);
  bool placeEntrance(BuiltFloor& floor) const;
  bool placeExit(BuiltFloor& floor) const;

 private:
  // One attempt at the layout; false when it has no entrance or no exit.
  bool layOutOnce(const MapConfig& config, BuiltFloor& floor) const;
  void stampTemplate(const std::string& floorTemplate, const MapConfig& config, MapData& map) const;
  void applyLegend(TileData& tile, const LegendEntry& entry, const MapConfig& config, MapData& map,
                   std::vector<int>& treasures) const;
  bool footprintAllowed(const LegendEntry& entry, int objectId) const;
  FloorGeometry geometry(const BuiltFloor& floor) const;

  const FloorBuildInputs& _inputs;
  RandomSource& _random;
};
