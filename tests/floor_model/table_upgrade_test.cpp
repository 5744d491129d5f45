/*
 * Checks the steps that bring floor tables of earlier versions up to date, working directly on
 * SQLite tables instead of through a saved floor. Each test makes an old tile_data table, runs a
 * static MapManager upgrade with a stored and an app version, and reads the columns back. The
 * outcome depends on both versions and on whether the table already has a "rare" column.
 */
#include "FloorModelTestSupport.h"

#include "data/DataController.h"

namespace {

// Sorting by x puts the rows in the order of the occupy types given to createOldTileData, which
// uses the index as x.
std::vector<SqlRow> tileRows() { return DataController::selectExc({"select * from tile_data order by x;", {}}, "VornMaster.db"); }

// A tile_data table as an old version wrote it: no expandField, and "rare" only when asked.
void createOldTileData(bool withRare, const std::vector<int>& occupyTypes)
{
  SqlBatch batch{{"drop table if exists tile_data;", {}},
                 {std::string("create table tile_data(x integer, y integer, type integer, occupyType integer, fishingNumber integer default 3, "
                              "fishPondRefreshNumber integer default 4") +
                      (withRare ? ", rare integer default 0" : "") + ");",
                  {}}};
  for (size_t i = 0; i < occupyTypes.size(); ++i) {
    // The two fishing counters are left out, so each row starts with the column defaults 3 and 4.
    batch.push_back({"insert into tile_data(x,y,type,occupyType) values(?,1,1,?);", {static_cast<long long>(i), static_cast<long long>(occupyTypes[i])}});
  }
  ASSERT_TRUE(DataController::excSqlVec(batch));
}

std::vector<int> column(const char* name)
{
  std::vector<int> values;
  for (const SqlRow& row : tileRows()) {
    values.push_back(std::stoi(row.at(name)));
  }
  return values;
}

} // namespace

class TableUpgradeTest : public FloorModelTest {};

TEST_F(TableUpgradeTest, OccupyTypesAreRenumberedAcrossOneZeroTwo)
{
  // From 1.0.2 to 1.0.3 with "rare", 1 becomes 20000 and 7 becomes 6; without that column nothing
  // changes. From 1.0.1 to 1.0.2, 1 and 7 each go up by one either way. A jump from 1.0.1 to 1.0.3
  // leaves them alone, and 0 stays 0 throughout.
  const struct {
    const char* stored;
    const char* app;
    bool withRare;
    std::vector<int> expected;
  } cases[] = {
      {"1.0.2", "1.0.3", true, {0, 20000, 6}},
      {"1.0.2", "1.0.3", false, {0, 1, 7}},
      {"1.0.1", "1.0.2", false, {0, 2, 8}},
      {"1.0.1", "1.0.2", true, {0, 2, 8}},
      {"1.0.1", "1.0.3", true, {0, 1, 7}},
  };
  for (const auto& c : cases) {
    createOldTileData(c.withRare, {0, 1, 7});
    MapManager::updateTileDataForVersion102(c.stored, c.app);
    EXPECT_EQ(column("occupyType"), c.expected) << c.stored << " -> " << c.app;
  }
}

TEST_F(TableUpgradeTest, FishingCountersResetWhenTheUpdatePassesOneEightEight)
{
  // A reset takes a stored version no later than 1.8.8, a later app version and the "rare" column.
  // Stored 1.8.9 or a missing column keeps the 3.
  const struct {
    const char* stored;
    const char* app;
    bool withRare;
    int fishing;
  } cases[] = {
      {"1.8.8", "1.9.0", true, 0}, {"1.8.9", "1.9.0", true, 3}, {"1.8.8", "1.9.0", false, 3},
      {"1.8.0", "1.10.0", true, 0},  // versions compare by number: 1.10.0 is after 1.8.8
  };
  for (const auto& c : cases) {
    createOldTileData(c.withRare, {0, 4});
    MapManager::updateTileDataForVersion188(c.stored, c.app);
    EXPECT_EQ(column("fishingNumber"), (std::vector<int>{c.fishing, c.fishing})) << c.stored << " -> " << c.app;
    EXPECT_EQ(column("fishPondRefreshNumber").front(), c.fishing == 0 ? 0 : 4);
  }
}

// A row whose update the database refuses keeps its values; the rows after it are still upgraded.
TEST_F(TableUpgradeTest, ARefusedRowLeavesTheOtherRowsUpgraded)
{
  // The abort undoes only the statement that raised it, so the other rows can change only if each
  // row is updated by a statement of its own.
  const SqlStatement refuseRowOne{"create trigger refuse_one before update on tile_data when new.x = 1 "
                                  "begin select raise(abort, 'row one stays'); end;",
                                  {}};
  createOldTileData(true, {0, 1, 7});
  ASSERT_TRUE(DataController::excSqlVec({refuseRowOne}));
  MapManager::updateTileDataForVersion102("1.0.2", "1.0.3");
  EXPECT_EQ(column("occupyType"), (std::vector<int>{0, 1, 6}));

  createOldTileData(true, {0, 4, 5});
  // Remaking the table dropped the trigger with it, so it has to be created again.
  ASSERT_TRUE(DataController::excSqlVec({refuseRowOne}));
  MapManager::updateTileDataForVersion188("1.8.8", "1.9.0");
  EXPECT_EQ(column("fishingNumber"), (std::vector<int>{0, 3, 0}));
}

TEST_F(TableUpgradeTest, LaterColumnsAreAddedToOldTables)
{
  createOldTileData(true, {5});
  ASSERT_TRUE(DataController::excSqlVec({{"create table map_config(mapConfigID integer default 0, hasBackRoom integer default 0);", {}},
                                         {"insert into map_config(mapConfigID) values(4);", {}}}));
  MapManager::updateTileDataForVersion102("1.0.1", "1.0.3");  // nothing to do, and no failure on a missing table
  MapManager::alterTables();
  const auto configs = DataController::selectExc({"select * from map_config;", {}}, "VornMaster.db");
  ASSERT_EQ(configs.size(), 1u);
  // The row was there before the columns were added, so it shows what old rows read: empty text
  // for lists and 0 for numbers.
  EXPECT_EQ(configs[0].at("eventMonsterIDs"), "");
  EXPECT_EQ(configs[0].at("eventBackRoomAndCarpet"), "0");
  EXPECT_EQ(tileRows().at(0).at("expandField"), "");
  // No helper table of this name may remain after the upgrade.
  EXPECT_FALSE(DataController::tableIsExist("tile_data_temp"));
}
