#pragma once

#include "dungeon/generation/FloorContentMakers.h"
#include "dungeon/model/MapConfig.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TriggerObjectData.h"

#include "cocos2d/base/Map.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The configuration tables of the floor model: the fixed ones, the ones of the chosen mode and
// difficulty, and the records made from them on first use.
struct FloorTableSet {
  cocos2d::ValueMap mapConfig;
  cocos2d::ValueMap mapElement;
  cocos2d::ValueMap vornEvent;
  cocos2d::ValueMap vornEventCreate;
  cocos2d::ValueMap makeRuneLimit;
  cocos2d::ValueMap triggerType;
  cocos2d::ValueMap mapObjectDl;
  cocos2d::ValueMap roleMapObject;
  // Per mode and difficulty.
  cocos2d::ValueMap rareMonster;
  cocos2d::ValueMap mapObject;
  cocos2d::ValueMap level;
  cocos2d::ValueMap triggerObject;
  int loadedDifficulty = 0;
  int loadedMode = 0;
  // Number of loads of the per-mode tables (each load reads four files).
  int modeTableLoads = 0;
  // Monster pool of the daily-dungeon and ruins styles.
  cocos2d::ValueVector styleMonsters;
  int styleMonsterMin = 0;
  int styleMonsterMax = 0;
  cocos2d::Map<int, TriggerObjectData*> triggerObjectDatas;
  cocos2d::Map<int, MapObjectData*> mapObjectDatas;
};

// The run's content plan: what the makers put on which floor, and the floors' configurations.
struct FloorContentPlan {
  std::vector<RareMonsterMaker> rareMonsterMakers;
  std::vector<MapElementMaker> elementMakers;
  std::vector<MapEventMaker> eventMakers;
  std::unordered_map<int, MapConfig> floorConfigs;
  // The used-event record lasts across plans of one floor model.
  std::map<std::string, std::string> usedEventIds;
  std::map<std::string, std::string> usedChainEventIds;
  bool canResetUsedEvents = true;

  MapConfig* findConfig(int floor)
  {
    const auto it = floorConfigs.find(floor);
    return it == floorConfigs.end() ? nullptr : &it->second;
  }
  const MapConfig* findConfig(int floor) const
  {
    const auto it = floorConfigs.find(floor);
    return it == floorConfigs.end() ? nullptr : &it->second;
  }
};

// Tiles the content steps of a build listed for the later steps and for run-time placements.
struct FloorTileLists {
  std::vector<cocos2d::Vec2> corridorEnds;
  std::vector<TileData*> elementTiles;
  std::vector<TileData*> monsterTiles;
  std::vector<TileData*> dramaTiles;
};

// The floor being played: its number, the configuration it was built with, its record and grid.
struct CurrentFloor {
  int floor = 0;
  MapConfig config;
  std::unique_ptr<MapData> mapData;
  cocos2d::Vec2 heroCell = cocos2d::Vec2(-1, -1);
  // Size of the carved area of a random floor.
  cocos2d::Size carvedSize;
  // Variant of the reserved back room (2: a stamped template).
  int backRoomMode = 2;
  FloorTileLists lists;
};
