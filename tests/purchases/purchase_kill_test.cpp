// A purchase killed at any write of its credit is delivered exactly once after the relaunch: the
// receipt, the record's credit and the diamonds are never saved apart.
#include "../save/SaveSafetySupport.h"

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayUtil.h"
#include "shop/PurchaseDelivery.h"
#include "state/GameController.h"
#include "web/WebSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace savesafety;

namespace {

constexpr int kMid = 7;
constexpr ProductTypeTemp kProduct = 50002;
constexpr int kAmount = 180;  // position 1 of the default amounts
const std::string kTransaction = "sandbox-kill-1";
const std::string kReceipt = "c2FuZGJveCByZWNlaXB0";

using PurchaseKill = KillPointTest;

GameController* game() { return GameController::getInstance(); }
PayUtil* pay() { return PayUtil::getInstance(); }
int gems() { return game()->getDiamond(kSaveDatabaseName); }
std::string recordValue(const char* column)
{
  return queryValue("select " + std::string(column) + " from vorn_pay where min = " + std::to_string(kMid));
}
void storeReports() { pay()->payResult(kProduct, PAY_TYPE_STORE, 1, kTransaction, kReceipt, false, ""); }

TEST_F(PurchaseKill, AKilledCreditIsRestoredOrReportedAgainAndNeverDeliveredTwice)
{
  unsetenv("VORN_WEB_PAY_SERVER");
  WebSettings::getInstance()->reload();
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  GameWiring::installBasics();
  game()->setWhriteToDb(true);
  game()->setUseTempTable(false);
  IapShopDataManage::getInstance()->couponAmounts[1] = kAmount;
  pay()->reload();
  ASSERT_TRUE(PurchaseDelivery::ensureTables());
  ASSERT_TRUE(DataController::excSqlVec({{"insert into vorn_pay (min, goods_id, pay_type) values (?, 'IAP_Crystals_18', 1)",
                                          {static_cast<long long>(kMid)}}}));
  const int before = gems();
  const int granted = kAmount * (game()->getIsFirstPayTwo() ? 2 : 1);
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());

  int ordered = 0;
  int paid = 0;
  int credited = 0;
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    const bool killed = runKilledAtWrite(write, [] {
      pay()->reload();
      storeReports();
    });
    ASSERT_EQ(queryValue("pragma integrity_check"), "ok");
    const bool wasAdd = recordValue("was_add") == "1";
    const bool receipt = recordValue("pay_data") == kReceipt;
    EXPECT_EQ(gems(), before + (wasAdd ? granted : 0)) << "the diamonds are saved with the credit";
    EXPECT_TRUE(receipt || !wasAdd) << "no credit without its receipt";
    EXPECT_EQ(game()->getIsFirstPayTwo(), !wasAdd) << "the doubling is used up with the credit";
    // The relaunch: a paid record is restored; an order the store never got to is reported again.
    pay()->reload();
    if (wasAdd) {
      ++credited;
      EXPECT_EQ(pay()->getRestoreCount(), 0);
    } else if (receipt) {
      ++paid;
      ASSERT_EQ(pay()->getRestoreCount(), 1);
      pay()->restoreAll();
    } else {
      ++ordered;
      storeReports();
    }
    EXPECT_EQ(gems(), before + granted) << "delivered once after the relaunch";
    storeReports();
    pay()->restoreAll();
    EXPECT_EQ(gems(), before + granted) << "a repeated store report gives nothing more";
    DBUtil::closeAll();
    if (!killed) break;
  }
  EXPECT_GT(ordered, 0);
  EXPECT_GT(paid, 0) << "a kill between the receipt and the credit";
  EXPECT_GT(credited, 0);
}

}  // namespace
