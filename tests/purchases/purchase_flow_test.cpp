// A real-money purchase from the order to the saved goods: every answer of the sandbox store and of
// the pay server, restore, gift-pack binding, coupons and the adventurer supply.
#include "PurchaseFixture.h"

#include "../support/LogCapture.h"

#include "app/WebWiring.h"
#include "cocos2d/io/Base64.h"
#include "cocos2d/testing/LogGuard.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/PurchaseShopWiring.h"
#include "services/RAVazuDedozav.h"
#include "../support/StorePurchase.h"
#include "shop/ShopWiring.h"
#include "web/GiftPackageManager.h"
#include "web/WebRequestController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include <filesystem>
#include <optional>

using namespace purchasetest;

namespace {

constexpr ProductTypeTemp kCrystals18 = 50002;  // position 1, doubled while its first-purchase flag is open

// One sandbox answer and everything it must leave behind: the report, the diamonds, the order's
// row and the store's own queue.
struct StoreCase {
  const char* setting;
  int status;          // the report the dialog gets; 0 for none
  bool delivered;
  const char* recordAfter;  // "credited", "ordered" or "gone"
  bool unfinished;          // left in the store's queue: approved, not credited
};

class StoreOutcome : public PurchaseTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreOutcome, ReachesTheSavedDiamondsOnlyWhenTheStoreCompletedThePurchase)
{
  const StoreCase& c = GetParam();
  const auto answer = SandboxStore::parse(c.setting);
  ASSERT_TRUE(answer.has_value());
  store->queue(*answer);
  // Read before buying, because a credited purchase closes the flag and the expected amount
  // depends on how it stood beforehand.
  const bool firstOpen = game()->getIsFirstPayTwo();
  const int before = diamonds();
  buy(kCrystals18);

  ASSERT_EQ(services->payOrders().size(), 1u);
  // The number the pay server gave the order. It is also the key of the local vorn_pay row, so
  // later checks look the row up by it.
  const int mid = services->payOrders().front().mid;
  EXPECT_EQ(services->payOrders().front().goodsId, "IAP_Crystals_18");
  if (c.status == 0) {
    EXPECT_TRUE(reports.empty());
  } else {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().status, c.status);
    // A successful report names the order and the product; the other reports carry 0 in both
    // fields.
    EXPECT_EQ(reports.front().mid, c.status == 1 ? mid : 0);
    EXPECT_EQ(reports.front().productType, c.status == 1 ? kCrystals18 : 0);
  }
  // 50002 is position 1, so a delivered case expects kAmounts[1], or twice that if the
  // first-purchase flag was open. An undelivered case expects no change at all.
  const int granted = c.delivered ? kAmounts[1] * (firstOpen ? 2 : 1) : 0;
  EXPECT_EQ(diamonds(), before + granted);
  // The flag closes with the delivery and not with the attempt: a cancelled or failed purchase
  // leaves the doubling for the next one.
  EXPECT_EQ(game()->getIsFirstPayTwo(), firstOpen && !c.delivered);
  const std::string state = std::string(c.recordAfter);
  if (state == "gone") {
    // The row is counted and not read, since a dropped order has no row left to read a column
    // from.
    EXPECT_EQ(row(mid, "count(*)"), "0");
  } else {
    EXPECT_EQ(row(mid, "was_add"), state == "credited" ? "1" : "0");
    EXPECT_EQ(row(mid, "was_notify_success"), state == "credited" ? "1" : "0") << "the notice was acknowledged";
  }
  // Neither a credited row nor one left merely ordered may be offered for restoring.
  EXPECT_EQ(pay()->getRestoreCount(), 0);
  EXPECT_TRUE(pay()->payProductId.empty());
  // A new SandboxStore is built here in place of the fixture's, so the queue is judged by what a
  // fresh instance sees and not by the state of the one that made the purchase.
  EXPECT_EQ(SandboxStore().unfinished().size(), c.unfinished ? 1u : 0u) << "as the next launch finds it";
}

INSTANTIATE_TEST_SUITE_P(
    Sandbox, StoreOutcome,
    ::testing::Values(StoreCase{"purchased", 1, true, "credited", false},
                      // A restored purchase is credited, but its report stays with the restore.
                      StoreCase{"restored", 0, true, "credited", false},
                      StoreCase{"restored-orphan", 4, false, "ordered", false},
                      StoreCase{"cancelled", 2, false, "gone", false},
                      StoreCase{"failed:card declined", 2, false, "gone", false},
                      // Approved but never credited: the store keeps offering it.
                      StoreCase{"no-receipt", 2, false, "gone", true},
                      StoreCase{"empty-ids", 4, false, "ordered", false},
                      // No product type: nothing is credited and nothing reported.
                      StoreCase{"unknown-product", 0, false, "ordered", true}),
    [](const ::testing::TestParamInfo<StoreCase>& info) {
      // Test names may hold just letters, digits and underscores and must differ within the suite.
      // The loop stops at ':' and replaces other characters: "restored-orphan" becomes
      // "restored_orphan" and "failed:card declined" becomes "failed". The cast keeps std::isalnum
      // defined for negative char values.
      std::string name;
      for (const char* c = info.param.setting; *c && *c != ':'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(PurchaseTest, TheStoreNeverCompletesAPurchaseUnlessAsked)
{
  // With the setting unset and nothing queued, the purchase falls back to the store's default
  // answer, which is a cancellation with its own message.
  unsetenv(SandboxStore::kSetting);
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, 2);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts.front(), SandboxStore::kDefaultMessage);
  // A setting that names no outcome is no purchase either.
  setenv(SandboxStore::kSetting, "bought", 1);
  // An unknown word falls back to Cancelled, so a misspelt setting can't turn into a completed
  // purchase.
  EXPECT_EQ(SandboxStore::fromSetting().outcome, SandboxStore::Outcome::Cancelled);
  setenv(SandboxStore::kSetting, "purchased", 1);
  EXPECT_EQ(SandboxStore::fromSetting().outcome, SandboxStore::Outcome::Purchased);
  // The environment belongs to the whole process; a leftover "purchased" would change the default
  // answer for the tests that follow.
  unsetenv(SandboxStore::kSetting);
}

TEST_F(PurchaseTest, StoreFailuresAreReportedBeforeTheAlertAndDropTheOpenOrder)
{
  store->queue(*SandboxStore::parse("failed:card declined"));
  // Products are made to fail before they are requested, so the list is still not loaded when the
  // payment fails below.
  store->setProductsLoad(false);
  IapStoreBridge::requestProducts();
  settle();
  // Taken after the first request, so the comparison below counts just the request that the failed
  // payment causes.
  const int requestsBefore = store->productRequests();
  EXPECT_EQ(store->productsAsked(), 22u) << "29 product types share 22 store ids";
  buy(kCrystals18);
  EXPECT_EQ(alerts, std::vector<std::string>{"card declined"});
  EXPECT_EQ(store->productRequests(), requestsBefore + 1) << "products not loaded: asked again";
  // Payments not allowed: the report comes and no payment is added.
  store->setPaymentsAllowed(false);
  // Baseline from the first purchase, which did reach the payment queue; the refused one must not
  // raise it.
  const int paymentsBefore = store->paymentsAdded();
  reports.clear();
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, 2);
  EXPECT_EQ(store->paymentsAdded(), paymentsBefore);
  // Covers both purchases: the declined payment and the forbidden one each leave no open order
  // behind.
  EXPECT_EQ(queryText("select count(*) from vorn_pay"), "0");
}

// The game's own alert: a one-button dialog titled in the player's language, shown after the report.
TEST_F(PurchaseTest, TheGamesStoreAlertFollowsTheFailureReport)
{
  // The alert is a node looked up by name, so a scene must be running before the purchase fails.
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step(2);
  PurchaseShopWiring::install();
  store->setPaymentsAllowed(false);
  std::vector<bool> alertShownAtReport;
  // Takes the place of the fixture's callback, so it has to fill `reports` itself. It also notes
  // whether the alert node exists at the moment of the report, which proves the order of the two;
  // checking after buy() could not.
  pay()->setPayStatusCallback([&](const PayStatusData& report) {
    reports.push_back(report);
    alertShownAtReport.push_back(driver.findNode(PurchaseShopWiring::kStoreAlertName) != nullptr);
  });
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, 2);
  EXPECT_EQ(alertShownAtReport, std::vector<bool>{false}) << "the report comes first";
  auto* alert = dynamic_cast<TipsLayer*>(driver.findNode(PurchaseShopWiring::kStoreAlertName));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, LocalString::getLocalString(std::to_string(PurchaseShopWiring::kStoreAlertTitleText)));
  EXPECT_EQ(alert->content, "this device is not able or allowed to make payments");
  EXPECT_TRUE(alert->hasConfirm);
  EXPECT_FALSE(alert->hasCancel) << "one button";
  EXPECT_TRUE(alerts.empty()) << "the game's alert replaced the recording one";
}

// A pay server answer and the report it must lead to. Where `fault` is set, `control` is a fault
// description for parseFault(); otherwise it is a plain word compared in the test.
struct OrderCase {
  const char* name;
  std::string control;  // body of POST /_control/pay, or a fault
  bool fault;
  int status;
  int reason;
};

class PayServerOrder : public PurchaseTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PayServerOrder, AnOrderThePayServerDidNotGiveBuysNothing)
{
  const OrderCase& c = GetParam();
  // Filled for injected faults alone. Being optionals declared at the top, the allowances last
  // until the test ends, while the accepted, refused and no-mid cases run without them.
  std::optional<cocos2d::testing::LogAllowance> faultLogged;  // the pay server's fault the case injects
  std::optional<cocos2d::testing::LogAllowance> parseLogged;  // a body that is no JSON
  test_support::LogCapture log;
  if (c.fault) {
    faultLogged.emplace("requestOrder backstr=");
    parseLogged.emplace("GetParseError");
    // "accept" matches none of these branches and leaves the server's normal answer in place,
    // which makes it the control case.
    services->addFault(*services::parseFault(c.control));
  } else if (c.control == "refuse") {
    services->setOrderAnswer(services::OrderAnswer::Refuse);
  } else if (c.control == "no-mid") {
    services->setOrderAnswer(services::OrderAnswer::NoMid);
  }
  // The store itself is ready to complete the purchase, so when nothing is bought the cause is the
  // order and not the store.
  store->queue(*SandboxStore::parse("purchased"));
  const int before = diamonds();
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u) << "exactly one report";
  EXPECT_EQ(reports.front().status, c.status);
  // Reason 2 stands for an order the server refused. A missing mid, a body that can't be parsed, a
  // dropped connection and an HTTP error all give reason 1.
  EXPECT_EQ(reports.front().reason, c.reason);
  // The order comes before the payment: without a valid order the store is never asked to charge
  // the player.
  EXPECT_EQ(store->paymentsAdded(), c.status == 1 ? 1 : 0);
  EXPECT_EQ(diamonds() > before, c.status == 1);
  EXPECT_EQ(queryText("select count(*) from vorn_pay"), c.status == 1 ? "1" : "0");
  // rfind with position 0 is a prefix test: "not-json@request_order/" matches,
  // "abort@request_order/" does not. The two sides must agree, so a parse error logged in another
  // case fails as well.
  EXPECT_EQ(log.contains("GetParseError"), c.control.rfind("not-json", 0) == 0) << "only a body that is no JSON";
}

INSTANTIATE_TEST_SUITE_P(Answers, PayServerOrder,
                         ::testing::Values(OrderCase{"accepted", "accept", false, 1, 0},
                                           OrderCase{"refused", "refuse", false, 5, 2},
                                           OrderCase{"without_mid", "no-mid", false, 5, 1},
                                           OrderCase{"not_json", "not-json@request_order/", true, 5, 1},
                                           OrderCase{"dropped", "abort@request_order/", true, 5, 1},
                                           OrderCase{"http_error", "http:503@request_order/", true, 5, 1}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct NoticeCase {
  const char* name;
  // The body the server sends back for a notice. "lost" is the exception: it selects a fault in
  // the test and is not sent as text.
  std::string answer;
  bool acknowledged;
};

class PayServerNotice : public PurchaseTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PayServerNotice, OnlyOkAcknowledgesAndAnUnacknowledgedNoticeIsSentAgain)
{
  const NoticeCase& c = GetParam();
  if (c.answer == "lost") {
    // The server handles the request and just its answer is lost, which is why the order counts
    // one notice in this case too.
    services->addFault({services::FaultMode::Lost, "notify_receipt/", 0, 1});
  } else {
    services->setNoticeAnswer(c.answer);
  }
  store->queue(*SandboxStore::parse("purchased"));
  buy(kCrystals18);
  ASSERT_EQ(services->payOrders().size(), 1u);
  const int mid = services->payOrders().front().mid;
  EXPECT_EQ(services->payOrders().front().notices, 1);
  // The credit doesn't wait for the acknowledgement: the goods are marked as added whatever the
  // server replied to the notice.
  EXPECT_EQ(row(mid, "was_add"), "1");
  EXPECT_EQ(row(mid, "was_notify_success"), c.acknowledged ? "1" : "0");
  // At the next start the unacknowledged notice goes again, now answered "ok".
  services->setNoticeAnswer("ok");
  // Reading the records again and then sending pending notices plays the next start without
  // restarting the process, so the decision rests on what was saved in the table.
  pay()->reload();
  pay()->notifyPendingReceipts();
  settle();
  // An acknowledged order stays at one notice; each of the others is sent a second time and
  // reaches two.
  EXPECT_EQ(services->payOrders().front().notices, c.acknowledged ? 1 : 2);
  EXPECT_EQ(row(mid, "was_notify_success"), "1");
}

// The comparison is exact: neither a change of case nor a trailing line break counts as "ok".
INSTANTIATE_TEST_SUITE_P(Answers, PayServerNotice,
                         ::testing::Values(NoticeCase{"ok", "ok", true}, NoticeCase{"upper_case", "OK", false},
                                           NoticeCase{"with_line_break", "ok\n", false},
                                           NoticeCase{"lost", "lost", false}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, AnOlderTableWithoutTheNoticeColumnLoadsUnacknowledgedAndGainsItAtZero)
{
  const std::string goods = PayUtil::getProductId(kCrystals18);
  // Replaces the table with one that lacks was_notify_success and holds a paid, credited row. The
  // statements run in order, and the store id is bound to the "?" in the last one.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"drop table vorn_pay", {}},
       {"create table vorn_pay (min integer primary key, goods_id text default '', pay_data text default '',"
        " transaction_id text default '', pay_type integer default 0, sandbox integer default 0, was_add integer default 0)",
        {}},
       {"insert into vorn_pay values (77, ?, 'receipt', 'tx-77', 1, 0, 1)", {goods}}}));
  // Loads before the upgrade on purpose: records must be readable while the column is still
  // absent, with the missing value taken as not acknowledged.
  pay()->reload();
  ASSERT_EQ(pay()->records().size(), 1u);
  EXPECT_FALSE(pay()->records().front()->wasNotifySuccess);
  // Credited and not acknowledged, so the record is due for a notice.
  EXPECT_TRUE(pay()->records().front()->judegeNotify());
  // Adds the column to the existing table. The old row gets 0, the same meaning the load gave it
  // without the column.
  pay()->upgradePayTable();
  EXPECT_EQ(row(77, "was_notify_success"), "0");
  EXPECT_EQ(row(77, "was_add"), "1") << "the row itself is kept";
}

TEST_F(PurchaseTest, RestoreCreditsEachPaidRecordOnceWithItsIndex)
{
  // Paid but never credited: two crystal packs and a store id no type names.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (11, 'IAP_Crystals_6', 'cjE=', 't11', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (12, 'IAP_nothing', 'cjI=', 't12', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (13, 'IAP_Crystals_30', 'cjM=', 't13', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_type) values (14, 'IAP_Crystals_68', 1)", {}}}));
  pay()->reload();
  EXPECT_EQ(pay()->getRestoreCount(), 3) << "an order without a receipt is not restorable";
  // Both flags are read before the restore, since crediting closes them and the expected sum needs
  // their earlier state.
  const bool firstSix = game()->getIsFirstPayOne();
  const bool firstThirty = game()->getIsFirstPayThree();
  const int before = diamonds();
  pay()->restoreAll();
  settle();
  ASSERT_EQ(reports.size(), 3u);
  // The index counts restored records from 1 in the order of their rows. The unknown product takes
  // number 2 although nothing is credited for it, so the numbers have no gap.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reports[static_cast<size_t>(i)].restoreIndex, i + 1);
  EXPECT_EQ(reports[0].status, 1);
  EXPECT_EQ(reports[0].productType, 50001);
  // Status 3 is the report for a record that gives nothing, here because its store id belongs to
  // no product type.
  EXPECT_EQ(reports[1].status, 3);
  EXPECT_EQ(reports[2].status, 1);
  EXPECT_EQ(reports[2].productType, 50003);
  // The sum holds positions 0 and 2, each doubled by its own flag. With both flags open it is 2 *
  // kAmounts[0] + 2 * kAmounts[2].
  EXPECT_EQ(diamonds(), before + kAmounts[0] * (firstSix ? 2 : 1) + kAmounts[2] * (firstThirty ? 2 : 1));
  EXPECT_EQ(pay()->getRestoreCount(), 1) << "the unknown one stays";
  // A store report of an already credited transaction gives nothing more.
  reports.clear();
  // Repeats transaction t11, which the restore has just credited. The transaction id is what marks
  // it as done, so the report is status 3 and the diamonds stay as they were.
  pay()->payResult(50001, 1, 1, "t11", "cjE=", false, "");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, 3);
  EXPECT_EQ(diamonds(), before + kAmounts[0] * (firstSix ? 2 : 1) + kAmounts[2] * (firstThirty ? 2 : 1));
  settle();
}

TEST_F(PurchaseTest, APurchaseBindsToTheNewestOpenOrderOfItsProduct)
{
  // Two open orders for the same product, alike except for their number, so the number alone can
  // decide which one the purchase binds to.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into vorn_pay (min, goods_id, pay_type) values (21, 'IAP_Crystals_18', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_type) values (22, 'IAP_Crystals_18', 1)", {}}}));
  pay()->reload();
  test_support::LogCapture log;
  // Calls the pay code directly with a transaction no record knows, so it has to be bound to an
  // open order. The 2 is the sandbox kind and ends up as sandbox = 1 in the bound row.
  pay()->payResult(kCrystals18, 1, 2, "t-new", "cjQ=", false, "");
  settle();
  // The answer and every record walked before the bound one are logged.
  const std::string answer = "PayUtil::payResult  productType=" + std::to_string(kCrystals18) + "  goodsId=IAP_Crystals_18";
  EXPECT_TRUE(log.contains(answer + " receiptData=cjQ="));
  EXPECT_TRUE(log.contains(answer + " transactionId=t-new"));
  // The walk runs from the older order to the newer one: five lines for 21, then the first line
  // for 22.
  const std::vector<std::string> walked = {
      "getBindPayData  mid=21", "getBindPayData  goodsId=IAP_Crystals_18", "getBindPayData  transactionId=",
      "getBindPayData  payType=1", "getBindPayData  payData=", "getBindPayData  mid=22"};
  std::vector<std::string> seen;
  for (const std::string& line : log.lines) {
    // Collects matching lines until the expected number is reached. What is logged after "mid=22"
    // is left unchecked.
    if (line.rfind("getBindPayData", 0) == 0 && seen.size() < walked.size()) seen.push_back(line);
  }
  EXPECT_EQ(seen, walked);
  EXPECT_EQ(row(22, "was_add"), "1");
  EXPECT_EQ(row(22, "sandbox"), "1");
  // The older order stays open and without receipt data, so a later purchase could still bind to
  // it.
  EXPECT_EQ(row(21, "was_add"), "0");
  EXPECT_EQ(row(21, "pay_data"), "");
}

struct ReceiptCase {
  const char* name;
  bool restored;
  std::string legacyReceipt;  // of the transaction the credit uses
  // 2 for a sandbox receipt and 1 for everything else, including a transaction that has no legacy
  // receipt.
  int sandboxKind;
};

class StoreReceipt : public PurchaseTest, public ::testing::WithParamInterface<ReceiptCase> {};

TEST_P(StoreReceipt, TheSandboxKindComesFromTheLegacyReceiptAndARestoreUsesItsOriginal)
{
  const ReceiptCase& c = GetParam();
  ASSERT_TRUE(DataController::excSqlVec({{"insert into vorn_pay (min, goods_id, pay_type) values (31, ?, 1)",
                                          {PayUtil::getProductId(kCrystals18)}}}));
  pay()->reload();
  // The purchase proper. Its id, receipt and legacy receipt are the ones the row must end up with
  // in every case.
  StoreTransaction bought;
  bought.transactionId = "t-bought";
  bought.productId = PayUtil::getProductId(kCrystals18);
  bought.receipt = std::string("bought receipt");
  bought.legacyReceipt = c.legacyReceipt;
  StoreTransaction reported = bought;
  // A restore wraps the purchase: the outer transaction gets another id and receipt and no legacy
  // receipt, and the real one hangs below it as `original`. If the outer values were used, the
  // stored id and receipt would differ and the kind would be 1 instead of 2.
  if (c.restored) {
    reported.state = StoreTransaction::kRestored;
    reported.transactionId = "t-restore";
    reported.receipt = std::string("restore receipt");
    reported.legacyReceipt.clear();
    reported.original = std::make_shared<StoreTransaction>(bought);
  }
  // Enters at the bridge, past the sandbox store's queue, so the test controls every field of the
  // transaction.
  IapStoreBridge::onPaymentSucceeded(reported);
  settle();
  EXPECT_EQ(pay()->sandboxKind, c.sandboxKind);
  EXPECT_EQ(row(31, "sandbox"), c.sandboxKind == 2 ? "1" : "0");
  EXPECT_EQ(row(31, "transaction_id"), "t-bought");
  const std::string receipt = "bought receipt";
  // The receipt is stored as base64 text, so the expected value is encoded from the raw bytes in
  // the same way.
  EXPECT_EQ(row(31, "pay_data"),
            cocos2d::base64Encode(reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size()));
  EXPECT_EQ(row(31, "was_add"), "1");
  // A restored credit's report stays with the restore; a purchase's reaches the dialog.
  EXPECT_EQ(reports.size(), c.restored ? 0u : 1u);
}

// The word is matched with its capital: "Sandbox" gives kind 2, the bare "sandbox" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Receipts, StoreReceipt,
    ::testing::Values(ReceiptCase{"no_legacy_receipt", false, "", 1},
                      ReceiptCase{"production", false, "{\"environment\" = \"Production\";}", 1},
                      ReceiptCase{"sandbox", false, "{\"environment\" = \"Sandbox\";}", 2},
                      ReceiptCase{"lower_case_is_not_the_word", false, "sandbox", 1},
                      ReceiptCase{"restored_sandbox", true, "{\"environment\" = \"Sandbox\";}", 2}),
    [](const ::testing::TestParamInfo<ReceiptCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, AFailedPaymentAsksForTheProductsOnlyWhileTheyAreNotLoaded)
{
  IapStoreBridge::requestProducts();
  settle();
  // The test rests on this: were the products not loaded, a failed payment would rightly ask for
  // them again.
  ASSERT_TRUE(IapStoreBridge::productsLoaded());
  const int requestsBefore = store->productRequests();
  store->queue(*SandboxStore::parse("failed:card declined"));
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, 2);
  EXPECT_EQ(store->productRequests(), requestsBefore) << "loaded: not asked again";
}

TEST_F(PurchaseTest, AGiftPackIsCreditedAsThePackBoughtNotTheLowestTypeOfItsStoreId)
{
  int sent = 0;
  // The event carries a pointer to the product type, which is valid during the call; the listener
  // copies the number out.
  auto* listener = cocos2d::EventListenerCustom::create(PurchaseDelivery::kSentRewardEvent, [&sent](cocos2d::EventCustom* event) {
    sent = *static_cast<int*>(event->getUserData());
  });
  // A fixed-priority listener needs a priority other than 0, which cocos2d-x keeps for listeners
  // tied to the scene graph.
  cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  store->queue(*SandboxStore::parse("purchased"));
  buy(102004);
  // Removed before the test returns, because the lambda refers to the local `sent`.
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(store->lastProductId(), "IAP_package_30");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().productType, 102004);
  EXPECT_EQ(sent, 102004);
  // The pack's goods wait for the shop screen, saved with the credit.
  const auto due = PurchaseDelivery::duePacks();
  // One entry is waiting, and its second member is the pack that was bought, so the screen will
  // hand out the right goods even though several types share the store id.
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due.front().second, 102004);
  // Without a pack under way the lowest type of a shared id is credited.
  EXPECT_EQ(IapProductIds::getInstance()->lowestTypeOf("IAP_package_68"), 50010);
}

TEST_F(PurchaseTest, AServerDirectPackageIsSoldAtItsGradeAndAnnouncedAsAWebPackage)
{
  // The package list arrives from the server; package 701 is sold through the store at grade 3.
  services->setDocument("product", R"([{"id":701,"soldtype":"direct","grade":"3","limitnum":2,"content":[{"id":90030,"num":2}]}])");
  bool listed = false;
  web()->httpRequestGiftPackageData([&listed] { listed = true; });
  ASSERT_TRUE(stepUntil([&listed] { return listed; }));
  // The grade decides the store id: grade 3 maps package 701 to IAP_package_30, the id that pack
  // 102004 also uses. The two purchases below can therefore be told apart by the pack under way
  // and not by the id.
  ASSERT_EQ(IapProductIds::getInstance()->productIdOf(701), "IAP_package_30");
  // A catalogue pack on today's list, for its bought count.
  game()->setAllPackagesId("102004");
  game()->setPurchasedNumber("0");
  std::vector<std::pair<std::string, int>> heard;
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  std::vector<cocos2d::EventListenerCustom*> listeners;
  for (const char* name : {PurchaseDelivery::kSentRewardEvent, PurchaseDelivery::kWebPackageSentEvent}) {
    // The listeners are kept for removal, since they write to a local vector. Both names feed the
    // same list, so `heard` shows the order of the events as well as which one was sent.
    listeners.push_back(dispatcher->addCustomEventListener(name, [&heard, name](cocos2d::EventCustom* event) {
      heard.emplace_back(name, *static_cast<int*>(event->getUserData()));
    }));
  }
  for (ProductTypeTemp type : {701, 102004}) {
    store->queue(*SandboxStore::parse("purchased"));
    buy(type);
  }
  EXPECT_EQ(store->lastProductId(), "IAP_package_30");
  // The package from the server is announced by the web package event and the catalogue pack by
  // the reward event, one event for each purchase.
  const std::vector<std::pair<std::string, int>> expected = {{PurchaseDelivery::kWebPackageSentEvent, 701},
                                                             {PurchaseDelivery::kSentRewardEvent, 102004}};
  EXPECT_EQ(heard, expected);
  // Each bought count rose in the save with its credit.
  EXPECT_EQ(GiftPackageManager::getInstance()->getPackagePurchasedNumberById(701), 1);
  EXPECT_EQ(IapShopDataManage::getInstance()->getPackPurchasedCount("102004"), 1);
  EXPECT_EQ(PurchaseDelivery::duePacks().size(), 2u);

  // A delivery given a pack callback tells it the product type in place of either event; the
  // bought counts still rise.
  heard.clear();
  std::vector<int> told;
  for (ProductTypeTemp type : {701, 102004}) {
    // plan() hands back the database writes and a follow-up step. The writes are saved first and
    // afterSaved() runs next, so the callback hears of goods that are already stored.
    DeliveryPlan made = PurchaseDelivery::plan(type, 0, "told-" + std::to_string(type), 9000 + type, 2,
                                               [&told](int product) { told.push_back(product); });
    ASSERT_TRUE(made.deliverable);
    ASSERT_TRUE(DataController::excSqlVec(made.writes));
    made.afterSaved();
  }
  for (auto* listener : listeners) dispatcher->removeEventListener(listener);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(told, (std::vector<int>{701, 102004}));
  // The second delivery raised both counts from 1 to 2, so counting belongs to the saved writes
  // and doesn't depend on who is told.
  EXPECT_EQ(GiftPackageManager::getInstance()->getPackagePurchasedNumberById(701), 2);
  EXPECT_EQ(IapShopDataManage::getInstance()->getPackPurchasedCount("102004"), 2);
  // These singletons outlive the test. Package 701 is taken out of the list and both id maps, or
  // later tests would find it on sale.
  GiftPackageManager::getInstance()->clearPackages();
  IapProductIds::getInstance()->productIds.erase(701);
  IapProductIds::getInstance()->packIds.erase(701);
}

TEST_F(PurchaseTest, CouponsAreCreditedOnTheServerOnceEvenWhenTheAnswerIsLost)
{
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  // Waits until the login's requests are answered, so that none of them can meet the one-time
  // fault set below.
  ASSERT_TRUE(allAnswered());
  const bool first = game()->getIsFirstCouponPayThree();
  services->addFault({services::FaultMode::Lost, "vorn/v1/client/coupon/", 0, 1});
  store->queue(*SandboxStore::parse("purchased"));
  buy(50103);
  // 50103 is position 2 of the amounts, doubled by a first-purchase flag of its own, separate from
  // the flags of the crystal packs.
  const int once = kAmounts[2] * (first ? 2 : 1);
  EXPECT_EQ(services->coupon(pk), once) << "carried out, answer lost";
  EXPECT_EQ(queryText("select count(*) from vorn_pay_coupon"), "1") << "still waiting for a confirmation";
  // Sends the waiting coupon credit again as well as pending notices. This time the answer
  // arrives, and the row that kept the credit waiting is removed.
  pay()->notifyPendingReceipts();
  settle();
  EXPECT_EQ(services->coupon(pk), once) << "the same pay id is not credited twice";
  EXPECT_EQ(queryText("select count(*) from vorn_pay_coupon"), "0");
  // The second purchase of the product is not doubled.
  store->queue(*SandboxStore::parse("purchased"));
  buy(50103);
  // With the flag open at the start, the total is 2 * kAmounts[2] + kAmounts[2], three times the
  // plain amount.
  EXPECT_EQ(services->coupon(pk), once + kAmounts[2]);
}

// The role login tells the community wrapper the name it sent (the wrapper keeps it, nothing more).
TEST_F(PurchaseTest, TheRoleLoginTellsTheCommunityWrapperItsName)
{
  WebWiring::install();  // the game's login hooks, which the fixture's reset took away
  // Cleared first, so a name left by an earlier login can't satisfy the check.
  RAVazuDedozav::getInstance()->setPlayerName("");
  ASSERT_GT(logIn(), 0);
  const std::string name = RAVazuDedozav::getInstance()->lastPlayerName();
  ASSERT_FALSE(name.empty());
  const auto logins = services->requestsTo("vorn-server-service/v1/role-login");
  ASSERT_FALSE(logins.empty());
  // Looks for the complete "name" member in the last login request, so the wrapper's name is
  // compared with what was really sent and not with a local copy.
  EXPECT_NE(logins.back().body.find("\"name\":\"" + name + "\""), std::string::npos) << logins.back().body;
}

// The coupon credit is keyed on the server by the store's transaction: a resend carries the same id.
TEST_F(PurchaseTest, TheCouponCreditCarriesTheStoreTransactionId)
{
  constexpr ProductTypeTemp kCoupons300 = 50103;
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  // An open order for the transaction to bind to, since this test doesn't go through the pay
  // server.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into vorn_pay (min, goods_id, pay_type) values (41, ?, 1)",
                                          {PayUtil::getProductId(kCoupons300)}}}));
  pay()->reload();
  services->addFault({services::FaultMode::Lost, "vorn/v1/client/coupon/", 0, 1});
  // Built by hand so that the transaction id is known in advance and can be looked for in the
  // requests.
  StoreTransaction bought;
  bought.transactionId = "t-coupon-41";
  bought.productId = PayUtil::getProductId(kCoupons300);
  bought.receipt = std::string("coupon receipt");
  IapStoreBridge::onPaymentSucceeded(bought);
  settle();
  // Sends the credit kept in vorn_pay_coupon once more; it was kept because the first answer never
  // came.
  PurchaseDelivery::resendCoupons();
  settle();
  std::vector<std::string> payIds;
  for (const services::SeenRequest& seen : services->requestsTo("vorn/v1/client/coupon/")) {
    // Other methods on the same path carry no credit and are passed over.
    if (seen.method != "POST") continue;
    EXPECT_TRUE(seen.signatureOk);
    const size_t at = seen.body.find("\"payId\":\"");
    ASSERT_NE(at, std::string::npos) << seen.body;
    // Skips the nine characters of "payId":" with its quotes and colon; the id then runs up to the
    // next quote.
    const size_t start = at + 9;
    payIds.push_back(seen.body.substr(start, seen.body.find('"', start) - start));
  }
  EXPECT_EQ(payIds, (std::vector<std::string>{"t-coupon-41", "t-coupon-41"})) << "the lost answer, then the resend";
  EXPECT_GT(services->coupon(pk), 0);
  EXPECT_EQ(queryText("select count(*) from vorn_pay_coupon"), "0");
}

TEST_F(PurchaseTest, TheAdventurerSupplyIsBoughtThroughTheStoreAndSavedWithItsCredit)
{
  // Table and manager both start afresh: the row could hold an unlock from another test, and the
  // singleton could still remember one.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
  ExploreSupplyManager::resetData();
  ExploreSupplyManager::getInstance()->createTable();
  // The recording callback is taken off; the outcomes arrive through the callback handed to
  // purchaseProduct().
  pay()->setPayStatusCallback(nullptr);
  const int rechargeBefore = game()->getRechargeCumulativeAmount();
  std::vector<test_support::PurchaseOutcome> answers;
  store->queue(*SandboxStore::parse("cancelled"));
  test_support::purchaseProduct(test_support::kExplorerSupplyProduct, [&answers](test_support::PurchaseOutcome outcome) { answers.push_back(outcome); });
  settle();
  store->queue(*SandboxStore::parse("purchased"));
  test_support::purchaseProduct(test_support::kExplorerSupplyProduct, [&answers](test_support::PurchaseOutcome outcome) { answers.push_back(outcome); });
  settle();
  // The cancelled attempt comes first and must leave nothing behind: the total below grows by a
  // single amount for both attempts together.
  EXPECT_EQ(answers, (std::vector<test_support::PurchaseOutcome>{test_support::PurchaseOutcome::Failed, test_support::PurchaseOutcome::Delivered}));
  EXPECT_EQ(ExploreSupplyManager::getInstance()->getUnlockValue(), 1);
  EXPECT_EQ(queryText("select COL_NAME_ADVENTURER_SUPPLY_IS_PAY from table_explore_supply where id = 1"), "1");
  // 68 is price level 4; the total grows by that level's amount.
  EXPECT_EQ(game()->getRechargeCumulativeAmount(), rechargeBefore + IapShopDataManage::getInstance()->getPriceLevelAmount(4));
  // The supply is unlocked within its own table, so no pack waits for the shop screen.
  EXPECT_TRUE(PurchaseDelivery::duePacks().empty());
  ExploreSupplyManager::resetData();
}

// The supply delivered again (a store's repeated delivery) to a manager rebuilt since its row was
// saved: the write keeps the row's claims and deadline.
TEST_F(PurchaseTest, ASupplyDeliveredOverAStoredPaidRowKeepsItsClaimsAndDeadline)
{
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
  ExploreSupplyManager::resetData();
  ExploreSupplyManager::getInstance()->createTable();
  // The clock is fixed before the supply is loaded, and the deadline is read right after, to be
  // compared with the row at the end.
  DataController::setNetWorkTime(1700000000);
  ShopWiring::loadSupply();
  const std::string deadline = ExploreSupplyManager::getInstance()->getSupplyString();
  ASSERT_FALSE(deadline.empty());
  // Makes the row look used: paid for, with a claim recorded. A delivery that wrote default values
  // would wipe "1" from the reward record.
  ASSERT_TRUE(ExploreSupplyManager::getInstance()->setUnlockValue(1));
  ASSERT_TRUE(ExploreSupplyManager::getInstance()->setRewardRecord("1"));
  // Drops the manager but not the row, so the delivery meets a manager that no longer holds the
  // claim or the deadline in memory.
  ExploreSupplyManager::resetData();
  pay()->setPayStatusCallback(nullptr);
  std::vector<test_support::PurchaseOutcome> answers;
  store->queue(*SandboxStore::parse("purchased"));
  test_support::purchaseProduct(test_support::kExplorerSupplyProduct, [&answers](test_support::PurchaseOutcome outcome) { answers.push_back(outcome); });
  settle();
  EXPECT_EQ(answers, std::vector<test_support::PurchaseOutcome>{test_support::PurchaseOutcome::Delivered});
  EXPECT_EQ(queryText("select COL_NAME_ADVENTURER_SUPPLY_IS_PAY from table_explore_supply where id = 1"), "1");
  EXPECT_EQ(queryText("select COL_NAME_ADVENTURER_SUPPLY_REWARD_RECORD from table_explore_supply where id = 1"), "1");
  EXPECT_EQ(queryText("select COL_NAME_ADVENTURER_SUPPLY_TIME from table_explore_supply where id = 1"), deadline);
  EXPECT_EQ(ExploreSupplyManager::getInstance()->getRewardRecord(), "1");
  ExploreSupplyManager::resetData();
}

// A delivery writes its three dispatcher lines in order; the last one comes after the tips are
// told to close.
TEST_F(PurchaseTest, ADeliveryLogsItsDispatcherStepsInOrder)
{
  std::vector<std::string> steps;
  {
    test_support::LogCapture log;
    // The close event is written down among the log lines as it is heard.
    auto* closing = cocos2d::EventListenerCustom::create(
        "IAP_TIPS_LAYER_CLOSE", [&log](cocos2d::EventCustom*) { log.lines.push_back("tips closed"); });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(closing, 1);
    store->queue(*SandboxStore::parse("purchased"));
    buy(kCrystals18);
    // The listener refers to `log`, which ends with this block, so it must be gone before then.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(closing);
    for (const std::string& line : log.lines) {
      // Keeps the dispatcher lines and the marker and drops all other output, so unrelated logging
      // can't break the comparison.
      if (line.find("playSuccess") != std::string::npos || line == "tips closed") steps.push_back(line);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"IapShopDataManage   playSuccess start dispatcher   0",
                                             "IapShopDataManage   playSuccess start dispatcher   1", "tips closed",
                                             "IapShopDataManage   playSuccess end dispatcher   1"}));
}

TEST_F(PurchaseTest, TheDeliveryIsReportedToAnalyticsAfterItWasSaved)
{
  // Clears lines left by earlier runs; the checks below read the whole file and would count them
  // too.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // 50006 gives the amount of position 5 and is reported at its own price, 328.
  const int gems = kAmounts[5] * (game()->getIsFirstPaySix() ? 2 : 1);
  store->queue(*SandboxStore::parse("purchased"));
  buy(50006);
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
  ExploreSupplyManager::resetData();
  ExploreSupplyManager::getInstance()->createTable();
  store->queue(*SandboxStore::parse("purchased"));
  buy(product_type::kExplorerSupply);
  ExploreSupplyManager::resetData();
  // Switched off before the file is read, so nothing more is written while the lines are checked.
  AnalyticsSink::setEnabled(false);
  std::vector<std::string> calls;
  for (const rapidjson::Document& line : analyticsLines()) {
    if (!line.IsObject()) continue;
    const rapidjson::Value& properties = line["properties"];
    const std::string call = line["call"].GetString();
    if (call == "pay") {
      EXPECT_DOUBLE_EQ(properties["cash"].GetDouble(), 328.0);
      EXPECT_DOUBLE_EQ(properties["coin"].GetDouble(), gems);
      calls.push_back("pay");
    } else if (call == "track" && std::string(properties["event"].GetString()) == "vorn_pay_delivery") {
      EXPECT_EQ(properties["productid"].GetInt64(), product_type::kExplorerSupply);
      // The price is given in cents: 10 dollars are 1000.
      EXPECT_EQ(properties["price"].GetInt64(), 1000) << "10 dollars";
      calls.push_back("supply delivery");
    }
  }
  // Each purchase is reported once and in the order bought: the crystals as a "pay" call, the
  // supply as a tracked delivery event.
  EXPECT_EQ(calls, (std::vector<std::string>{"pay", "supply delivery"}));
  std::filesystem::remove(AnalyticsSink::filePath());
}

// A coupon change the server confirmed is reported with the balance held before it: the stock is
// that balance plus the change.
TEST_F(PurchaseTest, AConfirmedCouponChangeIsReportedWithItsStock)
{
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  ASSERT_TRUE(allAnswered());
  // Puts the game's hooks in place, among them the one that reports coupon changes; the handler is
  // taken off again once both purchases are done.
  WebWiring::install();
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // Read before buying: the first purchase may be doubled, and the second is expected at the plain
  // amount.
  const int first = kAmounts[2] * (game()->getIsFirstCouponPayThree() ? 2 : 1);
  store->queue(*SandboxStore::parse("purchased"));
  buy(50103);
  store->queue(*SandboxStore::parse("purchased"));
  buy(50103);
  AnalyticsSink::setEnabled(false);
  WebRequestController::getInstance()->setCouponChangeHandler(nullptr);
  ASSERT_EQ(services->coupon(pk), first + kAmounts[2]);
  std::vector<std::pair<long long, long long>> spends;
  for (const rapidjson::Document& line : analyticsLines()) {
    if (!line.IsObject() || std::string(line["call"].GetString()) != "track") continue;
    const rapidjson::Value& properties = line["properties"];
    if (std::string(properties["event"].GetString()) != "abi_resource_change_coupon") continue;
    spends.emplace_back(properties["abi_resource_change"].GetInt64(), properties["abi_resource_stock"].GetInt64());
  }
  // Each pair is change and stock. With the flag open and A for kAmounts[2], the first purchase
  // gives (2A, 2A) from an empty balance and the second (A, 3A). A stock taken from the balance
  // after the change would come out too high by that change.
  EXPECT_EQ(spends, (std::vector<std::pair<long long, long long>>{{first, first}, {kAmounts[2], first + kAmounts[2]}}));
  std::filesystem::remove(AnalyticsSink::filePath());
}

}  // namespace
