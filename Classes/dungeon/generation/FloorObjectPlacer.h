#pragma once

#include "dungeon/generation/FloorBuild.h"
#include "dungeon/generation/FloorGeometry.h"

class RandomSource;
class TileData;
class TriggerObjectData;

// Trigger objects and map objects on a laid-out floor: element triggers, their records, groups and
// ranges on the tiles, and decorations on free wall and ground cells, of the given floor record.
class FloorObjectPlacer {
 public:
  FloorObjectPlacer(const FloorBuildInputs& inputs, MapData& map, const cocos2d::Size& carvedSize, FloorTileLists& lists,
                    RandomSource& random);

  // Trigger rules of the configuration onto free cells, or onto the listed monsters they ride on.
  void makeElementTriggers(const MapConfig& config);
  // Ids that resolve to no record are skipped, so a table update cannot break a restored floor.
  void placeTriggerObjects();
  void spreadTriggerRange(TileData* tile, const cocos2d::Size& range);
  void makeMapObjects(const MapConfig& config);

 private:
  void placeTriggerRecord(TileData* tile, int id, TriggerObjectData* record);
  bool conflictsOnGround(const TileData* cell, int id, const TriggerObjectData* record);
  bool isFreeGround(const cocos2d::Vec2& cell) const;
  bool hasMapObjectNear(const cocos2d::Vec2& cell) const;

  const FloorBuildInputs& _inputs;
  MapData& _map;
  FloorTileLists& _lists;
  RandomSource& _random;
  FloorGeometry _geometry;
};
