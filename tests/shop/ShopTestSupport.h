// A fresh town save with an empty bag and known balances, and readers of the saved rows.
#pragma once

#include "../support/FreshGameTables.h"

#include "app/GameWiring.h"
#include "services/AnalyticsSink.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsRun.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace shoptest {

constexpr int kPotion = 90001;   // item, sells for 5
constexpr int kScroll = 90003;   // item
constexpr int kSword = 10001;    // equipment of quality 3, sells for 15
constexpr int kDagger = 10000;   // equipment of quality 1: rubbish
constexpr int kStone = 90014;    // item type 600: traded for soul fire
constexpr int kShopkeeper = 6001;

// The managers behind game(), bag() and shops() are singletons that outlive a case, so SetUp must
// reset whatever a case may change in them. The owned and balance helpers ask those live objects,
// while the query and stored ones read the database, which lets a case tell a change in memory
// from one that was saved.
class ShopTest : public ::testing::Test {
 protected:
  // The engine runs for every case: goods and labels need its director and files.
  cocos2d::testing::TestDriver driver;

  void SetUp() override
  {
    openFreshGameTables();
    // A fixed seed makes the random draws repeat from run to run.
    RandomSource::getInstance()->seed(37);
    game()->setWhriteToDb(true);
    // A dream-run case switches these two and restores them on its last lines, which a failed
    // ASSERT skips, so they are set again here.
    game()->setUseTempTable(false);
    game()->setChooseVornMode(1);
    game()->setBagPageCount(2);
    HeroRecords::createTables();
    // A failed ASSERT leaves only this function: a derived SetUp goes on after its call, but
    // GoogleTest then skips the case's body.
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));
    setBalances(0, 0, 0, 0);
    // No stock of an earlier case is left.
    shops()->loadShop(-1);
    shops()->dropAllShopTables();
    DataController::setShopRefreshNumber(0);
  }

  static GameController* game() { return GameController::getInstance(); }
  static EquipmentManager* bag() { return EquipmentManager::getInstance(); }
  static VornShopManager* shops() { return VornShopManager::getInstance(); }

  static void setBalances(int gold, int diamonds, int dreamCrystals, int soulFire)
  {
    // The game offers adders, so each balance is reached by its difference: from 40 gold, asking
    // for 100 adds 60 and asking for 0 adds -40. The 1 is fixed, whatever mode is chosen.
    game()->addGold(1, gold - game()->getGold(1));
    game()->addDiamond(diamonds - game()->getDiamond("VornMaster.db"));
    game()->addDreamScore(dreamCrystals - game()->getDreamScore());
    game()->addSoulCurrency(1, soulFire - game()->getSoulCurrency(1));
  }
  static int diamonds() { return game()->getDiamond("VornMaster.db"); }

  static GoodsData* add(int goodsId, int count = 1)
  {
    GoodsData* made = bag()->createGoodsData(1, goodsId, true, false);
    EXPECT_NE(made, nullptr) << goodsId;
    if (!made) return nullptr;
    made->setHaveNumRaw(count);
    EXPECT_TRUE(bag()->addGoods(1, made, true)) << goodsId;
    // Returns the goods looked up in the bag, not the object made above. After a failed addGoods
    // this may be an older goods of the same id, or null.
    return owned(goodsId);
  }
  // The newest bag goods of an id.
  static GoodsData* owned(int goodsId)
  {
    GoodsData* newest = nullptr;
    for (GoodsData* goods : bag()->getGoodsVec(1000)) {
      // The highest have id counts as the newest; null if the bag has none.
      if (goods->getGoodsId() == goodsId && (!newest || goods->getHaveId() > newest->getHaveId())) newest = goods;
    }
    return newest;
  }
  static int ownedCount(int goodsId)
  {
    int count = 0;
    for (GoodsData* goods : bag()->getGoodsVec(1000)) {
      // Units, not entries: one stack of 5 potions counts 5.
      if (goods->getGoodsId() == goodsId) count += goods->getHaveNum();
    }
    return count;
  }

  static std::string query(const std::string& sql)
  {
    if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return std::string();
    const auto rows = DBUtil::searchData({sql, {}});
    DBUtil::closeDB();
    // Takes a single value from the first row, so the sql should select one column. No row gives
    // an empty string, as does a failed open.
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
  }
  // An empty result also becomes 0, so 0 alone does not prove that a row exists.
  static int queryInt(const std::string& sql) { return std::atoi(query(sql).c_str()); }
  // Stored units of a goods id in the bag's goods tables.
  static int storedBagCount(int goodsId)
  {
    // Items stack in have_num, while equipment has one row per piece. The coalesce turns the NULL
    // sum of no rows into 0.
    return queryInt("select coalesce(sum(have_num), 0) from item_base2 where goods_id = " + std::to_string(goodsId)) +
           queryInt("select count(*) from equip_base2 where goods_id = " + std::to_string(goodsId));
  }
  static int storedGold() { return queryInt("select _gold from table_GameController where _id = 1"); }
  static int storedDiamonds() { return queryInt("select _gems from table_root_table"); }
};

// The analytics' "use" lines as "item amount price".
inline std::vector<std::string> purchaseEvents()
{
  std::vector<std::string> events;
  // A missing file yields no events. Nothing is cleared here, so a case that needs only its own
  // events removes the file first.
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    // The checks run left to right, so "call" is read only once it is known to exist.
    if (d.HasParseError() || !d.HasMember("call") || std::string(d["call"].GetString()) != "use") continue;
    const auto& p = d["properties"];
    // The cast drops the price's fraction: 2 units at 4.0 end in "2 4".
    events.push_back(std::string(p["item"].GetString()) + " " + std::to_string(p["amount"].GetInt64()) + " " +
                     std::to_string(static_cast<int>(p["price"].GetDouble())));
  }
  return events;
}

}  // namespace shoptest
