/*
 * Tests how a hero's sight opens the fog of a dungeon floor, from the cells a sight covers to the
 * corner weights that pick the fog pieces. A step or a reveal chooses a centre and radius; the
 * sight files the centre under its radius in the map's openedShadows, marks the cells explored and
 * tells its listener. That record is the shared state: tests shrink, clear or copy it directly and
 * expect the sight to follow. A listener hears of an opening only when it is made, so it is set
 * before the first step.
 */
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/FogGrid.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/generation/SightShape.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

std::vector<int> rowLengths(const std::vector<Vec2>& cells)
{
  // Ordered by y, so the lengths come out bottom row first. A cell listed twice would lengthen its
  // row and fail the comparison.
  std::map<float, int> byRow;
  for (const auto& c : cells) {
    ++byRow[c.y];
  }
  std::vector<int> lengths;
  for (const auto& [y, n] : byRow) {
    lengths.push_back(n);
  }
  return lengths;
}

bool holds(const std::vector<Vec2>& cells, Vec2 cell)
{
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Ground everywhere; the minimap's fog grid has a margin of five cells.
struct SightFloor {
  // A 30 x 30 floor gets a 40 x 40 fog grid starting at (-5, -5), so map cell (0, 0) is fog cell
  // (5, 5). The fog is not joined to the sight here; a test that wants it filled must forward the
  // openings itself.
  explicit SightFloor(int w = 30, int h = 30) : map(w, h, 80, 80), fog(Size(static_cast<float>(w + 10), static_cast<float>(h + 10)), Vec2(-5, -5))
  {
    for (TileData* tile : map.tiles) {
      tile->type = TILE_GROUND;
      map.paintedTiles.push_back(tile);
    }
    // The sight works on this object's own map through a pointer, so a copied or moved SightFloor
    // would have a sight still looking at the first one's map.
    sight.setMapData(&map);
  }
  MapData map;
  FogGrid fog;
  FloorSight sight;
};

// Records what the minimaps are told.
struct FogRecorder : FloorSightListener {
  // Only the number of cells is kept, one entry per call, so the length of the list tells how many
  // openings were announced this way.
  void openFogCells(const std::vector<Vec2>& cells) override { listed.push_back(cells.size()); }
  void openFogAround(const Vec2& cell, int radius) override { discs.emplace_back(cell, radius); }
  std::vector<size_t> listed;
  std::vector<std::pair<Vec2, int>> discs;
};

}  // namespace

TEST(SightShape, RowsAndReach)
{
  // The shape is a square with its corners cut: at radius 5 the rows up to 2 away from the centre
  // are 11 wide, then 9, 7 and 5 at distances 3, 4 and 5.
  EXPECT_EQ(rowLengths(SightShape::getSightCells(Vec2(10, 10), 5)), (std::vector<int>{5, 7, 9, 11, 11, 11, 11, 11, 9, 7, 5}));
  EXPECT_EQ(rowLengths(SightShape::getSightCells(Vec2(10, 10), 2)), (std::vector<int>{1, 3, 5, 3, 1}));
  EXPECT_EQ(rowLengths(SightShape::getSightCells(Vec2(3, 3), 3)), (std::vector<int>{3, 5, 7, 7, 7, 5, 3}));
  EXPECT_EQ(SightShape::getSightCells(Vec2(4, 4), 0), std::vector<Vec2>{Vec2(4, 4)});

  const auto cells = SightShape::getSightCells(Vec2(10, 10), 5);
  EXPECT_EQ(cells.size(), 97u);
  EXPECT_EQ(cells.front(), Vec2(8, 5));  // bottom row first, left to right
  for (Vec2 in : {Vec2(5, 10), Vec2(15, 10), Vec2(8, 15), Vec2(12, 15)}) {
    EXPECT_TRUE(holds(cells, in)) << in.x << "," << in.y;
  }
  // The top row, y = 15, is 5 wide and runs from x = 8 to 12, so 7 and 13 fall just outside it.
  for (Vec2 out : {Vec2(4, 10), Vec2(7, 15), Vec2(13, 15)}) {
    EXPECT_FALSE(holds(cells, out)) << out.x << "," << out.y;
  }
  // Not clipped: cells off the floor are part of the shape.
  EXPECT_TRUE(holds(SightShape::getSightCells(Vec2(0, 0), 2), Vec2(-2, 0)));
}

TEST(FogGrid, CornerWeightsOfOpenedCells)
{
  FogGrid fog(Size(6, 6), Vec2(0, 0));
  fog.setCellOpen(Vec2(2, 2), true);
  // Opening one cell writes to a 2 x 2 block of records: its own, the one to the right, the one
  // above and the one diagonally between, each with a different weight.
  EXPECT_EQ(fog.getShadowTileData(Vec2(2, 2)).getTotal(), 4);
  EXPECT_EQ(fog.getShadowTileData(Vec2(3, 2)).getTotal(), 8);
  EXPECT_EQ(fog.getShadowTileData(Vec2(2, 3)).getTotal(), 1);
  EXPECT_EQ(fog.getShadowTileData(Vec2(3, 3)).getTotal(), 2);

  fog.setCellOpen(Vec2(2, 2), true);  // set, not added
  EXPECT_EQ(fog.getShadowTileData(Vec2(2, 2)).getTotal(), 4);
  for (Vec2 c : {Vec2(3, 2), Vec2(2, 3), Vec2(3, 3)}) {
    fog.setCellOpen(c, true);
  }
  // Each of the four openings gives this record one weight: 2 from (2, 2), 1 from (3, 2), 8 from
  // (2, 3) and 4 from its own cell, 15 together.
  EXPECT_EQ(fog.getShadowTileData(Vec2(3, 3)).getTotal(), 15);

  fog.resetShadow();
  EXPECT_TRUE(std::all_of(fog.getShadowTiles().begin(), fog.getShadowTiles().end(),
                          [](const ShadowTileData& r) { return r.getTotal() == 0; }));
}

TEST(FogGrid, DiscsAreClippedToTheGrid)
{
  FogGrid fog(Size(4, 4), Vec2(-1, -1));
  fog.openAround(Vec2(0, 0), 5);  // reaches far past every edge
  EXPECT_EQ(fog.getShadowTiles().size(), 16u);
  // Records are read by grid cell, not map cell: with the origin at (-1, -1), grid cell (3, 3) is
  // map cell (2, 2), the last corner of the grid.
  EXPECT_EQ(fog.getShadowTileData(Vec2(3, 3)).getTotal(), 15);
  // Passes by returning: a cell wholly outside the grid must be skipped without touching a record.
  fog.openCells({Vec2(-9, -9)});
}

TEST(FloorSight, HeroStepOpensTheSightShapeOnce)
{
  SightFloor floor;
  FogRecorder recorder;
  floor.sight.setListener(&recorder);

  EXPECT_TRUE(floor.sight.updateHeroCell(Vec2(10, 10)));
  EXPECT_FALSE(floor.sight.updateHeroCell(Vec2(10, 10)));
  EXPECT_EQ(recorder.listed, std::vector<size_t>{97});
  EXPECT_TRUE(floor.sight.isCellExplored(Vec2(5, 10)));
  EXPECT_FALSE(floor.sight.isCellExplored(Vec2(4, 10)));
  EXPECT_TRUE(floor.sight.isCellInHeroSight(Vec2(4, 10)));  // the shown area reaches one further
  EXPECT_FALSE(floor.sight.isCellInHeroSight(Vec2(3, 10)));
  EXPECT_EQ(floor.map.exploredMinX, 5);
  EXPECT_EQ(floor.map.exploredMaxY, 15);

  // Back to a recorded centre: the hero moves, nothing new opens.
  floor.sight.updateHeroCell(Vec2(11, 10));
  // The return value is not checked, since what matters is that the hero's cell changes while the
  // listener's count stays at 2.
  floor.sight.updateHeroCell(Vec2(10, 10));
  EXPECT_EQ(floor.sight.getHeroCell(), Vec2(10, 10));
  EXPECT_EQ(recorder.listed.size(), 2u);
  EXPECT_EQ(floor.map.openedShadows[5].size(), 2u);
}

// The record of opened centres may change outside the sight (a restore fills it, a new walk clears it):
// what counts as opened is always what the record holds.
TEST(FloorSight, OpenedCentresFollowTheRecord)
{
  SightFloor floor;
  FogRecorder recorder;
  floor.sight.setListener(&recorder);
  for (int x = 0; x < 20; ++x) {
    floor.sight.updateHeroCell(Vec2(static_cast<float>(x), 3));
  }
  EXPECT_TRUE(floor.sight.isOpeningCentre(Vec2(7, 3)));
  EXPECT_FALSE(floor.sight.openFog(Vec2(7, 3), 5));  // recorded by the walk

  // Shortens the list in place, behind the sight's back. Any lookup the sight keeps beside the
  // record must notice this, or (7, 3) would still count as opened.
  floor.map.openedShadows[5].resize(5);  // centres x = 0 .. 4 remain
  EXPECT_FALSE(floor.sight.isOpeningCentre(Vec2(7, 3)));
  EXPECT_TRUE(floor.sight.isOpeningCentre(Vec2(4, 3)));
  EXPECT_TRUE(floor.sight.openFog(Vec2(7, 3), 5));
  EXPECT_FALSE(floor.sight.openFog(Vec2(4, 3), 5));

  floor.map.openedShadows.clear();
  // -0 and 0 compare equal but differ in their bits, so a centre must be matched by value, not by
  // its raw representation.
  floor.map.openedShadows[5].push_back(Vec2(-0.0f, 9));  // a restored centre, written as -0
  EXPECT_FALSE(floor.sight.openFog(Vec2(0, 9), 5));
  EXPECT_TRUE(floor.sight.openFog(Vec2(4, 3), 5));
  EXPECT_EQ(floor.map.openedShadows[5].size(), 2u);
}

// Sight at the edge marks cells beyond the floor too; they are kept apart from the floor's own.
TEST(FloorSight, ExploredRecordKeepsCellsBeyondTheFloor)
{
  SightFloor floor(10, 10);
  EXPECT_EQ(floor.map.exploredCells.size(), 100u);
  floor.sight.updateHeroCell(Vec2(0, 0));
  const auto shape = SightShape::getSightCells(Vec2(0, 0), FloorSight::kSightRadius);
  // Of the 97 cells around (0, 0), 30 lie on the floor (6 + 6 + 6 + 5 + 4 + 3 for rows 0 to 5) and
  // 67 beyond it, so the record grows from 100 entries to 167.
  const auto beyond = std::count_if(shape.begin(), shape.end(), [](const Vec2& c) { return c.x < 0 || c.y < 0; });
  EXPECT_EQ(floor.map.exploredCells.size(), 100u + static_cast<size_t>(beyond));
  EXPECT_TRUE(floor.map.exploredCells.isExplored(Vec2(-5, 0)));
  EXPECT_TRUE(floor.map.exploredCells.isExplored(Vec2(0, 5)));
  EXPECT_FALSE(floor.map.exploredCells.isExplored(Vec2(0, 6)));
  EXPECT_FALSE(floor.map.exploredCells.isExplored(Vec2(0.5f, 1)));
  size_t open = 0;
  // Iteration also yields floor cells not yet explored, with a false value, so the flags are added
  // up rather than the entries counted.
  for (const auto& [cell, explored] : floor.map.exploredCells) {
    open += explored ? 1 : 0;
  }
  EXPECT_EQ(open, shape.size());
}

TEST(FloorSight, NarrowSightOnANonOriginTriggerOfEffectFour)
{
  SightFloor floor;
  TriggerObjectData* narrowing = new TriggerObjectData();
  // New leaves one reference with the caller; autorelease hands it to the pool, and the tile's
  // list holds its own.
  narrowing->autorelease();
  narrowing->effect_type = 4;
  floor.map.tileAt(6, 6)->triggerObjects.pushBack(narrowing);
  EXPECT_EQ(floor.sight.getSightRadius(Vec2(6, 6)), 2);
  floor.sight.updateHeroCell(Vec2(6, 6));
  // Radius 2 gives rows of 1, 3, 5, 3 and 1, 13 cells. The outer area is the same shape one radius
  // larger.
  EXPECT_EQ(floor.sight.getSightCells().size(), 13u);
  EXPECT_EQ(floor.sight.getOuterSightCells().size(), SightShape::getSightCells(Vec2(6, 6), 3).size());

  narrowing->isGroupOrigin = true;
  EXPECT_EQ(floor.sight.getSightRadius(Vec2(6, 6)), 5);
  EXPECT_EQ(floor.sight.getSightRadius(Vec2(-3, 40)), 5);  // no tile
}

TEST(FloorSight, RevealsByObjectAndWholeFloor)
{
  struct Case {
    std::vector<Vec2> cells;
    std::vector<Vec2> revealed;
  };
  // Covered means at most 5 cells away on both axes from a centre already opened, a full square
  // and not the cut sight shape: (7, 7) counts as covered by (2, 2) although that opening leaves
  // it in fog. A covered object is passed over without using up the limit of two, so the third one
  // is opened instead.
  const std::vector<Case> cases = {
      {{Vec2(2, 2), Vec2(15, 15), Vec2(28, 2)}, {Vec2(2, 2), Vec2(15, 15)}},
      {{Vec2(2, 2), Vec2(6, 6), Vec2(28, 2)}, {Vec2(2, 2), Vec2(28, 2)}},  // the second lies in the first's area
      {{Vec2(2, 2), Vec2(7, 7), Vec2(28, 2)}, {Vec2(2, 2), Vec2(28, 2)}},  // 5 cells off on both axes: still covered
      {{Vec2(2, 2), Vec2(8, 2), Vec2(28, 2)}, {Vec2(2, 2), Vec2(8, 2)}},   // 6 cells off: not covered
      {{Vec2(2, 2), Vec2(7, 8), Vec2(28, 2)}, {Vec2(2, 2), Vec2(7, 8)}},   // 5 across but 6 up: not covered
  };
  for (const auto& c : cases) {
    // A fresh floor for each case, since centres left from the one before would cover the next
    // one's objects.
    SightFloor floor;
    floor.map.paintedTiles.clear();
    for (const auto& cell : c.cells) {
      TileData* tile = floor.map.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
      tile->objectID = 4321;
      // Openings follow the order of the painted tiles, so these are replaced by the case's cells
      // in the order listed.
      floor.map.paintedTiles.push_back(tile);
    }
    EXPECT_EQ(floor.sight.revealObjectsById(2, 4321), 2);
    EXPECT_EQ(floor.map.openedShadows[5], c.revealed);
  }

  SightFloor walled;
  for (TileData* tile : walled.map.tiles) {
    tile->type = tile->x % 7 == 0 ? TILE_WALL : TILE_GROUND;
  }
  const int first = walled.sight.revealFloor();
  EXPECT_GT(first, 0);
  EXPECT_EQ(walled.sight.revealFloor(), 0);
  // The returned count equals the centres filed under radius 5, so a reveal must not count an
  // opening it did not record.
  EXPECT_EQ(walled.map.openedShadows[5].size(), static_cast<size_t>(first));
}

// The smell opens the golden-touch and enchant objects and the back-room cells, each once unless
// an opening made earlier in the walk already covers it.
TEST(FloorSight, TheSmellOpensHiddenObjectsAndTheBackRoom)
{
  SightFloor floor;
  floor.map.paintedTiles.clear();
  const auto put = [&](Vec2 cell, int objectId, int backRoom) {
    TileData* tile = floor.map.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    tile->objectID = objectId;
    tile->backRoomType = backRoom;
    floor.map.paintedTiles.push_back(tile);
  };
  put(Vec2(2, 2), 7000, 0);
  put(Vec2(20, 20), 8000, 0);
  put(Vec2(25, 2), 0, 1);
  put(Vec2(27, 3), 0, 1);     // within 5 cells of the back-room cell before it
  put(Vec2(12, 12), 2003, 0);  // an item: not smelt
  put(Vec2(2, 28), 0, 2);      // another back-room mark: not smelt
  EXPECT_EQ(floor.sight.revealBySmell(), 3);
  EXPECT_EQ(floor.map.openedShadows[5], (std::vector<Vec2>{Vec2(2, 2), Vec2(20, 20), Vec2(25, 2)}));
  EXPECT_EQ(floor.sight.revealBySmell(), 0) << "all covered now";
}

TEST(FloorSight, RevealExitOpensAroundTheFirstExit)
{
  SightFloor floor;
  FogRecorder recorder;
  floor.sight.setListener(&recorder);
  EXPECT_EQ(floor.sight.revealExit(), 0);
  floor.map.tileAt(20, 3)->type = TILE_EXIT;
  EXPECT_EQ(floor.sight.revealExit(), 1);
  ASSERT_EQ(recorder.discs.size(), 1u);
  // An exit is announced as a centre and radius, unlike a hero's step, which lists its cells.
  EXPECT_EQ(recorder.discs[0], std::make_pair(Vec2(20, 3), 5));
  EXPECT_TRUE(floor.sight.isCellExplored(Vec2(20, 8)));
}

TEST(FloorSight, ReplayedRecordsGiveTheFogOfTheLiveWalk)
{
  SightFloor live;
  struct MirrorFog : FloorSightListener {
    explicit MirrorFog(FogGrid& grid) : fog(grid) {}
    void openFogCells(const std::vector<Vec2>& cells) override { fog.openCells(cells); }
    void openFogAround(const Vec2& cell, int radius) override { fog.openAround(cell, radius); }
    FogGrid& fog;
  } mirror(live.fog);
  live.sight.setListener(&mirror);
  TriggerObjectData* narrowing = new TriggerObjectData();
  narrowing->autorelease();
  narrowing->effect_type = 4;
  live.map.tileAt(14, 9)->triggerObjects.pushBack(narrowing);
  // Climbs a staircase from (2, 2) to (14, 14), changing one coordinate at a time: up on odd
  // steps, right on even ones.
  for (int step = 0; step < 25; ++step) {
    live.sight.updateHeroCell(Vec2(static_cast<float>(2 + step / 2), static_cast<float>(2 + (step + 1) / 2)));
  }
  // Puts a second radius in the record, so the replay has to keep each centre with its own radius.
  live.sight.openFog(Vec2(25, 25), 2);
  live.map.tileAt(28, 1)->type = TILE_EXIT;
  live.sight.revealExit();

  SightFloor restored;
  // Only the centres are carried over; explored cells, bounds and fog must all be rebuilt from
  // them.
  restored.map.openedShadows = live.map.openedShadows;
  restored.sight.replayOpenings();
  for (const auto& [radius, centres] : restored.map.openedShadows) {
    for (const auto& centre : centres) {
      // The restored sight has no listener, so the fog is filled here. Centres are grouped by
      // radius instead of walk order, which does no harm because opening a cell sets its weights
      // and never adds to them.
      restored.fog.openAround(centre, radius);
    }
  }
  EXPECT_EQ(restored.map.exploredCells, live.map.exploredCells);
  EXPECT_EQ(restored.map.exploredMinX, live.map.exploredMinX);
  EXPECT_EQ(restored.map.exploredMaxY, live.map.exploredMaxY);
  // Stops the test on a size mismatch, which would send the loop below past the end of the shorter
  // list.
  ASSERT_EQ(restored.fog.getShadowTiles().size(), live.fog.getShadowTiles().size());
  for (size_t i = 0; i < live.fog.getShadowTiles().size(); ++i) {
    ASSERT_EQ(restored.fog.getShadowTiles()[i].getTotal(), live.fog.getShadowTiles()[i].getTotal()) << i;
  }
}
