/*
 * Pins down what MapManager does between being asked for a floor and handing back a built MapData:
 * it sorts the number by mode, configures the floor's group, lays out the cells and, for ordinary
 * floors, plans the run's contents. Tests set the fixture's state, call the manager and read the
 * result back from the returned record, the configs or the tables. The manager keeps configs,
 * tables and plans between calls, so tests that need other tables reload them or build a new
 * manager. Checks of mapElement.plist use the loaded table and FloorContentPlanner directly, with
 * fixed seeds so that the draws repeat.
 */
#include "FloorModelTestSupport.h"

#include "dungeon/generation/FloorContentPlanner.h"
#include "dungeon/model/FloorTables.h"

#include <algorithm>
#include <set>
#include <tuple>

// The 1000 series counts in steps of twenty, so 1005 gives 5 * 20 = 100. The 2000 series gives the
// first floor of each step of ten, so 2010 gives 9 * 10 + 1 = 91. The numbers outside both, 15 and
// 9999, come back unchanged.
TEST(FloorEntry, DepthOfFloorNumbers)
{
  const std::pair<int, int> cases[] = {{1001, 20}, {1005, 100}, {2001, 1}, {2010, 91}, {15, 15}, {9999, 9999}};
  for (const auto& [floor, depth] : cases) {
    EXPECT_EQ(MapManager::getFloorDepth(floor), depth) << floor;
  }
}

class FloorEntryTest : public FloorModelTest {};

TEST_F(FloorEntryTest, MapKindsPerMode)
{
  // A kind of -1 means the mode does not have that floor. The rows sit on the edges: mode 1 takes
  // 100 but not 101 and refuses 1006, mode 3 stops after 5 and after 1001, mode 5 has 1 but not 2,
  // and mode 4 refuses both numbers tried.
  const struct {
    int mode;
    int floor;
    int kind;
  } cases[] = {{1, 1, 0},    {1, 100, 0},   {1, 101, -1},  {1, 1001, 1},   {1, 1006, -1},  {1, 2010, 2},     {1, 9999, 5},
               {1, 10004, 5}, {1, 100000, 3}, {1, 200000, 4}, {3, 5, 0},      {3, 6, -1},     {3, 1001, 1},     {3, 1002, -1},
               {5, 1, 0},    {5, 2, -1},    {4, 1, -1},    {4, 1001, -1},  {2, 2005, 2},   {1, 0, -1}};
  for (const auto& c : cases) {
    // The manager reads the mode through its pointer to state, so the change applies to the next
    // call without building a new manager.
    state.mode = c.mode;
    EXPECT_EQ(manager->getMapKind(c.floor), c.kind) << c.mode << " " << c.floor;
  }
}

TEST_F(FloorEntryTest, NamesAndStyles)
{
  // In mode 1, difficulty 3 adds five to the style, so 1005 goes from 5 to 10, while difficulty 2
  // keeps the style and adds a b to the name. In mode 2 it is difficulty 2 that adds five: floor
  // 45 lies in band (45 - 1) / 20 + 1 = 3, which gives map3 and then map8.
  const struct {
    int floor;
    int difficulty;
    int mode;
    int style;
    const char* name;
  } cases[] = {{1001, 1, 1, 1, "map1"}, {1005, 1, 1, 5, "map5"},   {1001, 3, 1, 6, "map6"}, {1005, 3, 1, 10, "map10"},
               {1004, 2, 1, 4, "map4b"}, {1004, 3, 1, 9, "map9"}, {45, 2, 2, 8, "map8"},   {45, 1, 2, 3, "map3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(manager->getMapStyleForFloor(c.floor, c.difficulty, c.mode), c.style) << c.floor;
    EXPECT_EQ(manager->getMapName(c.floor, c.difficulty, c.mode), c.name) << c.floor;
  }
  // From here on the name depends on state as well as on the arguments. In mode 3 the style index
  // decides, and 14 ends at map10 rather than map14. The tavern flag then wins over the mode and
  // floor passed in.
  state.dailyStyleIndex = 14;
  EXPECT_EQ(manager->getMapName(3, 1, 3), "map10");
  state.tavernScene = true;
  EXPECT_EQ(manager->getMapName(3, 1, 1), "pubmap0");
}

TEST_F(FloorEntryTest, EnteringAFloorConfiguresItsGroupOnce)
{
  // Floor 0 stands for the current floor: it gives null while there is none, and the loaded record
  // once floor 15 has been entered.
  EXPECT_EQ(manager->enterFloor(0), nullptr);
  MapData* floor15 = manager->enterFloor(15);
  ASSERT_NE(floor15, nullptr);
  EXPECT_EQ(manager->getCurrentFloor(), 15);
  // Entering 15 configures the whole group of ten it belongs to, 11 to 20. The size check shows
  // that nothing outside the group was added.
  for (int floor = 11; floor <= 20; ++floor) {
    EXPECT_EQ(manager->getFloorConfigs().count(floor), 1u) << floor;
  }
  EXPECT_EQ(manager->getFloorConfigs().size(), 10u);
  EXPECT_TRUE(manager->getFloorConfigs().at(15).hasEnchantNpc);
  EXPECT_EQ(manager->enterFloor(15), floor15);
  EXPECT_EQ(manager->enterFloor(0), floor15);
  // A refused floor must leave the current one in place, so 15 is still reported afterwards.
  EXPECT_EQ(manager->enterFloor(101), nullptr);
  EXPECT_EQ(manager->getCurrentFloor(), 15);
  // The made-up drama id marks the config of 16. If entering 16 configured the group a second
  // time, the mark would be lost, and with it any change made to a config between two floors of
  // one group.
  MapConfig edited = manager->getFloorConfigs().at(16);
  edited.subDramaID = {424242};
  manager->setFloorConfig(16, edited);
  ASSERT_NE(manager->enterFloor(16), nullptr);
  EXPECT_EQ(manager->getFloorConfigs().at(16).subDramaID, std::vector<int>{424242});
  EXPECT_EQ(manager->getFloorConfigs().size(), 10u);
}

TEST_F(FloorEntryTest, ClearingForgetsTheFloorButKeepsTheTables)
{
  manager->enterFloor(3);
  manager->setHeroCoord({4, 4});
  // The tables have to outlast clearFloor: loadModeTables skips the load while mode and difficulty
  // stay the same, so tables emptied here would not come back for the next floor.
  const size_t levelRows = manager->getTables().level.size();
  manager->clearFloor();
  EXPECT_EQ(manager->getHeroCoord(), cocos2d::Vec2(-1, -1));
  EXPECT_EQ(manager->getMapData(), nullptr);
  EXPECT_EQ(manager->getTileSize(), cocos2d::Size::ZERO) << "views may ask before a floor is loaded";
  EXPECT_EQ(manager->getEntrance(), cocos2d::Vec2::ZERO);
  EXPECT_EQ(manager->getCurrentFloor(), 0);
  EXPECT_TRUE(manager->getFloorConfigs().empty());
  EXPECT_EQ(manager->getTables().level.size(), levelRows);
}

TEST_F(FloorEntryTest, TheFixedFloorIsLaidOutAnewEachTime)
{
  using cocos2d::Value;
  // This is a copy, so an edit reaches the manager only through setTables, which is why it is
  // called again after each change.
  FloorTableSet tables = manager->getTables();
  ASSERT_EQ(tables.level.count("9999"), 1u) << "the game's tables have the fixed floor's row";
  tables.level.erase("9999");
  manager->setTables(tables);
  EXPECT_EQ(manager->enterFloor(9999), nullptr);  // no level row, no fixed floor
  // Empty element and map blocks are enough. The row has to exist for the floor to be built, but
  // the cells checked below do not come from it.
  tables.level["9999"] = Value(cocos2d::ValueMap{{"element", Value(cocos2d::ValueMap())}, {"map", Value(cocos2d::ValueMap())}});
  manager->setTables(tables);
  MapData* first = manager->enterFloor(9999);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 30);
  EXPECT_EQ(first->height, 30);
  // Both sides are booleans, so a wall inside the floor fails just as a gap in the outer ring
  // does.
  for (const TileData* t : first->tiles) {
    const bool border = t->x == 0 || t->y == 0 || t->x == 29 || t->y == 29;
    EXPECT_EQ(t->type == TILE_WALL, border && !(t->x == 1 && t->y == 1)) << t->x << "," << t->y;
  }
  EXPECT_EQ(first->tileAt(1, 1)->type, TILE_ENTRANCE);
  EXPECT_EQ(first->tileAt(6, 2)->type, TILE_EXIT);
  EXPECT_EQ(first->tileAt(10, 2)->objectID, 1015);
  EXPECT_EQ(first->tileAt(21, 4)->triggerObjectID, std::vector<int>{97101});
  // Entering the fixed floor does not make it the current floor, so the number stays at 0.
  EXPECT_EQ(manager->getCurrentFloor(), 0);
  // A second entry has to end with 30 * 30 = 900 cells again; cells appended to the first layout
  // would give 1800.
  MapData* second = manager->enterFloor(9999);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second->tiles.size(), 900u);
}

// The fixed floor's own contents, cell by cell, with the links of its two-cell shop and the guard
// zone of its hidden monster, the trigger square and the entrance and exit it records.
TEST_F(FloorEntryTest, TheFixedFloorHoldsItsFixedContents)
{
  MapData* floor = manager->enterFloor(9999);
  ASSERT_NE(floor, nullptr);
  // Cells with object 1009 stand on the four sides of (10,2) and of (12,2), and (11,2) belongs to
  // both crosses. Objects 4101 to 4104 surround the exit at (6,2) in the same way.
  const struct {
    int x;
    int y;
    int type;
    int occupy;
    int object;
  } cells[] = {{1, 2, TILE_GROUND, 54, 7000},   {2, 2, TILE_GROUND, 55, 8000},   {2, 1, TILE_GROUND, 56, 8500},
               {3, 2, TILE_GROUND, 7, 6001},    {4, 2, TILE_GROUND, 8, 0},       {10, 2, TILE_GROUND, 1, 1015},
               {9, 2, TILE_GROUND, 1, 1009},    {11, 2, TILE_GROUND, 1, 1009},   {10, 1, TILE_GROUND, 1, 1009},
               {10, 3, TILE_GROUND, 1, 1009},   {12, 2, TILE_GROUND, 1, 1034},   {13, 2, TILE_GROUND, 1, 1009},
               {12, 1, TILE_GROUND, 1, 1009},   {12, 3, TILE_GROUND, 1, 1009},   {6, 1, TILE_GROUND, 100, 4101},
               {5, 2, TILE_GROUND, 100, 4102},  {7, 2, TILE_GROUND, 100, 4103},  {6, 3, TILE_GROUND, 100, 4104},
               {1, 1, TILE_ENTRANCE, 0, 0},     {6, 2, TILE_EXIT, 0, 0}};
  for (const auto& c : cells) {
    const TileData* t = floor->tileAt(c.x, c.y);
    EXPECT_EQ(t->type, c.type) << c.x << "," << c.y;
    EXPECT_EQ(t->occupyType, c.occupy) << c.x << "," << c.y;
    EXPECT_EQ(t->objectID, c.object) << c.x << "," << c.y;
  }
  // The link has to run both ways: (3,2) names (4,2) and (4,2) names (3,2). Only the first of the
  // two cells carries the object id, 6001.
  EXPECT_EQ(floor->tileAt(3, 2)->relatedCoordinates, std::vector<cocos2d::Vec2>{cocos2d::Vec2(4, 2)});
  EXPECT_EQ(floor->tileAt(4, 2)->relatedCoordinates, std::vector<cocos2d::Vec2>{cocos2d::Vec2(3, 2)});
  // The assertion has to come before the lookup below, because at() throws when the key is
  // missing.
  ASSERT_EQ(floor->guardZones.count(cocos2d::Vec2(10, 2)), 1u);
  EXPECT_EQ(floor->guardZones.at(cocos2d::Vec2(10, 2)).size(), 4u);
  EXPECT_EQ(floor->guardZones.count(cocos2d::Vec2(12, 2)), 1u);
  // The scan takes one column more on the left and one row more on top, to show that the 3 by 3
  // square from (19,2) to (21,4) ends there. Counting the id, instead of just finding it, also
  // catches a cell that received it twice.
  for (int y = 1; y <= 4; ++y) {
    for (int x = 18; x <= 21; ++x) {
      const bool square = x >= 19 && y >= 2;
      const auto& ids = floor->tileAt(x, y)->triggerObjectID;
      EXPECT_EQ(std::count(ids.begin(), ids.end(), 97101), square ? 1 : 0) << x << "," << y;
    }
  }
  // The recorded entrance and exit are kept apart from the cell types. The records hold (20,1) and
  // (2,2), while the cells typed as entrance and exit are (1,1) and (6,2), so a change to one does
  // not show in the other.
  EXPECT_EQ(manager->getEntrance(), cocos2d::Vec2(20, 1));
  EXPECT_EQ(floor->exitX, 2);
  EXPECT_EQ(floor->exitY, 2);
  // Dropping three characters leaves the number, and atoi stops at the first character that is not
  // a digit, so map4b would count as 4. The search from position 0 below matches only a name that
  // begins with map.
  const int mapNumber = std::atoi(floor->mapName.substr(3).c_str());
  EXPECT_EQ(floor->mapName.rfind("map", 0), 0u);
  EXPECT_GE(mapNumber, 1);
  EXPECT_LE(mapNumber, 5);
}

TEST_F(FloorEntryTest, TavernSceneGetsItsOwnSizes)
{
  // The flag has to be set before the floor is configured, since the name and sizes are settled
  // then. configureFloor is enough for reading them; no floor needs to be built.
  state.tavernScene = true;
  manager->configureFloor(100000);
  const MapConfig& tavern = manager->getFloorConfigs().at(100000);
  EXPECT_EQ(tavern.name, "pubmap0");
  EXPECT_EQ(tavern.widthMax, 18);
  EXPECT_EQ(tavern.heightMax, 24);
  // The fixed floor's sizes are the tavern's turned round, 24 by 18, and are checked only if
  // configuring the tavern also made a config for 9999.
  if (manager->getFloorConfigs().count(9999)) {
    EXPECT_EQ(manager->getFloorConfigs().at(9999).widthMax, 24);
    EXPECT_EQ(manager->getFloorConfigs().at(9999).heightMax, 18);
  }
}

// The tavern and the special floor are entered without the run's content plans, which an
// ordinary floor of the same mode makes on entry.
TEST_F(FloorEntryTest, TheTavernAndTheSpecialSceneMakeNoContentPlans)
{
  // Adds up the makers of all three kinds, so a result of 0 means that none of the three was
  // planned.
  const auto plansOf = [](const MapManager& m) {
    const FloorContentPlan& plan = m.getContentPlan();
    return plan.rareMonsterMakers.size() + plan.eventMakers.size() + plan.elementMakers.size();
  };
  // This manager is the control: if an ordinary floor made no plans either, the zeros below would
  // prove nothing.
  MapManager ordinary(&state);
  ASSERT_NE(ordinary.enterFloor(1), nullptr);
  EXPECT_GT(plansOf(ordinary), 0u);
  // Both scenes use floor number 100000, and each pass sets exactly one of the two flags. The
  // state is declared before the manager that points to it, so it is destroyed after it.
  for (bool tavern : {true, false}) {
    SCOPED_TRACE(tavern ? "tavern" : "special floor");
    FloorStateValues scene;
    scene.tavernScene = tavern;
    scene.specialFloorScene = !tavern;
    MapManager entered(&scene);
    ASSERT_NE(entered.enterFloor(100000), nullptr);
    EXPECT_EQ(plansOf(entered), 0u);
  }
}

TEST_F(FloorEntryTest, NewRecordStartsBlank)
{
  MapData data(30, 30, 80, 80);
  EXPECT_EQ(data.tiles.size(), 900u);
  EXPECT_EQ(data.exploredCells.size(), 900u);
  // The explored range starts inverted, with the minimum at the width and the maximum at 0. That
  // is the usual start for bounds that are widened with min and max, where the first explored cell
  // replaces both.
  EXPECT_EQ(data.exploredMinX, 30);
  EXPECT_EQ(data.exploredMaxY, 0);
  for (const TileData* t : data.tiles) {
    EXPECT_EQ(t->type, TILE_NONE);
  }
  EXPECT_EQ(data.wallGrid, std::vector<std::vector<int>>(30, std::vector<int>(30, 0)));
  EXPECT_EQ(data.maxX, 30);
}

TEST_F(FloorEntryTest, NpcFlagsPerFloorAndMode)
{
  // The flags depend on mode and floor together: 34 has a smith in mode 2 and nobody in mode 1. No
  // row expects both NPCs on one floor.
  const struct {
    int mode;
    int floor;
    bool enchant;
    bool smith;
  } cases[] = {{1, 35, true, false}, {2, 34, false, true}, {2, 37, false, true}, {2, 44, false, true},
               {2, 45, true, false}, {3, 10, false, false}, {1, 34, false, false}};
  for (const auto& c : cases) {
    state.mode = c.mode;
    manager->loadModeTables();
    // The flags are read back from the floor's stored config, so a blank one is put there first;
    // whatever is set afterwards then comes from setFloorNpcFlags alone.
    manager->setFloorConfig(c.floor, MapConfig());
    manager->setFloorNpcFlags(c.floor);
    EXPECT_EQ(manager->getFloorConfigs().at(c.floor).hasEnchantNpc, c.enchant) << c.mode << " " << c.floor;
    EXPECT_EQ(manager->getFloorConfigs().at(c.floor).hasSmithNpc, c.smith) << c.mode << " " << c.floor;
  }
}

TEST_F(FloorEntryTest, MapObjectListsComeFromTheSpawnEntriesCoveringTheLevel)
{
  using cocos2d::Value;
  using cocos2d::ValueMap;
  using cocos2d::ValueVector;
  // Builds one spawn entry for an inclusive range of levels. The wall atlas flag stays false, as
  // only the ground atlas is checked.
  auto spawn = [](int start, int end, ValueVector ids, bool groundAtlas) {
    return Value(ValueMap{{"startLevel", Value(start)}, {"endLevel", Value(end)}, {"objects", Value(ids)},
                          {"useGroundObjectAtlas", Value(groundAtlas)}, {"useWallObjectAtlas", Value(false)}});
  };
  FloorTableSet tables = manager->getTables();
  tables.mapObject = ValueMap{
      {"spawn", Value(ValueVector{spawn(1, 20, {Value(11), Value(12)}, false), spawn(41, 60, {Value(12), Value(13), Value(99)}, true),
                                  spawn(41, 41, {Value(12)}, true)})},
      {"object", Value(ValueMap{{"11", Value(ValueMap{{"type", Value(0)}})},
                                {"12", Value(ValueMap{{"type", Value(1)}})},
                                {"13", Value(ValueMap{{"type", Value(0)}})}})}};
  manager->setTables(tables);
  manager->setFloorConfig(10002, MapConfig());
  manager->buildMapObjectLists(10002);
  const MapConfig& config = manager->getFloorConfigs().at(10002);
  // Object 12 appears twice because two entries cover the level and duplicates are kept. One of
  // them spans just 41, so floor 10002 is treated as level 41. Object 11 is missing since its
  // entry ends at 20, and 99 is dropped because it has no row in the object table to give it a
  // type.
  EXPECT_EQ(config.mapObjectIdsByType.at(1), (std::vector<int>{12, 12}));
  EXPECT_EQ(config.mapObjectIdsByType.at(0), (std::vector<int>{13}));
  EXPECT_TRUE(config.useGroundObjectAtlas);
}

// The fixed floor and the special random floors can be built in every mode and difficulty whose
// tables the game has, and the fixed floor's fire patch is a trap of that mode's table.
TEST_F(FloorEntryTest, SpecialFloorsHaveTheirRowsInEveryModeAndDifficulty)
{
  for (int mode : {1, 2, 3, 5}) {
    const int difficulties = MapManager::tableDifficulties(mode);
    ASSERT_GT(difficulties, 0) << mode;
    for (int difficulty = 1; difficulty <= difficulties; ++difficulty) {
      state.mode = mode;
      state.difficulty = difficulty;
      // A new manager for each pair keeps tables and built floors of the previous pair from hiding
      // a missing row.
      manager = std::make_unique<MapManager>(&state);
      manager->loadModeTables();
      for (int floor = 9999; floor <= 10004; ++floor) {
        EXPECT_EQ(manager->getTables().level.count(std::to_string(floor)), 1u) << mode << ":" << difficulty << ":" << floor;
      }
      MapData* fixed = manager->enterFloor(9999);
      ASSERT_NE(fixed, nullptr) << mode << ":" << difficulty;
      // The fixed floor puts trigger 97101 on its cells whatever the mode, so the trigger table of
      // each mode needs an entry for it.
      EXPECT_NE(manager->getTriggerObjectData(97101), nullptr) << mode << ":" << difficulty;
      for (int floor = 10000; floor <= 10004; ++floor) {
        EXPECT_NE(manager->enterFloor(floor), nullptr) << mode << ":" << difficulty << ":" << floor;
      }
    }
  }
}

// The fixed and special floors of the daily dungeon and the ruins count as the style's boss floors:
// no style monsters are drawn for them, so their rows name monsters of their own, and the style's
// boss rule (one boss) is the one the row already holds.
TEST_F(FloorEntryTest, TheFixedAndSpecialFloorsOfTheStyledModesHoldMonstersAndTheStylesBoss)
{
  for (int mode : {3, 5}) {
    for (int style : {1, 7}) {
      state.mode = mode;
      state.difficulty = 1;
      state.dailyStyleIndex = style;
      manager = std::make_unique<MapManager>(&state);
      manager->loadModeTables();
      // Styles share five bosses in turn: style 1 gives 5001, and style 7 gives 5000 + 6 % 5 + 1 =
      // 5002, the same as style 2 would.
      const int boss = 5000 + (style - 1) % 5 + 1;
      for (int floor = 9999; floor <= 10004; ++floor) {
        SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(style) + ":" + std::to_string(floor));
        MapData* data = manager->enterFloor(floor);
        ASSERT_NE(data, nullptr);
        const MapConfig& config = manager->getFloorConfigs().at(floor);
        // Should the boss have several rules, the last one visited decides. Any other id from 5001
        // to 5005 fails at once, as it belongs to a different style.
        bool bossRule = false;
        for (const auto& [type, rules] : config.elementRules) {
          for (const OccupyConfig& rule : rules) {
            if (rule.id == boss) bossRule = rule.min == 1 && rule.max == 1;
            EXPECT_FALSE(rule.id > 5000 && rule.id < 5006 && rule.id != boss) << "another style's boss " << rule.id;
          }
        }
        EXPECT_TRUE(bossRule) << "the style's boss " << boss;
        // The rules only say what may be placed; counting occupied cells shows that monsters
        // really reached the floor.
        const long monsters = std::count_if(data->tiles.begin(), data->tiles.end(),
                                            [](const TileData* tile) { return tile->occupyType == OCCUPY_MONSTER; });
        EXPECT_GT(monsters, 0);
      }
    }
  }
}

// Every difficulty's map elements reach every band of 20 floors: a golden touch, a fish pond, an
// explorer, side stories and, over the 100 floors, the five main stories with their back rooms.
TEST(FloorContent, MapElementsCoverEveryBandOfEveryDifficulty)
{
  const cocos2d::ValueMap elements = FloorTables::load("mapElement.plist");
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    const cocos2d::ValueMap* rows = FloorTables::findMap(elements, std::to_string(difficulty));
    ASSERT_NE(rows, nullptr) << difficulty;
    for (const char* kind : {"goldenTouch", "fishpond", "explorer", "subDrama", "mainDrama"}) {
      const auto found = rows->find(kind);
      ASSERT_NE(found, rows->end()) << difficulty << " " << kind;
      for (int first = 1; first <= 100; first += 20) {
        bool covered = false;
        for (const cocos2d::Value& row : found->second.asValueVector()) {
          const cocos2d::ValueMap& r = row.asValueMap();
          // A single row has to span the whole band. For the band from 21 to 40, a row of 21 to 40
          // or 1 to 100 counts, but two rows of 21 to 30 and 31 to 40 do not.
          covered |= r.at("startLevel").asInt() <= first && r.at("endLevel").asInt() >= first + 19;
        }
        EXPECT_TRUE(covered) << difficulty << " " << kind << " floors " << first << "-" << first + 19;
      }
    }
    // The set counts different stories, so an id repeated in several rows counts once, while
    // mainRows counts the rows themselves for the comparison with the back rooms.
    std::set<std::string> stories;
    size_t mainRows = 0;
    for (const cocos2d::Value& row : rows->at("mainDrama").asValueVector()) {
      ++mainRows;
      for (const cocos2d::Value& entry : row.asValueMap().at("elements").asValueVector()) {
        if (!entry.asString().empty()) stories.insert(entry.asString());  // an empty entry leaves its segment without
      }
    }
    EXPECT_EQ(stories.size(), 5u) << difficulty;
    EXPECT_EQ(rows->at("backRoom").asValueVector().size(), mainRows) << difficulty << ": a back-room row per main row";
  }
}

// The main stories of every difficulty reach every band of 20 floors over a few runs, the deepest
// band too, never two on one floor.
TEST(FloorContent, MainStoriesOfEveryDifficultyReachEveryBandOfTheDescent)
{
  const cocos2d::ValueMap elements = FloorTables::load("mapElement.plist");
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    // Bands are gathered over all thirty seeds, so one run may miss a band, whereas the floors and
    // the count of five are checked anew for each seed.
    std::set<int> bands;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      RandomSource random(seed);
      FloorContentPlanner planner(random);
      planner.makeElementMakers(elements, difficulty);
      std::set<int> floors;
      size_t stories = 0;
      for (const MapElementMaker& maker : planner.getElementMakers()) {
        if (maker.name != "mainDrama") continue;
        // Levels and elements are parallel lists, one floor for each story, so counting the floors
        // below also counts the stories.
        ASSERT_EQ(maker.levels.size(), maker.elements.size()) << difficulty;
        for (int floor : maker.levels) {
          EXPECT_TRUE(floors.insert(floor).second) << difficulty << ": two stories on floor " << floor;
          // Floors start at 1, hence the subtraction: 20 falls in band 0, 21 in band 1 and 100 in
          // band 4.
          bands.insert((floor - 1) / 20);
          ++stories;
        }
      }
      EXPECT_EQ(stories, 5u) << difficulty << " seed " << seed;
    }
    EXPECT_EQ(bands, (std::set<int>{0, 1, 2, 3, 4})) << difficulty;
  }
}

// The run's map elements are drawn from a stream of their own: rows added to the element table
// (here a kind of its own over floors 21-100) leave the floors that do not get them as they were.
TEST_F(FloorEntryTest, AddedMapElementsLeaveTheOtherFloorsAsTheyWere)
{
  // Copies the cells into plain tuples, so the comparison does not need the first manager's record
  // after that manager has been replaced.
  const auto layout = [](const MapData& floor) {
    std::vector<std::tuple<int, int, int>> cells;
    for (const TileData* tile : floor.tiles) cells.emplace_back(tile->type, tile->occupyType, tile->objectID);
    return cells;
  };
  RandomSource::getInstance()->seed(7);
  MapData* plain = manager->enterFloor(15);
  ASSERT_NE(plain, nullptr);
  const auto before = layout(*plain);
  // The next number drawn shows where the shared stream stands after the floor is built. It is
  // compared with the second run to catch draws that leave the layout as it was.
  const uint64_t nextBefore = RandomSource::getInstance()->nextUInt32();

  manager = std::make_unique<MapManager>(&state);
  FloorTableSet tables = manager->getTables();
  cocos2d::ValueMap row;
  row["startLevel"] = 21;
  row["endLevel"] = 100;
  // Four counts over floors 21 to 100 make one for each band of twenty, which is where the four
  // makers expected at the end come from.
  row["elementCounts"] = cocos2d::ValueVector{cocos2d::Value(3), cocos2d::Value(3), cocos2d::Value(3), cocos2d::Value(3)};
  ASSERT_NE(FloorTables::findMap(tables.mapElement, "1"), nullptr);
  tables.mapElement["1"].asValueMap()["zzzAdded"] = cocos2d::ValueVector{cocos2d::Value(row)};
  manager->setTables(tables);
  // The stream is seeded after the manager is built and given its tables, as in the first run, so
  // both floors start from the same position.
  RandomSource::getInstance()->seed(7);
  MapData* added = manager->enterFloor(15);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(layout(*added) == before) << "floor 15 changed";
  EXPECT_EQ(RandomSource::getInstance()->nextUInt32(), nextBefore) << "the game's stream was drawn from";
  // Without this count the test would also pass if the added row were ignored altogether.
  size_t addedMakers = 0;
  for (const MapElementMaker& maker : manager->getElementMakers()) addedMakers += maker.name == "zzzAdded";
  EXPECT_EQ(addedMakers, 4u) << "the added rows were planned";
}
