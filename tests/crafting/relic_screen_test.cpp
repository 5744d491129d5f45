// The relic offer against the local services server: the offer its key picks, choosing up to three
// goods, the bag's room checked before any coupon is asked for, each answer of the coupon payment,
// closing outside the panel and the screen in English and Chinese.
#include "CraftingTestSupport.h"

#include "../support/HostileTables.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "ServicesServer.h"

#include "app/AppDelegate.h"
#include "bag/RelicCell.h"
#include "bag/RelicLayer.h"
#include "bag/UnknownItemPanelLayer.h"
#include "data/DataController.h"
#include "items/MultifunctionControlManager.h"
#include "web/WebRequestFrame.h"
#include "web/WebRequestController.h"
#include "web/WebSettings.h"

#include <chrono>
#include <thread>

using namespace craftingtest;
USING_NS_CC;

namespace {

// Difficulty 1, the boss floor of depth 20 (floor number 1001), boss 5001: iron dust, clover, 2 life
// potions, 2 mana potions, a return scroll and a fire essence for 20 + 10 x 1 + 20 / 10 = 32 coupons.
constexpr const char* kKey = "1;1001;5001";
constexpr int kPrice = 32;
constexpr const char* kCouponPath = "vorn/v1/client/coupon";

cocos2d::ValueMap offer(const std::string& mode, const std::string& floor, const std::string& rewards, int price)
{
  return {{"mode", Value(mode)}, {"layerLimit", Value(floor)}, {"Rewards", Value(rewards)}, {"Coupon", Value(price)}};
}

TEST(RelicOffer, TheKeysFirstTwoPiecesPickTheOffer)
{
  const ValueMap table{{"a", Value(offer("1", "20", "90001,1", 30))}, {"b", Value(offer("2", "20", "90002,1", 40))}};
  struct Case {
    const char* key;
    const char* rewards;
    int price;
  };
  for (const Case& c : {Case{"2;20;5", "90002,1", 40}, Case{"1;20;x", "90001,1", 30}, Case{"1;;20;3", "90001,1", 30},
                        Case{"1;20", "", RelicLayer::kDefaultPrice}, Case{"1;20;5;6", "", RelicLayer::kDefaultPrice},
                        Case{"3;20;5", "", RelicLayer::kDefaultPrice}, Case{"", "", RelicLayer::kDefaultPrice}}) {
    const RelicLayer::Offer found = RelicLayer::findOffer(table, c.key);
    EXPECT_EQ(found.rewards, c.rewards) << c.key;
    EXPECT_EQ(found.price, c.price) << c.key;
  }
}

TEST(RelicOffer, TheListIsAtLeastTheViewHigh)
{
  EXPECT_EQ(RelicLayer::contentHeight(0), RelicLayer::kListHeight);
  EXPECT_EQ(RelicLayer::contentHeight(1), RelicLayer::kListHeight) << "94 x 1 + 14 = 108, raised to 288";
  EXPECT_EQ(RelicLayer::contentHeight(6), 94.0f * 4 + 14);
}

class RelicScreen : public CraftingTest {
 protected:
  void SetUp() override
  {
    CraftingTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    prompter = web_test::useWebServer(services->baseUrl());
    DataController::setWebUserID("");
    ASSERT_TRUE(grants()->ensureDueTable());
    ASSERT_TRUE(DataController::excSqlVec({{"delete from table_reward_due", {}}}));
    grants()->reset();
    web()->httpRequestPlayerLogin(4);
    ASSERT_TRUE(stepUntil([] { return !DataController::getWebUserID().empty(); }));
    pk = std::atoi(DataController::getWebUserID().c_str());
    web()->addCoupon(100, "", nullptr, nullptr);
    ASSERT_TRUE(stepUntil([] { return WebRequestController::getInstance()->getCoupon() == 100; }));
  }
  void TearDown() override
  {
    EXPECT_TRUE(allAnswered());
    web()->reset();
    services->stop();
    CraftingTest::TearDown();
  }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  static MultifunctionControlManager* grants() { return MultifunctionControlManager::getInstance(); }
  static bool stepUntil(const std::function<bool()>& condition)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Director::getInstance()->mainLoop(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  [[nodiscard]] static bool allAnswered()
  {
    return stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; });
  }
  RelicLayer* open()
  {
    RelicLayer* screen = RelicLayer::create(kKey, [this](bool bought) { closes.push_back(bought); });
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->retain();
    scene->addChild(screen, 999);
    driver.step(2);
    return screen;
  }
  // Taps the cell and presses choose on its panel.
  void choose(RelicLayer* screen, int index)
  {
    driver.tap(worldOf(screen->getCells().at(index)));
    driver.step(2);
    ASSERT_NE(screen->getDetailPanel(), nullptr);
    ASSERT_TRUE(screen->getChooseMenu()->isVisible());
    screen->getChooseButton()->activate();
    driver.step(1);
  }
  size_t couponRequests() const { return services->requestsTo(kCouponPath).size(); }
  void press(const std::string& name)
  {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    ASSERT_NE(item, nullptr) << name;
    item->activate();
    driver.step(1);
  }

  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
  std::vector<bool> closes;
  int pk = 0;
};

TEST_F(RelicScreen, UpToThreeGoodsAreChosenAndUnchosen)
{
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getCells().size(), 6u);
  EXPECT_EQ(screen->getOffer().price, kPrice);
  EXPECT_FALSE(screen->getBuyButton()->isEnabled());
  // The list's cover is a picture file of its own, not a frame of the relic sheet.
  auto* cover = dynamic_cast<Sprite*>(screen->getBackground()->getChildByName("relicListCover"));
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(drawsOwnPicture(cover->getTexture(), "ui_relic_up.png"));
  EXPECT_EQ(cover->getPosition(), Vec2(84, 432));
  for (int i = 0; i < 3; ++i) choose(screen, i);
  EXPECT_EQ(screen->chosenCount(), 3);
  // The relic's own texts: the chosen count and the subtitle.
  EXPECT_EQ(screen->getCountLabel()->getString(), text(521250) + " 3/3");
  EXPECT_EQ(text(521250), "Chosen");
  EXPECT_EQ(text(521249), "Choose up to 3");
  auto* subtitle = dynamic_cast<Label*>(driver.findNode("relicSubtitle"));
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->getString(), "(" + text(521249) + ")");
  EXPECT_EQ(screen->purchaseText(), "90031,1;90033,1;90001,2");
  // A fourth cell cannot be chosen; the chosen one can be un-chosen.
  driver.tap(worldOf(screen->getCells().at(3)));
  driver.step(2);
  EXPECT_FALSE(screen->getChooseButton()->isEnabled());
  driver.tap(worldOf(screen->getCells().at(1)));
  driver.step(2);
  ASSERT_TRUE(screen->getUnchooseMenu()->isVisible());
  screen->getUnchooseButton()->activate();
  driver.step(1);
  EXPECT_EQ(screen->purchaseText(), "90031,1;90001,2");
  EXPECT_TRUE(screen->getChooseButton()->isEnabled());
  // A drag over a cell neither opens it nor chooses it.
  const Vec2 at = worldOf(screen->getCells().at(4));
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 12));
  driver.touchUp(at + Vec2(0, 12));
  driver.step(2);
  EXPECT_FALSE(screen->getCells().at(4)->isSelected());
  screen->release();
}

// An entry without a count makes no cell and takes no place; of two entries of one goods, choosing
// from either marks the later cell.
TEST_F(RelicScreen, TheListCountsTheCellsMadeAndTwoEntriesOfOneGoodsActOnTheLater)
{
  test_support::HostileTables tables("relic_offers");
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getCells().size(), 5u) << "90031,1; 90031,2; 90001; 90002; 90003";
  // Five cells: 94 x (5 div 2 + 1) + 14 = 296, rows from the container's top.
  const float height = 94.0f * 3 + 14;
  EXPECT_FLOAT_EQ(screen->getListView()->getContainer()->getContentSize().height, height);
  for (int index = 0; index < 5; ++index) {
    EXPECT_EQ(screen->getCells().at(index)->getPosition(), Vec2(50 + 94.0f * (index % 2), height - 50 - 94.0f * (index / 2))) << index;
  }
  choose(screen, 0);
  EXPECT_FALSE(screen->getCells().at(0)->isSelected());
  EXPECT_TRUE(screen->getCells().at(1)->isSelected()) << "the later cell of goods 90031";
  EXPECT_EQ(screen->chosenCount(), 1);
  screen->release();
}

TEST_F(RelicScreen, FewerThanThreeAskFirstAndEachCouponAnswerButAYesBuysNothing)
{
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  choose(screen, 2);  // two life potions
  const int potions = ownedCount(kPotion);

  // One chosen: the player is asked, with two picks left; cancelling asks nothing of the server.
  const size_t before = couponRequests();
  screen->getBuyButton()->activate();
  driver.step(1);
  auto* question = dynamic_cast<Label*>(driver.findNode("Content"));
  ASSERT_NE(question, nullptr);
  EXPECT_NE(question->getString().find('2'), std::string::npos) << question->getString();
  press("CancelButton");
  EXPECT_EQ(couponRequests(), before);

  // The spending refused by the player, refused by the server, or failing: nothing changes.
  const auto attempt = [&] {
    screen->getBuyButton()->activate();
    driver.step(1);
    press("ConfirmButton");
    ASSERT_TRUE(allAnswered());
    driver.step(2);
  };
  prompter->confirmAnswer = false;
  attempt();
  prompter->confirmAnswer = true;
  services->addFault({services::FaultMode::Refused, kCouponPath, 2, -1});
  attempt();
  services->clearFaults();
  services->addFault({services::FaultMode::HttpError, kCouponPath, 500, -1});
  attempt();
  services->clearFaults();
  EXPECT_EQ(services->coupon(pk), 100);
  EXPECT_EQ(ownedCount(kPotion), potions);
  EXPECT_EQ(storedBagCount(kPotion), potions);
  EXPECT_TRUE(closes.empty()) << "the screen stays open with its choices";
  EXPECT_EQ(screen->getParent(), scene);
  EXPECT_EQ(screen->chosenCount(), 1);

  // Accepted: the coupons are taken once and the goods are granted and saved.
  attempt();
  ASSERT_TRUE(stepUntil([this] { return !closes.empty(); }));
  EXPECT_EQ(services->coupon(pk), 100 - kPrice);
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(screen->getParent(), nullptr);
  EXPECT_TRUE(grants()->dueRewards().empty());
  screen->release();
}

TEST_F(RelicScreen, ThreeChosenPayAtOnceWithoutAQuestion)
{
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 3; ++i) choose(screen, i);
  const int potions = ownedCount(kPotion);
  const size_t before = couponRequests();
  screen->getBuyButton()->activate();
  driver.step(1);
  EXPECT_EQ(driver.findNode("Content"), nullptr) << "no picks are left to ask about";
  ASSERT_TRUE(stepUntil([this] { return !closes.empty(); }));
  EXPECT_EQ(prompter->confirmations.size(), 1u) << "only the coupon service asks, for the spending";
  EXPECT_GT(couponRequests(), before);
  EXPECT_EQ(services->coupon(pk), 100 - kPrice);
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  EXPECT_EQ(closes, std::vector<bool>{true});
  screen->release();
}

TEST_F(RelicScreen, PaidGoodsThatCannotBeSavedGiveTheCouponsBackAndBuyNothing)
{
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create trigger refuse_due before insert on table_reward_due begin select raise(abort, 'refused'); end", {}}}));
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 3; ++i) choose(screen, i);
  const int potions = ownedCount(kPotion);
  const auto buyAndWaitForTheMessage = [&] {
    screen->getBuyButton()->activate();
    ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") != nullptr; }));
    ASSERT_TRUE(allAnswered());
    driver.step(2);
  };
  // Coupon changes only; a change also makes the game read the balance again.
  const auto couponChanges = [&] {
    size_t changes = 0;
    for (const auto& seen : services->requestsTo(kCouponPath)) changes += seen.method == "POST" ? 1 : 0;
    return changes;
  };
  const auto message = [&] {
    auto* label = dynamic_cast<Label*>(driver.findNode("Content"));
    return label ? label->getString() : std::string();
  };

  // Charged, not saved: the coupons come back and the game's save-failure message shows.
  size_t before = couponChanges();
  buyAndWaitForTheMessage();
  EXPECT_EQ(message(), text(RelicLayer::kSaveFailedText));
  EXPECT_EQ(couponChanges(), before + 2) << "the charge and its return";
  EXPECT_EQ(services->coupon(pk), 100);
  EXPECT_EQ(ownedCount(kPotion), potions);
  EXPECT_EQ(storedBagCount(kPotion), potions);
  EXPECT_TRUE(grants()->dueRewards().empty());
  EXPECT_TRUE(closes.empty()) << "nothing was bought";
  EXPECT_EQ(screen->getParent(), scene);
  EXPECT_EQ(screen->chosenCount(), 3);
  press("ConfirmButton");
  ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") == nullptr; }));

  // The return failing as well: the player is told the coupons are gone, still nothing is bought.
  // The charge takes the first fault (a short delay), the return the second.
  services->addFault({services::FaultMode::Slow, kCouponPath, 1, 1});
  services->addFault({services::FaultMode::HttpError, kCouponPath, 500, -1});
  before = couponChanges();
  buyAndWaitForTheMessage();
  services->clearFaults();
  EXPECT_EQ(message(), text(RelicLayer::kNotReturnedText));
  EXPECT_EQ(couponChanges(), before + 2);
  EXPECT_EQ(services->coupon(pk), 100 - kPrice);
  EXPECT_EQ(storedBagCount(kPotion), potions);
  EXPECT_TRUE(closes.empty());
  EXPECT_EQ(screen->getParent(), scene);
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_due", {}}}));
  screen->release();
}

TEST_F(RelicScreen, AFullBagAsksForNoCoupons)
{
  // Every slot holds a sword: a potion needs a slot of its own.
  while (bag()->hasBagSpace(1)) ASSERT_NE(add(kSword), nullptr);
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 3; ++i) choose(screen, i);
  const size_t before = couponRequests();
  screen->getBuyButton()->activate();
  ASSERT_TRUE(allAnswered());
  driver.step(2);
  EXPECT_EQ(couponRequests(), before);
  EXPECT_TRUE(prompter->confirmations.empty()) << "no spending is asked";
  EXPECT_EQ(services->coupon(pk), 100);
  EXPECT_TRUE(closes.empty());
  EXPECT_EQ(ownedCount(kPotion), 0);
  screen->release();
}

TEST_F(RelicScreen, ATapOutsideThePanelBandClosesUnbought)
{
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const Rect band = screen->panelBand();
  // Begins inside, ends outside: stays open.
  driver.touchDown(Vec2(band.getMidX(), band.getMidY()));
  driver.touchUp(Vec2(band.getMidX(), band.getMinY() - 40));
  driver.step(1);
  EXPECT_TRUE(closes.empty());
  // A drag that starts outside clears the mark.
  driver.touchDown(Vec2(band.getMidX(), band.getMinY() - 40));
  driver.touchMove(Vec2(band.getMidX() + 30, band.getMinY() - 40));
  driver.touchUp(Vec2(band.getMidX() + 30, band.getMinY() - 40));
  driver.step(1);
  EXPECT_TRUE(closes.empty());
  driver.tap(Vec2(band.getMidX(), band.getMinY() - 40));
  driver.step(1);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(screen->getParent(), nullptr);
  screen->release();
}

class RelicScreenLanguages : public RelicScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    RelicScreen::SetUp();
  }
  void TearDown() override
  {
    RelicScreen::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(RelicScreenLanguages, TheOfferPassesTheScreenCheck)
{
  RelicLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  // The panel's line list starts on its divider, which stands above the foot of the goods icon:
  // the icon's frame edge crosses the first line's top.
  cocos2d::testing::ScreenCheck::Expect readable;
  readable.readability = true;
  readable.coveredLabels = {{"equipScrollView/#0/#0/#1", "the list topped on the divider, 18.5 below the icon's centre"}};
  test_support::checkShot(driver, "relic_offer", GetParam().code, 10, readable);
  choose(screen, 0);
  test_support::checkShot(driver, "relic_chosen", GetParam().code, 10, readable);
  // The title is not hidden under the detail panel that the right half of the screen holds.
  Node* title = screen->getBackground()->getChildByName("relicTitle");
  ASSERT_NE(title, nullptr);
  UnknownItemPanelLayer* panel = screen->getDetailPanel();
  ASSERT_NE(panel, nullptr);
  const Rect titleBox = RectApplyTransform(Rect(Vec2::ZERO, title->getContentSize()), title->getNodeToWorldTransform());
  const Rect panelBox = RectApplyTransform(Rect(Vec2::ZERO, panel->getBackground()->getContentSize()),
                                           panel->getBackground()->getNodeToWorldTransform());
  EXPECT_LT(titleBox.getMaxX(), panelBox.getMinX()) << "the title runs under the detail panel";
  screen->release();
}

INSTANTIATE_TEST_SUITE_P(Languages, RelicScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
