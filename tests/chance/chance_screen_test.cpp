// The bandit, its treasure shop and the capsule gacha opened as the town opens them, against the
// local services server: the time answer, each coupon and gacha-coin answer, the highlight's
// timing, a full bag and cherub store, and the screens in English and Chinese.
#include "ChanceTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "ServicesServer.h"

#include "app/AppDelegate.h"
#include "chance/GachaDraw.h"
#include "chance/GachaLayer.h"
#include "chance/GachaShowItemLayer.h"
#include "items/GoodsView.h"
#include "chance/OneArmBanditCell.h"
#include "chance/OneArmBanditLayer.h"
#include "chance/OneArmBanditRewardPreviewLayer.h"
#include "chance/OneArmBanditShopCell.h"
#include "chance/OneArmBanditShopLayer.h"
#include "chance/OneArmBanditShopProductDetailsLayer.h"
#include "data/GameSettings.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "pets/CherubDataManager.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "web/WebRequestController.h"
#include "web/WebRequestFrame.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <thread>

using namespace chancetest;
USING_NS_CC;

namespace {

// Both paths serve two purposes: they aim a fault at one kind of request while the others are
// still answered, and they count the requests sent, which shows whether a price was asked for at
// all.
constexpr const char* kCouponPath = "vorn/v1/client/coupon";
constexpr const char* kCurrencyPath = "vorn/v1/client/player/currency";

TEST(BanditRules, TheDailyLimitHoldsInSimplifiedChineseOnlyThenTheBag)
{
  // One pull as the rule sees it: how many at once, whether the text is Simplified Chinese, how
  // many were already made today and whether the bag has room. A refusal of 0 means the pull may
  // go ahead; otherwise it is the number of the text to show.
  struct Case {
    int count;
    bool chinese;
    int today;
    bool room;
    int refusal;
  };
  // The limit is 40 a day. 35 + 5 = 40 just fits, 36 + 5 = 41 gives 513111, and a day already at
  // 40 gives 513110 whatever the count. Without Chinese, 80 pulls today change nothing. The last
  // case breaks both rules, and the limit's number wins over the bag's 700050, which fixes the
  // order of the two checks.
  for (const Case& c : {Case{1, true, 39, true, 0}, Case{1, true, 40, true, 513110}, Case{5, true, 35, true, 0},
                        Case{5, true, 36, true, 513111}, Case{5, true, 40, true, 513110}, Case{1, false, 40, true, 0},
                        Case{5, false, 80, true, 0}, Case{1, false, 0, false, 700050},
                        Case{1, true, 40, false, 513110}}) {
    EXPECT_EQ(OneArmBanditLayer::pullRefusal(c.count, c.chinese, c.today, c.room), c.refusal)
        << c.count << " pulls, " << c.today << " today, chinese " << c.chinese;
  }
}

TEST(BanditRules, TheRingRunsClockwiseFromTheTopMiddle)
{
  // Equal sizes keep the sums readable: a step sideways is half of one place plus half of the next
  // plus a gap of 5, so 95, and a step down or up is 80 + 5 = 85.
  const std::vector<Size> sizes(13, Size(90, 80));
  const std::vector<Vec2> at = OneArmBanditLayer::ringPositions(sizes, 600);
  ASSERT_EQ(at.size(), 13u);
  EXPECT_EQ(at[0], Vec2(300, 724.5f));
  EXPECT_EQ(at[1], Vec2(395, 724.5f)) << "45 + 45 + 5 to the right";
  EXPECT_EQ(at[5], Vec2(395, 724.5f - 4 * 85)) << "four places down, 85 apart";
  EXPECT_EQ(at[8], Vec2(395 - 3 * 95, 724.5f - 4 * 85)) << "three places left";
  // The corners are shared between sides: place 1 is top right, 5 bottom right, 8 bottom left and
  // 12 top left, so the ring ends beside place 0 without overlapping it.
  EXPECT_EQ(at[12], Vec2(395 - 3 * 95, 724.5f)) << "four places up";
  // A fourteenth size gets no position, so a caller must not index the result by the number of
  // sizes it passed in.
  EXPECT_EQ(OneArmBanditLayer::ringPositions(std::vector<Size>(14, Size(90, 80)), 600).size(), 13u);
}

TEST(ShopRules, ListHeightAndHeightScale)
{
  // Cards stand two to a row: five cards need three rows, 3 x 292 = 876, which is more than the
  // view's 834. One card needs 292, and the height then stays at the view's 834 instead of
  // shrinking below it.
  EXPECT_FLOAT_EQ(OneArmBanditShopLayer::contentHeight(5, 834), 876) << "three rows of 292";
  EXPECT_FLOAT_EQ(OneArmBanditShopLayer::contentHeight(1, 834), 834);
  // The third argument is the height left between the insets, so the top inset follows as 1136 -
  // 34 - 1058 = 44. The bottom inset of 34 counts as 32 in the result, which makes 1060 / 1136,
  // about 0.933.
  EXPECT_FLOAT_EQ(OneArmBanditShopLayer::heightScale(1136, 34, 1136 - 34 - 44), (1136.0f - 32 - 44) / 1136);
  // Ten rewards still fit the height of 220; the eleventh is the first that makes the grid taller,
  // by 32.
  EXPECT_FLOAT_EQ(OneArmBanditRewardPreviewLayer::gridHeight(10), 220);
  EXPECT_FLOAT_EQ(OneArmBanditRewardPreviewLayer::gridHeight(11), 252);
}

// Runs the screens against a real local server, with a logged-in player. Answers are taken in
// while frames are stepped, so a test that sends a request must step, through stepUntil or
// allAnswered, before it looks at the result. Balances kept by the server are set with setCoupons
// and setGachaCoins, and read back from the server under pk, not from the screen.
class ChanceScreen : public ChanceTest {
 protected:
  void SetUp() override
  {
    ChanceTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    // The prompter stands in for the player at price questions: a test sets its confirmAnswer to
    // false to decline, and back to true to pay.
    prompter = web_test::useWebServer(services->baseUrl());
    // Cleared before the login so that the wait below ends with this login's answer and not with
    // an id left by an earlier test.
    DataController::setWebUserID("");
    web()->httpRequestPlayerLogin(4);
    ASSERT_TRUE(stepUntil([] { return !DataController::getWebUserID().empty(); }));
    // The server's balances are looked up by this number, so it can be read only after the login
    // has been answered.
    pk = std::atoi(DataController::getWebUserID().c_str());
    // Today's pulls count towards the daily limit, so a count carried over from another test could
    // refuse a pull.
    DataController::setTreasureNumber(0);
  }
  void TearDown() override
  {
    // The order matters: open requests are answered while the server still runs, then the client
    // is reset, then the server stops. Stopping first would leave requests in flight with nobody
    // to answer them.
    EXPECT_TRUE(allAnswered());
    web()->reset();
    services->stop();
    ChanceTest::TearDown();
  }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  // Steps frames until the condition holds and returns false if it never does. The condition is
  // tested before the first step, so one that already holds costs no frame, and tests that count
  // frames are not disturbed.
  bool stepUntil(const std::function<bool()>& condition)
  {
    // A ceiling against a hang only: on a loaded machine the machine's animations take many slow frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.step(1);
      // Frames are stepped faster than real time, so this short sleep gives the server real time
      // to answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Returns at once, without a frame, when nothing is in flight. It therefore says nothing about a
  // request that is sent in a later frame, and a test that looks at what the answer put on screen
  // steps another frame or two after it.
  [[nodiscard]] bool allAnswered()
  {
    return stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; });
  }
  // Looks at the scene's direct children, not deeper, and gives null both for a missing name and
  // for a node of another type.
  template <typename T>
  T* onScene(const std::string& name)
  {
    return dynamic_cast<T*>(scene->getChildByName(name));
  }
  // The bandit as the town's column opens it, after the time answer.
  OneArmBanditLayer* openBandit()
  {
    // The wheel is found by its type among the scene's children, since opening it returns a
    // success flag and not the layer.
    EXPECT_TRUE(TownScreens::open(TownScreen::Turntable));
    OneArmBanditLayer* screen = nullptr;
    for (Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<OneArmBanditLayer*>(child)) screen = found;
    }
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    // Cells exist once the time answer has come, so a screen returned from here is ready to use.
    // After a failed time request this would wait for the full 90 seconds, which is why the tests
    // with such a fault open the screen themselves.
    EXPECT_TRUE(stepUntil([screen] { return !screen->getCells().empty(); }));
    return screen;
  }
  // Searches the scene afresh instead of testing a kept pointer, so it may be called after the
  // wheel has closed and its layer has been freed.
  bool wheelUp() const
  {
    for (Node* child : scene->getChildren()) {
      if (dynamic_cast<OneArmBanditLayer*>(child)) return true;
    }
    return false;
  }
  // Activates the menu item directly and steps one frame. No touch is sent, so this does not prove
  // that the button can be reached on screen; tests about touches use the driver's tap instead. A
  // missing name ends this helper and marks the test failed, but the test itself runs on.
  void press(const std::string& name)
  {
    // The cast also fails for a node that carries the name but is no menu item, so such a node is
    // reported as missing.
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    ASSERT_NE(item, nullptr) << name;
    item->activate();
    driver.step(1);
  }
  // The request adds an amount and does not set one, so the difference to the server's present
  // balance is sent: from 30 to 100 it is +70, from 130 it is -30. The wait makes sure that the
  // new balance stands before the test goes on.
  void setCoupons(int coupons)
  {
    web()->addCoupon(coupons - services->coupon(pk), "", nullptr, nullptr);
    ASSERT_TRUE(allAnswered());
  }
  // Works as setCoupons does, by the difference, for the currency that the gacha charges.
  void setGachaCoins(int coins)
  {
    web()->addPlayerCurrency(coins - services->currency(pk, GachaLayer::kCurrency), GachaLayer::kCurrency, nullptr, nullptr);
    ASSERT_TRUE(allAnswered());
  }

  // Owned by the fixture and created anew in each SetUp. TearDown stops it but leaves the object,
  // so its records stay readable until the fixture goes.
  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
  int pk = 0;
};

TEST_F(ChanceScreen, TheBanditWaitsForTheServerTimeAndResetsTheWeek)
{
  // The stale record is written before the screen opens, because the week is compared with the
  // server's time during the opening.
  bandit()->getRecord()->weekOrder = 9;
  bandit()->getRecord()->resetTime = "1500000000";
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // Three places come from the small test table; the bundle's own table has thirteen.
  EXPECT_EQ(screen->getCells().size(), 3u);
  EXPECT_EQ(screen->getCells().at(0)->getId(), "1") << "the jackpot at the top middle";
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 0) << "a week of 2017 ended long ago";
  EXPECT_EQ(screen->getBoxes().size(), 2u);
  // The week ends when Sunday 00:00 UTC begins.
  const std::time_t now = static_cast<std::time_t>(DataController::getNetworkTime());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // 604799 is a week in seconds less one, and tm_wday counts from Sunday as 0. On a Wednesday at
  // 12:00:00 this gives 604799 - 259200 - 43200 = 302399, which is three days, 11 hours, 59
  // minutes and 59 seconds.
  const long long left = 604799 - utc.tm_wday * 86400 - utc.tm_hour * 3600 - utc.tm_min * 60 - utc.tm_sec;
  auto* weekLeft = dynamic_cast<Label*>(driver.findNode("weekLeft"));
  ASSERT_NE(weekLeft, nullptr);
  EXPECT_EQ(weekLeft->getString(), GameController::formatDuration(left) + LocalString::getLocalString("260015"));
}

// Without the server time the wheel cannot be shown: the player is told, and the screen goes with
// the tip's confirm, so nothing is left up without a way out.
TEST_F(ChanceScreen, TheBanditWithoutTheServerTimeTellsAndGoesWithTheTip)
{
  // Aimed at the time request alone. The login was answered in SetUp before the fault was set, so
  // the player is known and just the time is missing.
  services->addFault(*services::parseFault("http:503@MyTimeJSON_new/"));
  ASSERT_TRUE(TownScreens::open(TownScreen::Turntable));
  ASSERT_TRUE(allAnswered());
  // The answer is in, but the tip needs a frame or two to stand on the scene with its final size,
  // which is measured below.
  driver.step(2);
  auto* tip = dynamic_cast<Label*>(driver.findNode("Content"));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getString(), LocalString::getLocalString("700053"));
  EXPECT_TRUE(wheelUp()) << "under the tip";
  // The label's own rectangle is carried into world space, so the scale and position of every node
  // above it count in the comparison with the window.
  const Rect box = RectApplyTransform(Rect(Vec2::ZERO, tip->getContentSize()), tip->getNodeToWorldTransform());
  EXPECT_GE(box.getMinX(), 0) << "the message wraps inside the window";
  EXPECT_LE(box.getMaxX(), Director::getInstance()->getWinSize().width);
  press("ConfirmButton");
  // The confirm removes the tip first and the wheel with it, so both are looked for after two more
  // frames.
  driver.step(2);
  EXPECT_EQ(driver.findNode("Content"), nullptr);
  EXPECT_FALSE(wheelUp()) << "the empty panel goes with the tip";
}

// A tap outside the panel closes the wheel unless the finger moved 10 points or more.
TEST_F(ChanceScreen, ATapOutsideThePanelClosesTheWheel)
{
  ASSERT_NE(openBandit(), nullptr);
  const Vec2 outside(5, 5);
  // The refused gesture comes first, since it must leave the wheel standing for the second. Both
  // are released as far away as they moved, so the two differ in distance alone: 10 points against
  // 9.5.
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(10, 0));
  driver.touchUp(outside + Vec2(10, 0));
  driver.step(2);
  EXPECT_TRUE(wheelUp()) << "a 10-point move is no tap";
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(9.5f, 0));
  driver.touchUp(outside + Vec2(9.5f, 0));
  driver.step(2);
  EXPECT_FALSE(wheelUp()) << "a move under 10 points is still a tap";
}

// The jackpot place is two places wide, so the ring stands centred on the panel and the lucky
// area at the panel's middle lies in its hole: the coin, the label at (288, 400), the hint under
// it and the daily line.
TEST_F(ChanceScreen, TheFirstPurchaseButtonOpensTheCouponShopAt999)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // The shop is recognised as the child that was not there before the press, so the test does not
  // depend on its type or name.
  std::set<Node*> before(scene->getChildren().begin(), scene->getChildren().end());
  press("firstPurchase");
  driver.step(2);
  Node* shop = nullptr;
  for (Node* child : scene->getChildren()) {
    // A tip may appear on the scene as well and must not be taken for the shop.
    if (!before.count(child) && !dynamic_cast<TipsLayer*>(child)) shop = child;
  }
  ASSERT_NE(shop, nullptr) << "the purchase shop";
  EXPECT_EQ(shop->getLocalZOrder(), 999);
}

TEST_F(ChanceScreen, TheLuckyAreaStandsInTheRingsMiddle)
{
  // The manager is emptied and filled again before the screen opens, because the ring is built
  // from its tables at that moment.
  OneArmBanditManager::purgeInstance();  // the bundle's thirteen places
  ASSERT_TRUE(bandit()->createTable());
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(screen->getCells().size(), 9u);
  const float middle = screen->getPanel()->getContentSize().width / 2;
  // Place 1 stands in the right column and place 8 in the left. With places of 90 in a panel of
  // 600, a first place as wide as two and their gap, 185, puts the right column at 300 + 92.5 + 45
  // + 5 = 442.5 and the left at 442.5 - 285 = 157.5, whose mean is 300. A first place of 90 would
  // give 395 and 110, with the mean at 252.5.
  const Vec2 right = screen->getCells().at(1)->getPosition(), left = screen->getCells().at(8)->getPosition();
  EXPECT_FLOAT_EQ((right.x + left.x) / 2, middle) << "the columns stand alike either side of the middle";
  Node* label = driver.findNode("luckyLabel");
  Node* hint = driver.findNode("luckyHint");
  Node* daily = driver.findNode("dailyLine");
  ASSERT_TRUE(label && hint && daily);
  EXPECT_EQ(label->getPosition(), Vec2(288, 400));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_EQ(hint->getPosition(), Vec2(middle, 350));
  EXPECT_FLOAT_EQ(hint->getScale(), 0.6f);
  EXPECT_EQ(daily->getPosition(), Vec2(middle, 627));
  // The coin stands 1.5 points left of the middle, unlike the hint and the daily line, which are
  // exactly centred.
  EXPECT_EQ(screen->getLuckyCoin()->getPosition(), Vec2(middle - 1.5f, 542));
}

// The lucky area is drawn in its order: label and hint, the ring, the pull buttons, the bar, then
// the base over them all, and the daily line last.
TEST_F(ChanceScreen, TheLuckyAreaIsDrawnLabelRingButtonsBarBaseDaily)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->getCells().empty());
  // All the parts compared here are looked up below this one node, so their places in its child
  // list can be compared with each other.
  Node* container = screen->getCells().at(0)->getParent();
  ASSERT_NE(container, nullptr);
  const auto& children = container->getChildren();
  // Climbs from a node to the ancestor that is a direct child of the container and returns its
  // index there, or -1 if the node is null or lies elsewhere. The climb is needed because a menu
  // item, for one, sits inside its menu and not in the container itself. The engine keeps children
  // sorted by z order and then by arrival, so a higher index is drawn later, on top.
  auto at = [&](Node* node) {
    while (node && node->getParent() != container) node = node->getParent();
    const auto found = std::find(children.begin(), children.end(), node);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
  };
  int bar = -1;
  for (Node* child : children) {
    if (dynamic_cast<ProgressTimer*>(child)) bar = at(child);
  }
  const int label = at(driver.findNode("luckyLabel")), hint = at(driver.findNode("luckyHint"));
  const int ring = at(screen->getCells().at(0)), one = at(driver.findNode("pullOne")), five = at(driver.findNode("pullFive"));
  const int base = at(driver.findNode("luckyBase")), daily = at(driver.findNode("dailyLine"));
  // Checked first because -1 is less than any real index: a missing label would otherwise pass as
  // drawn before the hint.
  ASSERT_TRUE(label >= 0 && hint >= 0 && ring >= 0 && one >= 0 && five >= 0 && bar >= 0 && base >= 0 && daily >= 0);
  EXPECT_LT(label, hint);
  EXPECT_LT(hint, ring);
  EXPECT_LT(ring, one);
  // A strict comparison also requires the two buttons to hang under separate children of the
  // container; in one shared menu both would get the same index.
  EXPECT_LT(one, five);
  EXPECT_LT(five, bar);
  EXPECT_LT(bar, base) << "the base is drawn over the bar";
  EXPECT_LT(base, daily);
  EXPECT_EQ(driver.findNode("luckyBase")->getPosition(), Vec2(screen->getPanel()->getContentSize().width / 2, 475));
}

TEST_F(ChanceScreen, NoServerTimeBuildsNothingAndTheConfirmClosesTheScreen)
{
  services->addFault({services::FaultMode::HttpError, "", 503, -1});
  ASSERT_TRUE(TownScreens::open(TownScreen::Turntable));
  // Searched for here because openBandit waits for cells, and none come without the time.
  OneArmBanditLayer* screen = nullptr;
  for (Node* child : scene->getChildren()) {
    if (auto* found = dynamic_cast<OneArmBanditLayer*>(child)) screen = found;
  }
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(allAnswered());
  driver.step(2);
  // Cleared once the failure has been delivered, so that the fault has done its work and does not
  // reach the requests that follow.
  services->clearFaults();
  // Neither the ring nor a pull button may exist: without the time the panel stays empty and
  // nothing can be pulled from it.
  EXPECT_TRUE(screen->getCells().empty());
  EXPECT_EQ(driver.findNode("pullOne"), nullptr);
  press("ConfirmButton");
  driver.step(1);
  EXPECT_FALSE(wheelUp());
}

TEST_F(ChanceScreen, AResultFlashesWhenTheThirdRoundReachesIt)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // Reel "3" only can win: with three places it flashes at step 2 x 3 + 2 = 8, each step three frames.
  cocos2d::ValueMap reels = fixtureReels();
  reels["1"] = reel(93009, 2, 0, 0);
  reels["2"] = reel(93001, 100, 0, 0);
  // The tables are exchanged after the screen has opened, so refreshView has to rebuild the places
  // before the pull.
  bandit()->useTables(reels, {}, {});
  // The balance is changed by amounts, so adding 3 less the present balance makes it exactly 3,
  // whatever the test data held. The same form is used for every balance set this way below.
  game()->addSlotMachine(1, 3 - game()->getSlotMachine(1));
  screen->refreshView();
  press("pullOne");
  EXPECT_EQ(game()->getSlotMachine(1), 2) << "paid with the money";
  // Read from the database as well as from memory, so a payment that was never saved would show.
  EXPECT_EQ(storedSlotMoney(), 2);
  EXPECT_EQ(DataController::getTreasureNumber(), 1);
  int frames = 0;
  // The limit of 200 frames ends the loop if the spin never stops; the count check below then
  // fails in place of a hang.
  while (screen->getState() == OneArmBanditLayer::kSpinning && frames < 200) {
    driver.step(1);
    ++frames;
  }
  // The third place has index 2, so after two full rounds of three it is reached at step 8. That
  // makes 8 x 3 = 24 frames, of which press already stepped one, and 23 are counted here.
  EXPECT_EQ(frames, 8 * 3 - 1) << "the press's own frame counts as the first";
  EXPECT_EQ(screen->getState(), OneArmBanditLayer::kFlashing);
  EXPECT_TRUE(screen->getCells().at(2)->isFlashing());
  driver.step(45);
  EXPECT_EQ(screen->getState(), OneArmBanditLayer::kIdle) << "the flash of the last result ends the spin";
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 2);
}

TEST_F(ChanceScreen, TheLuckyDisplayCountsOnThroughTheJackpot)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // One below the value at which the jackpot comes, so the first of the five pulls reaches 230 and
  // the other four count up from 1 again.
  bandit()->getRecord()->lucky = 229;
  screen->refreshView();
  EXPECT_EQ(screen->getLuckyDisplay(), 229);
  game()->addSlotMachine(1, 5 - game()->getSlotMachine(1));
  press("pullFive");
  std::vector<int> shown;
  std::vector<int> coinZ;
  // Remembers the state of the frame before, so that one sample is taken when a flash begins and
  // not one for every frame that it lasts. Five pulls therefore give five samples.
  bool flashing = false;
  for (int frame = 0; frame < 2000 && screen->getState() != OneArmBanditLayer::kIdle; ++frame) {
    if (screen->getState() == OneArmBanditLayer::kFlashing && !flashing) {
      shown.push_back(screen->getLuckyDisplay());
      coinZ.push_back(screen->getLuckyCoin()->getLocalZOrder());
    }
    flashing = screen->getState() == OneArmBanditLayer::kFlashing;
    driver.step(1);
  }
  // The display follows the results one by one while they are shown: it reaches 230 for the
  // jackpot and restarts at 1, although all five results were already decided when the spin began.
  EXPECT_EQ(shown, (std::vector<int>{230, 1, 2, 3, 4}));
  EXPECT_EQ(coinZ, (std::vector<int>{999, 999, 0, 0, 0})) << "the jackpot's coin comes forward, the next steps send it back";
  EXPECT_EQ(screen->getLuckyDisplay(), bandit()->getRecord()->lucky) << "the refresh shows the stored value";
}

TEST_F(ChanceScreen, PullsWithoutMoneyArePaidInCouponsOnTheServer)
{
  setCoupons(100);
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // One short of a pull of five. The money is not used up with coupons for the rest: the coupons
  // pay for all five, and the 4 stay.
  game()->addSlotMachine(1, 4 - game()->getSlotMachine(1));
  screen->refreshView();
  // Read from the game's own configuration, so a changed price does not break the test.
  const int price = std::atoi(game()->getConfigTable("generalConfig.plist").at("5TreasureConsumption").asString().c_str());

  // Refused by the player, by the server, or not answered: nothing is pulled.
  prompter->confirmAnswer = false;
  press("pullFive");
  prompter->confirmAnswer = true;
  services->addFault({services::FaultMode::Refused, kCouponPath, 2, -1});
  press("pullFive");
  ASSERT_TRUE(allAnswered());
  // Each fault is removed before the next is set, so that every press meets one kind of failure.
  services->clearFaults();
  services->addFault({services::FaultMode::HttpError, kCouponPath, 500, -1});
  press("pullFive");
  ASSERT_TRUE(allAnswered());
  services->clearFaults();
  EXPECT_EQ(services->coupon(pk), 100);
  // The week's count moves with pulls that were paid for, so 0 here shows that none of the three
  // failed presses was counted.
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 0);
  EXPECT_EQ(screen->getState(), OneArmBanditLayer::kIdle);

  press("pullFive");
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(services->coupon(pk), 100 - price);
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 5);
  EXPECT_EQ(game()->getSlotMachine(1), 4) << "the money stays";
  EXPECT_EQ(screen->getState(), OneArmBanditLayer::kSpinning);
  // Three frames leave the wheel well inside its spin, so the next press meets a busy screen.
  driver.step(3);
  press("pullOne");
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 5) << "a button pressed while spinning only plays its sound";
}

TEST_F(ChanceScreen, AFullBagPaysNothing)
{
  setCoupons(100);
  // A single page keeps the filling short. The loop ends when not even one more item fits, which
  // is the room a single pull asks for.
  game()->setBagPageCount(1);
  while (bag()->hasBagSpace(1)) ASSERT_NE(add(shoptest::kSword), nullptr);
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // Enough money for the pull, and coupons as well, so the bag is the one thing left that can
  // refuse it.
  game()->addSlotMachine(1, 10 - game()->getSlotMachine(1));
  // Setting the coupons above already used this path, so the count is compared with its value
  // before the press and not with 0.
  const size_t before = services->requestsTo(kCouponPath).size();
  press("pullOne");
  EXPECT_TRUE(test_support::showsText(scene, LocalString::getLocalString("700050"))) << "the plain bag-full text";
  EXPECT_EQ(game()->getSlotMachine(1), 10);
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 0);
  EXPECT_EQ(services->requestsTo(kCouponPath).size(), before);
}

TEST_F(ChanceScreen, TheTreasureShopListsItsCardsByTheKeysNumbers)
{
  // Keys out of text order: "10" < "2" < "9" as text, 2 < 9 < 10 as numbers.
  bandit()->useTables(fixtureReels(),
                      {{"10", product(shoptest::kPotion, 1, 7)}, {"2", product(shoptest::kPotion, 2, 8)}, {"9", product(shoptest::kPotion, 3, 9)}},
                      {});
  auto* shop = OneArmBanditShopLayer::create();
  ASSERT_NE(shop, nullptr);
  scene->addChild(shop, 999);
  std::vector<std::string> keys;
  for (const OneArmBanditShopCell* card : shop->getCards()) keys.push_back(card->getKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"2", "9", "10"}));
  // The first card of the list sits at the top left.
  ASSERT_EQ(shop->getCards().size(), 3u);
  // Heights grow upwards in the engine. With two cards to a row the third starts the second row,
  // so the first must stand higher than it.
  EXPECT_GT(shop->getCards()[0]->getPositionY(), shop->getCards()[2]->getPositionY());
}

// A tap on a card opens its details on the running scene at 999; a drag of 10 points or a touch
// that ends off the card opens nothing.
TEST_F(ChanceScreen, ATapOnATreasureCardOpensItsDetails)
{
  bandit()->useTables(fixtureReels(), {{"1", product(shoptest::kPotion, 1, 7)}}, {});
  auto* shop = OneArmBanditShopLayer::create();
  ASSERT_NE(shop, nullptr);
  scene->addChild(shop, 999);
  driver.step(2);
  ASSERT_EQ(shop->getCards().size(), 1u);
  OneArmBanditShopCell* card = shop->getCards().front();
  // The card may lie in a scrolled list, so its middle is converted to world space, where touches
  // are given.
  const Vec2 at = card->convertToWorldSpace(Vec2(card->getContentSize() / 2));
  // 20 points past the card's right edge, at half its height, so the release misses the card
  // sideways.
  const Vec2 off = card->convertToWorldSpace(Vec2(card->getContentSize().width + 20, card->getContentSize().height / 2));
  // Looks the popup up anew each time, since it does not exist until the last of the three
  // gestures.
  auto popup = [this] { return onScene<OneArmBanditShopProductDetailsLayer>("OneArmBanditShopProductDetailsLayer"); };
  driver.touchDown(at);
  // The finger moves 10 points and comes back before it is lifted. Comparing the start with the
  // end alone would call this a tap, so the distance has to be judged while the finger moves.
  driver.touchMove(at + Vec2(10, 0));
  driver.touchUp(at);
  driver.step(1);
  EXPECT_EQ(popup(), nullptr) << "a 10-point drag";
  driver.touchDown(at);
  driver.touchUp(off);
  driver.step(1);
  EXPECT_EQ(popup(), nullptr) << "ended off the card";
  driver.touchDown(at);
  driver.touchMove(at + Vec2(9.5f, 0));
  driver.touchUp(at + Vec2(9.5f, 0));
  driver.step(1);
  auto* shown = popup();
  ASSERT_NE(shown, nullptr) << "a tap";
  EXPECT_EQ(shown->getLocalZOrder(), 999);
}

TEST_F(ChanceScreen, TheJackpotOpensTheShopWhosePurchaseTakesTheCoinsWithTheGoods)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  OneArmBanditCell* jackpot = screen->getCells().at(0);
  ASSERT_TRUE(jackpot->isJackpot());
  // A cell's position is given in its parent's space, so the parent converts it, not the cell.
  const Vec2 at = jackpot->getParent()->convertToWorldSpace(jackpot->getPosition());
  driver.touchDown(at);
  // 12 points is past the limit for a tap, and the drag runs up and down here where the other
  // tests move sideways.
  driver.touchMove(at + Vec2(0, 12));
  driver.touchUp(at + Vec2(0, 12));
  driver.step(1);
  EXPECT_EQ(onScene<OneArmBanditShopLayer>("OneArmBanditShopLayer"), nullptr) << "a drag opens nothing";
  driver.tap(at);
  driver.step(1);
  auto* shop = onScene<OneArmBanditShopLayer>("OneArmBanditShopLayer");
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->getCards().size(), 1u);
  OneArmBanditShopCell* card = shop->getCards().front();
  EXPECT_EQ(card->getPrice(), 5);

  // One coin less than the price of 5, so the check of the balance has to speak before any
  // confirmation is asked.
  game()->addHugeGoldCoin(1, 4 - game()->getHugeGoldCoin(1));
  auto* popup = OneArmBanditShopProductDetailsLayer::create(card->getGoods(), card->getPrice());
  ASSERT_NE(popup, nullptr);
  // The popup removes itself from the scene when it closes, which would free it. This reference
  // keeps it alive so that getParent can still be asked afterwards; the release below gives it
  // back.
  popup->retain();
  scene->addChild(popup, 999);
  // buy checks the balance first; purchase, called further down, goes straight to handing over the
  // goods and taking the coins.
  popup->buy();
  driver.step(1);
  EXPECT_EQ(driver.findNode("CancelButton"), nullptr) << "one coin short: a tip, no confirmation";
  press("ConfirmButton");
  game()->addHugeGoldCoin(1, 5 - game()->getHugeGoldCoin(1));

  // A full bag given up on costs nothing: the coins go only with the goods.
  game()->setBagPageCount(1);
  // The swords are remembered so that exactly these can be taken out again before the second
  // purchase.
  std::vector<GoodsData*> filler;
  while (!bag()->isBagFull()) filler.push_back(add(shoptest::kSword));
  popup->purchase();
  driver.step(1);
  // The coins are read from the database while the bag dialog is still open. Taking them before
  // the goods were placed would show here as 0.
  EXPECT_EQ(storedHugeGold(), 5) << "nothing is paid while the goods wait";
  press("CancelButton");
  EXPECT_EQ(storedHugeGold(), 5);
  EXPECT_EQ(shop->getBalanceLabel()->getString(), "5");
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 0);
  EXPECT_EQ(popup->getParent(), nullptr) << "given up, the popup closes";
  popup->release();
  for (GoodsData* goods : filler) ASSERT_TRUE(bag()->removeGoods(goods));

  // The first popup closed when the purchase was given up, so the second attempt needs a new one
  // with the same goods and price.
  popup = OneArmBanditShopProductDetailsLayer::create(card->getGoods(), card->getPrice());
  popup->retain();
  scene->addChild(popup, 999);
  // The balance is exactly the price and the bag has room again, so coins and goods change hands
  // at once: 5 - 5 = 0 coins, and 3 potions in the bag.
  popup->purchase();
  driver.step(1);
  EXPECT_EQ(storedHugeGold(), 0) << "balance equal to the price";
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 3);
  EXPECT_EQ(shop->getBalanceLabel()->getString(), "0") << "the header follows the purchase";
  EXPECT_EQ(popup->getParent(), nullptr);
  popup->release();
}

TEST_F(ChanceScreen, ABoxNotYetReachedOpensItsPreview)
{
  bandit()->getRecord()->weekOrder = 1;
  // The reset time is set to the server's present time, so that the record does not belong to a
  // week long past.
  bandit()->getRecord()->resetTime = std::to_string(DataController::getNetworkTime());
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // Set once more after the opening, so the case does not depend on what the opening did to the
  // count; refreshView then brings the boxes into line with it.
  bandit()->getRecord()->weekOrder = 1;
  screen->refreshView();
  spine::SkeletonAnimation* box = screen->getBoxes().at("2");
  driver.tap(box->getParent()->convertToWorldSpace(box->getPosition()));
  driver.step(2);
  auto* preview = onScene<OneArmBanditRewardPreviewLayer>("OneArmBanditRewardPreviewLayer");
  ASSERT_NE(preview, nullptr);
  // The rewards are placed over several frames, so the grid is counted after ten of them.
  driver.step(10);
  EXPECT_EQ(preview->getGrid()->getChildrenCount(), 2u) << "the two rewards placed one after another";
  // The wheel closes on a tap outside its panel, so the tap on a box must be taken by the box and
  // not reach that rule.
  EXPECT_NE(screen->getParent(), nullptr) << "the tap did not close the bandit";
}

TEST_F(ChanceScreen, AReachedBoxOpensAndIsGrantedOnce)
{
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  // Three pulls this week reach the first box, where the single pull of the test before did not
  // reach the second.
  bandit()->getRecord()->weekOrder = 3;
  ASSERT_TRUE(bandit()->save());
  screen->refreshView();
  // With all balances at 0, whatever gold is found later can come from the box alone.
  setBalances(0, 0, 0, 0);
  spine::SkeletonAnimation* box = screen->getBoxes().at("1");
  driver.tap(box->getParent()->convertToWorldSpace(box->getPosition()));
  driver.step(1);
  EXPECT_EQ(storedGold(), 0) << "granted when the box's opening ends";
  driver.step(60);
  EXPECT_EQ(storedGold(), 50);
  EXPECT_EQ(query("select rewardBoxId from one_arm_bandit where id = 1"), "1");
  ASSERT_EQ(screen->getBoxes().count("1"), 1u);
  // The claim rebuilds the boxes, so the pointer taken before the tap must not be used any more
  // and the box is looked up again.
  spine::SkeletonAnimation* rebuilt = screen->getBoxes().at("1");
  ASSERT_NE(rebuilt->getCurrent(0), nullptr);
  // A claimed box plays "end" on its first track, and this is how the view tells it from one that
  // is still to be opened.
  EXPECT_STREQ(rebuilt->getCurrent(0)->animation->name.c_str(), "end");
  driver.tap(rebuilt->getParent()->convertToWorldSpace(rebuilt->getPosition()));
  driver.step(60);
  EXPECT_EQ(storedGold(), 50) << "a claimed box does nothing";
  EXPECT_EQ(screen->getParent(), scene) << "and does not close the screen";
}

// The machine stands on its booth and the coin board beside it shows its coin and balance: nothing of
// the machine lies over them.
TEST_F(ChanceScreen, TheGachasCoinAndBalanceShowBesideTheMachine)
{
  setGachaCoins(200);
  GachaLayer* gacha = GachaLayer::create();
  ASSERT_NE(gacha, nullptr);
  scene->addChild(gacha, 999);
  ASSERT_TRUE(allAnswered());
  driver.step(1);
  ASSERT_NE(gacha->getMachine(), nullptr);
  Label* balance = gacha->getBalanceLabel();
  ASSERT_NE(balance, nullptr);
  Node* board = balance->getParent();
  // One point on the coin's picture, given in the board's own space, and the middle of the
  // balance's text.
  const Vec2 places[] = {board->convertToWorldSpace(Vec2(55, 118)), balance->convertToWorldSpace(balance->getContentSize() / 2)};
  std::vector<Color4B> shown;
  // The colours are read with the machine visible and again with it hidden. A place whose colour
  // stays the same has nothing of the machine drawn over it.
  for (const Vec2& place : places) shown.push_back(driver.readPixel(place));
  gacha->getMachine()->setVisible(false);
  driver.step(1);
  for (size_t k = 0; k < shown.size(); ++k) {
    const Color4B bare = driver.readPixel(places[k]);
    EXPECT_TRUE(bare.r == shown[k].r && bare.g == shown[k].g && bare.b == shown[k].b)
        << (k == 0 ? "the coin" : "the balance") << " lies under the machine";
  }
  gacha->removeFromParent();
}

TEST_F(ChanceScreen, TheGachaChargesOnlyForWhatItGrants)
{
  setGachaCoins(200);
  // Empties the cherub store in memory and in the database, so that the count of cherubs after the
  // draw can be compared with the drawn prizes directly.
  CherubDataManager::resetInstance();
  (void)CherubDataManager::getInstance()->dropTables();
  ASSERT_TRUE(CherubDataManager::getInstance()->loadFromDb());
  GachaLayer* gacha = GachaLayer::create();
  ASSERT_NE(gacha, nullptr);
  // The last tap closes the machine and takes it off the scene. This reference keeps the object
  // alive for the check after that.
  gacha->retain();
  scene->addChild(gacha, 999);
  ASSERT_TRUE(allAnswered());
  driver.step(1);
  EXPECT_EQ(gacha->getBalanceLabel()->getString(), "200");
  const auto& config = game()->getConfigTable("generalConfig.plist");
  const int ten = std::atoi(config.at("ordinaryMutipleDrawCost").asString().c_str());

  // Declined, refused by the server or not answered: nothing is taken or drawn.
  prompter->confirmAnswer = false;
  press("drawTen");
  prompter->confirmAnswer = true;
  services->addFault({services::FaultMode::Refused, kCurrencyPath, 2, -1});
  press("drawTen");
  ASSERT_TRUE(allAnswered());
  services->clearFaults();
  services->addFault({services::FaultMode::HttpError, kCurrencyPath, 500, -1});
  press("drawTen");
  ASSERT_TRUE(allAnswered());
  services->clearFaults();
  EXPECT_EQ(services->currency(pk, GachaLayer::kCurrency), 200);
  EXPECT_TRUE(gacha->getDrawn().empty());
  EXPECT_FALSE(gacha->isBusy());

  press("drawTen");
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(services->currency(pk, GachaLayer::kCurrency), 200 - ten);
  EXPECT_EQ(gacha->getBalanceLabel()->getString(), std::to_string(200 - ten));
  ASSERT_EQ(gacha->getDrawn().size(), 10u);
  EXPECT_EQ(gacha->getDrawn().back()->rareMark, 2) << "the tenth from the security pool";
  int cherubs = 0;
  for (const auto& prize : gacha->getDrawn()) cherubs += prize->isAngel ? 1 : 0;
  // The store was empty, so its size must equal the number of cherubs among the ten prizes; the
  // draw is random, so that number is counted and not fixed.
  EXPECT_EQ(static_cast<int>(CherubDataManager::getInstance()->getCherubs().size()), cherubs);
  // No drawn prize may be left waiting in this table once the draw has been answered.
  EXPECT_EQ(queryInt("select count(*) from table_reward_due"), 0);
  EXPECT_TRUE(gacha->isBusy());
  // The drop fills the machine's slots with capsules; closing is refused meanwhile.
  driver.step(70);
  const Size win = Director::getInstance()->getWinSize();
  // The same kind of tap that closes the machine further down, sent while the drop is still
  // running, when it must have no effect.
  driver.tap(Vec2(10, 10));
  driver.step(1);
  EXPECT_EQ(gacha->getParent(), scene);
  ASSERT_NE(gacha->getMachine(), nullptr);
  Node* slot = gacha->getMachine()->getMountNode("gacha-node-11");
  ASSERT_NE(slot, nullptr);
  EXPECT_GT(slot->getChildrenCount(), 0u);
  driver.step(200);
  EXPECT_FALSE(gacha->isBusy()) << "the buttons come back 2.5 s after the drop";
  driver.tap(Vec2(10, win.height / 2));
  driver.step(1);
  EXPECT_EQ(gacha->getParent(), nullptr);
  gacha->release();
}

TEST_F(ChanceScreen, ASingleTopGradeGoodsIsPresentedAloneThenOnTheBoard)
{
  setGachaCoins(50);
  // The town layer is put on the scene first because the machine, and later the display of prizes,
  // are opened as its children and are searched for there.
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  ASSERT_TRUE(TownScreens::open(TownScreen::CapsuleGacha));
  auto* gacha = dynamic_cast<GachaLayer*>(town->getChildByName("GachaLayer"));
  ASSERT_NE(gacha, nullptr) << "the machine opens on the town";
  ASSERT_TRUE(allAnswered());
  // One goods of the top grade is all the single draw holds.
  gacha->setEntry({{"singleDrawNum", Value(1)},     {"multipleDrawNum", Value(10)}, {"containGoods", Value("90001")},
                   {"goodNum", Value("1")},         {"odds", Value("1")},           {"singleRareMark", Value("2")},
                   {"isSingelAngel", Value("0")}});
  press("drawOnce");
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(gacha->getDrawn().size(), 1u);
  GachaShowItemLayer* show = nullptr;
  // The assignment inside the condition is meant: the wait ends when the display exists, and show
  // already points to it.
  ASSERT_TRUE(stepUntil([&] { return (show = dynamic_cast<GachaShowItemLayer*>(town->getChildByName("GachaShowItemLayer"))); }))
      << "the display opens on the town after the drop";
  // Faded in, the prize stands alone in the middle; the board waits.
  ASSERT_TRUE(stepUntil([show] { return show->getCentreNode()->getChildrenCount() > 0 || show->getBoardNode()->getChildrenCount() > 0; }));
  // Takes the first goods view among the direct children, since a place may hold other nodes, or
  // null if there is none.
  const auto goodsIn = [](Node* node) {
    for (Node* child : node->getChildren()) {
      if (auto* view = dynamic_cast<GoodsView*>(child)) return view;
    }
    return static_cast<GoodsView*>(nullptr);
  };
  ASSERT_NE(goodsIn(show->getCentreNode()), nullptr) << "a grade-2 goods is special";
  EXPECT_EQ(goodsIn(show->getCentreNode())->getGoodsData()->getGoodsId(), 90001);
  EXPECT_EQ(show->getBoardNode()->getChildrenCount(), 0u);
  // Presented for 2 s after its entrance, then the board, with the prize at the first place.
  driver.step(60);
  EXPECT_EQ(show->getBoardNode()->getChildrenCount(), 0u);
  ASSERT_TRUE(stepUntil([&] { return goodsIn(show->getBoardNode()) != nullptr; }));
  EXPECT_EQ(show->getCentreNode()->getChildrenCount(), 0u);
  GoodsView* onBoard = goodsIn(show->getBoardNode());
  ASSERT_NE(onBoard, nullptr);
  EXPECT_EQ(onBoard->getPosition(), Vec2(0, -100));
  EXPECT_NE(driver.findNode("again"), nullptr);
  // The opened egg left the goods in the machine's slot at 0.9.
  GoodsView* inSlot = nullptr;
  // Walks down the tree and remembers the goods view it meets, without searching inside one. It is
  // a std::function because a lambda cannot call itself by the name of an auto variable.
  std::function<void(Node*)> findSlotGoods = [&](Node* node) {
    for (Node* child : node->getChildren()) {
      if (auto* view = dynamic_cast<GoodsView*>(child)) {
        inSlot = view;
      } else {
        findSlotGoods(child);
      }
    }
  };
  findSlotGoods(gacha);
  ASSERT_NE(inSlot, nullptr);
  EXPECT_FLOAT_EQ(inSlot->getScale(), 0.9f);
}

// A tap during a presentation brings on the next special prize at once; during the last one it
// does nothing, and the board follows 2 s after that prize's entrance.
TEST_F(ChanceScreen, ATapSkipsToTheNextSpecialPrizeButNotPastTheLast)
{
  // The prizes are built by hand, without a draw or a server. Both have grade 2, so both are
  // presented alone, in this order.
  GachaPrizes prizes;
  for (const int id : {90001, 90002}) {
    auto made = std::make_shared<GachaData>();
    made->initData(id, 1, 2, false, static_cast<int>(prizes.size()));
    prizes.push_back(made);
  }
  auto* show = GachaShowItemLayer::create(prizes, false);
  ASSERT_NE(show, nullptr);
  scene->addChild(show, 999);
  // The id of the goods standing in the middle, or 0 when none does. It can be asked in every
  // frame, also between two presentations.
  const auto presented = [show]() -> int {
    for (Node* child : show->getCentreNode()->getChildren()) {
      if (auto* view = dynamic_cast<GoodsView*>(child)) return view->getGoodsData() ? view->getGoodsData()->getGoodsId() : 0;
    }
    return 0;
  };
  ASSERT_TRUE(stepUntil([&] { return presented() == 90001; }));
  driver.step(6);
  const Vec2 middle(Director::getInstance()->getWinSize().width / 2, 200);
  driver.tap(middle);
  driver.step(1);
  EXPECT_EQ(presented(), 90002) << "skipped to the second at once";
  driver.step(6);
  driver.tap(middle);
  driver.step(1);
  EXPECT_EQ(presented(), 90002) << "the last stays";
  EXPECT_EQ(show->getBoardNode()->getChildrenCount(), 0u);
  // No further tap is sent, so the board has to come by itself.
  ASSERT_TRUE(stepUntil([show] { return show->getBoardNode()->getChildrenCount() > 0; }));
}

// Every capsule opens 0.5 s after the drop; a special one (grade above 1) waits 4 s more.
TEST_F(ChanceScreen, ASpecialCapsuleOpensFourSecondsAfterTheOrdinaryOnes)
{
  setGachaCoins(1000);
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  ASSERT_TRUE(TownScreens::open(TownScreen::CapsuleGacha));
  ASSERT_TRUE(allAnswered());
  auto* gacha = dynamic_cast<GachaLayer*>(town->getChildByName("GachaLayer"));
  ASSERT_NE(gacha, nullptr);
  // Nine capsules of grade 0, the tenth of grade 2 from the security pool.
  gacha->setEntry({{"singleDrawNum", Value(1)},     {"multipleDrawNum", Value(10)},    {"containGoods", Value("90001")},
                   {"goodNum", Value("1")},         {"odds", Value("1")},              {"singleRareMark", Value("0")},
                   {"isSingelAngel", Value("0")},   {"securityGoods", Value("90002")}, {"securitygoodNum", Value("1")},
                   {"securityodds", Value("1")},    {"multipleRareMark", Value("2")},  {"ismultipleAngel", Value("0")}});
  press("drawTen");
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(gacha->getDrawn().size(), 10u);
  ASSERT_NE(gacha->getMachine(), nullptr);
  Node* ordinary = gacha->getMachine()->getMountNode("gacha-node-02");
  // Slot 11 holds the tenth capsule, the special one, and slot 02 one of the nine ordinary ones.
  Node* special = gacha->getMachine()->getMountNode("gacha-node-11");
  ASSERT_TRUE(ordinary && special);
  // Closed: the capsule is there and plays nothing on its opening track yet.
  const auto closed = [](Node* slot) {
    auto* egg = dynamic_cast<spine::SkeletonAnimation*>(slot->getChildByName("egg"));
    return egg && !egg->getCurrent(1);
  };
  ASSERT_TRUE(stepUntil([&] { return closed(ordinary) && closed(special); })) << "the drop";
  // From the drop on, in frames of 0.05 s; an action's first frame only starts it.
  constexpr float kFrame = 0.05f;
  float elapsed = 0, ordinaryOpened = -1, specialOpened = -1;
  // Stops as soon as the special capsule opens, or after 6 s. A capsule that never opened leaves
  // its time at -1, which the lower bounds below refuse.
  while (elapsed < 6 && specialOpened < 0) {
    driver.step(1, kFrame);
    elapsed += kFrame;
    if (ordinaryOpened < 0 && !closed(ordinary)) ordinaryOpened = elapsed;
    if (!closed(special)) specialOpened = elapsed;
  }
  // Times are measured in whole frames, so the allowed span is half a frame early, for rounding,
  // to two and a half late: 0.475 to 0.625 s for the ordinary capsule and 4.475 to 4.625 s for the
  // special one.
  EXPECT_GE(ordinaryOpened, 0.5f - kFrame / 2);
  EXPECT_LE(ordinaryOpened, 0.5f + 2 * kFrame + kFrame / 2);
  EXPECT_GE(specialOpened, 4.5f - kFrame / 2);
  EXPECT_LE(specialOpened, 4.5f + 2 * kFrame + kFrame / 2);
}

// Only a grade above 1 or a cherub never owned is presented alone: a ten-draw of grade-0 and
// grade-1 goods goes straight to the board; a grade-0 cherub is presented while it is new, and
// once owned the next draw of it is not.
TEST_F(ChanceScreen, OnlyTopGradesAndNewCherubsArePresentedBeforeTheBoard)
{
  CherubDataManager::resetInstance();
  (void)CherubDataManager::getInstance()->dropTables();
  ASSERT_TRUE(CherubDataManager::getInstance()->loadFromDb());
  constexpr int kCherub = 1;
  // The premise of the first cherub draw below: had the cherub been owned once, it would go
  // straight to the board.
  ASSERT_FALSE(CherubDataManager::getInstance()->isOnceOwned(kCherub));
  setGachaCoins(1000);
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  // The display after a draw: whether its first content was a prize presented in the middle.
  const auto draw = [&](const char* button, size_t count) -> int {
    auto* gacha = dynamic_cast<GachaLayer*>(town->getChildByName("GachaLayer"));
    if (!gacha) return -1;
    press(button);
    if (!allAnswered() || gacha->getDrawn().size() != count) return -2;
    GachaShowItemLayer* show = nullptr;
    if (!stepUntil([&] { return (show = dynamic_cast<GachaShowItemLayer*>(town->getChildByName("GachaShowItemLayer"))); })) return -3;
    // Waits for whichever place is filled first. The middle is emptied again before the board
    // appears, so it has to be read right at this point.
    if (!stepUntil([show] { return show->getCentreNode()->getChildrenCount() > 0 || show->getBoardNode()->getChildrenCount() > 0; })) {
      return -4;
    }
    const int presented = show->getCentreNode()->getChildrenCount() > 0 ? 1 : 0;
    // The board's confirm closes the display and readies the machine.
    if (!stepUntil([this] { return driver.findNode("confirm") != nullptr; })) return -5;
    // The draw-again button repeats the draw: ten times after a ten-draw, once after one.
    auto* again = dynamic_cast<MenuItemSprite*>(driver.findNode("again"));
    auto* face = again ? dynamic_cast<Sprite*>(again->getNormalImage()) : nullptr;
    SpriteFrame* expected = SpriteFrameCache::getInstance()->getSpriteFrameByName(count == 10 ? "ui_gacha_btn_tentimes.png" : "ui_gacha_btn_once.png");
    if (!face || !expected || !face->isFrameDisplayed(expected)) return -7;
    press("confirm");
    if (!stepUntil([town] { return town->getChildByName("GachaShowItemLayer") == nullptr; })) return -6;
    return presented;
  };
  ASSERT_TRUE(TownScreens::open(TownScreen::CapsuleGacha));
  ASSERT_TRUE(allAnswered());
  auto* gacha = dynamic_cast<GachaLayer*>(town->getChildByName("GachaLayer"));
  ASSERT_NE(gacha, nullptr);
  // Nine of grade 0 or 1 and a tenth of grade 1 from the security pool.
  gacha->setEntry({{"singleDrawNum", Value(1)},         {"multipleDrawNum", Value(10)},     {"containGoods", Value("90001;90002")},
                   {"goodNum", Value("1;1")},           {"odds", Value("1;1")},             {"singleRareMark", Value("0;1")},
                   {"isSingelAngel", Value("0;0")},     {"securityGoods", Value("90002")},  {"securitygoodNum", Value("1")},
                   {"securityodds", Value("1")},        {"multipleRareMark", Value("1")},   {"ismultipleAngel", Value("0")}});
  EXPECT_EQ(draw("drawTen", 10), 0) << "grades 0 and 1 go straight to the board";
  EXPECT_EQ(gacha->getDrawn().back()->rareMark, 1);

  gacha->setEntry({{"singleDrawNum", Value(1)},  {"multipleDrawNum", Value(10)},  {"containGoods", Value(std::to_string(kCherub))},
                   {"goodNum", Value("1")},      {"odds", Value("1")},            {"singleRareMark", Value("0")},
                   {"isSingelAngel", Value("1")}});
  EXPECT_EQ(draw("drawOnce", 1), 1) << "a cherub never owned is presented first";
  ASSERT_TRUE(CherubDataManager::getInstance()->isOnceOwned(kCherub));
  // The same draw as before. Just the ownership has changed in between, so the grade cannot be the
  // reason for the different result.
  EXPECT_EQ(draw("drawOnce", 1), 0) << "once owned, it goes to the board";
}

// Searches the node itself and then everything below it for a label with exactly this text; a text
// that merely contains it does not count.
bool showsText(Node* node, const std::string& text)
{
  if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == text) return true;
  for (Node* child : node->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

// The cherub store refuses a draw of n once it holds 300 + n cherubs: tip 5192193, and no coins are
// asked. A store of 300 still takes a single draw, one of 309 a draw of ten.
TEST_F(ChanceScreen, AFullCherubStoreRefusesTheDrawBeforeAnyCoinIsAsked)
{
  CherubDataManager* store = CherubDataManager::getInstance();
  (void)store->dropTables();
  // The table was just dropped, and the rows inserted below need it to exist.
  ASSERT_TRUE(store->saveToDb());  // the empty table
  setGachaCoins(1000);
  const auto& config = game()->getConfigTable("generalConfig.plist");
  const int once = std::atoi(config.at("ordinarySingelDrawCost").asString().c_str());
  const int ten = std::atoi(config.at("ordinaryMutipleDrawCost").asString().c_str());
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  struct Case {
    int owned;
    const char* button;
    size_t count;
    bool refused;
  };
  // Each limit is tried at its edge from both sides. A draw of n is refused from 300 + n cherubs
  // on, so the store can pass 300: a draw of ten at 309 is accepted and leaves 319.
  for (const Case& c : {Case{300 + 1, "drawOnce", 1, true}, Case{300, "drawOnce", 1, false}, Case{300 + 10, "drawTen", 10, true},
                        Case{300 + 10 - 1, "drawTen", 10, false}}) {
    SCOPED_TRACE(std::to_string(c.owned) + " owned, " + c.button);
    std::string rows;
    // Builds one insert for all rows, which is far quicker than hundreds of single ones. The rows
    // differ in the last value alone, which counts up from 5000.
    for (int i = 0; i < c.owned; ++i) rows += (i ? ",(" : "(") + std::string("1, 1, 0, 0, 0, ") + std::to_string(5000 + i) + ")";
    ASSERT_TRUE(DataController::excSqlVec({{"delete from cherub_table", {}}, {"insert into cherub_table values " + rows, {}}}));
    // The rows went into the database behind the store's back, so it has to read them again before
    // the machine asks for its size.
    ASSERT_TRUE(store->loadFromDb());
    ASSERT_EQ(static_cast<int>(store->getCherubs().size()), c.owned);
    // The machine of the case before is removed, or the search by name below could find it instead
    // of the new one.
    if (Node* old = town->getChildByName("GachaLayer")) old->removeFromParent();
    ASSERT_TRUE(TownScreens::open(TownScreen::CapsuleGacha));
    ASSERT_TRUE(allAnswered());
    auto* gacha = dynamic_cast<GachaLayer*>(town->getChildByName("GachaLayer"));
    ASSERT_NE(gacha, nullptr);
    // Both pools hold nothing but cherub 1, so every capsule adds one to the store and the
    // expected size is exact.
    gacha->setEntry({{"singleDrawNum", Value(1)}, {"multipleDrawNum", Value(10)}, {"containGoods", Value("1")},
                     {"goodNum", Value("1")}, {"odds", Value("1")}, {"singleRareMark", Value("0")}, {"isSingelAngel", Value("1")},
                     {"securityGoods", Value("1")}, {"securitygoodNum", Value("1")}, {"securityodds", Value("1")},
                     {"multipleRareMark", Value("0")}, {"ismultipleAngel", Value("1")}});
    // Coins and requests are noted after the machine's own opening has been answered, so that
    // whatever changes from here on comes from the button.
    const int coins = services->currency(pk, GachaLayer::kCurrency);
    const size_t asked = services->requestsTo(kCurrencyPath).size();
    press(c.button);
    ASSERT_TRUE(allAnswered());
    driver.step(1);
    const bool tipShown = showsText(scene, LocalString::getLocalString("5192193"));
    EXPECT_EQ(tipShown, c.refused);
    if (c.refused) {
      EXPECT_EQ(services->requestsTo(kCurrencyPath).size(), asked) << "no coins asked";
      EXPECT_EQ(services->currency(pk, GachaLayer::kCurrency), coins);
      EXPECT_TRUE(gacha->getDrawn().empty());
      EXPECT_EQ(static_cast<int>(store->getCherubs().size()), c.owned);
      for (Node* child : scene->getChildren()) {
        if (dynamic_cast<TipsLayer*>(child)) child->removeFromParent();
      }
    } else {
      EXPECT_EQ(services->currency(pk, GachaLayer::kCurrency), coins - (c.count == 1 ? once : ten));
      EXPECT_EQ(gacha->getDrawn().size(), c.count);
      // 300 owned and a single draw give 301; 309 and a draw of ten give 319.
      EXPECT_EQ(store->getCherubs().size(), c.owned + c.count) << "every capsule a cherub";
    }
  }
  // The next cases start with an empty store.
  (void)store->dropTables();
  ASSERT_TRUE(store->loadFromDb());
}

TEST_F(ChanceScreen, AFullBagOrAnEmptyMachineAsksForNoCoins)
{
  setGachaCoins(100);
  GachaLayer* gacha = GachaLayer::create();
  ASSERT_NE(gacha, nullptr);
  scene->addChild(gacha, 999);
  ASSERT_TRUE(allAnswered());
  game()->setBagPageCount(1);
  while (bag()->hasBagSpace(10)) ASSERT_NE(add(shoptest::kSword), nullptr);
  const size_t before = services->requestsTo(kCurrencyPath).size();
  press("drawTen");
  EXPECT_EQ(services->requestsTo(kCurrencyPath).size(), before);
  // The bag's dialog with its cancel button shows that the press was handled and refused, not
  // merely ignored.
  EXPECT_NE(driver.findNode("CancelButton"), nullptr) << "the bag dialog";
  gacha->setEntry({});
  // The bag gets room again, so that the empty entry alone can stop the next draw.
  game()->setBagPageCount(3);
  ASSERT_TRUE(bag()->hasBagSpace(1));
  // Called directly, without the button, as the bag's dialog may still stand over the machine.
  gacha->startGashapon(1);
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(services->requestsTo(kCurrencyPath).size(), before) << "a machine without pools sells nothing";
}

TEST_F(ChanceScreen, AHatchedCherubIsShownAloneWithoutDrawAgain)
{
  CherubDataManager::resetInstance();
  (void)CherubDataManager::getInstance()->dropTables();
  ASSERT_TRUE(CherubDataManager::getInstance()->loadFromDb());
  constexpr int kCherubItem = 90013;  // hatches cherub 1
  ItemData* item = dynamic_cast<ItemData*>(bag()->createGoodsData(1, kCherubItem, true, false));
  ASSERT_NE(item, nullptr);
  const ItemEffects::Effect* effect = ItemEffects::find(500);  // the cherub item type
  ASSERT_NE(effect, nullptr);
  // The item's effect is applied by itself, without opening the bag, and hatches the cherub at
  // once; the display then opens on the scene.
  effect->apply(item);
  EXPECT_EQ(CherubDataManager::getInstance()->getCherubs().size(), 1u);
  auto* show = onScene<GachaShowItemLayer>("GachaShowItemLayer");
  ASSERT_NE(show, nullptr);
  driver.step(60);
  EXPECT_NE(driver.findNode("confirm"), nullptr);
  EXPECT_EQ(driver.findNode("again"), nullptr) << "opened by the item: no draw-again button";
}

TEST_F(ChanceScreen, TheBoardShowsEachGoodsPrizeAsOneGoldPointGoodsThatAnswersTouches)
{
  auto made = std::make_shared<GachaData>();
  // Two pieces at grade 0: not special, so no presentation delays the board, and the number can be
  // told from the single goods shown.
  made->initData(90001, 2, 0, false, 0);
  auto* show = GachaShowItemLayer::create({made}, false);
  ASSERT_NE(show, nullptr);
  scene->addChild(show, 999);
  driver.step(60);
  GoodsView* view = nullptr;
  // Keeps the first goods view and passes over whatever else lies on the board.
  for (Node* child : show->getBoardNode()->getChildren()) view = view ? view : dynamic_cast<GoodsView*>(child);
  ASSERT_NE(view, nullptr) << "no special prize: the board at once";
  ASSERT_NE(view->getGoodsData(), nullptr);
  EXPECT_EQ(view->getGoodsData()->getGoodsId(), 90001);
  EXPECT_EQ(view->getGoodsData()->getHaveNum(), 1) << "a prize of two shows one goods";
  EXPECT_TRUE(view->getGoodsData()->wasGoldPoint());
  EXPECT_EQ(view->getPosition(), Vec2(0, -100));
  EXPECT_FLOAT_EQ(view->getScale(), 1.0f) << "at its own size on the board";
  // A tap on it is the goods' own: its details open.
  const size_t before = scene->getChildrenCount();
  driver.tap(view->getParent()->convertToWorldSpace(view->getPosition()));
  driver.step(5);
  EXPECT_GT(scene->getChildrenCount(), before) << "the goods' detail box";
}

// The board's cherub stands centred on its glow at the figure's own size, and its draw-again
// button says what it draws as the machine's draw buttons do.
TEST_F(ChanceScreen, TheBoardsCherubStandsOnItsGlowAtItsOwnSizeAndDrawAgainReadsLikeTheMachine)
{
  constexpr int kCherub = 1;
  GachaPrizes prizes;
  // The cherub comes second, so it stands at the board's place of index 1, and the goods beside it
  // at index 0.
  for (const auto& [id, angel] : {std::pair{90001, false}, std::pair{kCherub, true}}) {
    auto made = std::make_shared<GachaData>();
    made->initData(id, 1, 0, angel, static_cast<int>(prizes.size()));  // not new: no presentation first
    prizes.push_back(made);
  }
  auto* show = GachaShowItemLayer::create(prizes, false);
  ASSERT_NE(show, nullptr);
  scene->addChild(show, 999);
  driver.step(60);
  // The box of a node in world space. A skeleton's bounding box is already given in its parent's
  // space, so the parent's transform is applied; for other nodes it is the content size with the
  // node's own transform. Using the node's own transform for both would apply the skeleton's
  // position and scale twice.
  const auto worldBox = [](Node* node) {
    if (auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node)) {
      return RectApplyAffineTransform(figure->getBoundingBox(), figure->getParent()->getNodeToWorldAffineTransform());
    }
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  };
  GoodsView* goods = nullptr;
  spine::SkeletonAnimation* cherub = nullptr;
  // The search function returns false every time, so the walk does not stop early and finds both
  // figures in one pass.
  driver.findNodeWhere([&](Node* node) {
    if (auto* view = dynamic_cast<GoodsView*>(node)) goods = view;
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node);
    // Other skeletons may be on the screen as well; the cherub is told apart by its "idle1"
    // animation.
    if (figure && figure->findAnimation("idle1")) cherub = figure;
    return false;
  });
  ASSERT_NE(goods, nullptr);
  ASSERT_NE(cherub, nullptr);
  const Vec2 place = show->getBoardNode()->convertToWorldSpace(GachaShowItemLayer::boardPosition(1));
  const Rect drawn = worldBox(cherub);
  EXPECT_NEAR(drawn.getMidX(), place.x, 2) << "the cherub stands on its place";
  EXPECT_NEAR(drawn.getMidY(), place.y, 2);
  // Drawn at scale 1 all the way up: the figure's own box, world-sized, as the screen is unscaled.
  EXPECT_NEAR(drawn.size.height, cherub->getBoundingBox().size.height, 0.01f);
  EXPECT_FLOAT_EQ(cherub->getParent()->getScale(), 1.0f);

  auto* again = dynamic_cast<MenuItem*>(driver.findNode("again"));
  auto* word = dynamic_cast<Label*>(driver.findNode("againWord"));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(word, nullptr) << "the draw-again button carries a word";
  EXPECT_EQ(word->getString(), LocalString::getLocalString(std::to_string(GachaLayer::kCapsuleText)));
  // The middle of the word must lie within the button, which also holds for a longer word in
  // another language.
  EXPECT_TRUE(worldBox(again).containsPoint(Vec2(worldBox(word).getMidX(), worldBox(word).getMidY())));
}

// Runs the same fixture once for each supported language, with the texts loaded anew for each.
class ChanceScreenLanguages : public ChanceScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The language is chosen and the loaded texts are dropped before the base SetUp, so everything
    // built from there on reads its texts in this language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ChanceScreen::SetUp();
  }
  void TearDown() override
  {
    ChanceScreen::TearDown();
    // Dropped again at the end, after the base has closed the screens, so that a following test
    // does not inherit this language's texts.
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(ChanceScreenLanguages, TheScreensPassTheScreenCheck)
{
  OneArmBanditManager::purgeInstance();  // the bundle's tables
  ASSERT_TRUE(bandit()->createTable());
  OneArmBanditLayer* screen = openBandit();
  ASSERT_NE(screen, nullptr);
  test_support::checkShot(driver, "bandit", GetParam().code);
  auto* shop = OneArmBanditShopLayer::create();
  scene->addChild(shop, 999);
  test_support::checkShot(driver, "treasure_shop", GetParam().code);
  // Each layer is removed before the next picture, so that it is not checked as part of another
  // screen.
  shop->removeFromParent();
  // Box "4" exists in the bundle's tables, which were loaded above; the test tables have just two
  // boxes.
  auto* preview = OneArmBanditRewardPreviewLayer::create("4");
  scene->addChild(preview, 999);
  test_support::checkShot(driver, "bandit_box", GetParam().code, 30);
  preview->removeFromParent();
  screen->removeFromParent();
  GachaLayer* gacha = GachaLayer::create();
  scene->addChild(gacha, 999);
  ASSERT_TRUE(allAnswered());
  test_support::checkShot(driver, "gacha", GetParam().code);
  auto prize = [](int id, int rare, bool angel, int index) {
    auto made = std::make_shared<GachaData>();
    made->initData(id, 1, rare, angel, index);
    return made;
  };
  GachaPrizes prizes;
  // Two goods alternate over the first nine places, and a cherub of grade 2 takes the tenth, so
  // the picture shows a full board with both kinds of prize.
  for (int i = 0; i < 9; ++i) prizes.push_back(prize(i % 2 ? 90001 : 90031, 0, false, i));
  prizes.push_back(prize(3, 2, true, 9));
  scene->addChild(GachaShowItemLayer::create(prizes, false), 999);
  test_support::checkShot(driver, "gacha_results", GetParam().code, 300);
}

INSTANTIATE_TEST_SUITE_P(Languages, ChanceScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
