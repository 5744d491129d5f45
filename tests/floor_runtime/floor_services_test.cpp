/*
 * Runs the floor's services against small hand-built maps: finding treasure, disarming traps,
 * sighting and reaching the exit, floor levels, the path grid and the list of exits. Each test
 * that needs a map makes its own OpenFloor and writes tile fields directly, so no state passes
 * between tests. Reachability is checked by running the path search over a FloorPathGrid or
 * through FloorChecks, and one test compares the grid's own flood with that search on random
 * floors.
 */
#include "data/RandomSource.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/runtime/FloorSkills.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using cocos2d::Vec2;

namespace {

// An explored ground floor of w x h cells.
struct OpenFloor {
  // The sight is given the address of this object's own map, so a copied OpenFloor would have a
  // sight tied to the source's map. Build it in place and pass it by reference.
  OpenFloor(int w, int h) : map(w, h, 80, 80)
  {
    for (TileData* tile : map.tiles) {
      tile->type = TILE_GROUND;
      map.exploredCells[tile->getCell()] = true;
    }
    sight.setMapData(&map);
  }
  TileData* tile(int x, int y) { return map.tileAt(x, y); }
  MapData map;
  FloorSight sight;
};

// The tile keeps two parallel lists, records and ids, and both must grow together. The vector
// retains the record, which balances the autorelease; the returned pointer is borrowed and stays
// good while the tile holds the record.
TriggerObjectData* addTrigger(TileData* tile, int id, bool removable)
{
  auto* record = new TriggerObjectData();
  record->autorelease();
  record->id = id;
  record->removable = removable;
  tile->triggerObjects.pushBack(record);
  tile->triggerObjectID.push_back(id);
  return record;
}

}  // namespace

TEST(FloorSkills, LocateTreasurePrefersTheLargestIdAndSkipsRevealedChests)
{
  OpenFloor floor(20, 20);
  // 2105 beats 2001, so the random source only decides which of the two 2105 chests comes first.
  floor.map.cellsByObject[2001] = {Vec2(1, 1)};
  floor.map.cellsByObject[2105] = {Vec2(10, 10), Vec2(12, 3)};
  RandomSource random(7);

  Vec2 found;
  ASSERT_TRUE(FloorSkills::locateTreasure(floor.map, floor.sight, random, found));
  // The next call overwrites found, so the first answer is kept apart.
  const Vec2 first = found;
  EXPECT_TRUE(first == Vec2(10, 10) || first == Vec2(12, 3));
  // Openings are filed by radius: locating a chest records its cell as a centre under radius 2.
  EXPECT_EQ(floor.map.openedShadows[2], std::vector<Vec2>{first});

  // The other chest of 2105 lies in no opening's centre, so it is next, then the 2001 one.
  ASSERT_TRUE(FloorSkills::locateTreasure(floor.map, floor.sight, random, found));
  EXPECT_NE(found, first);
  floor.tile(1, 1)->isTriggered = true;  // opened meanwhile
  EXPECT_FALSE(FloorSkills::locateTreasure(floor.map, floor.sight, random, found));
  // Still two centres, so a failed search records no opening.
  EXPECT_EQ(floor.map.openedShadows[2].size(), 2u);
}

TEST(FloorSkills, DisarmRemovesOnlyRemovableTrapsAroundTheHero)
{
  OpenFloor floor(12, 12);
  TileData* mixed = floor.tile(6, 8);  // three rows up: inside the radius-3 shape
  addTrigger(mixed, 11, true);
  addTrigger(mixed, 12, true);
  TriggerObjectData* fixed = addTrigger(mixed, 13, false);
  addTrigger(floor.tile(6, 9), 14, true);  // four rows up: out of reach

  const auto cleared = FloorSkills::disarmTraps(floor.map, Vec2(6, 5));
  // Two traps went from the same tile, yet the tile is returned once.
  EXPECT_EQ(cleared, std::vector<TileData*>{mixed});
  ASSERT_EQ(mixed->triggerObjects.size(), 1u);
  EXPECT_EQ(mixed->triggerObjects.at(0), fixed);
  // The id list has to shrink in step with the records, or the tile would still name traps 11 and
  // 12.
  EXPECT_EQ(mixed->triggerObjectID, std::vector<int>{13});
  EXPECT_EQ(floor.tile(6, 9)->triggerObjectID, std::vector<int>{14});

  // Trap 13 is still in reach, but nothing is removed this time, so the result lists changed tiles
  // rather than tiles with traps.
  EXPECT_TRUE(FloorSkills::disarmTraps(floor.map, Vec2(6, 5)).empty());
}

TEST(FloorChecks, ExitSightedOnlyNearAndOnMainFloors)
{
  struct Case {
    Vec2 hero;
    int mode;
    int floor;
    bool sighted;
  };
  // The exit is at (10, 10) and each axis is measured alone, up to 4 cells. Floor 100 still counts
  // and 101 does not; the third row uses floor 100 so that distance alone refuses it.
  const Case cases[] = {
      {Vec2(6, 6), 1, 1, true},     // 4 and 4 away
      {Vec2(5, 6), 1, 1, false},    // 5 away in x
      {Vec2(6, 5), 1, 100, false},  // 5 away in y
      {Vec2(8, 8), 1, 101, false},
      {Vec2(8, 8), 2, 5, false},
      {Vec2(8, 8), 1, 100, true},
  };
  OpenFloor floor(14, 14);
  floor.tile(10, 10)->type = TILE_EXIT;
  for (const auto& c : cases) {
    EXPECT_EQ(FloorChecks::isExitSighted(floor.map, floor.sight, c.hero, c.mode, c.floor), c.sighted)
        << c.hero.x << "," << c.hero.y << " mode " << c.mode << " floor " << c.floor;
  }
  // The same hero and mode with an explored exit would be sighted, so only the fog refuses here.
  floor.map.exploredCells[Vec2(10, 10)] = false;
  EXPECT_FALSE(FloorChecks::isExitSighted(floor.map, floor.sight, Vec2(8, 8), 1, 1));

  // The floor comes from the save: it is read only for a main-mode hero near the explored exit.
  floor.map.exploredCells[Vec2(10, 10)] = true;
  for (const auto& c : cases) {
    int reads = 0;
    const auto readFloor = [&] {
      ++reads;
      return c.floor;
    };
    EXPECT_EQ(FloorChecks::isExitSighted(floor.map, floor.sight, c.hero, c.mode, readFloor), c.sighted);
    // Restates the distance rule to predict the reads. Floor 101 at (8, 8) is read once and then
    // refused, while (5, 6) is refused with no read.
    const bool near = std::fabs(c.hero.x - 10) <= 4 && std::fabs(c.hero.y - 10) <= 4;
    EXPECT_EQ(reads, c.mode == 1 && near ? 1 : 0) << c.hero.x << "," << c.hero.y << " mode " << c.mode;
  }
}

TEST(FloorChecks, ExitReachableFollowsThePathSearch)
{
  OpenFloor floor(7, 3);
  floor.tile(6, 1)->type = TILE_EXIT;
  EXPECT_TRUE(FloorChecks::isExitReachable(floor.map, Vec2(0, 1), nullptr));
  EXPECT_TRUE(FloorChecks::isExitReachable(floor.map, Vec2(6, 1), nullptr));
  // The wall fills column 3 in all three rows, leaving no way round.
  for (int y = 0; y < 3; ++y) {
    floor.tile(3, y)->type = TILE_WALL;
  }
  EXPECT_FALSE(FloorChecks::isExitReachable(floor.map, Vec2(0, 1), nullptr));
  // The gap reopens the way, so the content on the exit is the only thing left to refuse it.
  floor.tile(3, 1)->type = TILE_GROUND;
  floor.tile(6, 1)->occupyType = 9;  // a blocking content on the exit
  EXPECT_FALSE(FloorChecks::isExitReachable(floor.map, Vec2(0, 1), nullptr));
}

TEST(FloorChecks, FloorLevels)
{
  struct Case {
    int mode;
    int floor;
    int level;
  };
  // The mode matters as well as the floor: 10002 gives 100 in mode 1 but 5 in mode 3, and 1003
  // gives 60 in mode 1 but 100 in mode 4. Floor 42 is its own level, while 150 comes out as 100.
  const Case cases[] = {
      {1, 1003, 60}, {1, 2007, 70}, {1, 10002, 100}, {3, 10002, 5}, {3, 1001, 5},
      {1, 150, 100}, {1, 1006, 100}, {4, 1002, 40},  {4, 1003, 100}, {1, 42, 42},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloorChecks::getFloorLevel(c.mode, c.floor, 2), c.level) << "mode " << c.mode << " floor " << c.floor;
  }
}

TEST(FloorPathGrid, TileRulesOfTheSearch)
{
  struct Monsters : HiddenMonsterQuery {
    bool isHiddenMonster(int objectID) const override { return objectID == 77; }
    bool isMonsterShown(int, int) const override { return shown; }
    bool shown = false;
  } monsters;
  // With a single row, the way from (0, 0) to (4, 0) must cross (2, 0), so the search's answer is
  // the verdict on that one tile.
  OpenFloor floor(5, 1);
  TileData* middle = floor.tile(2, 0);
  middle->occupyType = OCCUPY_MONSTER;
  middle->objectID = 77;
  // Captures by reference and builds a new grid per call, so each call sees the latest tile and
  // monster changes.
  auto reachable = [&] {
    const FloorPathGrid grid(floor.map, &monsters);
    return !AStarFindPath(grid).findPathCells(Vec2(0, 0), Vec2(4, 0), true).empty();
  };
  EXPECT_TRUE(reachable());  // a hidden monster that has not shown itself
  monsters.shown = true;
  EXPECT_FALSE(reachable());

  struct Case {
    int type;
    int occupyType;
    int backRoomType;
    bool explored;
    bool open;
  };
  const Case cases[] = {
      {TILE_WALL, 0, 0, true, false},   {TILE_WALL, 0, 1, true, false},  // a back-room wall is not blocking, still an obstacle
      {TILE_GROUND, 33, 0, true, false}, {TILE_GROUND, 0, 0, false, false},
      {TILE_ENTRANCE, 0, 0, true, true}, {TILE_GROUND, 4, 0, true, true},  // a coin is walked over
      {TILE_GROUND, 101, 0, true, false}, {TILE_EXIT, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    middle->type = c.type;
    middle->occupyType = c.occupyType;
    middle->backRoomType = c.backRoomType;
    // Clears the id 77 set above, so the hidden monster rule plays no part in these rows.
    middle->objectID = 0;
    floor.map.exploredCells[middle->getCell()] = c.explored;
    EXPECT_EQ(reachable(), c.open) << c.type << "/" << c.occupyType << "/" << c.backRoomType;
  }
  // The last row left the tile explored and without content, so the wall and its back-room mark
  // are all that is tested.
  middle->type = TILE_WALL;
  middle->backRoomType = 1;
  EXPECT_FALSE(AStarFindPath::isBlockingTile(*middle));
  const FloorPathGrid grid(floor.map, nullptr);
  // The path counts both ends: (0, 0), (1, 0), (2, 0).
  EXPECT_EQ(AStarFindPath(grid).findPathCells(Vec2(0, 0), Vec2(2, 0), false).size(), 3u);  // but may be the target
}

// The flood answers exactly what the search answers, on floors of every tile rule: walls, back-room
// walls, blocking and obstacle contents, unexplored cells, visible traps and hidden monsters.
TEST(FloorPathGrid, CanReachAgreesWithTheSearch)
{
  struct Monsters : HiddenMonsterQuery {
    bool isHiddenMonster(int objectID) const override { return objectID == 77; }
    // Monsters in even columns are shown and those in odd columns stay hidden, so both rules occur
    // on one floor.
    bool isMonsterShown(int x, int) const override { return x % 2 == 0; }
  } monsters;
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(4321);
  int reached = 0;
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    OpenFloor floor(14, 11);
    for (TileData* tile : floor.map.tiles) {
      switch (random() % 12) {
        case 0: tile->type = TILE_WALL; break;
        case 1: tile->type = TILE_WALL; tile->backRoomType = 1; break;
        case 2: tile->occupyType = 9; break;                 // blocking
        case 3: tile->occupyType = 101; break;               // obstacle
        case 4: floor.map.exploredCells[tile->getCell()] = false; break;
        case 5: addTrigger(tile, 5000 + tile->x, false)->not_hide = true; break;
        case 6: tile->occupyType = OCCUPY_MONSTER; tile->objectID = 77; break;
        default: break;
      }
    }
    // The target stays off the border, x in 1 to 12 and y in 1 to 9, so its four neighbours always
    // exist for the step below.
    const int tx = 1 + static_cast<int>(random() % 12);
    const int ty = 1 + static_cast<int>(random() % 9);
    // Every third round each side of the target becomes a wall or ground with a visible trap,
    // which tests the last step onto the target.
    if (round % 3 == 0) {
      for (const auto& [dx, dy] : {std::pair{0, 1}, {0, -1}, {-1, 0}, {1, 0}}) {
        TileData* side = floor.tile(tx + dx, ty + dy);
        side->type = random() % 2 ? TILE_WALL : TILE_GROUND;
        if (side->type == TILE_GROUND) {
          addTrigger(side, 6000, false)->not_hide = true;
        }
      }
    }
    if (round % 5 == 0) {
      floor.tile(tx, ty)->type = TILE_EXIT;
    }
    const Vec2 start(static_cast<float>(random() % 14), static_cast<float>(random() % 11));
    const Vec2 target(static_cast<float>(tx), static_cast<float>(ty));
    const FloorPathGrid grid(floor.map, &monsters);
    const bool searched = AStarFindPath(grid).findPath(start, target, true) != nullptr;
    ASSERT_EQ(grid.canReach(start, target), searched) << "round " << round;
    ++(searched ? reached : refused);
  }
  // Agreement would prove little if nearly all rounds gave the same answer, so both outcomes must
  // be common.
  EXPECT_GT(reached, 50);
  EXPECT_GT(refused, 50);
}

// The exit list follows the tiles once known: the first exit is the first in cell order.
TEST(MapDataExits, FirstExitFollowsTileChanges)
{
  OpenFloor floor(6, 5);
  // Cell order goes row by row: (4, 1) comes before (1, 3) although its x is larger.
  floor.tile(4, 1)->type = TILE_EXIT;
  floor.tile(1, 3)->type = TILE_EXIT;
  EXPECT_EQ(floor.map.firstExit(), floor.tile(4, 1));  // not yet listed: every tile is read
  floor.map.refreshExitCells();
  EXPECT_EQ(floor.map.firstExit(), floor.tile(4, 1));
  EXPECT_EQ(floor.map.exitTiles(), (std::vector<const TileData*>{floor.tile(4, 1), floor.tile(1, 3)}));

  floor.tile(4, 1)->type = TILE_GROUND;
  // Once the list exists, a direct type change has to be followed by this note.
  floor.map.noteTileType(*floor.tile(4, 1));
  EXPECT_EQ(floor.map.firstExit(), floor.tile(1, 3));
  floor.tile(1, 3)->type = TILE_GROUND;  // a listed exit changed without a note is not reported
  EXPECT_EQ(floor.map.firstExit(), nullptr);

  auto fresh = std::make_unique<TileData>(2, 0);
  fresh->type = TILE_EXIT;
  // The pointer is taken before the move empties fresh; the check below then shows that the map
  // holds this very tile.
  TileData* placed = fresh.get();
  floor.map.replaceTile(std::move(fresh));
  EXPECT_EQ(floor.map.firstExit(), placed);
  EXPECT_TRUE(FloorChecks::isExitReachable(floor.map, Vec2(5, 4), nullptr));
  // Walls off both straight neighbours of the corner (5, 4). The diagonal (4, 3) stays open
  // ground, so the refusal also shows that a diagonal step is not allowed.
  floor.tile(5, 3)->type = TILE_WALL;
  floor.tile(4, 4)->type = TILE_WALL;
  EXPECT_FALSE(FloorChecks::isExitReachable(floor.map, Vec2(5, 4), nullptr));
}
