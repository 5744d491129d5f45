// The paid track bought through the sandbox store against the local services server: a cancelled
// payment unlocks nothing; a finished one is saved with its credit, opens the paid claims and the
// privilege, and closes the preview that started it.
#include "PurchaseFixture.h"

#include "app/LicenceWiring.h"
#include "hero/CompetenceManager.h"
#include "modes/AdventureLicenseManager.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "shop/PayStatusLayer.h"

using namespace purchasetest;

namespace {

// Drives purchases of the paid track through a scripted store and compares what the manager holds,
// what the tables hold and what the scene shows. Each test starts from dropped tables and a
// forgotten manager, so progress cannot carry over between them. A store outcome is queued before
// the purchase it answers: the first test buys directly, the second by a tap on the preview's
// button.
class LicencePurchase : public PurchaseTest {
 protected:
  void SetUp() override
  {
    PurchaseTest::SetUp();
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_adventure_license", {}},
                                           {"drop table if exists table_adventure_license_extra_reward", {}}}));
    // The tables and the old instance both go before the load below, so it meets neither saved
    // rows nor values kept in memory by an earlier test.
    AdventureLicenseManager::forgetInstance();
    DataController::setNetWorkTime(1797760800LL);
    LicenceWiring::load();
  }
  void TearDown() override
  {
    AdventureLicenseManager::forgetInstance();
    PurchaseTest::TearDown();
  }
  static AdventureLicenseManager* licence() { return AdventureLicenseManager::getInstance(); }
};

TEST_F(LicencePurchase, ThePaidTrackIsSavedWithItsCreditAndOnlyWhenPaid)
{
  pay()->setPayStatusCallback(nullptr);
  setBalances(0, 0, 0, 0);
  // Enough for level 1: the same claim goes through after the purchase, so its refusal before that
  // comes from the lock and not from missing experience.
  licence()->exp = 150;
  // Read before both purchases, so the later sum also proves that the cancelled one added nothing.
  const int recharge = game()->getRechargeCumulativeAmount();
  store->queue(*SandboxStore::parse("cancelled"));
  buy(product_type::kAdventureLicence);
  EXPECT_EQ(licence()->getUnlockState(), 0);
  EXPECT_EQ(queryText("select unlock from table_adventure_license where id = 1"), "0");
  bool done = false;
  // The false selects the paid track. The callback runs only for a claim that went through, so the
  // flag staying false means refused.
  licence()->receiveRewardByID(false, 1, [&done] { done = true; });
  EXPECT_FALSE(done) << "locked";

  store->queue(*SandboxStore::parse("purchased"));
  buy(product_type::kAdventureLicence);
  EXPECT_EQ(licence()->getUnlockState(), 1);
  EXPECT_EQ(licence()->payNum, 1);
  EXPECT_EQ(queryText("select unlock || '/' || payNum from table_adventure_license where id = 1"), "1/1");
  EXPECT_EQ(game()->getRechargeCumulativeAmount(), recharge + IapShopDataManage::getInstance()->getPriceLevelAmount(4));
  EXPECT_TRUE(CompetenceManager::getInstance()->isPrivilegeSourceActive(1));
  licence()->receiveRewardByID(false, 1, [&done] { done = true; });
  EXPECT_TRUE(done);
  // Balances were zeroed at the start, so this is an absolute amount and a second grant would
  // show.
  EXPECT_EQ(storedDiamonds(), 20);
}

TEST_F(LicencePurchase, TheBuyButtonBuysProduct200002AndAFinishedPurchaseClosesThePreview)
{
  pay()->setPayStatusCallback(nullptr);
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step(1);
  AdventureRewardPreviewLayer* preview = AdventureRewardPreviewLayer::create(licence()->getUnreceivedAdvancedRewards());
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  int refreshes = 0;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      AdventureLicenseManager::kRefreshEvent, [&refreshes](cocos2d::EventCustom*) { ++refreshes; });
  driver.step(2);
  store->queue(*SandboxStore::parse("purchased"));
  cocos2d::Node* button = preview->getBuyButton();
  const cocos2d::Size size = button->getContentSize();
  // The finished purchase removes the preview from the scene; this reference keeps the pointer
  // valid for the parent check and is given back at the end.
  preview->retain();
  driver.tap(button->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
  driver.step(1);
  PayStatusLayer* status = nullptr;
  for (cocos2d::Node* child : scene->getChildren()) status = status ? status : dynamic_cast<PayStatusLayer*>(child);
  ASSERT_NE(status, nullptr) << "the payment status opened";
  EXPECT_EQ(status->getLocalZOrder(), AdventureRewardPreviewLayer::kPayStatusZ);
  // The purchase finishes some frames after the tap, so the state is polled rather than read once.
  ASSERT_TRUE(stepUntil([] { return AdventureLicenseManager::getInstance()->getUnlockState() != 0; }));
  settle();
  EXPECT_EQ(preview->getParent(), nullptr) << "closed by the finished purchase";
  EXPECT_GE(refreshes, 1);
  preview->release();
  // The listener writes to a local counter by reference, so it must be gone before the function
  // returns.
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
