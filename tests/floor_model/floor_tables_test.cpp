#include "FloorModelTestSupport.h"

#include "data/DataController.h"

#include <algorithm>

namespace {

SqlValue valueOf(const SqlStatement& statement, const std::string& column)
{
  // Column names sit between the first "(" and ")" of an insert.
  const size_t open = statement.sql.find('(');
  const std::string names = statement.sql.substr(open + 1, statement.sql.find(')') - open - 1);
  std::vector<std::string> columns;
  size_t start = 0;
  for (size_t comma = names.find(','); ; comma = names.find(',', start)) {
    columns.push_back(names.substr(start, comma - start));
    if (comma == std::string::npos) {
      break;
    }
    start = comma + 1;
  }
  const auto it = std::find(columns.begin(), columns.end(), column);
  return it == columns.end() ? SqlValue(std::string("<absent>")) : statement.values.at(static_cast<size_t>(it - columns.begin()));
}

} // namespace

TEST(FloorTables, TileInsertLeavesEmptyListsToTheirDefaultAndUpdateWritesZero)
{
  TileData tile(3, 4);
  tile.type = TILE_GROUND;
  const SqlStatement insert = MapManager::getInsertTileDataSql(tile, false, 0);
  EXPECT_EQ(insert.sql.find("mapObjectID"), std::string::npos);
  EXPECT_EQ(insert.sql.find("relatedCoordinates"), std::string::npos);
  EXPECT_EQ(std::get<long long>(valueOf(insert, "belong")), 0);
  tile.mapObjectID = {12, 7, 300};
  tile.relatedCoordinates = {{3, 4}, {5, 6}};
  const SqlStatement withLists = MapManager::getInsertTileDataSql(tile, false, 0);
  EXPECT_EQ(std::get<std::string>(valueOf(withLists, "mapObjectID")), "12,7,300");
  EXPECT_EQ(std::get<std::string>(valueOf(withLists, "relatedCoordinates")), "(3,4)|(5,6)");
  tile.mapObjectID.clear();
  const SqlStatement update = MapManager::getUpdateTileDataSql(tile, false, 0);
  EXPECT_NE(update.sql.find("mapObjectID=?"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(update.values.at(5)), "0");
  EXPECT_EQ(update.values.back(), SqlValue(4LL));
}

class FloorTablesTest : public FloorModelTest {};

TEST_F(FloorTablesTest, RowsReadBackInTheirStoredForms)
{
  MapData* data = makeFloor(4, 4, TILE_GROUND);
  data->backRoomEntrance = cocos2d::Vec2(2.9f, -1.5f);
  data->backRoomRect = cocos2d::Rect(1, 2, 3, 4);
  MapConfig config;
  config.hasFishPond = true;
  config.mainDramaID = {110001, 110002};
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
  EXPECT_EQ(configRows.at(0).at("mainDramaID"), "110001,110002");
  const auto tileRows = DataController::selectExc({"select * from tile_data;", {}}, "VornMaster.db");
  EXPECT_EQ(tileRows.at(0).at("mapObjectID"), "0");
  EXPECT_EQ(tileRows.at(0).at("triggerObjectID"), "0");
  EXPECT_EQ(tileRows.at(0).at("belong"), "0");
}
