/*
 * Checks MapManager's floor model by building a small floor, writing tile fields or map data by
 * hand, making one manager call and reading the tiles back. The first part covers plain grid
 * arithmetic, the middle the rules for contents, guard zones, trigger ranges and bosses, and the
 * end the floor event bus. A cell's content, its links to related cells and the zone lists in the
 * map data are separate records, so the tests often check several of them after one call. Where
 * events matter, callbacks are registered under a listener object and removed through that same
 * object.
 */
#include "FloorModelTestSupport.h"

#include "data/HeaderStringConstants.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Ref.h"
#include "cocos2d/event/EventDispatcher.h"

#include <set>

namespace {

// Carries no data: its address alone tells the manager whose callbacks to drop.
struct Listener : cocos2d::Ref {};

// Records the floor events it receives.
struct EventLog {
  // Registers one callback for each of the three events under the given listener. The callbacks
  // hold a pointer to this log, so the log has to outlive the registration.
  void listen(MapManager& manager, cocos2d::Ref* listener)
  {
    for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
      // The name is captured by copy because the loop variable is gone when the event arrives.
      // Only the number of tiles is kept, so an entry stays valid after the sender's list is gone.
      manager.addFloorEventListener(name, [this, name](MapEventUserData* data) { events.push_back({name, data->tiles->size()}); }, listener);
    }
  }
  std::vector<std::pair<std::string, size_t>> events;
};

} // namespace

TEST(TileGrid, StepsAndRectangles)
{
  const cocos2d::Vec2 start(3, 4);
  // Directions 0 and 1 move up and down the y axis, 2 and 3 up and down the x axis. A direction
  // outside these, such as 7, gives the start cell back.
  EXPECT_EQ(MapManager::stepCell(start, 0, 2), cocos2d::Vec2(3, 6));
  EXPECT_EQ(MapManager::stepCell(start, 1, 2), cocos2d::Vec2(3, 2));
  EXPECT_EQ(MapManager::stepCell(start, 2, 2), cocos2d::Vec2(5, 4));
  EXPECT_EQ(MapManager::stepCell(start, 3, 2), cocos2d::Vec2(1, 4));
  EXPECT_EQ(MapManager::stepCell(start, 7, 2), start);
  const cocos2d::Rect rect(0, 0, 5, 5);
  // The first flag decides about corners only: (0, 0) is refused without it, while (1, 0) on the
  // same edge is accepted.
  EXPECT_FALSE(MapManager::isCellInRect({0, 0}, rect, false, 0));
  EXPECT_TRUE(MapManager::isCellInRect({0, 0}, rect, true, 0));
  EXPECT_TRUE(MapManager::isCellInRect({1, 0}, rect, false, 0));
  // A last argument of 1 takes a ring one cell wide off the rectangle. Of columns and rows 0 to 4
  // only 1 to 3 remain, so one cell from each side is refused and (1, 1) is still inside.
  for (const cocos2d::Vec2 ring : {cocos2d::Vec2(0, 2), cocos2d::Vec2(4, 1), cocos2d::Vec2(2, 4), cocos2d::Vec2(3, 0)}) {
    EXPECT_FALSE(MapManager::isCellInRect(ring, rect, true, 1));
  }
  EXPECT_TRUE(MapManager::isCellInRect({1, 1}, rect, true, 1));
}

class TileGridTest : public FloorModelTest {};

TEST_F(TileGridTest, QueriesOnAFloor)
{
  makeFloor(6, 5);
  // Column 7 does not exist on a floor 6 wide, and the query answers 999 instead of a tile type.
  EXPECT_EQ(manager->getTileType({7, 1}), 999);
  EXPECT_EQ(manager->getTileType({2, 1}), TILE_NONE);
  EXPECT_EQ(manager->positionToCell({-10, 5}), cocos2d::Vec2(0, 0));
  // A cell's position is its centre: with cells of 80 points, (1, 2) lies at 1.5 * 80 = 120 and
  // 2.5 * 80 = 200.
  EXPECT_EQ(manager->cellToPosition({1, 2}), cocos2d::Vec2(120, 200));
  EXPECT_EQ(manager->getTilesAround({0, 0}).size(), 4u);
  // The part outside is cut off, not shifted inwards: cells -1 to 1 shrink to 0 to 1, so the size
  // drops from 3 to 2.
  EXPECT_EQ(manager->clampRectToFloor(cocos2d::Rect(-1, -1, 3, 3)), cocos2d::Rect(0, 0, 2, 2));
  // Only columns 4 and 5 and rows 3 and 4 exist here, which leaves four tiles. They come row by
  // row, so the second one is (5, 3).
  const auto tiles = manager->getTilesInRect(cocos2d::Rect(4, 3, 4, 4));
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[1]->getCell(), cocos2d::Vec2(5, 3));
}

TEST_F(TileGridTest, ReachableAndEmptyRules)
{
  TileData t;
  t.type = TILE_GROUND;
  EXPECT_TRUE(t.reachable() && t.isEmpty());
  for (int blocking : {3, 6, 7, 9, 12, 54, 57, 69}) {
    t.occupyType = blocking;
    EXPECT_FALSE(t.reachable()) << blocking;
  }
  // A coin shows that the two rules differ: the hero can walk onto it, yet the cell counts as
  // taken.
  t.occupyType = OCCUPY_COIN;
  EXPECT_TRUE(t.reachable());
  EXPECT_FALSE(t.isEmpty());
  t.occupyType = 0;
  t.type = TILE_EXIT;
  EXPECT_FALSE(t.reachable());
  t.type = TILE_ENTRANCE;
  t.mapObjectID = {4};
  EXPECT_TRUE(t.reachable());
  EXPECT_FALSE(t.isEmpty());
}

TEST_F(TileGridTest, FreeingACellInsideAGuardZoneGuardsItAgain)
{
  makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
  tile(2, 2).occupyType = OCCUPY_MONSTER;
  tile(2, 2).objectID = 1009;
  // Linking the zone marks the cells around the monster as guarded and records them in the map
  // data. That record is what lets a cell become guarded again later.
  manager->linkGuardZone(&tile(2, 2), 1009);
  EXPECT_EQ(tile(2, 3).occupyType, OCCUPY_GUARDED);
  tile(2, 3).occupyType = OCCUPY_ITEM;  // a chest placed on the guarded cell
  const size_t linksBefore = tile(2, 3).relatedCoordinates.size();
  manager->setOccupyType({2, 3}, OCCUPY_NONE, false);
  EXPECT_EQ(tile(2, 3).occupyType, OCCUPY_GUARDED);
  // The renewed link is added to those the cell already had, so the count grows by one.
  EXPECT_EQ(tile(2, 3).relatedCoordinates.size(), linksBefore + 1);
  // Killing the guard drops its zone; its cells stay as they are.
  manager->setTileOccupied({2, 2}, false);
  EXPECT_EQ(tile(2, 2).occupyType, OCCUPY_NONE);
  EXPECT_EQ(manager->getMapData()->guardZones.count({2, 2}), 0u);
}

// A cell freed inside another object's trigger range takes the range again, linked with its
// owner; its own range goes. When a guard zone and a range both list it, the range wins.
TEST_F(TileGridTest, FreeingACellInsideATriggerRangeMakesItARangeCellAgain)
{
  makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
  MapData& data = *manager->getMapData();
  // Both maps go from an owner's cell to the cells it covers. Here (2, 2) is covered by a guard at
  // (1, 1) and by a range owned by (3, 3), and it also owns a range of its own.
  data.guardZones[{1, 1}] = {{2, 2}};
  data.triggerRanges[{3, 3}] = {{2, 2}, {3, 2}};
  data.triggerRanges[{2, 2}] = {{1, 2}};
  tile(2, 2).occupyType = OCCUPY_ITEM;
  tile(2, 2).objectID = 2003;
  manager->setOccupyType({2, 2}, OCCUPY_NONE, false);
  EXPECT_EQ(tile(2, 2).occupyType, OCCUPY_TRIGGER_RANGE);
  EXPECT_EQ(tile(2, 2).objectID, 0);
  EXPECT_EQ(data.triggerRanges.count({2, 2}), 0u) << "the cell's own range goes";
  EXPECT_EQ(data.triggerRanges.count({3, 3}), 1u);
  // The range decides the content, but the cell is linked with both owners, the guard first. The
  // comparison depends on that order.
  EXPECT_EQ(tile(2, 2).relatedCoordinates, (std::vector<cocos2d::Vec2>{{1, 1}, {3, 3}}));
  EXPECT_EQ(tile(3, 3).relatedCoordinates, (std::vector<cocos2d::Vec2>{{2, 2}}));
}

// A cell whose type changes takes the guard zones and ranges that list it again, whatever it
// held, and no zone or range is dropped.
TEST_F(TileGridTest, ChangingACellsTypeRejoinsItsZonesAndRanges)
{
  const struct {
    const char* what;
    bool guarded;
    bool inRange;
    int expected;
  } cases[] = {
      {"in a guard zone", true, false, OCCUPY_GUARDED},
      {"in a trigger range", false, true, OCCUPY_TRIGGER_RANGE},
      {"in both", true, true, OCCUPY_TRIGGER_RANGE},
      {"in neither", false, false, OCCUPY_ITEM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
    MapData& data = *manager->getMapData();
    if (c.guarded) data.guardZones[{1, 1}] = {{2, 2}};
    if (c.inRange) data.triggerRanges[{3, 3}] = {{2, 2}};
    // The cell's own range is there in each case, to show that a type change keeps what freeing
    // the cell would remove.
    data.triggerRanges[{2, 2}] = {{1, 2}};
    tile(2, 2).occupyType = OCCUPY_ITEM;
    manager->setTileType({2, 2}, TILE_GROUND, false);
    EXPECT_EQ(tile(2, 2).occupyType, c.expected);
    // One link is expected for each zone or range that lists the cell: two when both do, none when
    // neither does.
    EXPECT_EQ(tile(2, 2).relatedCoordinates.size(), (c.guarded ? 1u : 0u) + (c.inRange ? 1u : 0u));
    EXPECT_EQ(data.triggerRanges.count({2, 2}), 1u) << "nothing is removed";
    EXPECT_EQ(data.guardZones.count({1, 1}), c.guarded ? 1u : 0u);
  }
}

// Every content id against the two lists of blocking contents and of contents that leave the
// floor when used up.
TEST_F(TileGridTest, EachContentIsReachableAndConsumedByItsList)
{
  // The lists are independent: 12 is in both, 3 blocks but stays on the floor, and 1 leaves
  // without ever blocking.
  const std::set<int> blocking = {3, 6, 7, 9, 12, 16, 18, 19, 20, 21, 22, 23, 24, 35, 36, 38, 43, 44, 53, 54, 55, 56, 57, 58, 69};
  const std::set<int> leaving = {1, 10, 12, 13, 16, 35, 36, 38, 41, 45, 47, 49, 57, 58, 59, 61, 69, 101};
  makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
  // The range runs past 101, the highest listed id, so ids in neither list are checked too. They
  // must be walkable and end up triggered, and this includes id 0.
  for (int content = 0; content <= 110; ++content) {
    TileData& cell = tile(2, 2);
    // The same cell serves each id, so the triggered mark and links left by the previous pass are
    // cleared first.
    cell.type = TILE_GROUND;
    cell.occupyType = content;
    cell.isTriggered = false;
    cell.relatedCoordinates.clear();
    // Has to come before the content is used up, since that may empty the cell.
    EXPECT_EQ(cell.reachable(), blocking.count(content) == 0) << content;
    manager->setTileOccupied({2, 2}, false);
    if (leaving.count(content)) {
      EXPECT_EQ(cell.occupyType, OCCUPY_NONE) << content;
      EXPECT_FALSE(cell.isTriggered) << content;
    } else {
      EXPECT_EQ(cell.occupyType, content) << content;
      EXPECT_TRUE(cell.isTriggered) << content;
    }
  }
}

// A monster re-rolled by a dungeon event comes back as an event monster of the chosen difficulty.
TEST_F(TileGridTest, ARerolledMonsterTakesTheChosenDifficulty)
{
  makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
  state.difficulty = 3;
  tile(2, 2).occupyType = OCCUPY_MONSTER;
  tile(2, 2).objectID = 1001;
  // Starts different from the chosen difficulty, so the 3 read back can only have been set by the
  // re-roll.
  tile(2, 2).rare = 1;
  manager->placeRerolledMonster({2, 2}, 1001);
  EXPECT_EQ(tile(2, 2).rare, 3);
  EXPECT_EQ(tile(2, 2).occupyType, OCCUPY_MONSTER);
  EXPECT_EQ(tile(2, 2).objectID, 1001);
  EXPECT_TRUE(tile(2, 2).isEventMonster);
  manager->placeRerolledMonster({9, 9}, 1001);  // no tile: nothing
}

TEST_F(TileGridTest, ConsumingContentAndItsEvents)
{
  makeFloor({"#####", "#...#", "#...#", "#...#", "#####"});
  EventLog log;
  Listener screen;
  log.listen(*manager, &screen);
  tile(1, 1).occupyType = OCCUPY_COIN;
  manager->setTileOccupied({1, 1}, true);
  EXPECT_EQ(tile(1, 1).occupyType, OCCUPY_COIN);
  EXPECT_TRUE(tile(1, 1).isTriggered);
  // A coin stays on its cell and is only marked as triggered, so no MapUpdate is sent. The monster
  // below leaves the floor, which adds a MapUpdate between the other two.
  EXPECT_EQ(log.events, (std::vector<std::pair<std::string, size_t>>{{TileOccupyUpdate, 1}, {AtlasMapUpdate, 1}}));
  log.events.clear();
  tile(2, 2).occupyType = OCCUPY_MONSTER;
  manager->setTileOccupied({2, 2}, false);
  EXPECT_EQ(tile(2, 2).occupyType, OCCUPY_NONE);
  EXPECT_EQ(log.events, (std::vector<std::pair<std::string, size_t>>{{TileOccupyUpdate, 1}, {MapUpdate, 1}, {AtlasMapUpdate, 1}}));
  log.events.clear();
  manager->setOccupyType({0, 2}, OCCUPY_COIN, true);  // the outer ring never changes
  EXPECT_EQ(tile(0, 2).occupyType, OCCUPY_NONE);
  EXPECT_TRUE(log.events.empty());
  // The callbacks point into the local log, so they are taken off before it goes out of scope.
  manager->removeFloorEventListener(&screen);
}

TEST_F(TileGridTest, KillingABossFreesItsCells)
{
  makeFloor({"######", "#....#", "#....#", "#....#", "######"});
  // Together with the boss's own cell (2, 1) these form a block of two by two. The links are set
  // in both directions, because the death must clear both sides.
  const std::vector<cocos2d::Vec2> parts = {{3, 1}, {2, 2}, {3, 2}};
  tile(2, 1).occupyType = OCCUPY_BOSS;
  for (const auto& cell : parts) {
    tile(2, 1).relatedCoordinates.push_back(cell);
    tile(static_cast<int>(cell.x), static_cast<int>(cell.y)).occupyType = OCCUPY_BOSS_PART;
    tile(static_cast<int>(cell.x), static_cast<int>(cell.y)).relatedCoordinates = {{2, 1}};
  }
  manager->setTileOccupied({2, 1}, false);
  EXPECT_TRUE(manager->getMapData()->isBossDead);
  for (const auto& cell : parts) {
    const TileData& part = tile(static_cast<int>(cell.x), static_cast<int>(cell.y));
    EXPECT_EQ(part.occupyType, OCCUPY_NONE);
    EXPECT_TRUE(part.relatedCoordinates.empty());
  }
  EXPECT_TRUE(tile(2, 1).relatedCoordinates.empty());
}

TEST_F(TileGridTest, AFallenBossOpensTheBlocksOfABossFloorOnly)
{
  struct Case {
    int floor;
    int blockAfter;
  };
  // The same layout is played on two floors, so only the configured floor number can make the
  // difference.
  for (const Case& c : {Case{1001, OCCUPY_NONE}, Case{5, OCCUPY_BLOCK}}) {
    SCOPED_TRACE(c.floor);
    (void)manager->configureFloor(c.floor);
    makeFloor({"######", "#....#", "#....#", "#....#", "######"});
    tile(2, 1).occupyType = OCCUPY_BOSS;
    // Neither block is linked with the boss, so opening them cannot depend on related cells.
    tile(4, 3).occupyType = OCCUPY_BLOCK;
    tile(1, 2).occupyType = OCCUPY_BLOCK;
    manager->setTileOccupied({2, 1}, false);
    EXPECT_EQ(tile(4, 3).occupyType, c.blockAfter);
    EXPECT_EQ(tile(1, 2).occupyType, c.blockAfter);
  }
}

TEST_F(TileGridTest, BreakingWallsKeepsGridsAndPiecesCurrent)
{
  makeFloor({"#######", "#.#####", "#.#####", "#######", "#######"});
  // Set before any wall is broken, so that this wall later refuses although it borders open
  // ground.
  tile(3, 2).backRoomType = 1;
  manager->brushTiles(manager->getMapData()->tiles, 1);
  EXPECT_FALSE(manager->breakWall({4, 2}));  // walls all around
  EXPECT_FALSE(manager->breakWall({0, 3}));  // outer ring
  // This wall can go because (1, 2) beside it is ground. The break also renews the piece and mask
  // of the neighbour (3, 2), which itself stays a wall.
  EXPECT_TRUE(manager->breakWall({2, 2}));
  EXPECT_EQ(tile(2, 2).type, TILE_GROUND);
  EXPECT_EQ(tile(2, 2).terrainIds, std::vector<int>{5});
  EXPECT_EQ(manager->getMapData()->wallGrid[2][2], 0);
  EXPECT_EQ(tile(3, 2).terrainIds, std::vector<int>{6});  // now open to the west
  // The three sides still walled give 1 + 2 + 4 = 7; the opened west side adds nothing.
  EXPECT_EQ(tile(3, 2).neighbourMask, std::vector<int>{1 + 2 + 4});
  EXPECT_FALSE(manager->breakWall({3, 2}));  // back-room wall
  // Breaking also works on a ground cell that holds a pillar: the pillar goes and the type stays
  // ground.
  tile(2, 1).type = TILE_GROUND;
  tile(2, 1).occupyType = OCCUPY_PILLAR;
  EXPECT_TRUE(manager->breakWall({2, 1}));
  EXPECT_EQ(tile(2, 1).occupyType, OCCUPY_NONE);
  EXPECT_EQ(tile(2, 1).type, TILE_GROUND);
}

TEST_F(TileGridTest, FloorBusDeliversToCopiesAndNeedsAPayload)
{
  makeFloor(3, 3);
  Listener first;
  Listener second;
  int firstCalls = 0;
  int secondCalls = 0;
  manager->addFloorEventListener(MapUpdate, [&](MapEventUserData*) { ++firstCalls; }, &first);
  manager->addFloorEventListener(MapUpdate, [&](MapEventUserData*) { ++firstCalls; }, &first);
  // Removes the first listener in the middle of a delivery. The callback registered after it
  // belongs to that listener and must still run this time, because the delivery works on a copy.
  manager->addFloorEventListener(MapUpdate, [&](MapEventUserData*) {
    ++secondCalls;
    manager->removeFloorEventListener(&first);
  }, &second);
  manager->addFloorEventListener(MapUpdate, [&](MapEventUserData*) {
    ++secondCalls;
    manager->removeFloorEventListener(&second);
  }, &first);
  std::vector<TileData*> tiles;
  manager->postFloorEvent(MapUpdate, &tiles, false, 0);
  EXPECT_EQ(firstCalls, 2);
  EXPECT_EQ(secondCalls, 2);
  // By now each listener has been removed by the other's callback, so the total stays at 2 + 2 =
  // 4.
  manager->postFloorEvent(MapUpdate, &tiles, false, 0);
  EXPECT_EQ(firstCalls + secondCalls, 4);
  manager->addFloorEventListener(TileOccupyUpdate, [&](MapEventUserData*) { ++firstCalls; }, &first);
  // Goes round postFloorEvent and sends no payload. The callback just registered must not run, so
  // the count stays at 2.
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TileOccupyUpdate, nullptr);
  EXPECT_EQ(firstCalls, 2);
}

// Removing a listener drops every callback it holds on each of the three events, and no one else's.
TEST_F(TileGridTest, RemovingAListenerDropsItFromEveryEvent)
{
  makeFloor(3, 3);
  Listener leaving;
  Listener staying;
  EventLog gone;
  EventLog kept;
  gone.listen(*manager, &leaving);
  gone.listen(*manager, &leaving);  // twice on each event
  kept.listen(*manager, &staying);
  manager->removeFloorEventListener(&leaving);
  // One tile in the payload, which is the 1 expected in each log entry.
  std::vector<TileData*> tiles(1, &tile(1, 1));
  for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
    gone.events.clear();
    kept.events.clear();
    manager->postFloorEvent(name, &tiles, false, 0);
    EXPECT_TRUE(gone.events.empty()) << name;
    EXPECT_EQ(kept.events, (std::vector<std::pair<std::string, size_t>>{{name, 1}})) << name;
  }
  manager->removeFloorEventListener(&staying);
}
