#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <vector>

class RandomSource;
class MapData;
class TileData;

// A corridor brush: a cell and the direction it moves in (0 +y, 1 -y, 2 +x, 3 -x).
struct TileBrush {
  TileBrush(const cocos2d::Vec2& cell, int dir) : position(cell), direction(dir) {}
  bool isWE() const { return direction == 2 || direction == 3; }

  cocos2d::Vec2 position;
  int direction;
};

// Insets of a room against its door cell.
struct RoomInset {
  int x = 0;
  int y = 0;
};

// Corridor paths, room fitting and neighbour counts over one floor record; reads cells, changes none.
class FloorGeometry {
 public:
  // Matches nothing for type 999; 0 for occupyType and backRoomType matches nothing.
  static constexpr int kAnyType = 999;

  FloorGeometry(const MapData& map, const cocos2d::Rect& carveRect, RandomSource& random);

  // The rectangle corridors may use: the carved size less a band of two cells, centred on the grid.
  static cocos2d::Rect carveRectOf(const MapData& map, const cocos2d::Size& carvedSize);
  static cocos2d::Vec2 stepCell(const cocos2d::Vec2& cell, int direction, int n);
  static bool isCellInRect(const cocos2d::Vec2& cell, const cocos2d::Rect& rect, bool allowCorners, int margin);
  bool isCellOnFloor(const cocos2d::Vec2& cell, int margin) const;
  TileData* getTileData(const cocos2d::Vec2& cell) const;
  // The tile's type, 999 for no tile.
  int getTileType(const cocos2d::Vec2& cell) const;

  // steps moves of a brush that turns ever more eagerly; cells in the order dug, each once. Negative steps dig nothing.
  std::vector<cocos2d::Vec2> makePath(const cocos2d::Vec2& start, const cocos2d::Rect& rect, int steps,
                                      int baseTurnChance, int turnChanceStep, bool breakThroughAtEnd) const;
  bool isAreaUnpainted(const cocos2d::Rect& area) const;
  cocos2d::Rect fitRoomAtDoor(const cocos2d::Vec2& door, int direction, const cocos2d::Size& size, RoomInset insetA,
                              RoomInset insetB) const;
  cocos2d::Rect slideRoomAlongDoor(const cocos2d::Vec2& door, int direction, const cocos2d::Size& size,
                                   bool allowTurn) const;

  int countReachableSides(const cocos2d::Vec2& cell) const;
  int countMatchingCells(const cocos2d::Vec2& cell, const std::vector<cocos2d::Vec2>& offsets, int type,
                         int occupyType, int backRoomType) const;
  int countMatchingSides(const cocos2d::Vec2& cell, int type, int occupyType, int backRoomType) const;
  int countMatchingInArea(const cocos2d::Vec2& cell, const cocos2d::Size& area, int type, int occupyType,
                          int backRoomType) const;
  bool isPassageCell(const cocos2d::Vec2& cell) const;

 private:
  int matchesOf(const cocos2d::Vec2& cell, int type, int occupyType, int backRoomType) const;
  cocos2d::Rect slideAlong(const cocos2d::Vec2& door, int direction, const cocos2d::Size& size) const;

  const MapData& _map;
  cocos2d::Rect _carveRect;
  RandomSource& _random;
};
