#pragma once

#include "cocos2d/math/Vec2.h"

#include <functional>
#include <string>

class MapManager;
class TileData;

// Objects that events and fights put on cells of the floor being played: a fresh tile takes the
// cell's place in the floor record, and the host is told so it can make the object's node. What a
// killed event monster leaves (the transmit objects) goes to its own callback when one is given.
class RuntimeObjectPlacer {
 public:
  using PlacedCallback = std::function<void(TileData* tile)>;

  static constexpr int kRelictObject = 9300;
  static constexpr int kExitObject = -1;

  explicit RuntimeObjectPlacer(MapManager& manager, PlacedCallback onPlaced = nullptr, PlacedCallback onTransmitted = nullptr);

  TileData* makeEventTreasure(const cocos2d::Vec2& cell, int id);
  TileData* makeRelict(const cocos2d::Vec2& cell, const std::string& key);
  bool areRelictsTriggered() const;
  // id -1 turns the cell into an exit.
  TileData* makeEventMonsterTransmitNPCObject(const cocos2d::Vec2& cell, int id);
  TileData* makeEventMonsterTransmitEventObject(const cocos2d::Vec2& cell, int id);
  TileData* makeEventMonster(const cocos2d::Vec2& cell, int monsterId);
  // On the first free neighbour; the cell used, or (0, 0) when none is free.
  cocos2d::Vec2 makeEventTreasureNear(const cocos2d::Vec2& cell, int id);
  cocos2d::Vec2 makeEventMonsterNear(const cocos2d::Vec2& cell, int monsterId);
  cocos2d::Vec2 makeTransmitNPCObjectNear(const cocos2d::Vec2& cell, int id);
  // The back room's entrance; the monster is placed only when that cell is free.
  cocos2d::Vec2 makeEventMonsterAtBackRoomEntrance(int monsterId);

  // The occupy type an NPC object id gives (0 for ids without one).
  static int occupyTypeOfNpcObject(int id);

 private:
  TileData* freshTile(const cocos2d::Vec2& cell, TileData*& old) const;
  void putInPlace(TileData* fresh, TileData* old, bool listPainted, bool isMonster, const PlacedCallback& placed);
  // markAllowed: the back room's entrance carries the back-room mark the floor placer gave it.
  bool isFreeCell(const cocos2d::Vec2& cell, bool markAllowed = false) const;
  cocos2d::Vec2 placeNear(const cocos2d::Vec2& cell, const std::function<void(const cocos2d::Vec2&)>& place);
  TileData* makeTransmitted(const cocos2d::Vec2& cell, int id, int occupyType, int type);

  MapManager& manager;
  PlacedCallback onPlaced;
  PlacedCallback onTransmitted;
};
