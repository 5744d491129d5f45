// A purchase killed at any of its writes: the save holds the price and the goods together or neither.
#include "ShopTestSupport.h"
#include "shop/ShopWallet.h"

#include "../support/KillChild.h"

#include "shop/ShopTrade.h"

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

}  // namespace
