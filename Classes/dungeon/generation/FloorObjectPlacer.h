#pragma once

#include "dungeon/generation/FloorGeometry.h"

class RandomSource;
class MapManager;
struct CurrentFloor;
class TileData;
class TriggerObjectData;

// Trigger objects and map objects on a laid-out floor: element triggers, their records, groups and
// ranges on the tiles, and decorations on free wall and ground cells.
class FloorObjectPlacer {
 public:
  FloorObjectPlacer(MapManager& manager, CurrentFloor& floor, RandomSource& random);

  void makeElementTriggers();
  // Ids that resolve to no record are skipped, so a table update cannot break a restored floor.
  void placeTriggerObjects();
  void spreadTriggerRange(TileData* tile, const cocos2d::Size& range);
  void makeMapObjects();

 private:
  void placeTriggerRecord(TileData* tile, int id, TriggerObjectData* record);
  bool conflictsOnGround(const TileData* cell, int id, const TriggerObjectData* record);
  bool isFreeGround(const cocos2d::Vec2& cell) const;
  bool hasMapObjectNear(const cocos2d::Vec2& cell) const;

  MapManager& _manager;
  CurrentFloor& _floor;
  RandomSource& _random;
  FloorGeometry _geometry;
};
