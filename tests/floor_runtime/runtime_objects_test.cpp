#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using cocos2d::Vec2;

namespace {

class RuntimeObjects : public testing::Test {
 protected:
  void SetUp() override
  {
    manager = std::make_unique<MapManager>(&state);
    auto map = std::make_unique<MapData>(10, 10, 80, 80);
    for (TileData* tile : map->tiles) {
      tile->type = TILE_GROUND;
      map->paintedTiles.push_back(tile);
    }
    manager->replaceMapData(std::move(map));
    manager->setHeroCoord(Vec2(5, 5));
    placerOwner = std::make_unique<RuntimeObjectPlacer>(*manager, [this](TileData* t) { placed.push_back(t); });
  }
  TileData* tile(int x, int y) const { return manager->getMapData()->tileAt(x, y); }

  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
  std::vector<TileData*> placed;
  std::unique_ptr<RuntimeObjectPlacer> placerOwner;
  RuntimeObjectPlacer& placer() { return *placerOwner; }
};

}  // namespace

TEST(RuntimeObjectIds, OccupyTypeByNpcObject)
{
  const std::pair<int, int> cases[] = {{7000, 54}, {8000, 55}, {8500, 56}, {9100, 57}, {2500000, 58},
                                       {2000000, 58}, {1999999, 0}, {3000000, 0}, {1234, 0}};
  for (const auto& [id, occupy] : cases) {
    EXPECT_EQ(RuntimeObjectPlacer::occupyTypeOfNpcObject(id), occupy) << id;
  }
}

TEST_F(RuntimeObjects, AnExitMadeAtRunTimeIsTheFloorsExitForTheChecks)
{
  tile(2, 2)->category = 3;
  TileData* exit = placer().makeEventMonsterTransmitNPCObject(Vec2(2, 2), -1);
  ASSERT_EQ(tile(2, 2), exit);
  EXPECT_EQ(exit->type, TILE_EXIT);
  EXPECT_EQ(exit->occupyType, 0);
  EXPECT_EQ(exit->objectID, -1);
  EXPECT_EQ(exit->category, 3);
  EXPECT_EQ(manager->getMapData()->tileByCell.at(Vec2(2, 2)), exit);
  EXPECT_EQ(manager->getMapData()->paintedTiles.back(), exit);
  EXPECT_EQ(placed, std::vector<TileData*>{exit});

  FloorSight sight;
  sight.setMapData(manager->getMapData());
  EXPECT_EQ(sight.revealExit(), 1);
  EXPECT_TRUE(FloorChecks::isExitSighted(*manager->getMapData(), sight, Vec2(5, 5), 1, 3));
}

TEST_F(RuntimeObjects, NeighbourSearchSkipsTheHeroAndBlockedCells)
{
  // (5, 6) is the hero's own cell; (5, 4) is a wall; (4, 5) is the first free neighbour.
  tile(5, 4)->type = TILE_WALL;
  manager->setHeroCoord(Vec2(5, 6));
  EXPECT_EQ(placer().makeEventTreasureNear(Vec2(5, 5), 2003), Vec2(4, 5));
  EXPECT_EQ(placer().makeEventTreasureNear(Vec2(5, 5), 2004), Vec2(6, 5));  // (4, 5) now holds the first
  EXPECT_EQ(tile(6, 5)->occupyType, OCCUPY_ITEM);
  EXPECT_EQ(tile(6, 5)->objectID, 2004);

  for (const Vec2& n : {Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
    tile(static_cast<int>(n.x), static_cast<int>(n.y))->type = TILE_WALL;
  }
  EXPECT_EQ(placer().makeEventMonsterNear(Vec2(0, 0), 30), Vec2::ZERO);  // nothing free
}

// The first free neighbour is the first empty one: a monster, a coin, a trap, a map object or a
// back-room cell next to the event is passed over and keeps its place, and so are the floor's exit
// and entrance, empty as they are.
TEST_F(RuntimeObjects, TheFirstFreeNeighbourIsTheFirstEmptyCell)
{
  const struct {
    const char* what;
    void (*fill)(TileData&);
    bool free;
  } cases[] = {
      {"a monster", [](TileData& t) { t.occupyType = OCCUPY_MONSTER; t.objectID = 1001; }, false},
      {"a coin bag", [](TileData& t) { t.occupyType = OCCUPY_COIN; t.objectID = 3001; }, false},
      {"an event speaker", [](TileData& t) { t.occupyType = OCCUPY_EVENT_DIALOGUE; t.objectID = 2000001; }, false},
      {"a trap", [](TileData& t) { t.triggerObjectID = {7}; }, false},
      {"a map object", [](TileData& t) { t.mapObjectID = {5}; }, false},
      {"a back-room cell", [](TileData& t) { t.backRoomType = 2; }, false},
      {"the empty exit", [](TileData& t) { t.type = TILE_EXIT; }, false},
      {"the empty entrance", [](TileData& t) { t.type = TILE_ENTRANCE; }, false},
      {"an empty ground cell", [](TileData&) {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    manager->setHeroCoord(Vec2(9, 9));
    // (5, 6) is the first neighbour tried, (5, 4) the second.
    c.fill(*tile(5, 6));
    const int occupant = tile(5, 6)->occupyType;
    const int objectId = tile(5, 6)->objectID;
    const Vec2 used = placer().makeEventMonsterNear(Vec2(5, 5), 2000002);
    EXPECT_EQ(used, c.free ? Vec2(5, 6) : Vec2(5, 4));
    if (!c.free) {
      EXPECT_EQ(tile(5, 6)->occupyType, occupant) << "the occupant stays";
      EXPECT_EQ(tile(5, 6)->objectID, objectId);
    }
    EXPECT_EQ(tile(static_cast<int>(used.x), static_cast<int>(used.y))->objectID, 2000002);
  }
}

TEST_F(RuntimeObjects, RelictsAndEventMonsters)
{
  EXPECT_TRUE(placer().areRelictsTriggered());
  TileData* relict = placer().makeRelict(Vec2(3, 3), "1;15;2");
  EXPECT_FALSE(placer().areRelictsTriggered());
  EXPECT_EQ(relict->objectID, 9300);
  EXPECT_EQ(relict->expandField, "1;15;2");
  EXPECT_EQ(tile(4, 3)->occupyType, OCCUPY_RELICT_SECOND);
  EXPECT_EQ(tile(4, 3)->relatedCoordinates, std::vector<Vec2>{Vec2(3, 3)});
  relict->isTriggered = true;
  EXPECT_TRUE(placer().areRelictsTriggered());

  tile(7, 7)->transmitNPCObject = 7000;
  tile(7, 7)->needBack = true;
  tile(7, 7)->relatedCoordinates = {Vec2(7, 8)};
  TileData* monster = placer().makeEventMonster(Vec2(7, 7), 42);
  EXPECT_EQ(monster->occupyType, OCCUPY_EVENT_MONSTER);
  EXPECT_TRUE(monster->isEventMonster);
  EXPECT_EQ(monster->transmitNPCObject, 7000);
  EXPECT_TRUE(monster->needBack);
  EXPECT_EQ(monster->relatedCoordinates, std::vector<Vec2>{Vec2(7, 8)});
  EXPECT_EQ(manager->getFloorLists().monsterTiles.back(), monster);

  // When it dies it leaves its object, with the transmit marks cleared.
  TileData* left = placer().makeEventMonsterTransmitNPCObject(Vec2(7, 7), monster->transmitNPCObject);
  EXPECT_EQ(left->occupyType, OCCUPY_GOLDEN_TOUCH);
  EXPECT_EQ(left->transmitNPCObject, 0);
  EXPECT_FALSE(left->needBack);
  EXPECT_EQ(std::count(manager->getFloorLists().monsterTiles.begin(), manager->getFloorLists().monsterTiles.end(), left), 0);
}

// The tile lists point into the floor's tiles: a floor built after them must not find them there
// (the next floor's guards once read the freed tiles of the last one).
TEST_F(RuntimeObjects, ANewFloorKeepsNoTileOfTheOldOne)
{
  manager->listTile(tile(3, 3), false);
  placer().makeEventMonster(Vec2(7, 7), 42);
  ASSERT_FALSE(manager->getFloorLists().elementTiles.empty());
  ASSERT_FALSE(manager->getFloorLists().monsterTiles.empty());

  manager->replaceMapData(std::make_unique<MapData>(10, 10, 80, 80));
  const FloorTileLists& lists = manager->getFloorLists();
  EXPECT_TRUE(lists.elementTiles.empty());
  EXPECT_TRUE(lists.monsterTiles.empty());
  EXPECT_TRUE(lists.dramaTiles.empty());
}

// Over ground the event monster's tile is painted (saved with the floor) in place of the old one;
// over another type the painted list is left as it was, still naming the old tile, which the
// floor keeps until it goes.
TEST_F(RuntimeObjects, OnlyAnEventMonsterOverGroundIsPainted)
{
  TileData* oldExit = tile(3, 3);
  oldExit->type = TILE_EXIT;
  oldExit->objectID = 77;
  const std::vector<TileData*> before = manager->getMapData()->paintedTiles;
  TileData* overExit = placer().makeEventMonster(Vec2(3, 3), 42);
  ASSERT_NE(overExit, nullptr);
  EXPECT_EQ(overExit->type, TILE_EXIT);
  EXPECT_EQ(manager->getMapData()->tileByCell.at(Vec2(3, 3)), overExit);
  EXPECT_EQ(manager->getMapData()->paintedTiles, before);
  EXPECT_EQ(oldExit->objectID, 77);

  TileData* oldGround = tile(6, 2);
  TileData* overGround = placer().makeEventMonster(Vec2(6, 2), 43);
  const auto& painted = manager->getMapData()->paintedTiles;
  EXPECT_EQ(painted.size(), before.size());
  EXPECT_EQ(painted.back(), overGround);
  EXPECT_EQ(std::count(painted.begin(), painted.end(), oldGround), 0);
}

// The back room's entrance takes the event monster when it is free, the back-room mark the floor
// placer leaves on it included; an occupant, a wall or the hero there keeps it out. The cell is
// returned either way.
TEST_F(RuntimeObjects, TheEventMonsterAtTheBackRoomEntrance)
{
  const struct {
    const char* what;
    void (*fill)(TileData&);
    bool placed;
  } cases[] = {
      {"an empty entrance", [](TileData&) {}, true},
      {"the entrance with its mark", [](TileData& t) { t.backRoomType = 1; }, true},
      {"a back-room cell", [](TileData& t) { t.backRoomType = 2; }, false},
      {"a coin on the marked entrance", [](TileData& t) { t.backRoomType = 1; t.occupyType = OCCUPY_COIN; }, false},
      {"a trap on the marked entrance", [](TileData& t) { t.backRoomType = 1; t.triggerObjectID = {7}; }, false},
      {"a wall", [](TileData& t) { t.type = TILE_WALL; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    manager->setHeroCoord(Vec2(9, 9));
    manager->getMapData()->backRoomEntrance = Vec2(3, 3);
    c.fill(*tile(3, 3));
    const int occupant = tile(3, 3)->occupyType;
    EXPECT_EQ(placer().makeEventMonsterAtBackRoomEntrance(2000002), Vec2(3, 3));
    EXPECT_EQ(tile(3, 3)->occupyType, c.placed ? OCCUPY_EVENT_MONSTER : occupant);
    EXPECT_EQ(tile(3, 3)->objectID == 2000002, c.placed);
  }
  SetUp();
  manager->getMapData()->backRoomEntrance = Vec2(3, 3);
  manager->setHeroCoord(Vec2(3, 3));
  placer().makeEventMonsterAtBackRoomEntrance(2000002);
  EXPECT_EQ(tile(3, 3)->occupyType, OCCUPY_NONE) << "not on the hero";
}
