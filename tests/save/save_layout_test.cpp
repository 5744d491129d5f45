// A new save's game-state tables are made at their current layout, with no column upgrade; an
// old save's tables, as the builders of earlier versions left them, reach the same layout by the
// upgrade. A fresh launch logs no database failure.
#include "SaveSafetySupport.h"

#include "app/SaveUpgrade.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAtLaunch.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace savesafety;
using namespace GameColumns;

namespace {

const std::string kTwin = std::string(TABLE_GAME_CONTROLLER) + "_temp";

// The columns earlier builders left out: only the upgrade gives them.
const std::set<std::string> kRootUpgradeOnly = {COL_NAME_IS_IN_BLACKLIST, COL_NAME_IS_REFILL_GIFT_PACK,
                                                COL_NAME_RECHARGE_CUMULATIVE_AMOUNT, COL_NAME_IS_REFILL_GIFT_PACK_TWO,
                                                COL_NAME_IS_NEW_VERSION, COL_NAME_IS_NEW_VERSION_PAYED};
const std::set<std::string> kGameUpgradeOnly = {
    _maxFloor_diffculty3, _maxFloor_diffculty4, _checkPoint_3, _checkPoint_4, COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3,
    COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY1, COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY2, COL_NAME_CHOOSE_DIFFICULTY_DREAM,
    COL_NAME_UNLOCK_DIFFICULTY_DREAM, COL_NAME_FINISH_DIFFICULTY_DREAM, COL_NAME_CHOOSE_VORN_MODE,
    COL_NAME_UNLOCK_VORN_MODE, COL_NAME_GOLD_DREAM, COL_NAME_DREAM_ISSUCCESS_TO_TOWN, COL_NAME_NEED_SHOW_DREAM_GAMEOVER,
    COL_NAME_REACH_DREAMLAND_FLOOR, COL_NAME_COMPLETE_DREAMLAND_FLOOR, COL_NAME_DREAM_SHOP_TIME, COL_NAME_EQUIP_ID,
    COL_NAME_SAVE_EQUIPMENTS_ID_DREAM, COL_NAME_REACH_ENDLESSLAND_FLOOR, COL_NAME_GOLD_ENDLESS,
    COL_NAME_NEED_SHOW_ENDLESS_GAMEOVER, COL_NAME_SAVE_EQUIPMENTS_ID_ENDLESS, COL_NAME_PELMORA_INVESTIGATION};

// Every column of a table in order: name, type, default and key, as the library reports them.
std::vector<std::string> layoutOf(const std::string& table)
{
  std::vector<std::string> columns;
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    for (const auto& row : DBUtil::searchData({"select * from pragma_table_info(?) order by cid", {table}})) {
      columns.push_back(row.at("name") + " " + row.at("type") + " default=" + row.at("dflt_value") + " pk=" + row.at("pk"));
    }
  }
  DBUtil::closeDB();
  return columns;
}

std::string nameOf(const std::string& column)
{
  return column.substr(0, column.find(' '));
}

// An earlier version's table: the current layout without the upgrade-only columns and, as the
// builders wrote them, without defaults; one row of non-default values.
void makeOldTable(const std::string& table, const std::vector<std::string>& current, const std::set<std::string>& upgradeOnly)
{
  std::string create = "create table " + table + "(";
  std::string names;
  std::string values;
  for (const std::string& column : current) {
    const std::string name = nameOf(column);
    if (upgradeOnly.count(name)) continue;
    EXPECT_NE(column.find("default= "), std::string::npos) << "a builder column has no default: " << column;
    const std::string type = column.substr(name.size() + 1, column.find(" default=") - name.size() - 1);
    create += (names.empty() ? "" : ", ") + name + " " + type;
    names += (names.empty() ? "" : ", ") + name;
    values += values.empty() ? "7" : ", 7";
  }
  ASSERT_TRUE(DataController::excSqlVec({{"drop table " + table, {}},
                                         {create + ")", {}},
                                         {"insert into " + table + " (" + names + ") values (" + values + ")", {}}}));
}

TEST(SaveLayout, ANewSaveIsMadeAtTheLayoutAnOldOneIsUpgradedTo)
{
  removeSaveFiles();
  test_support::LogCapture log;
  // A first launch in the game's order, the upgrade looked at on its own.
  ASSERT_TRUE(SaveAtLaunch::setUp());
  GameController* game = GameController::getInstance();
  EXPECT_EQ(game->getVersion(kSaveDatabaseName), "") << "the old-save migration's read finds no version";
  game->initRootTable();
  ASSERT_TRUE(SaveUpgrade::isFirstGame());
  for (int step = 1; step <= 3; ++step) SaveUpgrade::createFirstGameTables(step);
  // The daily lamp's table is there, unlit, before its screen ever opens.
  EXPECT_EQ(queryValue("select count(*) || '/' || max(_lampSignNum) || '/' || max(_lampType) from lamp_Task"), "1/0/0");
  const long commits = DBUtil::commitCount();
  EXPECT_TRUE(game->updateTable());
  EXPECT_EQ(DBUtil::commitCount(), commits) << "a new save needs no column upgrade: not one write";
  SaveUpgrade::upgradeSave("9.0.0");
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("插入记录失败"), std::string::npos) << "a fresh launch logs a database failure: " << line;
    EXPECT_EQ(line.find("查询失败"), std::string::npos) << "a fresh launch logs a database failure: " << line;
  }
  const auto root = layoutOf(TABLE_ROOT);
  const auto main = layoutOf(TABLE_GAME_CONTROLLER);
  const auto twin = layoutOf(kTwin);
  EXPECT_EQ(root.size(), 17u);
  EXPECT_EQ(main.size(), 108u);
  EXPECT_EQ(twin.size(), 107u) << "the twin lacks only the main table's own column";

  makeOldTable(TABLE_ROOT, root, kRootUpgradeOnly);
  makeOldTable(TABLE_GAME_CONTROLLER, main, kGameUpgradeOnly);
  makeOldTable(kTwin, twin, kGameUpgradeOnly);
  ASSERT_EQ(layoutOf(TABLE_GAME_CONTROLLER).size(), 83u);
  ASSERT_EQ(layoutOf(kTwin).size(), 83u);
  ASSERT_EQ(layoutOf(TABLE_ROOT).size(), 11u);
  EXPECT_TRUE(GameController::getInstance()->updateTable());
  EXPECT_EQ(layoutOf(TABLE_ROOT), root);
  EXPECT_EQ(layoutOf(TABLE_GAME_CONTROLLER), main);
  EXPECT_EQ(layoutOf(kTwin), twin);
  // The old row keeps its values and takes each added column's default.
  EXPECT_EQ(queryValue(std::string("select _gold from ") + TABLE_GAME_CONTROLLER), "7");
  EXPECT_EQ(queryValue(std::string("select COL_NAME_GOLD_DREAM from ") + TABLE_GAME_CONTROLLER), "300");
  EXPECT_EQ(queryValue("select COL_NAME_DREAM_SHOP_TIME from " + kTwin), "1400000000");
  // The third difficulty's deepest visited floor starts at 1, in the main table and its twin.
  EXPECT_EQ(queryValue(std::string("select COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3 from ") + TABLE_GAME_CONTROLLER), "1");
  EXPECT_EQ(queryValue("select COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3 from " + kTwin), "1");
  EXPECT_EQ(queryValue(std::string("select COL_NAME_IS_IN_BLACKLIST from ") + TABLE_ROOT), "0");
  removeSaveFiles();
}

}  // namespace
