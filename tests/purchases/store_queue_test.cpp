// The store's queue of unfinished transactions: a payment the sandbox store approved stays on disk
// until the game's credit of it is saved, comes back at the next launch, and is credited once
// whatever write a kill stops.
#include "PurchaseFixture.h"

#include "../save/SaveSafetySupport.h"

#include "shop/PayStatusLayer.h"
#include "ui/BillhintLayer.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include <filesystem>
#include <fstream>

using namespace purchasetest;
USING_NS_CC;

namespace {

constexpr ProductTypeTemp kCrystals18 = 50002;  // position 1, doubled while its first-purchase flag is open
constexpr const char* kCrystals18Id = "IAP_Crystals_18";

// Takes the order's payment and never answers it: the sandbox store answers it later.
struct HeldStore : IapStoreClient {
  bool canMakePayments() override { return true; }
  void requestProducts(const std::set<std::string>&, std::function<void()>, std::function<void()>) override {}
  void addPayment(const std::string& productId, std::function<void(const StoreTransaction&)>,
                  std::function<void(const StoreTransaction&, const std::string&)>) override
  {
    asked.push_back(productId);
  }
  void setTransactionObserver(std::function<void(const StoreTransaction&)>) override {}
  void finishTransaction(const StoreTransaction&) override {}
  std::vector<std::string> asked;
};

class StoreQueueTest : public PurchaseTest {
 protected:
  void SetUp() override
  {
    PurchaseTest::SetUp();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step(2);
  }
  void TearDown() override
  {
    savesafety::countRenames(false);
    PurchaseTest::TearDown();
  }
  static std::string queuePath() { return FileUtils::getInstance()->getWritablePath() + SandboxStore::kQueueFile; }
  // What the next launch's store finds on disk.
  static std::vector<StoreTransaction> onDisk() { return SandboxStore().unfinished(); }
  // The next launch: the save and the settings as they were left, a new store over the same queue.
  void relaunch()
  {
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    UserDefault::destroyInstance();
    store = std::make_shared<SandboxStore>();
    IapStoreBridge::setStoreClient(store);
    pay()->reload();
  }
  // The application's delayed start-up step, as far as purchases go.
  void startUp()
  {
    IapStoreBridge::observeTransactions();
    pay()->notifyPendingReceipts();
    settle();
  }
  // The town's bill-hint badge: a tap, its confirmation, then the restore dialog's reports.
  void tapBillHint()
  {
    BillhintLayer* hint = BillhintLayer::create([this] { scene->addChild(PayStatusLayer::create(), PayStatusLayer::kAddZOrder); });
    ASSERT_NE(hint, nullptr);
    scene->addChild(hint, 995);
    driver.step();
    ASSERT_TRUE(hint->getMenu()->isVisible()) << "the badge shows a purchase to restore";
    EXPECT_EQ(hint->getCountLabel()->getString(), "1");
    Node* button = hint->getMenu()->getChildren().at(0);
    driver.tap(button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    driver.step(2);
    auto* confirm = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
    ASSERT_NE(confirm, nullptr) << "the badge asks first";
    confirm->activate();
    driver.step(2);
    ASSERT_TRUE(stepUntil([this] { return driver.findNode(PayStatusLayer::kTipsName) != nullptr; }));
    auto* shown = dynamic_cast<MenuItem*>(driver.findNode(PayStatusLayer::kTipsName)->getChildByName("ConfirmButton"));
    if (!shown) shown = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
    ASSERT_NE(shown, nullptr);
    shown->activate();
    driver.step(10);
    EXPECT_EQ(driver.findNode(PayStatusLayer::kName), nullptr);
    hint->removeFromParent();
    settle();
  }

  Scene* scene = nullptr;
};

TEST_F(StoreQueueTest, AnApprovedPaymentIsOnDiskBeforeItsAnswerAndLeavesWhenFinished)
{
  store->queue(*SandboxStore::parse("purchased"));
  std::vector<StoreTransaction> answered;
  store->addPayment(kCrystals18Id, [&](const StoreTransaction& t) { answered.push_back(t); },
                    [](const StoreTransaction&, const std::string&) { ADD_FAILURE() << "approved"; });
  const std::vector<StoreTransaction> kept = onDisk();
  ASSERT_EQ(kept.size(), 1u) << "kept before the answer";
  EXPECT_TRUE(answered.empty());
  driver.step();
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(kept.front().transactionId, answered.front().transactionId);
  EXPECT_EQ(kept.front().productId, kCrystals18Id);
  EXPECT_EQ(kept.front().receipt, answered.front().receipt);
  EXPECT_EQ(kept.front().legacyReceipt, answered.front().legacyReceipt);

  // Every launch until it is finished hands it to the observer, once.
  for (int launch = 0; launch < 2; ++launch) {
    SandboxStore next;
    std::vector<std::string> seen;
    next.setTransactionObserver([&](const StoreTransaction& t) { seen.push_back(t.transactionId); });
    driver.step(2);
    EXPECT_EQ(seen, std::vector<std::string>{kept.front().transactionId}) << "launch " << launch;
  }
  store->finishTransaction(answered.front());
  EXPECT_TRUE(onDisk().empty());
  SandboxStore after;
  bool seen = false;
  after.setTransactionObserver([&](const StoreTransaction&) { seen = true; });
  driver.step(2);
  EXPECT_FALSE(seen) << "a finished transaction does not come back";
}

TEST_F(StoreQueueTest, TheQueueFileIsReadLineByLineAndWhatAStoppedWriteLeftIsIgnored)
{
  const std::string good = "sandbox-1\tIAP_Crystals_6\t+7231\t7b7d";
  const std::string noReceipt = "sandbox-2\tIAP_Crystals_18\t-\t";
  std::ofstream(queuePath()) << SandboxStore::kQueueHeader << "\n"
                             << good << "\n"
                             << "sandbox-3\tIAP_Crystals_30\t+zz\t\n"  // damaged receipt
                             << "half a line\n"
                             << noReceipt << "\n";
  const std::string leftover = queuePath() + ".tmp-Ab12Cd";
  std::ofstream(leftover) << SandboxStore::kQueueHeader << "\nsandbox-9\tIAP_Crystals_6\t-\t\n";
  const std::vector<StoreTransaction> kept = onDisk();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].transactionId, "sandbox-1");
  EXPECT_EQ(kept[0].receipt, std::optional<std::string>("r1"));
  EXPECT_EQ(kept[0].legacyReceipt, "{}");
  EXPECT_EQ(kept[1].productId, "IAP_Crystals_18");
  EXPECT_FALSE(kept[1].receipt.has_value());
  EXPECT_FALSE(std::filesystem::exists(leftover)) << "a write that never reached its rename";

  std::ofstream(queuePath()) << "some other file\n" << good << "\n";
  EXPECT_TRUE(onDisk().empty()) << "a file without the header holds no transactions";
}

TEST_F(StoreQueueTest, APaymentTheQueueCannotKeepIsNotApproved)
{
  store = std::make_shared<SandboxStore>(FileUtils::getInstance()->getWritablePath() + "no-such-folder/queue.txt");
  IapStoreBridge::setStoreClient(store);
  store->queue(*SandboxStore::parse("purchased"));
  const int before = diamonds();
  buy(kCrystals18);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().status, PayStatusData::kStoreFailed);
  EXPECT_EQ(alerts, std::vector<std::string>{SandboxStore::kNotKeptMessage});
  EXPECT_EQ(diamonds(), before);
  EXPECT_EQ(queryText("select count(*) from vorn_pay"), "0") << "the failed order is dropped";
}

// Killed at each write from the store's answer on (its queue, the receipt, the credit, the finish,
// the settings): a payment the store approved is credited exactly once, by the next launch's
// store or by the bill-hint badge, and the store keeps it until that credit is saved.
TEST_F(StoreQueueTest, APurchaseKilledAtAnyWriteAfterTheStoreAnsweredIsCreditedOnce)
{
  savesafety::installWriteCounter();
  auto held = std::make_shared<HeldStore>();
  IapStoreBridge::setStoreClient(held);
  const bool firstOpen = game()->getIsFirstPayTwo();
  const int before = diamonds();
  const int granted = kAmounts[1] * (firstOpen ? 2 : 1);
  ASSERT_TRUE(pay()->buyProduct(kCrystals18, DataController::getWebUserID()));
  ASSERT_TRUE(stepUntil([&] { return !held->asked.empty(); }));
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(held->asked, std::vector<std::string>{kCrystals18Id});
  ASSERT_EQ(services->payOrders().size(), 1u);
  const int mid = services->payOrders().front().mid;
  ASSERT_EQ(row(mid, "count(*)"), "1") << "the order is saved before the store is asked";
  UserDefault::getInstance()->flush();
  const std::string settingsPath = UserDefault::getXMLFilePath();
  const std::string settings = savesafety::readFile(settingsPath);
  const auto restoreSave = savesafety::keepSave();
  savesafety::countRenames(true);

  int unpaid = 0;
  int queuedOrder = 0;
  int paidRecord = 0;
  int creditedQueued = 0;
  bool approved = false;
  for (long write = 1;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restoreSave();
    savesafety::writeFile(settingsPath, settings);
    std::filesystem::remove(queuePath());
    const bool killed = savesafety::runKilledAtWrite(write, [] {
      auto sandbox = std::make_shared<SandboxStore>();
      sandbox->queue(*SandboxStore::parse("purchased"));
      IapStoreBridge::setStoreClient(sandbox);
      pay()->reload();
      // The store call of the order reply, answered this time.
      IapStoreBridge::buyProduct(kCrystals18Id);
      for (int frame = 0; frame < 4; ++frame) Director::getInstance()->mainLoop(1.0f / 60.0f);
    });
    relaunch();
    EXPECT_EQ(savesafety::queryValue("pragma integrity_check"), "ok");
    const std::vector<StoreTransaction> waiting = store->unfinished();
    const bool wasAdd = row(mid, "was_add") == "1";
    const bool receipt = !row(mid, "pay_data").empty();
    // Once the store has approved the payment, every later kill finds it paid for.
    approved = approved || !waiting.empty() || receipt || wasAdd;
    EXPECT_LE(waiting.size(), 1u);
    EXPECT_EQ(diamonds(), before + (wasAdd ? granted : 0)) << "the diamonds are saved with the credit";
    EXPECT_TRUE(wasAdd || !approved || waiting.size() == 1u) << "the store keeps a paid transaction until its credit is saved";
    if (!approved) {
      ++unpaid;
    } else if (wasAdd) {
      creditedQueued += waiting.empty() ? 0 : 1;
    } else if (receipt) {
      // The badge first; the store's transaction comes after it, already credited.
      ++paidRecord;
      tapBillHint();
      EXPECT_EQ(diamonds(), before + granted) << "restored from the badge";
    } else {
      ++queuedOrder;
    }
    EXPECT_EQ(pay()->getRestoreCount(), 0);
    startUp();
    const int expected = before + (approved ? granted : 0);
    EXPECT_EQ(diamonds(), expected) << "credited exactly once";
    EXPECT_TRUE(store->unfinished().empty()) << "finished once credited";
    if (approved) {
      EXPECT_EQ(row(mid, "was_add"), "1");
      EXPECT_EQ(row(mid, "was_notify_success"), "1") << "the delivery notice went out";
    }
    relaunch();
    startUp();
    EXPECT_EQ(diamonds(), expected) << "nothing more at the launch after";
    if (!killed) break;
  }
  savesafety::countRenames(false);
  EXPECT_GT(unpaid, 0) << "a kill before the store kept the payment";
  EXPECT_GT(queuedOrder, 0) << "a kill between the store's answer and the receipt";
  EXPECT_GT(paidRecord, 0) << "a kill between the receipt and the credit";
  EXPECT_GT(creditedQueued, 0) << "a kill between the credit and the finish";
}

}  // namespace
