#include "FloorModelTestSupport.h"

#include "dungeon/runtime/FloorSight.h"

#include "data/DBUtil.h"
#include "data/DataController.h"

#include <filesystem>
#include <functional>

// A save over the rows the floor's last save left writes only what changed; the tables must end up
// as a save of the whole floor into new tables leaves them.
class ChangedRowsSaveTest : public FloorModelTest {
 protected:
  void SetUp() override
  {
    FloorModelTest::SetUp();
    state.currentFloor = 15;
    data = manager->enterFloor(15);
    ASSERT_NE(data, nullptr);
    for (TileData* tile : data->paintedTiles) {
      if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) ground.push_back(tile);
      if (tile->occupyType == OCCUPY_MONSTER) monsters.push_back(tile);
      if (tile->occupyType == OCCUPY_ITEM) items.push_back(tile);
    }
    ASSERT_GE(ground.size(), 3u);
    ASSERT_FALSE(monsters.empty());
    ASSERT_FALSE(items.empty());
    manager->setHeroCoord(ground[0]->getCell());
    ASSERT_TRUE(manager->saveMapData(false));
    ASSERT_EQ(manager->getFullSaveCount(), 1);
    sight.setMapData(data);
  }

  void step(const TileData* to)
  {
    manager->setHeroCoord(to->getCell());
    ASSERT_TRUE(manager->saveHeroCoordData(to->getCell()));
  }

  // What the tables hold now must equal what a whole save of the same floor into new tables leaves.
  void expectAsWholeSave()
  {
    const std::vector<SqlRow> saved = floorTableRows();
    MapManager::dropTables();
    const int fullBefore = manager->getFullSaveCount();
    ASSERT_TRUE(manager->saveMapData(false));
    ASSERT_EQ(manager->getFullSaveCount(), fullBefore + 1);
    const std::vector<SqlRow> whole = floorTableRows();
    ASSERT_EQ(saved.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(saved[i], whole[i]) << "row " << i;
    }
  }

  MapData* data = nullptr;
  FloorSight sight;
  std::vector<TileData*> ground, monsters, items;
};

// Kills, a treasure, fog growing and hero steps between, each saved as play saves them: none
// rewrites the floor, and the tables end as a whole save leaves them.
TEST_F(ChangedRowsSaveTest, RunsOfSavesEndAsOneWholeSave)
{
  const auto kill = [this](size_t i) {
    manager->setTileOccupied(monsters[i % monsters.size()]->getCell(), true);
    ASSERT_TRUE(manager->saveMapData(false));
  };
  const auto fog = [this](const TileData* at, int radius) {
    const size_t before = data->openedShadows[radius].size();
    sight.openFog(at->getCell(), radius);
    ASSERT_GT(data->openedShadows[radius].size(), before);
    ASSERT_TRUE(manager->saveMapData(false));
  };
  const std::pair<const char*, std::function<void()>> runs[] = {
      {"steps back onto a cell, then a kill",
       [&] {
         step(ground[1]);
         step(ground[2]);
         step(ground[1]);  // a fog row that is not the last goes, the new one comes last
         kill(0);
       }},
      {"the same cell twice, then a kill",
       [&] {
         step(ground[1]);
         step(ground[1]);  // the last row goes: its row id is given again
         kill(0);
       }},
      {"fog opened where the hero stands",
       [&] {
         step(ground[2]);
         fog(ground[2], 2);
       }},
      {"kills, fog, a treasure and steps between",
       [&] {
         step(ground[1]);
         kill(0);
         fog(data->paintedTiles[data->paintedTiles.size() / 2], 2);
         fog(data->paintedTiles.back(), 5);
         step(ground[2]);
         manager->setTileOccupied(items[0]->getCell(), true);
         data->backRoomHasShown = !data->backRoomHasShown;
         ASSERT_TRUE(manager->saveMapData(false));
         kill(1);
         ASSERT_TRUE(manager->saveMapData(false));  // nothing changed: nothing written
       }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    const std::vector<SqlRow> before = floorTableRows();
    const int fullBefore = manager->getFullSaveCount();
    run();
    EXPECT_EQ(manager->getFullSaveCount(), fullBefore);
    EXPECT_NE(floorTableRows(), before);
    expectAsWholeSave();
  }
}

// Whatever may have left the tables other than the kept rows say makes the next save a whole one.
TEST_F(ChangedRowsSaveTest, EveryChangeOutsideTheSaveLeadsToAWholeSave)
{
  const std::string path = DataController::getSavePath();
  const std::string older = path + ".older";
  struct Case {
    const char* name;
    std::function<void()> before;  // before the floor changes
    std::function<void()> after;   // after the change is saved
  };
  const Case cases[] = {
      {"the action rolled back",
       [&] { DBUtil::beginAction(path); },
       [&] {
         ASSERT_EQ(DBUtil::initDB(path), DBUtil::OK);
         ASSERT_TRUE(DBUtil::excSql({"ROLLBACK;", {}}));
         DBUtil::closeDB();
         EXPECT_FALSE(DBUtil::endAction());
       }},
      {"another writer", [] {},
       [] { ASSERT_TRUE(DataController::excSqlVec({{"update tile_data set occupyType=77 where rowid=3;", {}}})); }},
      {"the file replaced by an older copy",
       [&] {
         DBUtil::closeAll();
         std::filesystem::copy_file(path, older, std::filesystem::copy_options::overwrite_existing);
       },
       [&] { ASSERT_TRUE(DBUtil::replaceFile(older, path)); }},
      {"the tables made anew", [] {},
       [] {
         MapManager::dropTables();
         MapManager::createTables();
       }},
      {"the floor restored", [] {}, [&] { manager->restoreFloor(); }},
      {"another floor entered", [] {},
       [&] {
         state.currentFloor = 16;
         ASSERT_NE(manager->enterFloor(16), nullptr);
         manager->setHeroCoord(manager->getEntrance());
       }},
  };
  size_t monster = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    TileData* tile = manager->getMapData()->paintedTiles[monster++];
    tile->occupyType = tile->occupyType == OCCUPY_NONE ? OCCUPY_ITEM : OCCUPY_NONE;
    ASSERT_TRUE(manager->saveMapData(false));
    c.after();
    const int fullBefore = manager->getFullSaveCount();
    ASSERT_TRUE(manager->saveMapData(false));
    EXPECT_EQ(manager->getFullSaveCount(), fullBefore + 1);
    expectAsWholeSave();
  }
}
