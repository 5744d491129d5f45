/*
 * Checks floor generation from two sides. Whole floors are built through MapManager: the floor's
 * config, map object lists and NPC flags first, then the floor itself, whose finished map is
 * examined cell by cell. Single steps run on small drawn floors, where FloorPlacer and
 * FloorObjectPlacer work on tiles and lists that the test has set by hand. Both draw from the one
 * shared RandomSource, so tests whose result hangs on draws seed it first; otherwise the draws of
 * earlier tests would decide the outcome.
 */
#include "FloorFixture.h"

#include "data/RandomSource.h"
#include "dungeon/model/FloorDump.h"
#include "dungeon/generation/FloorGeometry.h"
#include "dungeon/generation/FloorObjectPlacer.h"
#include "dungeon/generation/FloorPlacer.h"
#include "dungeon/generation/FloorTemplates.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/PaintedTileDraw.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <deque>
#include <set>
#include <sstream>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Goes by type alone, unlike reachable(), which can be false for a ground cell that something
// blocks.
bool isOpen(const TileData* t) { return t->type == TILE_GROUND || t->type == TILE_ENTRANCE || t->type == TILE_EXIT; }

// Text form of a floor, for comparing two of them. Map objects and triggers enter only as counts,
// so floors that differ just in which map object stands on a tile give the same text.
std::string dump(const MapData& map)
{
  std::ostringstream out;
  out << map.width << "x" << map.height << " in " << map.entranceX << "," << map.entranceY << " out " << map.exitX
      << "," << map.exitY << " room " << map.backRoomEntranceDirection << "\n";
  for (const TileData* t : map.tiles) {
    out << t->type << ":" << t->occupyType << ":" << t->objectID << ":" << t->rare << ":" << t->mapObjectID.size()
        << ":" << t->triggerObjectID.size() << ":" << t->backRoomType << ";";
  }
  return out.str();
}

class FloorGeneration : public testing::Test {
 protected:
  void SetUp() override
  {
    state.mode = 1;
    state.difficulty = 1;
    state.currentFloor = 15;
    manager = std::make_unique<MapManager>(&state);
  }

  // buildFloorConfig comes first, since the other two calls fill in the config it stores. The
  // result is a copy, which a test may change without altering the manager's.
  MapConfig configOf(int floor)
  {
    manager->buildFloorConfig(floor);
    manager->buildMapObjectLists(floor);
    manager->setFloorNpcFlags(floor);
    return manager->getFloorConfigs().at(floor);
  }

  // Built on the map of this moment and covering all of it, so it has to be taken anew after each
  // generate.
  FloorGeometry geometry() const
  {
    const MapData& map = *manager->getMapData();
    return FloorGeometry(map, Rect(0, 0, static_cast<float>(map.width), static_cast<float>(map.height)),
                         *RandomSource::getInstance());
  }

  // Seeding right before the build cuts off the influence of earlier draws, so equal arguments
  // give an equal text.
  std::string generate(uint64_t seed, const MapConfig& config)
  {
    RandomSource::getInstance()->seed(seed);
    manager->generateRandomFloor(config);
    return dump(*manager->getMapData());
  }

  // Declared before manager, which is given its address, so that it is destroyed after it.
  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
};

TEST_F(FloorGeneration, LevelTableGivesTheFloorItsRules)
{
  const MapConfig config = configOf(15);
  // The index is the kind of element: 0 holds monsters, 1 items and 11 triggers.
  EXPECT_FALSE(config.elementLists[0].empty());
  EXPECT_FALSE(config.elementLists[1].empty());
  EXPECT_FALSE(config.elementLists[11].empty());
  EXPECT_TRUE(config.hasEnchantNpc);
  EXPECT_FALSE(config.mapObjectIdsByType.empty());
}

TEST_F(FloorGeneration, InvariantsHoldOverManySeeds)
{
  MapConfig config = configOf(15);
  // Back room, golden touch, fish pond, event and rare monsters are all switched on, so that the
  // steps compete for the same cells.
  config.hasBackRoom = true;
  config.hasGoldenTouch = true;
  config.hasFishPond = true;
  config.eventDialogueIDs = {2000001};
  // Maps a rarity to the number owed: two monsters of rarity 1 and one of rarity 2.
  config.rareMonsters = {{1, 2}, {2, 1}};
  std::vector<uint64_t> seeds;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    seeds.push_back(seed);
  }
  // The exit ends up beside a wall turned into blocking ground after it was placed:
  // a pillar (67), an event dialogue (154), the fish pond (214).
  const std::set<uint64_t> blockedBesideExit = {67, 154, 214};
  seeds.insert(seeds.end(), blockedBesideExit.begin(), blockedBesideExit.end());
  int backRooms = 0;
  for (uint64_t seed : seeds) {
    generate(seed, config);
    const MapData& map = *manager->getMapData();
    const FloorGeometry geo = geometry();
    const TileData* entrance = map.tileAt(map.entranceX, map.entranceY);
    const TileData* exit = map.tileAt(map.exitX, map.exitY);
    ASSERT_EQ(entrance->type, TILE_ENTRANCE) << "seed " << seed;
    ASSERT_EQ(exit->type, TILE_EXIT) << "seed " << seed;
    EXPECT_GT(geo.countReachableSides(entrance->getCell()), 0) << "seed " << seed;
    // These seeds show the blocked case only while generation draws in its present order. When a
    // change shifts the draws, the assertion below asks for new seeds instead of letting the case
    // drop out unnoticed.
    if (blockedBesideExit.count(seed) != 0) {
      int blockedSides = 0;
      for (int d = 0; d < 4; ++d) {
        const Vec2 side = FloorGeometry::stepCell(exit->getCell(), d, 1);
        const TileData* t = map.tileAt(static_cast<int>(side.x), static_cast<int>(side.y));
        blockedSides += t->type == TILE_GROUND && !t->reachable();
      }
      ASSERT_GT(blockedSides, 0) << "seed " << seed << " no longer blocks a side of the exit; pick another";
    }
    // The exit cuts no passage: every walkable cell is reached without stepping on it.
    std::set<Vec2> walked = {entrance->getCell()};
    std::deque<Vec2> walk = {entrance->getCell()};
    while (!walk.empty()) {
      const Vec2 cell = walk.front();
      walk.pop_front();
      for (int d = 0; d < 4; ++d) {
        const Vec2 next = FloorGeometry::stepCell(cell, d, 1);
        const TileData* t = map.tileAt(static_cast<int>(next.x), static_cast<int>(next.y));
        // insert reports true only for a cell's first visit, so each cell is queued once and the
        // walk comes to an end.
        if (t != nullptr && t->reachable() && walked.insert(next).second) {
          walk.push_back(next);
        }
      }
    }

    // This second flood goes by type only. It passes through occupied cells and the exit, and so
    // shows whether the carved floor is one connected piece.
    std::set<Vec2> seen = {entrance->getCell()};
    std::deque<Vec2> queue = {entrance->getCell()};
    while (!queue.empty()) {
      const Vec2 cell = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        const Vec2 next = FloorGeometry::stepCell(cell, d, 1);
        const TileData* t = map.tileAt(static_cast<int>(next.x), static_cast<int>(next.y));
        if (t != nullptr && isOpen(t) && seen.insert(next).second) {
          queue.push_back(next);
        }
      }
    }
    int open = 0;
    for (const TileData* t : map.tiles) {
      const bool ring = t->x == 0 || t->y == 0 || t->x == map.width - 1 || t->y == map.height - 1;
      if (!isOpen(t)) {
        if (t->type == TILE_WALL) {
          ASSERT_FALSE(t->terrainIds.empty());
          // The mask is worked out again from the finished map. A step that opened or closed a
          // neighbouring cell after the wall got its terrain would leave an id that no longer
          // fits.
          EXPECT_EQ(t->terrainIds[0], MapManager::getWallTerrainId(manager->getOpenMask(t->x, t->y)));
        }
        continue;
      }
      ++open;
      EXPECT_TRUE(!t->reachable() || walked.count(t->getCell())) << "seed " << seed << " cut off by the exit " << t->x
                                                                 << "," << t->y;
      EXPECT_FALSE(ring) << "seed " << seed << " open ring cell " << t->x << "," << t->y;
      EXPECT_TRUE(seen.count(t->getCell())) << "seed " << seed << " unreachable " << t->x << "," << t->y;
      // All eight neighbours count, corners too, so the walls around open ground have no gap.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const TileData* n = map.tileAt(t->x + dx, t->y + dy);
          EXPECT_TRUE(n != nullptr && n->type != TILE_NONE) << "seed " << seed << " open cell beside void";
        }
      }
      // An item needs at least one side to be picked up from, and has neither another item nor the
      // exit beside it.
      if (t->occupyType == OCCUPY_ITEM) {
        EXPECT_GT(geo.countReachableSides(t->getCell()), 0);
        EXPECT_EQ(geo.countMatchingSides(t->getCell(), FloorGeometry::kAnyType, OCCUPY_ITEM, 0), 0);
        EXPECT_EQ(geo.countMatchingSides(t->getCell(), TILE_EXIT, 0, 0), 0);
        EXPECT_EQ(geo.countMatchingSides(t->getCell(), FloorGeometry::kAnyType, 0, 1), 0);
      }
      // Asked of rare monsters only; an ordinary one, with rare 0, is not checked for standing
      // beside the exit.
      if (t->occupyType == OCCUPY_MONSTER && t->rare != 0) {
        EXPECT_FALSE(geo.countMatchingSides(t->getCell(), TILE_EXIT, 0, 0) > 0);
      }
    }
    // Without a lower limit, a floor with hardly any open cells would pass the checks above
    // unexamined.
    EXPECT_GT(open, 50);
    // A direction of -1 means that no room was reserved, which a single floor may do. The count
    // after the loop demands a room on more than 15 of the 33 floors.
    if (map.backRoomEntranceDirection >= 0) {
      ++backRooms;
      const TileData* door = map.tileAt(static_cast<int>(map.backRoomEntrance.x), static_cast<int>(map.backRoomEntrance.y));
      EXPECT_EQ(door->backRoomType, 1);
      EXPECT_EQ(map.backRoomDoor, FloorGeometry::stepCell(map.backRoomEntrance, map.backRoomEntranceDirection, 1));
    }
  }
  EXPECT_GT(backRooms, 15);
}

TEST_F(FloorGeneration, FloorsThatCannotBePlayedAreDrawnAgainThenKept)
{
  MapConfig config = configOf(15);
  // Drawing again cannot help here, so generateRandomFloor has to stop trying at some point and
  // keep the empty floor.
  config.extendingTime = 0;  // nothing carved at all
  generate(3, config);
  EXPECT_TRUE(manager->getMapData()->paintedTiles.empty());

  // One corridor of one or two cells: a single cell has no entrance, so such draws are repeated.
  config.extendingTime = 1;
  config.pathLengthMin = 0;
  config.pathLengthMax = 1;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    generate(seed, config);
    const MapData& map = *manager->getMapData();
    // Entrance and exit need a cell each, so the floor that is kept must come from a draw of two
    // cells.
    EXPECT_EQ(map.tileAt(map.entranceX, map.entranceY)->type, TILE_ENTRANCE) << "seed " << seed;
    EXPECT_EQ(map.tileAt(map.exitX, map.exitY)->type, TILE_EXIT) << "seed " << seed;
  }
}

TEST_F(FloorGeneration, OneSeedGivesOneFloor)
{
  const MapConfig config = configOf(15);
  const std::string first = generate(42, config);
  EXPECT_EQ(generate(42, config), first);
  // Without this, a floor that ignored the seed would pass the line above.
  EXPECT_NE(generate(43, config), first);
}

// Game state whose rarity queries, asked while monsters are placed, roll a reward from the shared source.
class RewardRollingState : public FloorStateValues {
 public:
  // Asked in the middle of generation. The answer 0 leaves the rarity override off, so the extra
  // draw is the only thing that can change the floor.
  int getTestConfigInt(const std::string& /*key*/) const override
  {
    if (rollRewards) {
      rolls.push_back(RandomSource::getInstance()->getRandomInt(1, 1000));
    }
    return 0;
  }

  bool rollRewards = true;
  mutable std::vector<int> rolls;
};

TEST(OneRandomSource, ASeedReplaysTheFloorAndTheRewardsRolledWhileBuildingIt)
{
  RewardRollingState state;
  state.currentFloor = 15;
  // Each build uses a new manager, and the seed is set before the config is built, so any draws
  // made on the way to the floor are replayed too.
  const auto build = [&](uint64_t seed) {
    state.rolls.clear();
    RandomSource::getInstance()->seed(seed);
    MapManager manager(&state);
    manager.buildFloorConfig(15);
    manager.buildMapObjectLists(15);
    manager.setFloorNpcFlags(15);
    manager.generateRandomFloor(manager.getFloorConfigs().at(15));
    return FloorDump::dump(*manager.getMapData());
  };
  const std::string first = build(42);
  // A copy, since the next build clears state.rolls.
  const std::vector<int> firstRolls = state.rolls;
  ASSERT_FALSE(firstRolls.empty()) << "no reward rolled during generation";
  EXPECT_EQ(build(42), first);
  EXPECT_EQ(state.rolls, firstRolls);

  // The rolls take draws from the floor's own stream: without them the seed builds another floor.
  state.rollRewards = false;
  EXPECT_NE(build(42), first);
}

TEST_F(FloorGeneration, BossTemplateIsStampedAndLinked)
{
  MapConfig config;
  // An entry holds an id, the least and the most: one boss 5001 here and one treasure 2003 below.
  config.elementLists[5] = {{5001, 1, 1}};
  config.elementLists[1] = {{2003, 1, 1}};
  // The manager already exists since SetUp. It reads the state through its pointer when the
  // template is stamped, so the change still takes effect.
  state.currentFloor = 1001;
  RandomSource::getInstance()->seed(5);
  manager->generateMap(FloorTemplates::BOSS_MAP_BASIC, config);
  const MapData& map = *manager->getMapData();
  // Template (1, 4) is the entrance; every other cell is read relative to it.
  const auto at = [&](int tx, int ty) { return map.tileAt(map.entranceX + tx - 1, map.entranceY + ty - 4); };
  ASSERT_EQ(at(1, 4)->type, TILE_ENTRANCE);
  EXPECT_EQ(Vec2(map.exitX, map.exitY), at(18, 5)->getCell());
  EXPECT_EQ(at(18, 5)->type, TILE_EXIT);
  const TileData* boss = at(14, 4);
  // The boss fills two by two cells. Its first cell has occupant 10 and lists the other three;
  // those have occupant 11 and point back to the first alone.
  EXPECT_EQ(boss->occupyType, 10);
  EXPECT_EQ(boss->objectID, 5001);
  EXPECT_EQ(boss->relatedCoordinates.size(), 3u);
  for (const TileData* part : {at(15, 4), at(14, 5), at(15, 5)}) {
    EXPECT_EQ(part->occupyType, 11);
    EXPECT_EQ(part->relatedCoordinates, std::vector<Vec2>{boss->getCell()});
  }
  // One treasure id: the "T" reached first (row 2) takes it, the other gets 0.
  EXPECT_EQ(at(15, 2)->occupyType, OCCUPY_ITEM);
  EXPECT_EQ(at(15, 2)->objectID, 2003);
  EXPECT_EQ(at(15, 7)->objectID, 0);
  EXPECT_EQ(at(8, 4)->occupyType, 62);
  EXPECT_EQ(at(8, 5)->occupyType, 62);  // the tall pillar of floor 1001
  EXPECT_EQ(at(0, 3)->type, TILE_WALL);
  EXPECT_EQ(at(2, 0)->type, TILE_NONE);
}

TEST_F(FloorGeneration, TheTileListsHoldOnlyTheCurrentFloorsTiles)
{
  // Compares addresses and reads nothing through the listed pointers, so it can be asked even if a
  // list still held tiles of the floor before.
  const auto listsBelongToFloor = [this] {
    const MapData& map = *manager->getMapData();
    const std::set<const TileData*> own(map.tiles.begin(), map.tiles.end());
    const FloorTileLists& lists = manager->getFloorLists();
    for (const auto* list : {&lists.elementTiles, &lists.monsterTiles, &lists.dramaTiles}) {
      for (const TileData* tile : *list) {
        if (own.count(tile) == 0) {
          return false;
        }
      }
    }
    return true;
  };
  RandomSource::getInstance()->seed(3);
  const MapConfig full = configOf(15);
  manager->generateRandomFloor(full);
  // With empty lists the check that follows would pass without showing anything.
  ASSERT_FALSE(manager->getFloorLists().elementTiles.empty());
  ASSERT_FALSE(manager->getFloorLists().monsterTiles.empty());
  EXPECT_TRUE(listsBelongToFloor());

  // A floor without items, monsters or stories, and a template floor, list none of the floor before.
  MapConfig bare = full;
  bare.elementLists[0].clear();
  bare.elementLists[1].clear();
  bare.subDramaID.clear();
  manager->generateRandomFloor(bare);
  EXPECT_TRUE(listsBelongToFloor());
  EXPECT_TRUE(manager->getFloorLists().elementTiles.empty());
  // Fills the lists again; after the bare floor the template would have had little to clear.
  manager->generateRandomFloor(full);
  manager->generateMap(FloorTemplates::BOSS_MAP_BASIC, MapConfig());
  EXPECT_TRUE(listsBelongToFloor());
  // Corridor ends are cells and not tile pointers, so the check by address cannot cover them.
  EXPECT_TRUE(manager->getFloorLists().corridorEnds.empty());
}

TEST_F(FloorGeneration, TemplateWithoutBossOrInSpecialScene)
{
  RandomSource::getInstance()->seed(5);
  manager->generateMap(FloorTemplates::BOSS_MAP_BASIC, MapConfig());
  const MapData& plain = *manager->getMapData();
  EXPECT_EQ(plain.tileAt(plain.entranceX + 13, plain.entranceY)->occupyType, OCCUPY_NONE);  // "B" without a boss id

  state.specialFloorScene = true;
  manager->generateMap(FloorTemplates::FLOOR_200000_MAP, MapConfig());
  // Fetched again, since plain refers to the floor before this generateMap call.
  const MapData& special = *manager->getMapData();
  // This template has its entrance at (12, 3), so (17, 7) lies 5 columns and 4 rows on.
  const auto at = [&](int tx, int ty) { return special.tileAt(special.entranceX + tx - 12, special.entranceY + ty - 3); };
  EXPECT_EQ(at(17, 7)->occupyType, 101);
  EXPECT_EQ(at(17, 7)->objectID, 10300);
  const TileData* z = at(13, 1);
  EXPECT_EQ(z->occupyType, 41);
  EXPECT_EQ(z->relatedCoordinates.size(), 6u);
}

TEST_F(FloorGeneration, PlansAreCopiedIntoTheirFloors)
{
  // The fields are difficulty, rarity, floors and counts, the last two paired by position: floor
  // 12 is listed with 3 monsters and then with 4, and keeps the 4.
  manager->setRareMonsterMakers({{1, 2, {12, 12}, {3, 4}}, {2, 5, {12}, {1}}});
  // The number after the floors is the difficulty, so the golden touch of floor 13 is not for this
  // state. The drama on that floor brings a back room with it.
  manager->setElementMakers({{"mainDrama", {13}, 1, {}, {"150001"}}, {"backRoom", {14}, 1, {true}, {}},
                             {"goldenTouch", {13}, 2, {}, {}}});
  manager->setEventMakers({{true, 1, 15, 3, {"2000004"}}, {false, 1, 16, 0, {"2000001", "1501"}},
                           {false, 2, 17, 0, {"2000002"}}});
  // Floors without any matching plan get a config too: floor 17 can be read with at() below,
  // though its only event is for difficulty 2.
  manager->assignFloorContent(11, 20);
  const auto& configs = manager->getFloorConfigs();
  EXPECT_EQ(configs.at(12).rareMonsters, (std::map<int, int>{{2, 4}}));  // a later entry replaces, other difficulties do not count
  EXPECT_EQ(configs.at(13).mainDramaID, std::vector<int>{150001});
  EXPECT_TRUE(configs.at(13).hasBackRoom);
  EXPECT_FALSE(configs.at(13).hasGoldenTouch);
  EXPECT_TRUE(configs.at(14).isEventBackRoom);
  EXPECT_EQ(configs.at(15).eventChainDialogueIDs, std::vector<int>{2000004});
  EXPECT_EQ(configs.at(15).eventBackRoomAndCarpet, 3);
  // The ids of one event are sorted by kind: 2000001 goes to the dialogues and 1501 to the
  // monsters. The room event of floor 15 has a list of its own.
  EXPECT_EQ(configs.at(16).eventDialogueIDs, std::vector<int>{2000001});
  EXPECT_EQ(configs.at(16).eventMonsterIDs, std::vector<int>{1501});
  EXPECT_TRUE(configs.at(17).eventDialogueIDs.empty());
}

TEST_F(FloorGeneration, MapObjectListsFollowTheSpawnEntries)
{
  const struct {
    int floor;
    std::vector<int> ground;
    std::vector<int> wall;
    bool groundAtlas;
  } cases[] = {{5, {101, 102}, {201}, true}, {10002, {101, 103}, {201, 202}, true}, {1001, {}, {201}, false}};
  for (const auto& c : cases) {
    // buildMapObjectLists fills in a config that is already there, so an empty one is set first,
    // and the lists found afterwards come from that call alone.
    manager->setFloorConfig(c.floor, MapConfig());
    manager->buildMapObjectLists(c.floor);
    const MapConfig& config = manager->getFloorConfigs().at(c.floor);
    const auto ids = [&](int kind) {
      const auto it = config.mapObjectIdsByType.find(kind);
      // A kind without objects may have no entry at all, which counts as an empty list, as for the
      // ground of floor 1001.
      return it == config.mapObjectIdsByType.end() ? std::vector<int>{} : it->second;
    };
    EXPECT_EQ(ids(TILE_GROUND), c.ground) << c.floor;
    EXPECT_EQ(ids(TILE_WALL), c.wall) << c.floor;
    EXPECT_EQ(config.useGroundObjectAtlas, c.groundAtlas) << c.floor;
    EXPECT_TRUE(config.useWallObjectAtlas);
  }
}

TEST(FloorRules, EnchantAndSmithFlagsByMode)
{
  // In mode 1, floor 35 has the enchanter and 34 has neither. In mode 2 the smith is on 34, 37 and
  // 44 but gives way to the enchanter on 45.
  const struct {
    int mode;
    int floor;
    bool enchant;
    bool smith;
  } cases[] = {{1, 35, true, false}, {1, 34, false, false}, {2, 34, false, true}, {2, 37, false, true},
               {2, 44, false, true}, {2, 45, true, false}, {3, 10, false, false}, {5, 5, false, false}};
  for (const auto& c : cases) {
    FloorStateValues state;
    state.mode = c.mode;
    MapManager manager(&state);
    manager.setFloorConfig(c.floor, MapConfig());
    manager.setFloorNpcFlags(c.floor);
    EXPECT_EQ(manager.getFloorConfigs().at(c.floor).hasEnchantNpc, c.enchant) << c.mode << "/" << c.floor;
    EXPECT_EQ(manager.getFloorConfigs().at(c.floor).hasSmithNpc, c.smith) << c.mode << "/" << c.floor;
  }
}

// The plain state with the developer's test configuration values.
class ConfiguredState : public FloorStateValues {
 public:
  int getTestConfigInt(const std::string& key) const override
  {
    const auto found = testConfig.find(key);
    return found == testConfig.end() ? 0 : found->second;
  }
  std::map<std::string, int> testConfig;
};

class FixtureFloor : public testing::Test {
 protected:
  // Has to run before the other helpers, as it makes the manager, the inputs and the floor they
  // use. Each call starts afresh, so the lists and back-room mode of an earlier drawing do not
  // carry over. A test that depends on state.mode sets it first.
  void use(const std::vector<std::string>& rows)
  {
    manager = std::make_unique<MapManager>(&state);
    inputs = std::make_unique<FloorBuildInputs>(manager->getBuildInputs());
    floor = BuiltFloor();
    floor.mapData = makeFixtureFloor(rows);
    // The whole drawing counts as carved, its void cells too.
    floor.carvedSize = Size(static_cast<float>(floor.mapData->width), static_cast<float>(floor.mapData->height));
  }

  MapData& map() { return *floor.mapData; }
  // The placer works on the fixture's own floor, not on a copy, so its results can be read from
  // map() and floor afterwards.
  FloorPlacer placer(const MapConfig& config) { return FloorPlacer(*inputs, config, floor, *RandomSource::getInstance()); }
  FloorObjectPlacer objectPlacer()
  {
    return FloorObjectPlacer(*inputs, map(), floor.carvedSize, floor.lists, *RandomSource::getInstance());
  }

  ConfiguredState state;
  std::unique_ptr<MapManager> manager;
  std::unique_ptr<FloorBuildInputs> inputs;
  BuiltFloor floor;
  const MapConfig plain;
};

// A corridor at column 5 with a straight wall at column 6 and void behind it.
std::vector<std::string> wallBesideVoid(char rightOfCorridor)
{
  // Gives 20 rows of 30 cells. The corridor runs from y 4 to 15, closed by walls at 3 and 16.
  // Right of column 6 lie 23 void columns, left of column 4 only four.
  std::vector<std::string> rows;
  for (int i = 0; i < 20; ++i) {
    std::string row(30, '-');
    if (i >= 3 && i <= 16) {
      row[4] = 'x';
      row[5] = i == 3 || i == 16 ? 'x' : '.';
      row[6] = 'x';
      // Ground in column 7 leaves the wall a single cell thick between two open cells.
      if (rightOfCorridor != '-' && i > 3 && i < 16) {
        row[7] = rightOfCorridor;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(FixtureFloor, BackRoomIsReservedBehindAStraightWall)
{
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    use(wallBesideVoid('-'));
    RandomSource::getInstance()->seed(seed);
    // Set to 0 so that the 2 checked at the end can only come from reserveBackRoom.
    floor.backRoomMode = 0;
    placer(plain).reserveBackRoom(2);
    const MapData& map = this->map();
    // Direction 2 points to higher x. A room of 9 by 7 fits on that side alone, since behind the
    // other walls there are just four void columns or three void rows.
    ASSERT_EQ(map.backRoomEntranceDirection, 2) << "seed " << seed;
    const Vec2 p = map.backRoomEntrance;
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(map.backRoomDoor, p + Vec2(1, 0));
    EXPECT_EQ(map.backRoomAdjustChecking, p - Vec2(1, 0));
    // The room starts in the column behind the wall and is centred on the door. For an entrance at
    // (6, 10) it covers columns 7 to 15 and y 7 to 13.
    EXPECT_EQ(map.backRoomRect, Rect(p.x + 1, p.y - 3, 9, 7));
    EXPECT_EQ(map.tileAt(6, static_cast<int>(p.y))->backRoomType, 1);
    EXPECT_EQ(floor.backRoomMode, 2);
  }
}

TEST_F(FixtureFloor, NoBackRoomBehindAThinInnerWallOrNearTheBorder)
{
  use(wallBesideVoid('.'));
  RandomSource::getInstance()->seed(1);
  placer(plain).reserveBackRoom(2);
  EXPECT_EQ(map().backRoomEntranceDirection, -1);

  auto rows = wallBesideVoid('-');
  for (auto& row : rows) {
    // Columns 7 to 13 remain, two short of the nine that an ordinary room needs.
    row.resize(14, '-');  // only 7 void columns behind the wall
  }
  use(rows);
  placer(plain).reserveBackRoom(2);
  EXPECT_EQ(map().backRoomEntranceDirection, -1);
  MapConfig eventRoom;
  eventRoom.isEventBackRoom = true;  // a 5 x 5 room fits
  // The failed try left no room behind, so the same floor can be tried again with the smaller
  // size.
  placer(eventRoom).reserveBackRoom(2);
  EXPECT_EQ(map().backRoomEntranceDirection, 2);
  EXPECT_EQ(map().backRoomRect.size, Size(5, 5));
}

TEST_F(FixtureFloor, RarityCountsEveryOwedEntry)
{
  use({"xxxxxxx", "x.....x", "x.....x", "x.....x", "xxxxxxx"});
  MapConfig rare;
  rare.rareMonsters = {{1, 2}, {2, 1}};
  RandomSource::getInstance()->seed(1);
  // Carries the tally from call to call, so one map has to serve all the monsters of a floor.
  std::map<int, int> counts;
  std::vector<int> rarities;
  for (int x : {2, 3, 4}) {
    TileData* tile = map().tileAt(x, 2);
    placer(rare).assignRarity(tile, counts);
    rarities.push_back(tile->rare);
  }
  // The first monster is owed both rarities: it keeps the 2 but counts for both entries. The
  // second uses up the other 1, and the third finds nothing owed. Three rare monsters asked for
  // thus give two.
  EXPECT_EQ(rarities, (std::vector<int>{2, 1, 0}));
}

// The developer's override: while fewer than rareMonsterCount monsters of rarity rareMonsterRare
// are counted, the monster placed gets that rarity; afterwards, or with either value not above 0,
// the floor's own rules (here two of rarity 1) apply.
TEST_F(FixtureFloor, TheTestOverrideGivesItsRarityUntilItsCountIsReached)
{
  // In the second case the monster made rare by the override counts towards the floor's own two of
  // rarity 1, so one more follows and not two. In the first case the two of rarity 3 leave the
  // floor's two untouched.
  const struct {
    int count, rare;
    std::vector<int> rarities;
  } cases[] = {{2, 3, {3, 3, 1, 1}}, {1, 1, {1, 1, 0, 0}}, {0, 3, {1, 1, 0, 0}}, {2, 0, {1, 1, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.rare));
    use({"xxxxxxxxx", "x.......x", "x.......x", "x.......x", "xxxxxxxxx"});
    // Can be set after use(), since the values are not read from the state before a placer is
    // made.
    state.testConfig = {{"rareMonsterCount", c.count}, {"rareMonsterRare", c.rare}};
    MapConfig rare;
    rare.rareMonsters = {{1, 2}};
    RandomSource::getInstance()->seed(1);
    std::map<int, int> counts;
    std::vector<int> rarities;
    for (int x : {2, 3, 4, 5}) {
      TileData* tile = map().tileAt(x, 2);
      placer(rare).assignRarity(tile, counts);
      rarities.push_back(tile->rare);
    }
    EXPECT_EQ(rarities, c.rarities);
  }
}

TEST_F(FixtureFloor, GuardChancesAndTriggerRanges)
{
  // Chances in percent by the id of the guarded object: 100 gives a guard each time, 0 gives none.
  EXPECT_EQ(FloorPlacer::guardChanceByObject(2003), 90);
  EXPECT_EQ(FloorPlacer::guardChanceByObject(2004), 100);
  EXPECT_EQ(FloorPlacer::guardChanceByObject(2007), 100);
  EXPECT_EQ(FloorPlacer::guardChanceByObject(2005), 0);
  EXPECT_EQ(FloorPlacer::guardChanceByObject(160001), 0);

  use({"xxxxxxx", "x.....x", "x.....x", "x.....x", "xxxxxxx"});
  RandomSource::getInstance()->seed(1);
  TileData* centre = map().tileAt(3, 2);
  // A range of one cell is the centre itself, so nothing spreads. Three by three gives the eight
  // cells around it; each points back to the centre, and the map files them under the centre's
  // cell.
  objectPlacer().spreadTriggerRange(centre, Size(1, 1));
  EXPECT_TRUE(centre->relatedCoordinates.empty());
  objectPlacer().spreadTriggerRange(centre, Size(3, 3));
  EXPECT_EQ(centre->relatedCoordinates.size(), 8u);
  EXPECT_EQ(map().tileAt(2, 1)->occupyType, OCCUPY_TRIGGER_RANGE);
  EXPECT_EQ(map().tileAt(2, 1)->relatedCoordinates, std::vector<Vec2>{Vec2(3, 2)});
  EXPECT_EQ(map().triggerRanges.at(Vec2(3, 2)).size(), 8u);
}

TEST_F(FixtureFloor, RelatedTriggerRidesOnItsMonsters)
{
  use({"xxxxxxx", "x.....x", "x.....x", "x.....x", "xxxxxxx"});
  TileData* a = map().tileAt(2, 2);
  TileData* b = map().tileAt(4, 2);
  a->occupyType = b->occupyType = OCCUPY_MONSTER;
  a->objectID = b->objectID = 1003;
  // Listed by hand, since no monster step has run on this floor.
  floor.lists.monsterTiles = {a, b};
  MapConfig rule;
  // The rule asks for one trigger, yet both monsters 1003 get it, so its numbers do not limit a
  // trigger that is tied to monsters.
  rule.elementLists[11] = {{11003, 1, 1}};
  RandomSource::getInstance()->seed(1);
  objectPlacer().makeElementTriggers(rule);
  EXPECT_EQ(a->triggerObjectID, std::vector<int>{11003});
  EXPECT_EQ(b->triggerObjectID, std::vector<int>{11003});
  objectPlacer().placeTriggerObjects();
  EXPECT_EQ(a->triggerObjects.size(), 1u);
  b->triggerObjectID.push_back(99999);  // unknown ids are skipped
  objectPlacer().placeTriggerObjects();
  // The second call does not clear what the first one made: it adds another object for 11003 and
  // none for 99999, hence 2.
  EXPECT_EQ(b->triggerObjects.size(), 2u);
}

// A spread monster needs fewer than three monsters in the 5 x 5 block around its cell, except in
// the ruins (mode 5). Three monsters stand in the middle row of a 5 x 5 room: a cell of columns 2
// to 4 sees all three in its block, a cell of columns 1 and 5 only two.
TEST_F(FixtureFloor, SpreadMonstersKeepOutOfCrowdedBlocksOutsideTheRuins)
{
  for (const int mode : {1, 5}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    state.mode = mode;
    use({"xxxxxxx", "x.....x", "x.....x", "x.....x", "x.....x", "x.....x", "xxxxxxx"});
    for (int x : {2, 3, 4}) {
      map().tileAt(x, 3)->occupyType = OCCUPY_MONSTER;
      map().tileAt(x, 3)->objectID = 1001;
    }
    MapConfig config;
    // Asks for 25, the size of the whole room, though three cells are taken. Mode 5 can fill the
    // 22 left; in mode 1 the search has to end short of its number.
    config.elementLists[0] = {{1002, 25, 25}};
    RandomSource::getInstance()->seed(3);
    placer(config).makeMonsters();
    int placed = 0;
    for (int y = 1; y <= 5; ++y) {
      for (int x = 1; x <= 5; ++x) {
        const TileData* t = map().tileAt(x, y);
        if (t->objectID != 1002) continue;
        ++placed;
        EXPECT_TRUE(mode == 5 || x == 1 || x == 5) << x << "," << y << " in a block of three monsters";
      }
    }
    if (mode == 5) {
      EXPECT_EQ(placed, 22) << "every free cell of the room";
    } else {
      // How many fit depends on the order of the draws, as each monster placed crowds the blocks
      // around it.
      EXPECT_GT(placed, 0);
    }
  }
}

// Crystals and dream essences take an id from rule id + 1 to rule id + 5.
TEST_F(FixtureFloor, CrystalAndEssenceIdsFollowTheirRule)
{
  // The room has 12 by 10 free cells, twice the 60 pieces asked for below.
  std::vector<std::string> rows(1, std::string(14, 'x'));
  for (int i = 0; i < 10; ++i) rows.push_back("x............x");
  rows.push_back(std::string(14, 'x'));
  for (const int occupy : {OCCUPY_RUNE, OCCUPY_ESSENCE}) {
    use(rows);
    MapConfig config;
    const int rule = occupy == OCCUPY_RUNE ? 4000 : 4100;
    config.elementLists[occupy == OCCUPY_RUNE ? 3 : 4] = {{rule, 60, 60}};
    RandomSource::getInstance()->seed(11);
    if (occupy == OCCUPY_RUNE) {
      placer(config).makeCrystals();
    } else {
      placer(config).makeDreamEssences();
    }
    std::set<int> ids;
    int placed = 0;
    for (const TileData* t : map().tiles) {
      if (t->occupyType != occupy) continue;
      ++placed;
      ids.insert(t->objectID);
    }
    EXPECT_EQ(placed, 60) << rule;
    // Sixty pieces are enough for each of the five ids to turn up, and the equality also rules out
    // the bare rule id and rule + 6.
    EXPECT_EQ(ids, (std::set<int>{rule + 1, rule + 2, rule + 3, rule + 4, rule + 5})) << rule;
  }
}

// Every drawn tile without a coin beside it counts towards the coin quota, a wall too, though only
// free ground takes the coin: with a quota of one, the single ground cell among walls gets its coin
// only when it is the first tile drawn.
TEST_F(FixtureFloor, ACoinQuotaCountsDrawnTilesThatCannotTakeACoin)
{
  int coins = 0;
  int firstDrawsOnGround = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    use({"xxxxx", "xx.xx", "xxxxx"});
    MapConfig config;
    config.elementLists[2] = {{3001, 1, 1}};
    RandomSource::getInstance()->seed(seed);
    // A separate source seeded like the shared one, so that looking at the first tile takes
    // nothing from the stream makeCoins reads.
    RandomSource replay(0);
    replay.seed(seed);
    (void)replay.getRandomNum(1, 1);
    // makeCoins draws its quota before the first tile, which is why the replay has taken that draw
    // already. Only one of the 15 painted tiles is ground, so most draws spend the quota on a
    // wall.
    firstDrawsOnGround += PaintedTileDraw(map().paintedTiles, replay).next()->type == TILE_GROUND;
    placer(config).makeCoins();
    coins += map().tileAt(2, 1)->occupyType == OCCUPY_COIN;
  }
  EXPECT_EQ(coins, firstDrawsOnGround);
  EXPECT_LT(coins, 30);
}

// Story papers go to corridor ends on free ground; an end on a wall is passed over.
TEST_F(FixtureFloor, StoryPapersGoToCorridorEndsOnFreeGround)
{
  use({"xxxxxxx", "x.....x", "xxxxxxx"});
  floor.lists.corridorEnds = {Vec2(0, 1), Vec2(3, 1), Vec2(5, 1)};
  // The coin makes the middle end occupied, which leaves (5, 1) as the only place for the paper.
  map().tileAt(3, 1)->occupyType = OCCUPY_COIN;
  MapConfig config;
  config.subDramaID = {150001};
  RandomSource::getInstance()->seed(2);
  placer(config).makeSubDramas();
  EXPECT_EQ(map().tileAt(0, 1)->objectID, 0) << "a wall end";
  EXPECT_EQ(map().tileAt(3, 1)->occupyType, OCCUPY_COIN) << "an end already taken";
  EXPECT_EQ(map().tileAt(5, 1)->occupyType, OCCUPY_STORY);
  EXPECT_EQ(map().tileAt(5, 1)->objectID, 150001);
  ASSERT_EQ(floor.lists.dramaTiles.size(), 1u);
  EXPECT_EQ(floor.lists.dramaTiles.front(), map().tileAt(5, 1));
}

// A dead end's wall beside the exit is no alcove for an item; the same wall with a wall above it is.
TEST_F(FixtureFloor, NoItemGoesIntoAnAlcoveBesideTheExit)
{
  for (const char above : {'E', 'x'}) {
    SCOPED_TRACE(std::string("above the alcove: ") + above);
    // The alcove is the wall at (1, 1). Below it lies the dead end (1, 0), open only to the right;
    // above it, at (1, 2), is the letter that changes.
    use({std::string("-") + above + "-", "-x-", "-.."});
    floor.lists.corridorEnds = {Vec2(1, 0)};
    MapConfig config;
    // At 100 percent, chance cannot explain a missing item, so the exit above the alcove must.
    config.deadEndItemChance = 100;
    config.elementLists[1] = {{2003, 1, 1}};
    RandomSource::getInstance()->seed(4);
    placer(config).makeItems();
    const TileData* alcove = map().tileAt(1, 1);
    if (above == 'E') {
      EXPECT_EQ(alcove->occupyType, OCCUPY_NONE);
      EXPECT_TRUE(floor.lists.elementTiles.empty());
    } else {
      EXPECT_EQ(alcove->occupyType, OCCUPY_ITEM);
      EXPECT_EQ(alcove->objectID, 2003);
    }
  }
}

// The one free side of a chest that always gets a guard: an event monster's chest gets occupant 59.
TEST_F(FixtureFloor, TheGuardOfAnEventMonstersChestIsAnEventMonster)
{
  for (const bool eventMonster : {true, false}) {
    SCOPED_TRACE(eventMonster ? "event monster" : "plain chest");
    use({"xxxxx", "x...x", "xxxxx"});
    // The chest sits in the top wall, with the edge of the map above it and walls at both sides,
    // so a guard can only stand at (2, 1).
    TileData* chest = map().tileAt(2, 2);
    chest->occupyType = OCCUPY_ITEM;
    chest->objectID = 2004;
    chest->isEventMonster = eventMonster;
    // Listed by hand, since makeItems has not run; the guard is placed for a chest found in this
    // list.
    floor.lists.elementTiles = {chest};
    MapConfig config;
    config.elementLists[0] = {{1001, 1, 1}};
    RandomSource::getInstance()->seed(5);
    placer(config).makeMonsters();
    const TileData* guard = map().tileAt(2, 1);
    EXPECT_EQ(guard->objectID, 1001);
    EXPECT_EQ(guard->occupyType, eventMonster ? 59 : 1);
  }
}

// Map objects go only on free ground with room for their footprint, never beside the exit and
// never beside another map object.
TEST_F(FixtureFloor, MapObjectsKeepClearOfTheExitAndOfEachOther)
{
  const std::vector<std::string> rows = {"xxxxxxxxxx", "x........x", "x.....E..x", "x........x", "x........x",
                                         "xxxxxxxxxx"};
  int placedTotal = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    use(rows);
    cocos2d::ValueMap row{{"name", cocos2d::Value("bench")}, {"probability", cocos2d::Value(40)}};
    MapObjectData* bench = MapObjectData::create(row);
    ASSERT_NE(bench, nullptr);
    bench->id = 500;
    // Two cells wide: the tile that carries the id and the one to its right.
    bench->size = Size(2, 1);
    // Entered under 500, the same number that the config lists for the ground.
    inputs->tables.mapObjectDatas.insert(500, bench);
    MapConfig config;
    config.mapObjectIdsByType[TILE_GROUND] = {500};
    RandomSource::getInstance()->seed(seed);
    objectPlacer().makeMapObjects(config);
    const auto holds = [&](int x, int y) {
      const TileData* t = map().tileAt(x, y);
      return t && !t->mapObjectID.empty();
    };
    for (const TileData* tile : map().tiles) {
      if (tile->mapObjectID.empty()) continue;
      ++placedTotal;
      const int x = tile->x, y = tile->y;
      EXPECT_EQ(tile->type, TILE_GROUND) << x << "," << y;
      const TileData* right = map().tileAt(x + 1, y);
      ASSERT_NE(right, nullptr);
      EXPECT_EQ(right->type, TILE_GROUND) << "the footprint's second cell, seed " << seed;
      for (const Vec2& side : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)}) {
        const TileData* n = map().tileAt(x + static_cast<int>(side.x), y + static_cast<int>(side.y));
        EXPECT_FALSE(n && n->type == TILE_EXIT) << x << "," << y << " beside the exit, seed " << seed;
        // This looks to the right as well: only the first cell of a footprint carries the id, so
        // its second cell must read as empty.
        EXPECT_FALSE(holds(x + static_cast<int>(side.x), y + static_cast<int>(side.y))) << x << "," << y;
      }
    }
  }
  EXPECT_GT(placedTotal, 0);
}

// The daily dungeon's style adds its monsters to a floor's rules, one rule per drawn monster with
// min = max = the times it was drawn, and never replaces a configured rule; its boss floor only
// pins the boss's rule to one.
TEST(FloorStyle, StyleMonstersJoinTheRulesAndTheBossFloorPinsTheBoss)
{
  FloorStateValues state;
  state.mode = 3;
  state.dailyStyleIndex = 1;
  MapManager manager(&state);
  manager.loadModeTables();
  manager.loadDailyDungeonStyle();
  ASSERT_FALSE(manager.getTables().styleMonsters.empty());
  const int most = manager.getTables().styleMonsterMax;
  ASSERT_GT(most, 0);
  // The configured rule takes an id that the style can draw too, so that the two can meet in one
  // row.
  const std::string configured = manager.getTables().styleMonsters.front().asString();
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    RandomSource::getInstance()->seed(seed);
    cocos2d::ValueMap rule{{"min", cocos2d::Value("4")}, {"max", cocos2d::Value("4")}};
    cocos2d::ValueMap row{{"element", cocos2d::Value(cocos2d::ValueMap{{configured, cocos2d::Value(rule)}})}};
    manager.applyStyleToLevelRow(row, 12);
    const cocos2d::ValueMap& elements = row.at("element").asValueMap();
    EXPECT_EQ(elements.at(configured).asValueMap().at("min").asString(), "4") << "a configured rule stays";
    int added = 0;
    for (const auto& [id, value] : elements) {
      if (id == configured) continue;
      const cocos2d::ValueMap& picked = value.asValueMap();
      EXPECT_EQ(picked.at("min").asString(), picked.at("max").asString()) << id;
      // min is the number of times this monster was drawn. Draws of the configured id leave no
      // trace, so the sum may be lower than the number of draws.
      added += std::stoi(picked.at("min").asString());
    }
    EXPECT_GE(added, 1);
    EXPECT_LE(added, most);
  }

  // With 0 to 3 the boss could be missing or come three times; the boss floor turns this into
  // exactly one.
  cocos2d::ValueMap bossRule{{"min", cocos2d::Value("0")}, {"max", cocos2d::Value("3")}};
  cocos2d::ValueMap bossRow{{"element", cocos2d::Value(cocos2d::ValueMap{{"5001", cocos2d::Value(bossRule)}})}};
  manager.applyStyleToLevelRow(bossRow, 1001);
  const cocos2d::ValueMap& bossElements = bossRow.at("element").asValueMap();
  EXPECT_EQ(bossElements.size(), 1u) << "no style monsters on the boss floor";
  EXPECT_EQ(bossElements.at("5001").asValueMap().at("min").asString(), "1");
  EXPECT_EQ(bossElements.at("5001").asValueMap().at("max").asString(), "1");

  // This changes the state that manager points to as well, so only the new manager is used from
  // here on.
  state.mode = 1;
  MapManager plain(&state);
  cocos2d::ValueMap untouched{{"element", cocos2d::Value(cocos2d::ValueMap{})}};
  plain.applyStyleToLevelRow(untouched, 12);
  EXPECT_TRUE(untouched.at("element").asValueMap().empty()) << "other modes keep their rows";
}

} // namespace

