/*
 * Answers the geometric questions of floor building on one map: where a corridor may run, where a
 * room fits against a door and what surrounds a cell. Paths and rooms are only proposed, as cell
 * lists and rectangles, so painting is left to the caller and each answer reflects the map at the
 * moment of the call. Both room fitters need a door inside the carve rectangle, share the
 * unpainted-area test and return Rect::ZERO for no fit. The map and the random source are held by
 * reference and must outlive the object.
 */
#include "dungeon/generation/FloorGeometry.h"

#include "data/RandomSource.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>
#include <cmath>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Rolls run from 0 to 99, so a roll of 95 or more goes straight however long the run has become.
constexpr int kMaxTurnChance = 95;

// The max helpers are exclusive: origin 2 and width 5 give 7 while the last column is 6, hence the
// "- 1" wherever a last cell is needed.
int minX(const Rect& r) { return static_cast<int>(r.origin.x); }
int minY(const Rect& r) { return static_cast<int>(r.origin.y); }
int maxX(const Rect& r) { return static_cast<int>(r.origin.x + r.size.width); }
int maxY(const Rect& r) { return static_cast<int>(r.origin.y + r.size.height); }

const std::vector<Vec2>& sideOffsets()
{
  static const std::vector<Vec2> offsets = {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)};
  return offsets;
}

} // namespace

FloorGeometry::FloorGeometry(const MapData& map, const Rect& carveRect, RandomSource& random)
    : _map(map), _carveRect(carveRect), _random(random)
{
}

// On a grid 50 wide with a carved width of 30, x is floor(20 / 2) + 2 = 12 and the width 26, so
// corridors get columns 12 to 37.
Rect FloorGeometry::carveRectOf(const MapData& map, const Size& carved)
{
  const float x = std::floor((map.width - carved.width) / 2) + 2;
  const float y = std::floor((map.height - carved.height) / 2) + 2;
  return Rect(x, y, carved.width - 4, carved.height - 4);
}

// Bounds are not checked, so the result can lie off the grid; a direction outside 0 to 3 returns
// the cell unmoved.
Vec2 FloorGeometry::stepCell(const Vec2& cell, int direction, int n)
{
  const float d = static_cast<float>(n);
  switch (direction) {
  case 0:
    return Vec2(cell.x, cell.y + d);
  case 1:
    return Vec2(cell.x, cell.y - d);
  case 2:
    return Vec2(cell.x + d, cell.y);
  case 3:
    return Vec2(cell.x - d, cell.y);
  default:
    return cell;
  }
}

// A margin shrinks the rectangle on each side: cells 2 to 6 with margin 1 leave 3 to 5. The
// corners are those of the full rectangle, so allowCorners only matters without a margin.
bool FloorGeometry::isCellInRect(const Vec2& cell, const Rect& rect, bool allowCorners, int margin)
{
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  const int x0 = minX(rect);
  const int x1 = maxX(rect) - 1;
  const int y0 = minY(rect);
  const int y1 = maxY(rect) - 1;
  if (x < x0 + margin || x > x1 - margin || y < y0 + margin || y > y1 - margin) {
    return false;
  }
  return allowCorners || !((x == x0 || x == x1) && (y == y0 || y == y1));
}

bool FloorGeometry::isCellOnFloor(const Vec2& cell, int margin) const
{
  return isCellInRect(cell, Rect(0, 0, static_cast<float>(_map.width), static_cast<float>(_map.height)), true, margin);
}

TileData* FloorGeometry::getTileData(const Vec2& cell) const
{
  return _map.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

int FloorGeometry::getTileType(const Vec2& cell) const
{
  const TileData* tile = getTileData(cell);
  return tile != nullptr ? tile->type : kAnyType;
}

// The turn chance grows with each straight move and falls back to the base after a turn: base 10
// and step 5 give 25 after three straight moves. Moves stopped by the edge or onto a known cell
// use up steps too, so the path can hold fewer than steps + 1 cells.
std::vector<Vec2> FloorGeometry::makePath(const Vec2& start, const Rect& rect, int steps, int baseTurnChance,
                                          int turnChanceStep, bool breakThroughAtEnd) const
{
  // With no columns or rows, the upper clamp bound further down would fall below the lower one,
  // which std::clamp does not allow.
  if (rect.size.width == 0 || rect.size.height == 0) {
    return {};
  }
  TileBrush brush(start, _random.getRandomNum(0, 3));
  std::vector<Vec2> path = {start};
  int straight = 0;
  for (int count = 0; count < steps;) {
    const int roll = _random.getRandomNum(0, 99);
    const int chance = std::min(baseTurnChance + straight * turnChanceStep, kMaxTurnChance);
    if (roll < chance) {
      // A turn always changes axis, so the brush never reverses in a single move.
      brush.direction = brush.isWE() ? _random.getRandomNum(0, 1) : _random.getRandomNum(2, 3);
      brush.position = stepCell(brush.position, brush.direction, 1);
      straight = 0;
    } else {
      brush.position = stepCell(brush.position, brush.direction, 1);
      ++straight;
    }
    brush.position.x = std::clamp(brush.position.x, static_cast<float>(minX(rect)), static_cast<float>(maxX(rect) - 1));
    brush.position.y = std::clamp(brush.position.y, static_cast<float>(minY(rect)), static_cast<float>(maxY(rect) - 1));
    if (std::find(path.begin(), path.end(), brush.position) == path.end()) {
      path.push_back(brush.position);
    }
    ++count;
    // The extra cell is not clamped and may leave rect, but it must be on the grid and be a wall
    // or hold a pillar. It continues from the last cell added, which differs from the brush
    // position if the final move revisited a cell.
    if (breakThroughAtEnd && count == steps) {
      const Vec2 next = stepCell(path.back(), brush.direction, 1);
      const TileData* tile = getTileData(next);
      if (isCellOnFloor(next, 0) && tile != nullptr && (tile->type == TILE_WALL || tile->occupyType == OCCUPY_PILLAR)) {
        path.push_back(next);
      }
    }
  }
  return path;
}

bool FloorGeometry::isAreaUnpainted(const Rect& area) const
{
  for (int y = minY(area); y < maxY(area); ++y) {
    for (int x = minX(area); x < maxX(area); ++x) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      if (!isCellOnFloor(cell, 0) || getTileType(cell) != TILE_NONE) {
        return false;
      }
    }
  }
  return true;
}

// The room lies directly beyond the door and the inset shifts it sideways: door (10, 8), direction
// 3, width 5 and insetA.y 2 give x 5 to 9, starting at y 6. Only the door is held to the carve
// rectangle; the room just has to be unpainted and on the grid.
Rect FloorGeometry::fitRoomAtDoor(const Vec2& door, int direction, const Size& size, RoomInset insetA,
                                  RoomInset insetB) const
{
  if (!isCellInRect(door, _carveRect, false, 0)) {
    return Rect::ZERO;
  }
  const int dx = static_cast<int>(door.x);
  const int dy = static_cast<int>(door.y);
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  int x = 0;
  int y = 0;
  switch (direction) {
  case 3:
    x = dx - w, y = dy - insetA.y;
    break;
  case 2:
    x = dx + 1, y = dy - insetB.y;
    break;
  case 0:
    y = dy + 1, x = dx - insetA.x;
    break;
  case 1:
    y = dy - h, x = dx - insetB.x;
    break;
  default:
    return Rect::ZERO;
  }
  const Rect room(static_cast<float>(x), static_cast<float>(y), size.width, size.height);
  return isAreaUnpainted(room) ? room : Rect::ZERO;
}

// Takes the first offset that fits, trying those that put the door opposite an inner row or column
// of the room, not its first or last. Door y 10 and height 5 try y 7, 8 and 9; a side shorter than
// 3 leaves nothing to try.
Rect FloorGeometry::slideAlong(const Vec2& door, int direction, const Size& size) const
{
  const int dx = static_cast<int>(door.x);
  const int dy = static_cast<int>(door.y);
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  if (direction == 2 || direction == 3) {
    const int x = direction == 3 ? dx - w : dx + 1;
    for (int y = dy - h + 2; y <= dy - 1; ++y) {
      const Rect room(static_cast<float>(x), static_cast<float>(y), size.width, size.height);
      if (isAreaUnpainted(room)) {
        return room;
      }
    }
  } else if (direction == 0 || direction == 1) {
    const int y = direction == 0 ? dy + 1 : dy - h;
    for (int x = dx - w + 2; x <= dx - 1; ++x) {
      const Rect room(static_cast<float>(x), static_cast<float>(y), size.width, size.height);
      if (isAreaUnpainted(room)) {
        return room;
      }
    }
  }
  return Rect::ZERO;
}

Rect FloorGeometry::slideRoomAlongDoor(const Vec2& door, int direction, const Size& size, bool allowTurn) const
{
  if (!isCellInRect(door, _carveRect, false, 0)) {
    return Rect::ZERO;
  }
  const Rect room = slideAlong(door, direction, size);
  if (room.equals(Rect::ZERO) && allowTurn) {
    return slideAlong(door, direction, Size(size.height, size.width));
  }
  return room;
}

// Each criterion that holds adds one, so a cell can score up to 3 and the sums built on this count
// matches, not cells, when several criteria are given.
int FloorGeometry::matchesOf(const Vec2& cell, int type, int occupyType, int backRoomType) const
{
  const TileData* tile = getTileData(cell);
  if (tile == nullptr) {
    return 0;
  }
  int matches = 0;
  if (type != kAnyType && (tile->type == type || (type == TILE_GROUND && tile->reachable()))) {
    ++matches;
  }
  if (occupyType != 0 && tile->occupyType == occupyType) {
    ++matches;
  }
  if (backRoomType != 0 && tile->backRoomType == backRoomType) {
    ++matches;
  }
  return matches;
}

int FloorGeometry::countMatchingCells(const Vec2& cell, const std::vector<Vec2>& offsets, int type, int occupyType,
                                      int backRoomType) const
{
  int sum = 0;
  for (const auto& offset : offsets) {
    const Vec2 other = cell + offset;
    if (offset == Vec2::ZERO || !isCellOnFloor(other, 0)) {
      continue;
    }
    sum += matchesOf(other, type, occupyType, backRoomType);
  }
  return sum;
}

int FloorGeometry::countMatchingSides(const Vec2& cell, int type, int occupyType, int backRoomType) const
{
  return countMatchingCells(cell, sideOffsets(), type, occupyType, backRoomType);
}

// A size of 3 reaches from -1 to 1 around the cell; an even size of 4 reaches from -1 to 2, one
// further on the positive side.
int FloorGeometry::countMatchingInArea(const Vec2& cell, const Size& area, int type, int occupyType,
                                       int backRoomType) const
{
  const int rowSpan = static_cast<int>(area.width) - 1;
  const int columnSpan = static_cast<int>(area.height) - 1;
  std::vector<Vec2> offsets;
  for (int dy = -(rowSpan / 2); dy <= rowSpan - rowSpan / 2; ++dy) {
    for (int dx = -(columnSpan / 2); dx <= columnSpan - columnSpan / 2; ++dx) {
      offsets.emplace_back(static_cast<float>(dx), static_cast<float>(dy));
    }
  }
  return countMatchingCells(cell, offsets, type, occupyType, backRoomType);
}

int FloorGeometry::countReachableSides(const Vec2& cell) const
{
  int count = 0;
  for (const auto& offset : sideOffsets()) {
    const TileData* tile = getTileData(cell + offset);
    if (tile != nullptr && tile->reachable()) {
      ++count;
    }
  }
  return count;
}

bool FloorGeometry::isPassageCell(const Vec2& cell) const
{
  const int around = countMatchingInArea(cell, Size(3, 3), TILE_GROUND, 0, 0);
  const int sides = countMatchingSides(cell, TILE_GROUND, 0, 0);
  if (around == 8) {
    return false;
  }
  // Equal counts mean that no diagonal matches: a single open side is a dead end and gives false,
  // any other number gives true.
  if (around == sides) {
    return around != 1;
  }
  const auto open = [&](float dx, float dy) {
    const Vec2 other = cell + Vec2(dx, dy);
    return isCellOnFloor(other, 0) && matchesOf(other, TILE_GROUND, 0, 0) > 0;
  };
  const bool west = open(-1, 0);
  const bool east = open(1, 0);
  const bool south = open(0, -1);
  const bool north = open(0, 1);
  const int we = west + east;
  const int ns = south + north;
  if ((we == 2 && ns == 0) || (we == 0 && ns == 2)) {
    return true;
  }
  const struct {
    bool a;
    bool b;
    Vec2 diagonal;
  } corners[] = {{west, south, Vec2(-1, -1)}, {south, east, Vec2(1, -1)}, {east, north, Vec2(1, 1)}, {north, west, Vec2(-1, 1)}};
  // Two open sides that meet at a corner without ground on the diagonal, such as west and south
  // with the south-west closed, connect at that corner only through this cell.
  for (const auto& corner : corners) {
    if (corner.a && corner.b && getTileType(cell + corner.diagonal) != TILE_GROUND) {
      return true;
    }
  }
  return false;
}
