// A purchase killed at any of its writes: the save holds the price and the goods together or neither.
#include "ShopTestSupport.h"
#include "shop/ShopWallet.h"

#include "../support/KillChild.h"
#include "../save/SaveSafetySupport.h"
#include "../support/CreationTables.h"

#include "battle/BuffData.h"
#include "shop/PotionCounter.h"
#include "shop/ShopIds.h"
#include "shop/ShopRefresh.h"
#include "items/EquipmentData.h"
#include "shop/ShopTrade.h"
#include "dungeon/runtime/GameLogic.h"
#include "pets/PetRun.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace shoptest;

namespace {

class ShopKillTest : public ShopTest {};

constexpr int kUnit = 7;
constexpr int kStart = 100000;

TEST_F(ShopKillTest, APurchaseKilledBetweenItsStepsLeavesAConsistentSave)
{
  setBalances(kStart, 0, 0, 0);
  DBUtil::closeAll();
  for (int delay : {1, 3, 7, 15, 30}) {
    SCOPED_TRACE(delay);
    const bool killed = killWriterAfter(delay, [](int readyFd) {
      GameController::getInstance()->setWhriteToDb(true);
      for (int round = 0;; ++round) {
        GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
        goods->setHaveNumRaw(1000);
        goods->price = kUnit;
        // Two units a round; the bag stacks them into one stored count.
        if (ShopTrade::buy(goods, 2, {ShopWallet::Kind::Gold, 1, kUnit}, 1, {}) != TradeResult::Done) _exit(2);
        if (ShopTrade::sell({{ShopTest::owned(kPotion), 1}}, 1, false) != TradeResult::Done) _exit(3);
        if (round == 0 && write(readyFd, "r", 1) != 1) _exit(5);
      }
    });
    ASSERT_TRUE(killed);
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    // k purchases of two units and j sales of one, each whole or not at all:
    // units = 2k - j and spent = 2k·unit - j·sell, and the sales trail the purchases by at most one.
    GoodsData* probe = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
    const int sell = probe->sell_price;
    const int units = storedBagCount(kPotion);
    const int spent = kStart - storedGold();
    ASSERT_EQ((spent - units * sell) % (2 * (kUnit - sell)), 0) << "spent " << spent << " units " << units;
    const int k = (spent - units * sell) / (2 * (kUnit - sell));
    const int j = 2 * k - units;
    EXPECT_GE(k, 1);
    EXPECT_TRUE(j == k || j == k - 1) << "bought " << k << " sold " << j;
    // The next case starts from this save again.
    setBalances(kStart, 0, 0, 0);
    ASSERT_TRUE(DataController::excSqlVec({{"delete from item_base2", {}}}));
    DBUtil::closeAll();
  }
}

// One purchase killed at each of its writes: the save holds the price and the goods together,
// or neither, and reopens with its key.
TEST_F(ShopKillTest, APurchaseKilledAtEachOfItsWritesIsWholeOrAbsent)
{
  savesafety::installWriteCounter();
  setBalances(kStart, 0, 0, 0);
  const std::string path = DataController::getSavePath();
  const auto restore = savesafety::keepSave();
  const auto buy = [] {
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
    goods->setHaveNumRaw(10);
    goods->price = kUnit;
    if (ShopTrade::buy(goods, 2, {ShopWallet::Kind::Gold, 1, kUnit}, 1, {}) != TradeResult::Done) _exit(2);
  };
  restore();
  ASSERT_FALSE(savesafety::runKilledAtWrite(0, buy));
  ASSERT_EQ(storedGold(), kStart - 2 * kUnit);
  ASSERT_EQ(storedBagCount(kPotion), 2);
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    if (!savesafety::runKilledAtWrite(write, buy)) break;
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    EXPECT_EQ(savesafety::queryValue("pragma integrity_check"), "ok");
    const int gold = storedGold();
    const int units = storedBagCount(kPotion);
    EXPECT_TRUE((gold == kStart && units == 0) || (gold == kStart - 2 * kUnit && units == 2))
        << "gold " << gold << " units " << units;
  }
  EXPECT_GE(write, 3) << "the purchase writes the journal and the file";
}

// A paid refresh killed at each of its writes: the charge and the new stock are kept together or not at all.
TEST_F(ShopKillTest, APaidRefreshKilledAtEachOfItsWritesKeepsTheChargeAndTheNewStockTogether)
{
  savesafety::installWriteCounter();
  constexpr long long kNow = 2000000000LL;
  game()->setRefreshShopTime(static_cast<int>(kNow - 100));
  setBalances(0, shop::kRefreshPrice, 0, 0);
  const std::string path = DataController::getSavePath();
  const auto restore = savesafety::keepSave();
  const auto refresh = [] {
    ShopRefresh camp{ShopRefresh::Stock::Camp, {[] { return kNow; }, [] { return 0LL; }}};
    if (camp.refresh(false) != ShopRefresh::Outcome::Refreshed) _exit(2);
  };
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    if (!savesafety::runKilledAtWrite(write, refresh)) break;
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    const int gems = storedDiamonds();
    const long long drawnAt = queryInt("select _refresh_shop_time from table_GameController where _id = 1");
    EXPECT_TRUE((gems == shop::kRefreshPrice && drawnAt == kNow - 100) || (gems == 0 && drawnAt == kNow))
        << "diamonds " << gems << " drawn at " << drawnAt;
  }
  EXPECT_GE(write, 3);
  restore();
}

// A worn sword sold, killed at each of its writes: its price, its row and its place among the worn
// pieces go together or not at all.
TEST_F(ShopKillTest, AWornPieceSoldKeepsItsPriceItsRowAndItsWornPlaceTogether)
{
  setBalances(0, 0, 0, 0);
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_TRUE(bag()->wearEquipment(sword, 0));
  ASSERT_TRUE(bag()->saveWornEquipment(1));
  const int price = sword->sell_price;
  ASSERT_GT(price, 0);
  const std::string haveId = std::to_string(sword->getHaveId());
  const auto wornRows = [haveId] { return queryInt("select count(*) from equip_wear where have_id = " + haveId); };
  ASSERT_EQ(wornRows(), 1);
  savesafety::killAtEachWrite(
      [sword] {
        if (ShopTrade::sell({{sword, 0}}, 1, false) != TradeResult::Done) _exit(2);
      },
      [&] {
        const int gold = storedGold();
        const int rows = storedBagCount(kSword);
        const int worn = wornRows();
        EXPECT_TRUE((gold == 0 && rows == 1 && worn == 1) || (gold == price && rows == 0 && worn == 0))
            << "gold " << gold << " rows " << rows << " worn " << worn;
        return gold == price;
      });
}

// A buff potion drunk at the counter, killed at each of its writes: the buff and its price are
// kept together or not at all.
TEST_F(ShopKillTest, ADrunkPotionKeepsItsBuffAndItsPriceTogether)
{
  constexpr int kBuffPotion = 110010;
  const int price = PotionCounter::getPotionPrice(kBuffPotion);
  ASSERT_GT(price, 0);
  setBalances(0, price, 0, 0);
  ASSERT_TRUE(DataController::excSqlVec(BuffData::getCreateTableSql()));
  const auto buffRows = [] { return queryInt("select count(*) from table_Vorn_Buff where vorn_buff_id = 5090001"); };
  ASSERT_EQ(buffRows(), 0);
  savesafety::killAtEachWrite(
      [] {
        GoodsData* potion = EquipmentManager::getInstance()->createGoodsData(1, kBuffPotion, true, false);
        if (PotionCounter::drink(potion).result != PotionCounter::Result::Drunk) _exit(2);
      },
      [&] {
        const int gems = storedDiamonds();
        const int buffs = buffRows();
        EXPECT_TRUE((gems == price && buffs == 0) || (gems == 0 && buffs == 1)) << "diamonds " << gems << " buffs " << buffs;
        return gems == 0;
      });
}

// A run set up by the dungeon itself works on its copies: the floor shop's price and goods land in
// them together at each purchase, killed at any write, and the save point leaves the town's gold as
// it was while the visited floor and the mode go to the main table.
TEST_F(ShopKillTest, APurchaseInARunTheDungeonPreparedKeepsItsPriceAndGoodsTogetherInTheRunsCopy)
{
  makeCreationTables();  // a made character's tables, which the run copies
  setBalances(kStart, 0, 0, 0);
  GameController* game = GameController::getInstance();
  DataController::setIsCrash(false);
  // The pets' tables, as the loading screen opens them before a run.
  ASSERT_TRUE(petrun::openTables());
  GameLogic::getInstance()->prepareDungeon(1);
  EXPECT_TRUE(game->getWhriteToDb()) << "a run writes its changes through";
  EXPECT_TRUE(game->getUseTempTable()) << "into the run's copy";
  ASSERT_EQ(queryInt("select _gold from table_GameController_temp where _id = 1"), kStart);
  const auto runGold = [] { return queryInt("select _gold from table_GameController_temp where _id = 1"); };
  const auto runUnits = [] {
    return queryInt("select coalesce(sum(have_num), 0) from item_base2_temp where goods_id = " + std::to_string(kPotion));
  };
  ASSERT_EQ(runUnits(), 0);
  savesafety::killAtEachWrite(
      [] {
        GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
        goods->setHaveNumRaw(10);
        goods->price = kUnit;
        if (ShopTrade::buy(goods, 2, {ShopWallet::Kind::Gold, 1, kUnit}, 1, {}) != TradeResult::Done) _exit(2);
      },
      [&] {
        const int gold = runGold();
        const int units = runUnits();
        EXPECT_TRUE((gold == kStart && units == 0) || (gold == kStart - 2 * kUnit && units == 2))
            << "gold " << gold << " units " << units;
        return units == 2;
      });
  // The purchase once more, not killed, then the run's save point.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
  goods->setHaveNumRaw(10);
  goods->price = kUnit;
  ASSERT_EQ(ShopTrade::buy(goods, 2, {ShopWallet::Kind::Gold, 1, kUnit}, 1, {}), TradeResult::Done);
  game->setVisitMaxFloor(1, 1, 6);
  // This save holds the game state's, the bag's and the pets' tables only: the skills' and the
  // tasks' parts of the save point fail here and are not what is checked.
  (void)GameLogic::getInstance()->commitAllDataToDb(0);
  EXPECT_EQ(runGold(), kStart - 2 * kUnit);
  EXPECT_EQ(runUnits(), 2);
  EXPECT_EQ(storedGold(), kStart) << "the town's gold waits for the run's end";
  EXPECT_EQ(queryInt("select COL_NAME_VISIT_MAX_FLOOR from table_GameController where _id = 1"), 6);
  EXPECT_EQ(queryInt("select COL_NAME_CHOOSE_VORN_MODE from table_GameController where _id = 1"), 1);
  GameLogic::getInstance()->finishRun();
  goodsrun::leaveRun(1, false);
  EXPECT_FALSE(game->getUseTempTable());
}

// A run resumed after a kill works on its copies as a fresh one does: both flags are on again, and
// a floor-shop purchase killed at any write keeps its price and goods together in the run's copy.
TEST_F(ShopKillTest, APurchaseInAResumedRunKeepsItsPriceAndGoodsTogetherInTheRunsCopy)
{
  makeCreationTables();  // a made character's tables, which the run copies
  setBalances(kStart, 0, 0, 0);
  GameController* game = GameController::getInstance();
  DataController::setIsCrash(false);
  ASSERT_TRUE(petrun::openTables());
  GameLogic::getInstance()->prepareDungeon(1);
  const auto runGold = [] { return queryInt("select _gold from table_GameController_temp where _id = 1"); };
  const auto runUnits = [] {
    return queryInt("select coalesce(sum(have_num), 0) from item_base2_temp where goods_id = " + std::to_string(kPotion));
  };
  const auto buy = [] {
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, kPotion, true, false);
    goods->setHaveNumRaw(10);
    goods->price = kUnit;
    return ShopTrade::buy(goods, 2, {ShopWallet::Kind::Gold, 1, kUnit}, 1, {}) == TradeResult::Done;
  };
  ASSERT_TRUE(buy()) << "the first life of the run buys once";
  const int gold = kStart - 2 * kUnit;
  ASSERT_EQ(runGold(), gold);
  ASSERT_EQ(runUnits(), 2);

  // Killed: the next launch starts with the game state's and the bag's town flags and the crash
  // mark left on, so the dungeon resumes the run.
  game->setUseTempTable(false);
  game->setWhriteToDb(true);
  ASSERT_TRUE(goodsrun::openTables());
  ASSERT_TRUE(petrun::openTables());
  ASSERT_TRUE(DataController::getIsCrash());
  GameLogic::getInstance()->prepareDungeon(1);
  ASSERT_TRUE(game->getIsResumedRun());
  EXPECT_TRUE(game->getWhriteToDb()) << "a resumed run writes its changes through";
  EXPECT_TRUE(game->getUseTempTable()) << "into the run's copy";
  EXPECT_EQ(game->getGold(1), gold) << "the run's gold comes back";
  savesafety::killAtEachWrite(
      [&buy] {
        if (!buy()) _exit(2);
      },
      [&] {
        const int nowGold = runGold();
        const int units = runUnits();
        EXPECT_TRUE((nowGold == gold && units == 2) || (nowGold == gold - 2 * kUnit && units == 4))
            << "gold " << nowGold << " units " << units;
        return units == 4;
      });
  EXPECT_EQ(storedGold(), kStart) << "the town's gold waits for the run's end";
  GameLogic::getInstance()->finishRun();
  goodsrun::leaveRun(1, false);
  EXPECT_FALSE(game->getUseTempTable());
}

}  // namespace
