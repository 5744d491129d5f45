// A fresh save with the ghost island's tables, small level and drop tables, a seeded random source
// and a server time, and helpers to read the save.
#pragma once

#include "../support/FreshGameTables.h"

#include "app/GameWiring.h"
#include "app/GhostWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/GoodsRun.h"
#include "ghost/GhostVornManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace ghosttest {

// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;
constexpr long long kDay = 86400;

inline cocos2d::ValueMap entry(std::initializer_list<std::pair<const char*, cocos2d::Value>> fields)
{
  cocos2d::ValueMap map;
  for (const auto& [key, value] : fields) map[key] = value;
  return map;
}

// Difficulty 1: three levels among 5201, 5001, 5002; difficulty 2: four levels among two bosses.
inline cocos2d::ValueMap levelTable()
{
  cocos2d::ValueMap table;
  table["1"] = entry({{"levelNum", cocos2d::Value(3)}, {"BossID", cocos2d::Value("5201;5001;5002")},
                      {"rewaradAdd", cocos2d::Value("0;10;20;30")}, {"dropID", cocos2d::Value("7;8")},
                      {"dropProb", cocos2d::Value("0;1")}, {"rewardID", cocos2d::Value("93001;93028")},
                      {"rewardNum", cocos2d::Value("5,5;3,1")}});
  table["2"] = entry({{"levelNum", cocos2d::Value(4)}, {"BossID", cocos2d::Value("5001;5002")},
                      {"rewaradAdd", cocos2d::Value("5;15")}, {"dropID", cocos2d::Value("")},
                      {"dropProb", cocos2d::Value("")}, {"rewardID", cocos2d::Value("93001")},
                      {"rewardNum", cocos2d::Value("10,20")}});
  return table;
}

// Drop 8 always gives two of 10001 (the second goods, the only weight); drop 7 is never drawn.
inline cocos2d::ValueMap dropTable()
{
  cocos2d::ValueMap table;
  table["7"] = entry({{"goodsID", cocos2d::Value("90001")}, {"goodsNum", cocos2d::Value("1")}, {"goodsProb", cocos2d::Value("1")}});
  table["8"] = entry({{"goodsID", cocos2d::Value("90002;10001")}, {"goodsNum", cocos2d::Value("4;2")},
                      {"goodsProb", cocos2d::Value("0;5")}});
  return table;
}

inline cocos2d::Node* findUnder(cocos2d::Node* root, const std::string& name)
{
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  for (cocos2d::Node* child : root->getChildren()) {
    if (cocos2d::Node* found = findUnder(child, name)) return found;
  }
  return nullptr;
}

// Presses a named, enabled menu item under the node as a tap on it would.
inline bool pressItem(cocos2d::Node* root, const std::string& name)
{
  auto* item = dynamic_cast<cocos2d::MenuItem*>(findUnder(root, name));
  if (!item || !item->isEnabled()) return false;
  item->activate();
  return true;
}

// A number the save holds ("select ..."); 0 when the query gives nothing.
inline long long savedInt(const std::string& sql)
{
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return 0;
  const auto rows = DBUtil::searchData({sql, {}});
  DBUtil::closeDB();
  return rows.empty() || rows.front().empty() ? 0 : std::atoll(rows.front().begin()->second.c_str());
}

// The save a ghost test plays on: written at once, normal mode, two bag pages, the hero's and the
// goods' tables, a seeded random source.
inline void prepareGhostSave()
{
  RandomSource::getInstance()->seed(79);
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(true);
  game->setUseTempTable(false);
  game->setChooseVornMode(1);
  game->setBagPageCount(2);
  HeroRecords::createTables();
  ASSERT_TRUE(goodsrun::openTables());
  HeroRecords::loadForTown();
}

class GhostTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    GameWiring::installBasics();  // the launch's links, the goods model among them
    prepareGhostSave();
    GhostVornManager::purgeInstance();
    ghosts()->setConfigs(levelTable(), dropTable());
    ASSERT_TRUE(ghosts()->createTable());
    ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
    setGhostDifficulty(1);
    DataController::setNetWorkTime(kNoon);
  }
  void TearDown() override { GhostVornManager::purgeInstance(); }

  static GameController* game() { return GameController::getInstance(); }
  static GhostVornManager* ghosts() { return GhostVornManager::getInstance(); }

  // Normal mode, difficulty 1, deepest floor 20 g - 19: ghost difficulty g.
  static void setGhostDifficulty(int g)
  {
    game()->setUnlockDifficulty(1, 1);
    game()->setMaxFloor(1, 20 * g - 19, 1);
  }

};

}  // namespace ghosttest
