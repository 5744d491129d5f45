// A purchase killed at any write of its credit is delivered exactly once after the relaunch: the
// receipt, the record's credit and the diamonds are never saved apart.
#include "../save/SaveSafetySupport.h"
#include "LanguageSetting.h"

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PayUtil.h"
#include "shop/PurchaseDelivery.h"
#include "state/GameController.h"
#include "web/PlayerCard.h"
#include "web/WebSettings.h"

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace savesafety;

namespace {

constexpr int kMid = 7;
// This product belongs to the goods id IAP_Crystals_18 in the row inserted below and to position 1
// of couponAmounts. Change the three together, or the expected diamonds no longer match.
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
// Each call sends the same product, transaction and receipt, so a second call is a repeat of one
// purchase and must not be credited again.
void storeReports() { pay()->payResult(kProduct, PAY_TYPE_STORE, 1, kTransaction, kReceipt, false, ""); }

// One prepared save is played against the same store report again and again, each time cut off one
// write later. After each kill the test reads what was saved, finishes the purchase as a relaunch
// would and expects exactly one grant.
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
  // The doubling has to be read before the credit, which uses it up. With it the grant is 180 * 2
  // = 360, without it 180.
  const int granted = kAmount * (game()->getIsFirstPayTwo() ? 2 : 1);
  // The connections are closed before the file is copied, so the starting point of all rounds is
  // read from a file that is no longer in use here.
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());

  int ordered = 0;
  int paid = 0;
  int credited = 0;
  long write = 1;
  // The loop has no bound of its own: it ends after the first run that is not killed, so it adapts
  // when the credit takes more or fewer writes.
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    // The reload belongs to the killed run, so any write it makes is a kill point as well.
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
    // A kill leaves one of three states: credited, receipt saved without the credit, or neither.
    // Only the middle one may show up in the restore count.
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
    // The check stands at the end of the round so that the run without a kill passes the same
    // expectations before the loop is left.
    if (!killed) break;
  }
  // Without these counts the test could pass although no kill had landed in one of the three
  // states.
  EXPECT_GT(ordered, 0);
  EXPECT_GT(paid, 0) << "a kill between the receipt and the credit";
  EXPECT_GT(credited, 0);
}

// A minor's purchase in simplified Chinese: the month's spending is saved with the credit, and the
// spending an older version kept in the settings is taken over once, before it.
struct MinorCase {
  const char* name;
  // No value means the settings hold no spending at all, which is not the same as a stored 0: the
  // expected start of the month depends on it.
  std::optional<int> oldSetting;  // spending the settings still hold
};

class MinorPurchaseKill : public KillPointTest, public ::testing::WithParamInterface<MinorCase> {};

TEST_P(MinorPurchaseKill, TheMonthsSpendingIsSavedWithTheCreditAtEveryKill)
{
  const MinorCase& c = GetParam();
  constexpr int kMinorMid = 9;
  constexpr ProductTypeTemp kCrystals30 = 50003;
  constexpr int kYuan = 30;  // 50003's price, price level 3, whose amount the month adds
  // The last second of a month in UTC, so going back one day stays inside the month.
  constexpr long long kNow = 1767225599;
  constexpr long long kOldStart = kNow - 86400;  // the same month
  const std::string transaction = "sandbox-minor-1";
  const std::string receipt = "bWlub3IgcmVjZWlwdA==";
  unsetenv("VORN_WEB_PAY_SERVER");
  WebSettings::getInstance()->reload();
  purchasetest::LanguageSetting chinese("zh");
  PlayerCard::getInstance()->setAge(16);
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  GameWiring::installBasics();
  game()->setWhriteToDb(true);
  game()->setUseTempTable(false);
  pay()->reload();
  ASSERT_TRUE(PurchaseDelivery::ensureTables());
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists vorn_pay_monthly", {}},
                                         {"insert into vorn_pay (min, goods_id, pay_type) values (?, 'IAP_Crystals_30', 1)",
                                          {static_cast<long long>(kMinorMid)}}}));
  DataController::setNetWorkTime(kNow);
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();  // replaced at each relaunch
  if (c.oldSetting) {
    settings->setIntegerForKey(MonthlyRecharge::kSpentSetting, *c.oldSetting);
    settings->setStringForKey(MonthlyRecharge::kStartSetting, std::to_string(kOldStart));
  }
  // The settings are written out here because their file is copied below as the starting point of
  // each round.
  settings->flush();
  const int old = c.oldSetting.value_or(0);
  // Spending taken over keeps its old start; otherwise the month starts at the server time of the
  // first counted purchase.
  const long long started = c.oldSetting ? kOldStart : kNow;
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());
  const std::string savedSettings = readFile(cocos2d::UserDefault::getXMLFilePath());
  const auto report = [&] { pay()->payResult(kCrystals30, PAY_TYPE_STORE, 1, transaction, receipt, false, ""); };
  const auto month = [] {
    const std::optional<MonthlyRecharge::Month> read = MonthlyRecharge::read();
    EXPECT_TRUE(read.has_value());
    return read.value_or(MonthlyRecharge::Month{-1, -1});
  };

  int credited = 0;
  int notCredited = 0;
  for (long write = 1;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    // The settings file is put back together with the save: the take-over removes its keys, so a
    // later round would otherwise have nothing to take over.
    writeFile(cocos2d::UserDefault::getXMLFilePath(), savedSettings);
    const bool killed = runKilledAtWrite(write, [&] {
      pay()->reload();
      report();
    });
    ASSERT_EQ(queryValue("pragma integrity_check"), "ok");
    // The relaunch reads the settings the child left.
    cocos2d::UserDefault::destroyInstance();
    const bool wasAdd = queryValue("select was_add from vorn_pay where min = " + std::to_string(kMinorMid)) == "1";
    const MonthlyRecharge::Month now = month();
    // With 20 in the settings this is 20 before the credit and 20 + 30 = 50 after it; no kill may
    // leave another sum.
    EXPECT_EQ(now.spent, old + (wasAdd ? kYuan : 0)) << "the month's spending is saved with the credit";
    // The old start is expected even without a credit, because the read just above takes the
    // settings over if the killed run did not get that far.
    EXPECT_EQ(now.started, wasAdd || c.oldSetting ? started : MonthlyRecharge::kNotStarted);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(MonthlyRecharge::kSpentSetting, "gone"), "gone")
        << "taken over, then removed";
    pay()->reload();
    if (wasAdd) {
      ++credited;
    } else {
      ++notCredited;
    }
    // A count of 1 means the receipt was saved without its credit. In the other states the store
    // reports again, which must change nothing if the credit is already there.
    if (pay()->getRestoreCount() == 1) {
      pay()->restoreAll();
    } else {
      report();
    }
    report();
    EXPECT_EQ(month().spent, old + kYuan) << "counted once after the relaunch";
    DBUtil::closeAll();
    if (!killed) break;
  }
  EXPECT_GT(credited, 0);
  EXPECT_GT(notCredited, 0);
  // The age sits in a shared instance and would otherwise reach the tests that run later in this
  // process.
  PlayerCard::getInstance()->reset();
}

INSTANTIATE_TEST_SUITE_P(Month, MinorPurchaseKill,
                         ::testing::Values(MinorCase{"first_of_the_month", std::nullopt}, MinorCase{"settings_taken_over", 20}),
                         [](const ::testing::TestParamInfo<MinorCase>& info) { return std::string(info.param.name); });

}  // namespace
