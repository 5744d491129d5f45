// Fixture tables from tests/data/pools ahead of every other search path, a seeded random source
// and, where a test needs one, a real keyed save database in the private data folder.
#pragma once

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace poolstest {

class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    const char* data = std::getenv("VORN_TEST_DATA");
    ASSERT_NE(data, nullptr);
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(data) + "/pools", true);
    RandomSource::getInstance()->seed(20261218);
    GameWiring::installBasics();
  }

  static GameController* game() { return GameController::getInstance(); }

  static void makeFreshSave()
  {
    std::filesystem::remove(DataController::getSavePath());
    EXPECT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    game()->initRootTable();
    game()->createDefaultTable();
    game()->updateTable();
  }

  static std::string queryValue(const std::string& sql)
  {
    EXPECT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
    const auto rows = DBUtil::searchData({sql, {}});
    DBUtil::closeDB();
    return rows.empty() ? std::string() : rows.front().begin()->second;
  }

  static bool execute(const std::string& sql) { return DataController::excSqlVec({{sql, {}}}); }
};

}  // namespace poolstest
