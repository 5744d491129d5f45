// The shops' stocks: what each draws from its table, what it stores and what a reload gives back.
#include "ShopTestSupport.h"

#include "app/TaskWiring.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "dungeon/runtime/GameLogic.h"
#include "shop/ShopIds.h"

#include <algorithm>
#include <map>

using namespace shoptest;

namespace {

class ShopStockTest : public ShopTest {};

std::vector<int> idsOf(const ShopStock& stock)
{
  std::vector<int> ids;
  for (GoodsData* goods : stock.goods) ids.push_back(goods->getGoodsId());
  return ids;
}

TEST(ShopStockRules, CampBucketsAndPointStagesFollowTheDeepestFloor)
{
  struct Bucket {
    int floor, bucket;
  };
  for (const Bucket& c : {Bucket{0, 0}, Bucket{1, 0}, Bucket{10, 0}, Bucket{11, 1}, Bucket{21, 2}}) {
    EXPECT_EQ(VornShopManager::campBucket(c.floor), c.bucket) << c.floor;
  }
  struct Stages {
    int difficulty, floor, stages;
  };
  // Difficulty 3 opens 6 stages, each 20 floors one more.
  // Difficulty 0 opens none like 1; any value past 4 opens one like 2.
  for (const Stages& c : {Stages{3, 45, 8}, Stages{1, 19, 0}, Stages{1, 20, 1}, Stages{2, 0, 1}, Stages{4, 40, 13},
                          Stages{0, 20, 1}, Stages{5, 20, 2}}) {
    EXPECT_EQ(VornShopManager::pointStages(c.difficulty, c.floor), c.stages) << c.difficulty << "/" << c.floor;
  }
}

TEST_F(ShopStockTest, EachStockSortsByItsOwnKeys)
{
  struct Made {
    int goodsId, price, diamond, stage;
  };
  // Fills a stock with fresh goods and answers them in the order made.
  const auto fill = [](ShopStock& stock, const std::vector<Made>& list) {
    stock.clear();
    std::vector<GoodsData*> made;
    for (const Made& m : list) {
      GoodsData* goods = bag()->createGoodsData(1, m.goodsId, true, false);
      EXPECT_NE(goods, nullptr) << m.goodsId;
      if (!goods) continue;
      goods->price = m.price;
      stock.goods.pushBack(goods);
      stock.priceOf(goods).diamond = m.diamond;
      stock.priceOf(goods).stage = m.stage;
      made.push_back(goods);
    }
    return made;
  };
  const auto order = [](const ShopStock& stock) {
    return std::vector<GoodsData*>(stock.goods.begin(), stock.goods.end());
  };
  // Dungeon: goods type (equipment first), then id, then diamonds, then gold.
  std::vector<GoodsData*> d = fill(shops()->getGoodsList(), {{90002, 0, 5, 0}, {90001, 0, 9, 0}, {90001, 7, 3, 0},
                                                             {90001, 2, 3, 0}, {210005, 0, 0, 0}});
  ASSERT_EQ(d.size(), 5u);
  ASSERT_EQ(d[4]->getGoodsKind(), 0);
  ASSERT_NE(d[0]->getGoodsKind(), 0);
  shops()->sortShop();
  EXPECT_EQ(order(shops()->getGoodsList()), (std::vector<GoodsData*>{d[4], d[3], d[2], d[1], d[0]}));
  // Camp: the diamond-only goods (gold price 0 or less) first, then by id; a price of 1 is gold.
  std::vector<GoodsData*> c = fill(shops()->getCampGoodsList(), {{90004, 1, 0, 0}, {90001, 10, 0, 0}, {90003, -1, 5, 0},
                                                                 {90002, 0, 5, 0}});
  ASSERT_EQ(c.size(), 4u);
  shops()->sortCampShop();
  EXPECT_EQ(order(shops()->getCampGoodsList()), (std::vector<GoodsData*>{c[3], c[2], c[1], c[0]}));
  // Point: the stage first, then the diamond-only goods, then by id.
  std::vector<GoodsData*> p = fill(shops()->getPointGoodsList(), {{90001, 0, 0, 2}, {90001, 5, 0, 1}, {90003, 0, 0, 1},
                                                                  {90002, 0, 0, 1}});
  ASSERT_EQ(p.size(), 4u);
  shops()->sortPointShop();
  EXPECT_EQ(order(shops()->getPointGoodsList()), (std::vector<GoodsData*>{p[3], p[2], p[1], p[0]}));
  for (ShopStock* stock : {&shops()->getGoodsList(), &shops()->getCampGoodsList(), &shops()->getPointGoodsList()}) {
    stock->clear();
  }
}

TEST_F(ShopStockTest, TheDungeonStockSkipsItsBannedGoodsAndIsSharedByTheFloorsKeepers)
{
  shops()->loadShop(kShopkeeper);
  const std::vector<int> first = idsOf(shops()->getGoodsList());
  // The keeper's table lists 90230, which never reaches a stock.
  EXPECT_EQ(std::count(first.begin(), first.end(), shop::kSkippedDungeonGoods), 0);
  EXPECT_EQ(first.size(), 5u);
  // Goods kind orders the stock: equipment (kind 0) leads.
  EXPECT_EQ(first.front(), kSword);
  EXPECT_EQ(queryInt("select count(*) from vorn_shop"), 5);
  EXPECT_EQ(queryInt("select diamond from vorn_shop where goods_id = 10001"), 30);
  EXPECT_EQ(shops()->getGoodsList().goods.at(0)->getDiamondPrice(), 30) << "the goods carries its diamond price";
  // A second keeper of the floor shows the same goods, the same objects' ids.
  const int swordId = shops()->getGoodsList().goods.at(0)->getHaveId();
  shops()->loadShop(6002);
  EXPECT_EQ(idsOf(shops()->getGoodsList()), first);
  EXPECT_EQ(shops()->getGoodsList().goods.at(0)->getHaveId(), swordId);
  ASSERT_NE(shops()->getGoodsList().findPrice(shops()->getGoodsList().goods.at(0)), nullptr);
  EXPECT_EQ(shops()->getGoodsList().findPrice(shops()->getGoodsList().goods.at(0))->diamond, 30) << "the price comes back";
  EXPECT_EQ(shops()->getGoodsList().goods.at(0)->getDiamondPrice(), 30);
  // Leaving the floor discards it; the next keeper draws anew.
  shops()->loadShop(-1);
  EXPECT_FALSE(DataController::tableIsExist("vorn_shop"));
  shops()->loadShop(6002);
  EXPECT_NE(shops()->getGoodsList().goods.at(0)->getHaveId(), swordId);
}

// The game writing all its managers' data (as when it goes to the background in a run) writes the
// floor's stock back, but only a stock this floor has shown: one a former launch left in its table
// and nobody has read yet keeps its rows.
TEST_F(ShopStockTest, WritingAllTheGamesDataWritesBackOnlyAStockTheFloorHasShown)
{
  TaskWiring::setUpTable();  // the launch's task table: all the game's data writes the tasks too
  shops()->loadShop(kShopkeeper);
  ASSERT_FALSE(shops()->getGoodsList().goods.empty());
  GoodsData* first = shops()->getGoodsList().goods.at(0);
  const std::string row = " from vorn_shop where id = " + std::to_string(first->getHaveId());
  first->setHaveNumRaw(first->getHaveNum() + 4);
  (void)GameLogic::getInstance()->commitAllDataToDb(0);
  EXPECT_EQ(queryInt("select have_num" + row), first->getHaveNum());
  EXPECT_EQ(queryInt("select count(*) from vorn_shop"), static_cast<int>(shops()->getGoodsList().goods.size()));
  // Left by the floor, then a table as a killed launch leaves it, not read in this one.
  shops()->loadShop(-1);
  ASSERT_TRUE(DataController::excSqlVec({{"create table vorn_shop (id integer primary key, goods_id integer, "
                                          "have_num integer, diamond integer default 0)", {}},
                                         {"insert into vorn_shop values (7001, 10001, 2, 30)", {}}}));
  (void)GameLogic::getInstance()->commitAllDataToDb(0);
  EXPECT_EQ(queryInt("select have_num from vorn_shop where id = 7001"), 2) << "the unread stock keeps its row";
  shops()->loadShop(-1);
}

// Modes 4 and 5 keep no goods records: a reload makes each row a new goods carrying the row's id.
TEST_F(ShopStockTest, WithoutKeptGoodsAReloadMakesEachRowAnewWithItsId)
{
  game()->setChooseVornMode(4);
  const size_t keptBefore = bag()->getShopGoodsList(shop::kDungeonLocation).size();
  shops()->loadShop(kShopkeeper);
  EXPECT_EQ(bag()->getShopGoodsList(shop::kDungeonLocation).size(), keptBefore) << "mode 4 keeps no goods";
  std::map<int, std::pair<int, int>> rows;  // id -> goods id, count
  for (GoodsData* goods : shops()->getGoodsList().goods) rows[goods->getHaveId()] = {goods->getGoodsId(), goods->getHaveNum()};
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(queryInt("select count(*) from vorn_shop"), static_cast<int>(rows.size()));
  shops()->loadShopFromTable();
  std::map<int, std::pair<int, int>> reloaded;
  for (GoodsData* goods : shops()->getGoodsList().goods) reloaded[goods->getHaveId()] = {goods->getGoodsId(), goods->getHaveNum()};
  EXPECT_EQ(reloaded, rows);
  shops()->loadShop(-1);
  game()->setChooseVornMode(1);
}

TEST_F(ShopStockTest, ADungeonShopRowOutOfRangeIsLeftOutByName)
{
  // The keeper's hand-made rows: a whole one, then a count of -3, a price of -10 diamonds, one of
  // 2147483647 and a count of 100000 (counts are 1 to 999, diamonds 0 to 100000).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  shops()->loadShop(kShopkeeper);
  EXPECT_EQ(idsOf(shops()->getGoodsList()), std::vector<int>{kPotion});
  EXPECT_EQ(shops()->getGoodsList().goods.at(0)->getHaveNum(), 5);
  for (const char* refused : {"row 6001/2, key num: -3 is outside", "row 6001/3, key gems: -10 is outside",
                              "row 6001/4, key gems: 2147483647 is outside", "row 6001/5, key num: 100000 is outside"}) {
    EXPECT_TRUE(log.contains(std::string("table shopinvorn.plist, ") + refused)) << refused;
  }
  shops()->loadShop(-1);
}

TEST_F(ShopStockTest, TheCampDrawTakesThreeTwoAndTwoDistinctGoodsAndStoresThem)
{
  shops()->createCampShop();
  const ShopStock& camp = shops()->getCampGoodsList();
  ASSERT_EQ(camp.goods.size(), 7u);
  std::set<int> distinct;
  for (GoodsData* goods : camp.goods) distinct.insert(goods->getGoodsId());
  EXPECT_EQ(distinct.size(), 7u);
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 7);
  EXPECT_EQ(queryInt("select count(*) from camp_shop where discount = 10"), 7);
  // Diamond-only goods lead the display order.
  bool seenGold = false;
  for (GoodsData* goods : camp.goods) {
    if (goods->price > 0) seenGold = true;
    EXPECT_FALSE(seenGold && goods->price <= 0) << goods->getGoodsId();
  }
  // A reload finds the same goods with their prices.
  std::vector<std::pair<int, int>> before;
  for (GoodsData* goods : camp.goods) before.push_back({goods->getHaveId(), goods->price});
  shops()->loadCampShopFromTable();
  std::vector<std::pair<int, int>> after;
  for (GoodsData* goods : shops()->getCampGoodsList().goods) after.push_back({goods->getHaveId(), goods->price});
  EXPECT_EQ(after, before);
}

// A bucket whose zones hold 3, 2 and 1 goods: the first two give all theirs, the third logs and gives none.
TEST_F(ShopStockTest, AZoneWithExactlyItsCountGivesThemAllAndAShortOneNone)
{
  test_support::HostileTables zones("camp_zones");
  test_support::LogCapture log;
  shops()->createCampShop();
  std::vector<int> ids = idsOf(shops()->getCampGoodsList());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{10000, 10001, 20001, 30000, 90001}));
  EXPECT_TRUE(log.contains("-----   camp shop config is err  for three"));
  EXPECT_FALSE(log.contains("-----   camp shop config is err  for one"));
  EXPECT_FALSE(log.contains("-----   camp shop config is err  for two"));
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 5);
}

// Without a configuration (a highest difficulty outside 1 to 4) or without the deepest floor's
// bucket (floor 101 falls in bucket 10, past the last) the camp stock is saved empty, silently.
TEST_F(ShopStockTest, ACampWithoutItsConfigurationOrBucketIsSavedEmptyAndSaysNothing)
{
  struct Case {
    int difficulty;
    int floor;
  };
  for (const Case& c : {Case{0, 0}, Case{5, 0}, Case{1, 101}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " floor " << c.floor);
    game()->setUnlockDifficulty(1, c.difficulty);
    if (c.floor) game()->setMaxFloor(1, c.floor, c.difficulty);
    test_support::LogCapture log;
    shops()->createCampShop();
    EXPECT_TRUE(shops()->getCampGoodsList().goods.empty());
    EXPECT_EQ(queryInt("select count(*) from camp_shop"), 0);
    EXPECT_FALSE(log.contains("camp shop config is err"));
  }
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 0, 1);
}

TEST_F(ShopStockTest, ASaleWorksFromTheUndiscountedPriceAndDoesNotCompound)
{
  shops()->createCampShop();
  GoodsData* goods = nullptr;
  for (GoodsData* each : shops()->getCampGoodsList().goods) {
    if (each->price > 0) goods = each;
  }
  ASSERT_NE(goods, nullptr);
  // A known base price: coin 101.
  goods->price = 101;
  shops()->saveCampShop();
  const int haveId = goods->getHaveId();
  shops()->applyCampDiscount(5);
  EXPECT_EQ(queryInt("select coin from camp_shop where id = " + std::to_string(haveId)), 50);  // 101 x 0.5, truncated
  EXPECT_EQ(queryInt("select perDPrice from camp_shop where id = " + std::to_string(haveId)), 101);
  shops()->applyCampDiscount(9);
  EXPECT_EQ(queryInt("select coin from camp_shop where id = " + std::to_string(haveId)), 90);  // 101 x 0.9, not 50 x 0.9
  EXPECT_EQ(queryInt("select discount from camp_shop where id = " + std::to_string(haveId)), 9);
  // Reopening the shop reads the sale back with its base price.
  shops()->loadCampShopFromTable();
  const ShopStock& camp = shops()->getCampGoodsList();
  const auto reloaded = std::find_if(camp.goods.begin(), camp.goods.end(), [&](GoodsData* g) { return g->getHaveId() == haveId; });
  ASSERT_NE(reloaded, camp.goods.end());
  EXPECT_EQ((*reloaded)->price, 90);
  ASSERT_NE(camp.findPrice(*reloaded), nullptr);
  EXPECT_EQ(camp.findPrice(*reloaded)->discount, 9);
  EXPECT_EQ(camp.findPrice(*reloaded)->perDPrice, 101);
}

TEST_F(ShopStockTest, ASaleWithoutACampTableLeavesTheCampStockAsItIs)
{
  shops()->createCampShop();
  const std::vector<int> before = idsOf(shops()->getCampGoodsList());
  ASSERT_FALSE(before.empty());
  std::vector<int> prices;
  for (GoodsData* goods : shops()->getCampGoodsList().goods) prices.push_back(goods->price);
  ASSERT_TRUE(DataController::excSqlVecNoUseTransaction({{"drop table camp_shop", {}}}));
  shops()->applyCampDiscount(5);
  EXPECT_EQ(idsOf(shops()->getCampGoodsList()), before);
  std::vector<int> after;
  for (GoodsData* goods : shops()->getCampGoodsList().goods) after.push_back(goods->price);
  EXPECT_EQ(after, prices) << "no goods went on sale";
  EXPECT_FALSE(DataController::tableIsExist("camp_shop"));
}

TEST_F(ShopStockTest, ACountLeftAfterASaleReachesOnlyItsOwnRowAndComesBackOnReload)
{
  shops()->loadShop(kShopkeeper);
  GoodsData* sold = nullptr;
  for (GoodsData* goods : shops()->getGoodsList().goods) {
    if (goods->getGoodsKind() != 0 && goods->getHaveNum() > 1) sold = goods;
  }
  ASSERT_NE(sold, nullptr);
  std::map<int, int> counts;  // goods id -> stored count
  for (GoodsData* goods : shops()->getGoodsList().goods) counts[goods->getGoodsId()] = goods->getHaveNum();
  ASSERT_EQ(counts.size(), shops()->getGoodsList().goods.size()) << "one row per goods id";
  sold->changeHaveNum(sold->getHaveNum() - 1);
  counts[sold->getGoodsId()] -= 1;
  ASSERT_TRUE(DataController::excSqlVec(shops()->updateGoodsSql(sold)));
  for (const auto& [goodsId, count] : counts) {
    EXPECT_EQ(queryInt("select have_num from vorn_shop where goods_id = " + std::to_string(goodsId)), count) << goodsId;
  }
  shops()->loadShopFromTable();
  for (GoodsData* goods : shops()->getGoodsList().goods) EXPECT_EQ(goods->getHaveNum(), counts[goods->getGoodsId()]);
  shops()->loadShop(-1);
}

TEST_F(ShopStockTest, TheGhostStockIsFullAndMarkedEachTimeAndThePointStockFollowsTheStages)
{
  shops()->loadGhostShop();
  ASSERT_FALSE(shops()->getGhostGoodsList().goods.empty());
  for (GoodsData* goods : shops()->getGhostGoodsList().goods) {
    EXPECT_EQ(goods->getHaveNum(), 100) << "every ghost goods is stocked a hundred";
    EXPECT_TRUE(goods->wasGoldPoint());
  }
  // Difficulty 1 with its deepest floor 0: no stage is open, whatever an earlier case reached.
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 0, 1);
  shops()->createPointShop();
  EXPECT_TRUE(shops()->getPointGoodsList().goods.empty());
  EXPECT_EQ(queryInt("select count(*) from dl_shop"), 0);
  EXPECT_TRUE(DataController::tableIsExist("dl_shop"));

  // Difficulty 2 at floor 20: stages 1 and 2, each listing the same goods; the stage leads the order.
  game()->setUnlockDifficulty(1, 2);
  game()->setMaxFloor(1, 20, 2);
  shops()->createPointShop();
  for (bool reloaded : {false, true}) {
    SCOPED_TRACE(reloaded ? "reloaded" : "drawn");
    if (reloaded) shops()->loadPointShopFromTable();
    const ShopStock& point = shops()->getPointGoodsList();
    std::vector<int> stages;
    for (GoodsData* goods : point.goods) stages.push_back(point.findPrice(goods) ? point.findPrice(goods)->stage : 0);
    EXPECT_EQ(stages, (std::vector<int>{1, 1, 1, 2, 2, 2}));
  }
}

}  // namespace
