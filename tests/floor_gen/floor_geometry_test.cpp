/*
 * Checks how floors are carved and measured: walking a corridor brush, fitting a room at a door,
 * counting neighbours, centring the carved box, choosing the drawn size and filling the wall and
 * mask grids. A test builds a small map by size or from text rows, edits tiles where it needs
 * obstacles, then compares exact cells or rectangles. Random sources are built from fixed seeds,
 * so a failing case can be run again. The geometry object sees tile edits made after it was
 * constructed, which the room fitting test relies on.
 */
#include "FloorFixture.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorGenerator.h"
#include "dungeon/generation/FloorGeometry.h"
#include "dungeon/model/FloorTiling.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"

#include <gtest/gtest.h>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Covers cells 2 to 47 on both axes, since 2 + 46 = 48 is the first cell past the end.
const Rect kCarveRect(2, 2, 46, 46);

TEST(CorridorPath, DegenerateInputs)
{
  MapData map(50, 50, 80, 80);
  RandomSource random(7);
  FloorGeometry geometry(map, kCarveRect, random);
  // Length 0 still yields the start cell, a rectangle without width yields nothing, and a negative
  // length acts like 0.
  EXPECT_EQ(geometry.makePath(Vec2(10, 10), kCarveRect, 0, 20, 10, false), std::vector<Vec2>{Vec2(10, 10)});
  EXPECT_TRUE(geometry.makePath(Vec2(10, 10), Rect(2, 2, 0, 46), 30, 20, 10, false).empty());
  EXPECT_EQ(geometry.makePath(Vec2(10, 10), kCarveRect, -3, 20, 10, false).size(), 1u);
}

TEST(CorridorPath, StraightBrushStopsAtTheEdgeAndStaysInside)
{
  MapData map(50, 50, 80, 80);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    RandomSource random(seed);
    FloorGeometry geometry(map, kCarveRect, random);
    // Length 100 is more than the rectangle can hold, so the walk has to end at an edge and not by
    // running out of steps.
    const auto path = geometry.makePath(Vec2(20, 20), kCarveRect, 100, 0, 0, false);
    // Asserted, not just expected, because path[1] is read next.
    ASSERT_GE(path.size(), 2u);
    // The direction depends on the seed, so the second cell tells which axis the walk took; the
    // other coordinate must then stay 20.
    const bool alongX = path[1].y == 20;
    for (size_t i = 1; i < path.size(); ++i) {
      EXPECT_EQ(alongX ? path[i].y : path[i].x, 20.0f);
      EXPECT_TRUE(FloorGeometry::isCellInRect(path[i], kCarveRect, true, 0));
    }
    EXPECT_LE(path.size(), 28u);  // at most from 20 to the far edge 2 or 47
  }
}

TEST(CorridorPath, CellsAreUniqueAndAdjacentAndAStartOutsideIsKept)
{
  MapData map(50, 50, 80, 80);
  RandomSource random(3);
  FloorGeometry geometry(map, kCarveRect, random);
  const auto path = geometry.makePath(Vec2(0, 0), kCarveRect, 60, 95, 10, false);
  EXPECT_EQ(path.front(), Vec2(0, 0));
  // The start at (0, 0) lies outside the rectangle, so the walk enters at the nearest corner cell,
  // and the first two cells are not neighbours.
  EXPECT_EQ(path[1], Vec2(2, 2));
  // The start cell plus at most 60 steps.
  EXPECT_LE(path.size(), 61u);
  for (size_t i = 0; i < path.size(); ++i) {
    for (size_t j = i + 1; j < path.size(); ++j) {
      EXPECT_NE(path[i], path[j]);
    }
  }
}

// Breaking through at the end adds the wall cell in front of the last move, even outside the
// rectangle; ground there adds nothing.
TEST(CorridorPath, BreakingThroughAtTheEndTakesOnlyAWallInFront)
{
  const Rect rect(5, 5, 10, 10);
  for (const int beyond : {TILE_WALL, TILE_GROUND}) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      MapData map(20, 20, 80, 80);
      for (TileData* tile : map.tiles) {
        tile->type = FloorGeometry::isCellInRect(tile->getCell(), rect, true, 0) ? TILE_GROUND : beyond;
      }
      RandomSource random(seed);
      FloorGeometry geometry(map, rect, random);
      const auto plain = geometry.makePath(Vec2(10, 10), rect, 30, 0, 0, false);
      // A second source with the same seed repeats the same draws, so the two paths can differ
      // only through the last argument.
      RandomSource again(seed);
      FloorGeometry replay(map, rect, again);
      const auto broken = replay.makePath(Vec2(10, 10), rect, 30, 0, 0, true);
      if (beyond == TILE_GROUND) {
        EXPECT_EQ(broken, plain) << "seed " << seed;
        continue;
      }
      // Length 30 exceeds the 10 cells of the rectangle, so the straight walk has stopped at its
      // edge and the wall lies just beyond.
      ASSERT_EQ(broken.size(), plain.size() + 1) << "seed " << seed;
      const Vec2 last = broken.back();
      EXPECT_FALSE(FloorGeometry::isCellInRect(last, rect, true, 0));
      EXPECT_EQ(last.distance(plain.back()), 1.0f) << "the cell in front of the last one";
    }
  }
}

TEST(RoomFitting, FitAndSlideTryTheGivenRectangles)
{
  MapData map(50, 50, 80, 80);
  RandomSource random(1);
  FloorGeometry geometry(map, kCarveRect, random);
  // Direction 2 puts the room at larger x: it starts at 10 + 1 = 11 and is shifted back by 1
  // across the door, 10 - 1 = 9. Direction 1 puts it at smaller y, ending just before the door: 10
  // - 3 = 7.
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(10, 10), 2, Size(3, 3), {1, 1}, {1, 1}), Rect(11, 9, 3, 3));
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(10, 10), 1, Size(3, 3), {1, 1}, {1, 1}), Rect(9, 7, 3, 3));
  // The room would start at y = 2 - 1 = 1, outside the carve rectangle.
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(2, 2), 2, Size(3, 3), {1, 1}, {1, 1}), Rect::ZERO);  // a corner
  // 5 is not a usable direction, and the answer is the same zero rectangle as for a room that does
  // not fit.
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(10, 10), 5, Size(3, 3), {1, 1}, {1, 1}), Rect::ZERO);
  EXPECT_EQ(geometry.slideRoomAlongDoor(Vec2(10, 10), 2, Size(4, 3), false), Rect(11, 9, 4, 3));

  map.tileAt(14, 10)->type = TILE_WALL;  // blocks the 4 x 3 room only
  // A 4 x 3 room here spans columns 11 to 14 and must touch the door's row 10, so sliding cannot
  // avoid (14, 10). Turned to 3 x 4 it ends at column 13 and fits.
  EXPECT_EQ(geometry.slideRoomAlongDoor(Vec2(10, 10), 2, Size(4, 3), false), Rect::ZERO);
  EXPECT_EQ(geometry.slideRoomAlongDoor(Vec2(10, 10), 2, Size(4, 3), true), Rect(11, 8, 3, 4));
  map.tileAt(11, 8)->type = TILE_WALL;
  // With (11, 8) blocked the turned room slides on by one and takes rows 9 to 12.
  EXPECT_EQ(geometry.slideRoomAlongDoor(Vec2(10, 10), 2, Size(4, 3), true), Rect(11, 9, 3, 4));
  // Carved ground blocks a room just as a wall does; (12, 10) is the middle of the 3 x 3 room.
  map.tileAt(12, 10)->type = TILE_GROUND;
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(10, 10), 2, Size(3, 3), {1, 1}, {1, 1}), Rect::ZERO);
}

TEST(RoomFitting, RoomOffTheGridDoesNotFit)
{
  MapData map(12, 12, 80, 80);
  RandomSource random(1);
  FloorGeometry geometry(map, Rect(2, 2, 8, 8), random);
  // The room would start at x = 9 and run to 17, while the grid ends at 11.
  EXPECT_EQ(geometry.fitRoomAtDoor(Vec2(8, 5), 2, Size(9, 7), {4, 3}, {4, 3}), Rect::ZERO);
}

TEST(NeighbourCounts, PassageCells)
{
  const struct {
    const char* name;
    std::vector<std::string> rows;
    bool passage;
  } cases[] = {
      {"straight corridor", {"xxxxx", "x...x", "xxxxx"}, true},
      {"open room", {"xxxxx", "x...x", "x...x", "x...x", "xxxxx"}, false},
      {"dead end", {"xxxx", "x..x", "xxxx"}, false},  // centre (1, 1) has one open side
      {"corner of an L", {"xxxxx", "x.xxx", "x..xx", "xxxxx"}, true},
      {"nothing open", {"xxx", "x.x", "xxx"}, true},
  };
  for (const auto& c : cases) {
    auto map = makeFixtureFloor(c.rows);
    RandomSource random(1);
    FloorGeometry geometry(*map, Rect(0, 0, static_cast<float>(map->width), static_cast<float>(map->height)), random);
    // The probed cell is chosen by the case's name, so renaming "open room" or "straight corridor"
    // silently moves the probe to (1, 1).
    const Vec2 cell = std::string(c.name) == "open room" ? Vec2(2, 2) : Vec2(std::string(c.name) == "straight corridor" ? 2 : 1, 1);
    EXPECT_EQ(geometry.isPassageCell(cell), c.passage) << c.name;
  }
}

TEST(NeighbourCounts, MatchesCountEveryCriterionAndLeaveTheCellOut)
{
  auto map = makeFixtureFloor({"xxxxx", "x...x", "x.E.x", "x...x", "xxxxx"});
  map->tileAt(1, 1)->occupyType = OCCUPY_ITEM;
  map->tileAt(3, 3)->backRoomType = 1;
  RandomSource random(1);
  FloorGeometry geometry(*map, Rect(0, 0, 5, 5), random);
  // The zeros put no condition on content or back room: the cells holding the item and the back
  // room mark are counted too.
  EXPECT_EQ(geometry.countMatchingInArea(Vec2(2, 2), Size(3, 3), TILE_GROUND, 0, 0), 8);  // the item cell is ground too
  // The exit is the centre itself, which is left out.
  EXPECT_EQ(geometry.countMatchingInArea(Vec2(2, 2), Size(3, 3), TILE_EXIT, 0, 0), 0);
  EXPECT_EQ(geometry.countMatchingSides(Vec2(2, 1), TILE_EXIT, 0, 0), 1);
  // Meeting one criterion is enough: (1, 1) has the item, (3, 3) has the back room value, and no
  // cell has both.
  EXPECT_EQ(geometry.countMatchingInArea(Vec2(2, 2), Size(3, 3), FloorGeometry::kAnyType, OCCUPY_ITEM, 1), 2);
  EXPECT_EQ(geometry.countReachableSides(Vec2(1, 2)), 1);  // (1, 1) holds an item, (2, 2) is the exit
  EXPECT_EQ(geometry.countMatchingSides(Vec2(0, 0), TILE_WALL, 0, 0), 2);  // cells off the grid count nothing
}

} // namespace

namespace {

// The corridors run two cells inside the drawn area, and the carved box is moved to the middle of
// that rectangle; its far bounds then lie one past the last carved cell.
TEST(CarvedArea, TheCarveRectLeavesTwoCellsAndTheBoxIsCentredInIt)
{
  BuiltFloor floor;
  floor.mapData = std::make_unique<MapData>(50, 50, 80, 80);
  floor.carvedSize = Size(50, 50);
  const Rect rect = FloorGenerator::getCarveRect(floor);
  EXPECT_EQ(rect, Rect(2, 2, 46, 46));

  // A carved box of 10 x 6 cells at (3, 4).
  for (int y = 4; y < 10; ++y) {
    for (int x = 3; x < 13; ++x) FloorTiling::paintTile(*floor.mapData, floor.mapData->tileAt(x, y), TILE_GROUND, 1);
  }
  // The last cell of the box, used to check that stored positions move along with the tiles.
  floor.lists.corridorEnds = {Vec2(12, 9)};
  ASSERT_TRUE(FloorGenerator::measureCarvedArea(*floor.mapData));
  FloorGenerator::centreCarvedArea(floor);
  const MapData& map = *floor.mapData;
  // Half of the spare room goes in front: 2 + 18 = 20 and 2 + 20 = 22, so the box moves by (17,
  // 18).
  const int nx = 2 + (46 - 10) / 2, ny = 2 + (46 - 6) / 2;
  EXPECT_EQ(map.minX, nx);
  EXPECT_EQ(map.minY, ny);
  EXPECT_EQ(map.maxX, nx + 10) << "one past the last carved column";
  EXPECT_EQ(map.maxY, ny + 6);
  EXPECT_EQ(map.centreX, nx + 5);
  EXPECT_EQ(map.centreY, ny + 3);
  // 10 x 6 cells: the move must leave no old tiles in the list and add none twice.
  EXPECT_EQ(map.paintedTiles.size(), 60u);
  EXPECT_EQ(map.tileAt(nx, ny)->type, TILE_GROUND);
  EXPECT_EQ(map.tileAt(nx + 9, ny + 5)->type, TILE_GROUND);
  EXPECT_EQ(map.tileAt(nx + 10, ny)->type, TILE_NONE);
  EXPECT_EQ(map.tileAt(3, 4)->type, TILE_NONE);
  EXPECT_EQ(floor.lists.corridorEnds, std::vector<Vec2>{Vec2(nx + 9, ny + 5)});
}

}  // namespace

namespace {

// The drawn size comes from the configuration's bounds, except in modes 3 and 5: 30 x 30 whatever
// the configuration says; the margins are added to the grid, not to the carved size.
TEST(FloorSize, ModesThreeAndFiveDrawThirtyByThirty)
{
  MapConfig config;
  // Equal bounds leave the random draw a single possible size.
  config.widthMin = config.widthMax = 20;
  config.heightMin = config.heightMax = 24;
  config.widthMargin = 4;
  config.heightMargin = 6;
  const struct {
    int mode;
    Size carved;
  } cases[] = {{1, Size(20, 24)}, {2, Size(20, 24)}, {3, Size(30, 30)}, {4, Size(20, 24)}, {5, Size(30, 30)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    FloorStateValues state;
    state.mode = c.mode;
    MapManager manager(&state);
    FloorBuildInputs inputs = manager.getBuildInputs();
    inputs.vornMode = c.mode;
    RandomSource random(7);
    const BuiltFloor floor = FloorGenerator(inputs, random).createMapData(config);
    EXPECT_EQ(floor.carvedSize, c.carved);
    // Mode 1 gives a grid of 24 x 30, mode 3 one of 34 x 36.
    EXPECT_EQ(floor.mapData->width, static_cast<int>(c.carved.width) + 4);
    EXPECT_EQ(floor.mapData->height, static_cast<int>(c.carved.height) + 6);
  }
}

// A wall blocks, and so does ground holding a blocking decoration (content 6); other contents of
// the ground do not. Every cell that does not block has mask 16.
TEST(FloorGrids, GroundUnderABlockingDecorationBlocks)
{
  auto map = makeFixtureFloor({"xxxxxx", "x....x", "x....x", "xxxxxx"});
  map->tileAt(1, 1)->occupyType = OCCUPY_PILLAR;
  map->tileAt(2, 1)->occupyType = OCCUPY_BLOCK;
  map->tileAt(3, 1)->occupyType = OCCUPY_MONSTER;
  // Contents are set before this call because the grids are derived from them; a later change
  // would not show in the values checked below.
  FloorTiling::buildGrids(*map);
  EXPECT_EQ(map->wallGrid[1][1], 1) << "the blocking decoration";
  // Grids are indexed [y][x], so this is cell (2, 1). OCCUPY_BLOCK leaves it open despite its
  // name.
  EXPECT_EQ(map->wallGrid[1][2], 0);
  EXPECT_EQ(map->wallGrid[1][3], 0);
  EXPECT_EQ(map->wallGrid[2][2], 0);
  EXPECT_EQ(map->wallGrid[0][0], 1) << "a wall";
  // Two of these open cells hold contents and one is empty, yet the mask is the same.
  for (const Vec2& open : {Vec2(2, 1), Vec2(3, 1), Vec2(4, 2)}) {
    EXPECT_EQ(map->maskGrid[static_cast<int>(open.y)][static_cast<int>(open.x)], 16);
  }
  // The decoration's cell: blocking below it (1, 0) and left of it (0, 1); (1, 2) and (2, 1) are open.
  EXPECT_EQ(map->maskGrid[1][1], 4 + 8);
}

}  // namespace
