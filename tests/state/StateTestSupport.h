// Helpers for tests that use the real keyed save database in the private data folder.
#pragma once

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace statetest {

// The fixture tables of tests/data/<folder> come before the game's, and the English texts are
// found; each folder is added once a process.
inline void useFixtureFolder(const std::string& folder)
{
  static std::set<std::string> added;
  if (added.empty()) {
    cocos2d::FileUtils::getInstance()->addSearchPath("ResourcesEN");
  }
  if (added.insert(folder).second) {
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/" + folder, true);
  }
}

inline std::string savePath()
{
  return DataController::getSavePath();
}

inline std::string fileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs statements on a file without the game's key (plain, or keyed with another key).
inline int rawExec(const std::string& path, const std::string& sql, const std::string& key = "")
{
  DBUtil::closeAll();  // the game's kept connection holds its file exclusively
  sqlite3* db = nullptr;
  int rc = sqlite3_open(path.c_str(), &db);
  if (rc == SQLITE_OK && !key.empty()) {
    rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return rc;
}

// One value through the game's keyed connection; "" when there is none.
inline std::string queryValue(const std::string& sql, const std::string& path = savePath())
{
  EXPECT_EQ(DBUtil::initDB(path), DBUtil::OK);
  const auto rows = DBUtil::searchData({sql, {}});
  DBUtil::closeDB();
  return rows.empty() ? std::string() : rows.front().begin()->second;
}

inline int columnCount(const std::string& table)
{
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  const int count = DBUtil::getDataCount({"select count(*) from pragma_table_info(?)", {table}});
  DBUtil::closeDB();
  return count;
}

// Every test starts from no save, no settings and the game state in town.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::filesystem::remove(savePath());
    cocos2d::UserDefault::destroyInstance();
    std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath());
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
    GameWiring::installBasics();
  }

  static GameController* game() { return GameController::getInstance(); }

  // A keyed save as a first start leaves it: both builders and the upgrade.
  static void makeFreshSave()
  {
    EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
    game()->initRootTable();
    game()->createDefaultTable();
    game()->updateTable();
  }
};

} // namespace statetest
