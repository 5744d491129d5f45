#pragma once

#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TriggerObjectData.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Vec2.h"

#include <string>
#include <vector>

// Kind of a cell.
enum TileType { TILE_NONE = -1, TILE_WALL = 0, TILE_GROUND = 1, TILE_ENTRANCE = 2, TILE_EXIT = 3 };

// What occupies a cell (the values the floor tables store; unnamed ones are template decorations).
enum OccupyType {
  OCCUPY_NONE = 0,
  OCCUPY_MONSTER = 1,
  OCCUPY_ITEM = 3,
  OCCUPY_COIN = 4,
  OCCUPY_RUNE = 5,
  OCCUPY_PILLAR = 6,
  OCCUPY_NPC = 7,
  OCCUPY_NPC_SECOND = 8,
  OCCUPY_BLOCK = 9,
  OCCUPY_BOSS = 10,
  OCCUPY_BOSS_PART = 11,
  OCCUPY_DECORATION = 12,
  OCCUPY_BACKROOM_FIXTURE = 13,
  OCCUPY_WALKABLE_DECORATION = 14,  // back-room "P" and "f"; a carpet with objects 200001 / 300001
  OCCUPY_GOLDEN_TOUCH = 54,
  OCCUPY_ENCHANT = 55,
  OCCUPY_EXPLORER = 56,
  OCCUPY_FISH_POND = 57,
  OCCUPY_EVENT_DIALOGUE = 58,
  OCCUPY_EVENT_MONSTER = 59,
  OCCUPY_EVENT_OBJECT = 60,
  OCCUPY_STORY = 61,
  OCCUPY_TALL_PILLAR = 62,
  OCCUPY_BACKROOM_STORY = 63,
  OCCUPY_BACKROOM_LINK = 64,
  OCCUPY_GUARDED = 65,
  OCCUPY_TRIGGER_RANGE = 68,
  OCCUPY_ARCHIVE = 69,
  OCCUPY_ARCHIVE_SECOND = 70,
  OCCUPY_RELICT = 71,
  OCCUPY_RELICT_SECOND = 72,
  OCCUPY_ESSENCE = 100,
};

// One cell of a floor. Fields carry the names of the "tile_data" columns.
class TileData {
 public:
  TileData() = default;
  TileData(int cellX, int cellY) : x(cellX), y(cellY) {}
  ~TileData();
  TileData(const TileData&) = delete;
  TileData& operator=(const TileData&) = delete;

  cocos2d::Vec2 getCell() const { return cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)); }

  // Walkable ground or entrance whose occupant does not block.
  bool reachable() const;
  // Laid out, with no occupant, back-room mark, map object or trigger object.
  bool isEmpty() const;
  // The cell holds an event of dungeon play (event dialogue, event object or event kinds).
  bool isEvent() const;
  bool hasTriggerObjectWithType(int triggerObjectType) const;
  // Links the cell to this one, once.
  void addRelatedCell(const cocos2d::Vec2& cell);

  int x = 0;
  int y = 0;
  int type = TILE_NONE;
  int occupyType = OCCUPY_NONE;
  int backRoomType = 0;
  int objectID = 0;
  int category = 1;
  std::vector<int> mapObjectID;
  std::vector<int> triggerObjectID;
  std::vector<cocos2d::Vec2> relatedCoordinates;
  bool isTriggered = false;
  bool isEventMonster = false;
  int rare = 0;
  int fishingNumber = 0;
  int fishPondRefreshNumber = 0;
  bool needBack = false;
  int transmitNPCObject = 0;
  int transmitEventObject = 0;
  // Result of an event dialog left waiting for its tap (not saved).
  int pendingEventResult = 0;
  std::string expandField;
  std::vector<int> terrainIds;
  std::vector<int> neighbourMask;
  cocos2d::Vector<MapObjectData*> mapObjects;
  cocos2d::Vector<TriggerObjectData*> triggerObjects;
};
