/*
 * Checks that a floor survives the trip through the SQLite tables of the save database: one
 * MapManager builds and saves it, and another, often fresh one given the same state, restores it.
 * Tests set state.currentFloor first and, on a generated floor, stand the hero on a cell before a
 * save that must succeed, because the map row stores his cell. Besides the round trip they cover
 * what a save does when a statement fails, when it is to be skipped, and when the tables already
 * exist or have been altered. Raw queries look at the stored rows without going through the model.
 */
#include "FloorModelTestSupport.h"
#include "cocos2d/testing/LogGuard.h"
#include "../support/LogCapture.h"

#include "dungeon/model/FloorDump.h"
#include "dungeon/runtime/FloorSight.h"

#include "data/DBUtil.h"
#include "data/DataController.h"

#include <fstream>
#include <tuple>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<SqlRow> rows(const std::string& sql) { return DataController::selectExc({sql, {}}, "VornMaster.db"); }

// Generates floor 15, plays on it (opens a chest, reveals fog), saves it and returns its dump.
std::string generatePlayAndSave(FloorStateValues& state)
{
  state.currentFloor = 15;
  MapManager manager(&state);
  MapData* data = manager.enterFloor(15);
  if (!data) {
    return "no floor";
  }
  // The save records the hero's cell as the entrance, so placing him there keeps the saved
  // entrance equal to the generated one.
  manager.setHeroCoord(manager.getEntrance());
  for (TileData* tile : data->paintedTiles) {
    if (tile->occupyType == OCCUPY_ITEM) {
      manager.setTileOccupied(tile->getCell(), true);
      break;
    }
  }
  FloorSight sight;
  sight.setMapData(data);
  sight.openFog(manager.getEntrance(), 5);
  sight.openFog(data->paintedTiles.back()->getCell(), 2);
  if (!manager.saveMapData(false)) {
    return "save failed";
  }
  return FloorDump::dump(*data);
}

} // namespace

// The empty subclass gives these tests a suite name of their own while they share the base
// fixture.
class SaveRestoreTest : public FloorModelTest {};

TEST_F(SaveRestoreTest, AFloorSavedInOneProcessIsRestoredExactlyInAnother)
{
  const std::string dumpFile = DataController::getWritableFilePath("generated.txt");
  // The child works on its own copy of the memory, so nothing it builds reaches the parent's
  // manager. Only the database and the dump file pass between the two.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FloorStateValues childState;
    // The parent seeds with 12345 instead, so a matching dump cannot come from drawing the same
    // random numbers again.
    RandomSource::getInstance()->seed(99);
    std::ofstream(dumpFile) << generatePlayAndSave(childState);
    // Leaves without running exit handlers or the rest of the test in the child. The temporary
    // stream was destroyed at the end of its statement, so the dump is already written out.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  std::stringstream generated;
  generated << std::ifstream(dumpFile).rdbuf();
  // Tells a real dump from the helper's error texts: "no floor" and "save failed" are far shorter
  // than 100 characters.
  ASSERT_GT(generated.str().size(), 100u) << generated.str();

  state.currentFloor = 15;
  RandomSource::getInstance()->seed(12345);
  manager->restoreFloor();
  ASSERT_NE(manager->getMapData(), nullptr);
  EXPECT_EQ(manager->getCurrentFloor(), 15);
  EXPECT_EQ(FloorDump::dump(*manager->getMapData()), generated.str());
  // Floor 15 belongs to the group 11 to 20, and the restore must bring back a configuration for
  // each of its floors, not just the current one.
  for (int floor = 11; floor <= 20; ++floor) {
    EXPECT_EQ(manager->getFloorConfigs().count(floor), 1u) << floor;
  }
  MapData* restored = manager->getMapData();
  // Entering the floor that was just restored must hand back the same object; building it again
  // would lose the opened chest and the fog. Floor 16 has no such object yet and is made from the
  // restored group.
  EXPECT_EQ(manager->enterFloor(15), restored);
  EXPECT_NE(manager->enterFloor(16), nullptr);
  EXPECT_EQ(manager->getCurrentFloor(), 16);
}

// Each stored column of a floor's configuration comes back into its own field: two floors of the
// group hold opposite values, so a value written to or read from another column shows.
TEST_F(SaveRestoreTest, TheGroupsConfigurationsComeBackFieldByField)
{
  state.currentFloor = 15;
  ASSERT_NE(manager->enterFloor(15), nullptr);
  manager->setHeroCoord(manager->getEntrance());
  // This is a copy, so edits reach the manager only through setFloorConfig further down. Floors 17
  // and 18 are in the group of floor 15 and are therefore saved with it.
  MapConfig full = manager->getFloorConfigs().at(17);
  full.hasBackRoom = true;
  // Goes against the other four flags here, and again on floor 18, so a swap with one of their
  // columns changes a value.
  full.hasGoldenTouch = false;
  full.hasExplorer = true;
  full.hasFishPond = true;
  full.isEventBackRoom = true;
  // The lists differ in their ids, so one read from another's column cannot pass. Floor 18 leaves
  // them all empty, which checks that an empty list comes back empty.
  full.mainDramaID = {110001, 110002};
  full.subDramaID = {150003};
  full.eventDialogueIDs = {2000001, 2000004};
  full.eventMonsterIDs = {3000002};
  full.eventChainDialogueIDs = {2000007, 2000008, 2000009};
  full.eventBackRoomAndCarpet = 3;
  MapConfig bare = manager->getFloorConfigs().at(18);
  bare.hasBackRoom = false;
  bare.hasGoldenTouch = true;
  bare.hasExplorer = false;
  bare.hasFishPond = false;
  bare.isEventBackRoom = false;
  bare.mainDramaID.clear();
  bare.subDramaID.clear();
  bare.eventDialogueIDs.clear();
  bare.eventMonsterIDs.clear();
  bare.eventChainDialogueIDs.clear();
  bare.eventBackRoomAndCarpet = 0;
  manager->setFloorConfig(17, full);
  manager->setFloorConfig(18, bare);
  ASSERT_TRUE(manager->saveMapData(false));

  MapManager fresh(&state);
  fresh.restoreFloor();
  for (const MapConfig* saved : {&full, &bare}) {
    // Comparing addresses tells which of the two configurations this turn is about.
    const MapConfig* restored = fresh.findFloorConfig(saved == &full ? 17 : 18);
    ASSERT_NE(restored, nullptr);
    SCOPED_TRACE(saved == &full ? "floor 17" : "floor 18");
    EXPECT_EQ(restored->hasBackRoom, saved->hasBackRoom);
    EXPECT_EQ(restored->hasGoldenTouch, saved->hasGoldenTouch);
    EXPECT_EQ(restored->hasExplorer, saved->hasExplorer);
    EXPECT_EQ(restored->hasFishPond, saved->hasFishPond);
    EXPECT_EQ(restored->isEventBackRoom, saved->isEventBackRoom);
    EXPECT_EQ(restored->mainDramaID, saved->mainDramaID);
    EXPECT_EQ(restored->subDramaID, saved->subDramaID);
    EXPECT_EQ(restored->eventDialogueIDs, saved->eventDialogueIDs);
    EXPECT_EQ(restored->eventMonsterIDs, saved->eventMonsterIDs);
    EXPECT_EQ(restored->eventChainDialogueIDs, saved->eventChainDialogueIDs);
    EXPECT_EQ(restored->eventBackRoomAndCarpet, saved->eventBackRoomAndCarpet);
    EXPECT_EQ(restored->floor, saved->floor);
    EXPECT_EQ(restored->name, saved->name);
  }
}

TEST_F(SaveRestoreTest, TheHeroCellIsTheResumeCellWithOneFogRow)
{
  state.currentFloor = 15;
  MapData* data = manager->enterFloor(15);
  ASSERT_NE(data, nullptr);
  // Only a fallback: the loop prefers a reachable ground cell and stops at the first it meets.
  TileData* standing = data->paintedTiles.front();
  for (TileData* t : data->paintedTiles) {
    if (t->reachable() && t->type == TILE_GROUND) {
      standing = t;
      break;
    }
  }
  // Gives the hero's cell a fog entry of radius 2 before the save. The save wants radius 5 there,
  // and the checks below expect that single row, not one for each radius.
  data->openedShadows[2].push_back(standing->getCell());
  manager->setHeroCoord(standing->getCell());
  ASSERT_TRUE(manager->saveMapData(false));
  const auto map = rows("select * from map;");
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].at("entranceX"), std::to_string(standing->x));
  EXPECT_EQ(map[0].at("entranceY"), std::to_string(standing->y));
  const auto fog = rows("select * from open_shadow where x=" + std::to_string(standing->x) + " and y=" + std::to_string(standing->y) + ";");
  ASSERT_EQ(fog.size(), 1u);
  EXPECT_EQ(fog[0].at("radius"), "5");
  // One row per painted tile; cells missing from paintedTiles are not stored.
  EXPECT_EQ(rows("select * from tile_data;").size(), data->paintedTiles.size());
  EXPECT_EQ(MapManager::getSaveOpenCount() > 0, true);
}

TEST_F(SaveRestoreTest, AFailedSaveLeavesThePreviousFloorIntact)
{
  state.currentFloor = 15;
  ASSERT_NE(manager->enterFloor(15), nullptr);
  manager->setHeroCoord(manager->getEntrance());
  ASSERT_TRUE(manager->saveMapData(false));
  const size_t savedTiles = rows("select * from tile_data;").size();
  // A view in place of a floor table makes the next save fail part-way, after the first drops.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table open_shadow;", {}}, {"create view open_shadow as select 1 as x, 2 as y, 3 as radius;", {}}}));
  state.currentFloor = 16;
  ASSERT_NE(manager->enterFloor(16), nullptr);
  const int opensBefore = MapManager::getSaveOpenCount();
  test_support::LogCapture log;
  EXPECT_FALSE(manager->saveMapData(false));
  EXPECT_TRUE(log.contains("save base map data failed")) << "the failed step is named";
  // A failed save opens the database once and does not try again.
  EXPECT_EQ(MapManager::getSaveOpenCount(), opensBefore + 1);
  const auto map = rows("select * from map;");
  ASSERT_EQ(map.size(), 1u);
  // Still floor 15, although floor 16 was being saved: the drops that ran before the failure have
  // left no trace.
  EXPECT_EQ(map[0].at("mapID"), "15");
  EXPECT_EQ(rows("select * from tile_data;").size(), savedTiles);
}

TEST_F(SaveRestoreTest, AnUnbeatenBossFloorIsSkippedOnlyWhenAsked)
{
  state.currentFloor = 1001;
  makeFloor({"#####", "#.<.#", "#####"});
  {
    test_support::LogCapture log;
    // With true, the save of a boss floor whose boss still lives is declined. It returns false, as
    // a failure does, so the silent log and the empty table are what tell the two apart.
    EXPECT_FALSE(manager->saveMapData(true));
    EXPECT_TRUE(log.lines.empty()) << "a skipped save logs nothing";
  }
  EXPECT_TRUE(rows("select * from map;").empty());
  EXPECT_TRUE(manager->saveMapData(false));
  EXPECT_EQ(rows("select * from map;").size(), 1u);
}

TEST_F(SaveRestoreTest, RestoreUsesTheSavedSizeAndOpensBlocksOfABeatenBoss)
{
  state.currentFloor = 1001;
  MapData* data = makeFloor(36, 28, TILE_WALL);
  // Lays a corridor along row 5 from x = 1 to 34, leaving the outer columns 0 and 35 as wall.
  for (int x = 1; x < 35; ++x) {
    data->tileAt(x, 5)->type = TILE_GROUND;
  }
  data->tileAt(4, 5)->occupyType = OCCUPY_BLOCK;
  data->tileAt(6, 5)->mapObjectID = {12, 15};
  data->isBossDead = true;
  // Only painted tiles are saved, so a hand-made floor has to list all its cells here.
  data->paintedTiles = data->tiles;
  ASSERT_TRUE(manager->saveMapData(false));

  MapManager fresh(&state);
  fresh.restoreFloor();
  ASSERT_NE(fresh.getMapData(), nullptr);
  EXPECT_EQ(fresh.getMapData()->width, 36);
  EXPECT_EQ(fresh.getMapData()->height, 28);
  EXPECT_EQ(fresh.getMapData()->tileAt(4, 5)->occupyType, OCCUPY_NONE);
  // A list of several ids keeps its order, and a cell without ids gets an empty list, not one
  // holding a zero.
  EXPECT_EQ(fresh.getMapData()->tileAt(6, 5)->mapObjectID, (std::vector<int>{12, 15}));
  EXPECT_TRUE(fresh.getMapData()->tileAt(7, 5)->mapObjectID.empty());
  EXPECT_EQ(fresh.getMapData()->tileAt(3, 5)->terrainIds, std::vector<int>{5});
  EXPECT_EQ(fresh.getMapData()->tileAt(3, 4)->terrainIds, std::vector<int>{8});
}

// A boss template's blocking cells open on restore only on a boss floor whose boss is dead; the
// fog rows of one radius come back in one list, in the order saved.
TEST_F(SaveRestoreTest, BlocksOpenOnlyOnABeatenBossFloorAndFogRowsKeepTheirOrder)
{
  // Each of the last two cases drops one condition: 1001 with a living boss, then 15 with the flag
  // set on an ordinary floor. Both keep their block.
  const struct {
    int floor;
    bool bossDead;
    int occupy;
  } cases[] = {{1001, true, OCCUPY_NONE}, {1001, false, OCCUPY_BLOCK}, {15, true, OCCUPY_BLOCK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + (c.bossDead ? " dead" : " alive"));
    // Starts each case without a database, so no row of the case before can be restored.
    std::filesystem::remove(DataController::getWritableFilePath("VornMaster.db"));
    state.currentFloor = c.floor;
    MapData* data = makeFloor(20, 12, TILE_WALL);
    for (int x = 1; x < 19; ++x) {
      data->tileAt(x, 5)->type = TILE_GROUND;
    }
    data->tileAt(4, 5)->occupyType = OCCUPY_BLOCK;
    data->isBossDead = c.bossDead;
    data->paintedTiles = data->tiles;
    // The larger x comes first, so rows returned sorted by cell would fail the order check.
    data->openedShadows[5] = {cocos2d::Vec2(8, 5), cocos2d::Vec2(3, 5)};
    ASSERT_TRUE(manager->saveMapData(false));

    MapManager fresh(&state);
    fresh.restoreFloor();
    ASSERT_NE(fresh.getMapData(), nullptr);
    EXPECT_EQ(fresh.getCurrentFloor(), c.floor);
    EXPECT_EQ(fresh.getMapData()->tileAt(4, 5)->occupyType, c.occupy);
    EXPECT_EQ(fresh.getMapData()->openedShadows[5], (std::vector<cocos2d::Vec2>{{8, 5}, {3, 5}}));
  }
}

// A save's batch prepares each text once and reuses it; the first failing statement ends the batch
// and is named, whether its text fails to prepare or a reused statement fails to run.
TEST_F(SaveRestoreTest, ABatchStopsAtItsFirstFailureAndNamesIt)
{
  const SqlStatement insert1{"insert into batch_probe(id) values(?);", {1LL}};
  const SqlStatement insert2{"insert into batch_probe(id) values(?);", {2LL}};
  const SqlStatement missing{"insert into no_such_table(id) values(1);", {}};
  const cocos2d::testing::LogAllowance failedBatch("no such table: no_such_table");
  struct Case {
    const char* name;
    SqlBatch batch;
    // Counts from zero within the batch, as excSqlBatch reports it.
    size_t failedAt;
    // Statements before the failure keep their effect, as excSqlBatch does not undo them. In the
    // first case id 1 goes in, the missing table stops the batch at index 1, and id 2 is never
    // tried. In the second, ids 1 and 2 go in and the repeated 1 breaks the primary key at index
    // 2, leaving two rows.
    int rowsLeft;
  };
  const Case cases[] = {
      {"unpreparable text", {insert1, missing, insert2}, 1, 1},
      {"reused statement breaks a key", {insert1, insert2, insert1, insert2}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
    ASSERT_TRUE(DBUtil::excSql({"drop table if exists batch_probe;", {}}));
    ASSERT_TRUE(DBUtil::excSql({"create table batch_probe(id integer primary key);", {}}));
    // No case expects 99, so the check below also proves that the index was written.
    size_t failedAt = 99;
    EXPECT_FALSE(DBUtil::excSqlBatch(c.batch, &failedAt));
    EXPECT_EQ(failedAt, c.failedAt);
    EXPECT_EQ(DBUtil::getDataCount({"select count(*) from batch_probe;", {}}), c.rowsLeft);
    DBUtil::closeDB();
  }
  ASSERT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
  // The delete has to come first: the last case left ids 1 and 2 behind, and inserting them again
  // would break the key.
  EXPECT_TRUE(DBUtil::excSqlBatch({{"delete from batch_probe;", {}}, insert1, insert2}));
  EXPECT_EQ(DBUtil::getDataCount({"select count(*) from batch_probe;", {}}), 2);
  // Texts of one length after each other are still told apart.
  ASSERT_TRUE(DBUtil::excSql({"create table if not exists batch_other(id integer primary key);", {}}));
  // If the second insert ran on the first one's prepared statement, id 8 would land in batch_other
  // and both counts below would tell.
  EXPECT_TRUE(DBUtil::excSqlBatch({{"insert into batch_other(id) values(?);", {7LL}}, {"insert into batch_probe(id) values(?);", {8LL}}}));
  EXPECT_EQ(DBUtil::getDataCount({"select count(*) from batch_probe where id=8;", {}}), 1);
  EXPECT_EQ(DBUtil::getDataCount({"select count(*) from batch_other where id=7;", {}}), 1);
  DBUtil::closeDB();
}

// A save over tables that stand as made empties them; what it leaves equals, row by row and row
// id by row id, what a save into tables made anew leaves.
TEST_F(SaveRestoreTest, ASaveOverCurrentTablesEqualsOneIntoNewTables)
{
  state.currentFloor = 15;
  MapData* data = manager->enterFloor(15);
  ASSERT_NE(data, nullptr);
  manager->setHeroCoord(manager->getEntrance());
  EXPECT_FALSE(MapManager::floorTablesAreCurrent());  // nothing saved yet
  ASSERT_TRUE(manager->saveMapData(false));
  ASSERT_TRUE(MapManager::floorTablesAreCurrent());
  // Play changes the floor between saves: a cell taken, fog opened, the hero moved.
  for (TileData* tile : data->paintedTiles) {
    // Takes every item and monster cell, so the second save has many tiles that differ from the
    // rows already stored.
    if (tile->occupyType == OCCUPY_ITEM || tile->occupyType == OCCUPY_MONSTER) {
      manager->setTileOccupied(tile->getCell(), true);
    }
  }
  FloorSight sight;
  sight.setMapData(data);
  sight.openFog(data->paintedTiles.back()->getCell(), 2);
  // Moves the hero from the entrance to the middle painted tile, so a map row left from the first
  // save would differ from the new one.
  manager->setHeroCoord(data->paintedTiles[data->paintedTiles.size() / 2]->getCell());
  ASSERT_TRUE(manager->saveMapData(false));
  const std::vector<SqlRow> overCurrent = floorTableRows();

  // Nothing in the floor changes from here on, so a difference between the two sets of rows can
  // come only from the state of the tables.
  MapManager::dropTables();
  ASSERT_FALSE(MapManager::floorTablesAreCurrent());
  ASSERT_TRUE(manager->saveMapData(false));
  const std::vector<SqlRow> intoNew = floorTableRows();
  // More rows than tiles means that the comparison covers other tables besides tile_data.
  EXPECT_GT(intoNew.size(), data->paintedTiles.size());
  ASSERT_EQ(overCurrent.size(), intoNew.size());
  for (size_t i = 0; i < intoNew.size(); ++i) {
    EXPECT_EQ(overCurrent[i], intoNew[i]) << "row " << i;
  }
}

// Any other layout or anything else on a floor table leaves the tables not current; the next save
// makes them anew, as made, with nothing else on them.
TEST_F(SaveRestoreTest, TablesNotAsMadeAreMadeAnewBySave)
{
  state.currentFloor = 15;
  ASSERT_NE(manager->enterFloor(15), nullptr);
  manager->setHeroCoord(manager->getEntrance());
  // Each change is applied to tables that a save has just made, and one alone must be enough for
  // the check to report them as not current.
  const std::pair<const char*, SqlBatch> cases[] = {
      {"a column added", {{"alter table tile_data add column extra integer default 0;", {}}}},
      {"an index", {{"create index tile_cell on tile_data(x,y);", {}}}},
      {"a trigger", {{"create trigger map_gone after delete on map begin select 1; end;", {}}}},
      {"a table missing", {{"drop table map_config;", {}}}},
      {"a view in place of a table", {{"drop table open_shadow;", {}}, {"create view open_shadow as select 1 as x;", {}}}},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(manager->saveMapData(false));
    ASSERT_TRUE(MapManager::floorTablesAreCurrent());
    ASSERT_TRUE(DataController::excSqlVec(change));
    EXPECT_FALSE(MapManager::floorTablesAreCurrent());
    // A name starting with "a view" needs help first: SQLite will not remove a view with "drop
    // table", which would make the save fail as in the test of a failed save.
    if (std::string(name).rfind("a view", 0) == 0) {
      ASSERT_TRUE(DataController::excSqlVec({{"drop view open_shadow;", {}}}));
    }
    ASSERT_TRUE(manager->saveMapData(false));
    EXPECT_TRUE(MapManager::floorTablesAreCurrent());
    // SQLite drops a table's indexes and triggers along with it, so an empty result fits tables
    // that were dropped and made again.
    EXPECT_TRUE(rows("select name from sqlite_master where type in ('index','trigger');").empty());
  }
}

TEST_F(SaveRestoreTest, NothingSavedLeavesTheFloorToBeBuilt)
{
  // With no saved floor the restore does not fail; it leaves no map and floor 0, which tells the
  // caller to build one.
  manager->restoreFloor();
  EXPECT_EQ(manager->getMapData(), nullptr);
  EXPECT_EQ(manager->getCurrentFloor(), 0);
}

namespace {

// Every element rule of a configuration, list by list; without the counts where a style draws them.
std::vector<std::tuple<size_t, int, int, int>> elementRules(const MapConfig& c, bool withCounts)
{
  std::vector<std::tuple<size_t, int, int, int>> rules;
  for (size_t list = 0; list < c.elementLists.size(); ++list) {
    for (const OccupyConfig& r : c.elementLists[list]) {
      // Zeros take the place of the counts on both sides, so list positions and ids are still
      // compared in order.
      rules.emplace_back(list, r.id, withCounts ? r.min : 0, withCounts ? r.max : 0);
    }
  }
  return rules;
}

} // namespace

// The shared model is made before the game state is installed, as at a launch that resumes a run:
// the restored group takes its rules from the tables of the run's own mode and difficulty.
TEST_F(SaveRestoreTest, ARestoreIntoAModelMadeBeforeTheStateReadsTheRunsTables)
{
  const struct {
    int mode, difficulty, floor;
    bool countsDrawn;  // the ruins' style draws its monsters' counts again
  } cases[] = {{1, 3, 15, false}, {5, 1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " difficulty " + std::to_string(c.difficulty));
    std::filesystem::remove(DataController::getWritableFilePath("VornMaster.db"));
    state.mode = c.mode;
    state.difficulty = c.difficulty;
    state.currentFloor = c.floor;
    MapManager live(&state);
    ASSERT_NE(live.enterFloor(c.floor), nullptr);
    live.setHeroCoord(live.getEntrance());
    ASSERT_TRUE(live.saveMapData(false));

    FloorStateValues defaults;  // mode 1, difficulty 1
    MapManager defaultTables(&defaults);
    // Made without a state on purpose; setGameState must be enough to switch it to the run's mode
    // before restoreFloor reads the tables.
    MapManager shared;
    shared.setGameState(&state);
    EXPECT_EQ(shared.getVornMode(), c.mode);
    shared.restoreFloor();
    // Counts the floors whose rules differ under mode 1, difficulty 1. If it stayed 0, the
    // comparison above it would pass even for a restore that read the wrong tables.
    int differs = 0;
    for (const auto& [floor, built] : live.getFloorConfigs()) {
      const MapConfig* restored = shared.findFloorConfig(floor);
      ASSERT_NE(restored, nullptr) << floor;
      EXPECT_EQ(elementRules(*restored, !c.countsDrawn), elementRules(built, !c.countsDrawn)) << "floor " << floor;
      // Puts in a blank configuration and builds it, so its rules come from the default tables and
      // from nothing that was saved.
      defaultTables.setFloorConfig(floor, MapConfig());
      defaultTables.buildFloorConfig(floor);
      differs += elementRules(*defaultTables.findFloorConfig(floor), !c.countsDrawn) != elementRules(built, !c.countsDrawn);
    }
    EXPECT_GT(differs, 0) << "the first difficulty's tables give other rules";
  }
}
