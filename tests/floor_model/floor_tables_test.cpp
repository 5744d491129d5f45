/*
 * Writes map, config and tile rows through the statements MapManager builds and reads them back as
 * text from the database. One part gives each tile field a value of its own and compares whole
 * rows, which exposes swapped columns; the other part looks at the stored form of points,
 * rectangles, flags and id lists. The tables have to be created before the first insert, and the
 * tile update relies on the row inserted before it.
 */
#include "FloorModelTestSupport.h"

#include "data/DataController.h"

#include <map>
#include <string>

class FloorTablesTest : public FloorModelTest {};

namespace {

// Gives every stored field of the tile at (3,4) a value of its own, so a value bound to the wrong
// column shows; another shift gives other values.
void makeDistinct(TileData& tile, int shift)
{
  tile.type = 10 + shift;
  tile.occupyType = 11 + shift;
  tile.backRoomType = 12 + shift;
  tile.category = 13 + shift;
  tile.objectID = 14 + shift;
  tile.mapObjectID = {15 + shift, 7};
  tile.triggerObjectID = {16 + shift};
  tile.relatedCoordinates = {{17.0f + static_cast<float>(shift), 1}, {2, 3}};
  // The two flags are opposites and depend on whether the shift is odd. Shift 0 gives true and
  // false and shift 101 gives false and true, so the update has to change both; an even second
  // shift would leave them as they were.
  tile.isTriggered = shift % 2 == 0;
  tile.rare = 18 + shift;
  tile.fishingNumber = 19 + shift;
  tile.fishPondRefreshNumber = 20 + shift;
  tile.needBack = shift % 2 != 0;
  tile.transmitNPCObject = 21 + shift;
  tile.transmitEventObject = 22 + shift;
  tile.expandField = "x" + std::to_string(23 + shift);
}

// The stored row of such a tile, column by column.
std::map<std::string, std::string> expectedRow(int shift, int belong)
{
  // Adds the shift to the base used in makeDistinct, so the two functions must be changed
  // together. With shift 101, n(10) is 111 and the related coordinates become (118,1)|(2,3).
  const auto n = [shift](int base) { return std::to_string(base + shift); };
  return {{"x", "3"},
          {"y", "4"},
          {"type", n(10)},
          {"occupyType", n(11)},
          {"backRoomType", n(12)},
          {"category", n(13)},
          {"objectID", n(14)},
          {"mapObjectID", n(15) + ",7"},
          {"triggerObjectID", n(16)},
          {"relatedCoordinates", "(" + n(17) + ",1)|(2,3)"},
          {"isTriggered", shift % 2 == 0 ? "1" : "0"},
          {"rare", n(18)},
          {"belong", std::to_string(belong)},
          {"fishingNumber", n(19)},
          {"fishPondRefreshNumber", n(20)},
          {"needBack", shift % 2 != 0 ? "1" : "0"},
          {"transmitNPCObject", n(21)},
          {"transmitEventObject", n(22)},
          {"expandField", "x" + n(23)}};
}

std::map<std::string, std::string> storedTileRow()
{
  const auto rows = DataController::selectExc({"select * from tile_data;", {}}, "VornMaster.db");
  // Any number of rows other than one is returned as a map with a single rows entry. It can't
  // equal an expected row, and the failure message then shows the count.
  if (rows.size() != 1) {
    return {{"rows", std::to_string(rows.size())}};
  }
  return {rows[0].begin(), rows[0].end()};
}

} // namespace

// Every column lands where it belongs, on insert and on the update of the same cell; empty lists
// are stored as "0" either way, and all tiles of a table share one statement text.
TEST_F(FloorTablesTest, TileRowsStoreEveryFieldInItsColumn)
{
  MapManager::createTables();
  TileData first(3, 4);
  makeDistinct(first, 0);
  ASSERT_TRUE(DataController::excSqlVec({MapManager::getInsertTileDataSql(first, false, 5)}));
  EXPECT_EQ(storedTileRow(), expectedRow(0, 5));
  // Same cell (3,4) as the first tile, so the update finds the inserted row. If it added a row
  // instead, storedTileRow would report two.
  TileData second(3, 4);
  makeDistinct(second, 101);
  ASSERT_TRUE(DataController::excSqlVec({MapManager::getUpdateTileDataSql(second, false, 6)}));
  EXPECT_EQ(storedTileRow(), expectedRow(101, 6));

  TileData empty(3, 4);
  // The first batch empties the lists of the existing row by update. The second deletes that row
  // before inserting, which keeps the table at the one row storedTileRow expects.
  for (const SqlBatch& write : {SqlBatch{MapManager::getUpdateTileDataSql(empty, false, 0)},
                                SqlBatch{{"delete from tile_data;", {}}, MapManager::getInsertTileDataSql(empty, false, 0)}}) {
    ASSERT_TRUE(DataController::excSqlVec(write));
    const auto stored = storedTileRow();
    for (const char* list : {"mapObjectID", "triggerObjectID", "relatedCoordinates"}) {
      EXPECT_EQ(stored.count(list) ? stored.at(list) : "<absent>", "0") << write.back().sql << " " << list;
    }
  }
  // Equal text for tiles with different contents shows that the values are bound separately and
  // not written into the statement. The flag does change the text, as true selects tile_data_temp.
  EXPECT_EQ(MapManager::getInsertTileDataSql(empty, false, 0).sql, MapManager::getInsertTileDataSql(first, false, 5).sql);
  EXPECT_EQ(MapManager::getUpdateTileDataSql(empty, true, 0).sql, MapManager::getUpdateTileDataSql(second, true, 6).sql);
  EXPECT_NE(MapManager::getInsertTileDataSql(empty, true, 0).sql.find("tile_data_temp("), std::string::npos);
}

TEST_F(FloorTablesTest, RowsReadBackInTheirStoredForms)
{
  MapData* data = makeFloor(4, 4, TILE_GROUND);
  // Fractions are cut towards zero, so 2.9 is stored as 2 and -1.5 as -1; rounding down would give
  // -2.
  data->backRoomEntrance = cocos2d::Vec2(2.9f, -1.5f);
  data->backRoomRect = cocos2d::Rect(1, 2, 3, 4);
  MapConfig config;
  config.hasFishPond = true;
  config.mainDramaID = {110001, 110002};
  // Dropping has to work on a database without these tables, so this runs before createTables.
  EXPECT_TRUE(DataController::excSqlVecNoUseTransaction(MapManager::getDropTablesSql()));  // no tables yet: no error
  MapManager::createTables();
  ASSERT_TRUE(DataController::excSqlVec({MapManager::getInsertMapSql(*data, false, 23), MapManager::getInsertMapConfigSql(config, 23),
                                         MapManager::getInsertTileDataSql(*data->tileAt(1, 1), false, 0)}));
  const auto mapRows = DataController::selectExc({"select * from map;", {}}, "VornMaster.db");
  ASSERT_EQ(mapRows.size(), 1u);
  EXPECT_EQ(mapRows[0].at("backRoomEntrance"), "(2,-1)");
  EXPECT_EQ(mapRows[0].at("backRoomRect"), "(1,2,3,4)");
  EXPECT_EQ(mapRows[0].at("width"), "4");
  const auto configRows = DataController::selectExc({"select * from map_config;", {}}, "VornMaster.db");
  EXPECT_EQ(configRows.at(0).at("hasFishPond"), "1");
  // The value alone reads back as the text 1 whatever its type, so the database is asked for the
  // type it stored.
  const auto fishPondType = DataController::selectExc({"select typeof(hasFishPond) as t from map_config;", {}}, "VornMaster.db");
  EXPECT_EQ(fishPondType.at(0).at("t"), "text") << "the column keeps its text type";
  EXPECT_EQ(configRows.at(0).at("mainDramaID"), "110001,110002");
  const auto tileRows = DataController::selectExc({"select * from tile_data;", {}}, "VornMaster.db");
  EXPECT_EQ(tileRows.at(0).at("mapObjectID"), "0");
  EXPECT_EQ(tileRows.at(0).at("triggerObjectID"), "0");
  EXPECT_EQ(tileRows.at(0).at("belong"), "0");
}
