// A fresh keyed save with the goods tables of the game's content, a seeded random source and a
// goods manager loaded for mode 1 in town.
#pragma once

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace itemstest {

constexpr int kTownScene = 1;

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The English text table, so that goods texts read as the player sees them.
    if (const char* generated = std::getenv("VORN_GENERATED_RESOURCES")) {
      cocos2d::FileUtils::getInstance()->addSearchPath(std::string(generated) + "/ResourcesEN", true);
    }
    RandomSource::getInstance()->seed(20261219);
    GameWiring::installBasics();
    std::filesystem::remove(DataController::getSavePath());
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
    game()->initRootTable();
    game()->createDefaultTable();
    game()->updateTable();
    game()->setLocation(kTownScene);
    game()->setBagPageCount(2);
    game()->setWarehousePageCount(2);
    manager()->setUseTempTable(false);
    manager()->setWhriteToDb(true);
    manager()->setSuitStateLink(nullptr);
    ASSERT_TRUE(manager()->createTables());
    manager()->updateData(1, false);
  }

  static GameController* game() { return GameController::getInstance(); }
  static EquipmentManager* manager() { return EquipmentManager::getInstance(); }

  static std::string queryValue(const std::string& sql)
  {
    if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return std::string();
    const auto rows = DBUtil::searchData({sql, {}});
    DBUtil::closeDB();
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
  }
  static int queryInt(const std::string& sql) { return std::atoi(queryValue(sql).c_str()); }

  // A template of a goods id with a count, as the award pools and shops make them.
  static GoodsData* goodsOf(int goodsId, int count = 1, bool goldPoint = false)
  {
    GoodsData* goods = manager()->createGoodsData(1, goodsId, true, false);
    if (goods) {
      goods->setHaveNumRaw(count);
      goods->setGoldPoint(goldPoint);
    }
    return goods;
  }
  static bool add(int goodsId, int count = 1, bool goldPoint = false)
  {
    return manager()->addGoods(1, goodsOf(goodsId, count, goldPoint), true);
  }
  static int bagSize() { return static_cast<int>(manager()->getGoodsVec(1000).size()); }
};

}  // namespace itemstest
