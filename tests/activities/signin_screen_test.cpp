// The sign-in screen against the local services server, in every language: the strip's
// states and layout, signing today and reissuing a missed day through the detail's button, the
// dialogs of a short purse, and the taps that close it.
#include "ActivityTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServerWords.h"
#include "../web/ServicesFixture.h"

#include "app/ActivityWiring.h"
#include "app/AppDelegate.h"
#include "quests/SigninActivityCell.h"
#include "quests/SigninActivityLayer.h"
#include "shop/IapShopLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/ModalFrameLayer.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

#include <chrono>
#include <thread>

using namespace activitytest;
USING_NS_CC;
using Outcome = SignInClaim::Outcome;

namespace {

// Day 0 starts at 00:00 UTC+8 (16:00 UTC the day before); the server stands at 10:00 of day 2.
const long long kBegin = tasktest::utc(2026, 12, 19, 16, 0, 0);
const long long kNow = kBegin + 2 * kDay + 10 * 3600;
constexpr int kPk = 345;

// Runs the game's main loop by hand until the condition holds. Replies are delivered while frames
// run, so merely sleeping would wait in vain; the short sleep leaves time to the network. The
// condition is tested first, so one that already holds costs no frame. After eight seconds of real
// time the answer is false, which lets a test fail and not hang.
bool stepUntil(const std::function<bool()>& condition)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits for the count of open requests to reach zero. That is also true when nothing was sent, so
// this alone does not prove that a request took place.
bool allAnswered()
{
  return stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; });
}

// A sign-in strip (its description in the player's language, as the server sends it) of `days` days of 100 gold times the day number, a diamond fee of 20.
std::string strip(int days, long long begin, const std::string& description)
{
  // For two days this gives {"items":[{"id":93001,"num":100}]},{"items":[{"id":93001,"num":200}]}:
  // a comma goes before each day but the first.
  std::string rewards;
  for (int day = 0; day < days; ++day) {
    rewards += std::string(day ? "," : "") + R"({"items":[{"id":93001,"num":)" + std::to_string(100 * (day + 1)) + "}]}";
  }
  // The text has to begin with a bracket and a brace, because oneStrip() cuts off exactly those
  // two characters. The description is pasted in as it is, so it may hold no quotes or
  // backslashes. The end lies thirty days after the beginning, whatever the number of days.
  return R"([{"id":12,"type":4,"beginTime":)" + std::to_string(begin) + R"(,"endTime":)" + std::to_string(begin + 30 * kDay) +
         R"(,"title":"t","language":{"text":")" + description + R"(","color":"#5d4037","Size":20,"bold":false},)" +
         R"("config":{"rewards":[)" + rewards + R"(],"resignFee":{"currency":"diamond","num":20}}}])";
}

// Drives the real screen against a services server running in the test. A test sets the "treasure"
// document, opens the screen, which fetches the list, and presses its button; results are read on
// both sides, from the screen and the local game as well as from the server's record of signed
// days.
class SigninScreen : public ActivityTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ActivityTest::SetUp();
    // The server has to run before its address can be handed to the web layer. Its clock is set
    // ahead of the first request, so the day states do not depend on the day the test is run.
    services = web_test::startTestServices();
    ASSERT_NE(services, nullptr);
    services->setClock(kNow);
    prompter = web_test::useWebServer(services->baseUrl());
    DataController::setWebUserID(std::to_string(kPk));
    // Carries each fetched list, with the server's time, into the activity manager. It is set by
    // hand here; ActivityListReplies further down installs the game's own wiring for the same job.
    WebRequestController::getInstance()->setActivityListHandler(
        [](const std::vector<ActivityData>& list, long long now) { ActivityManager::getInstance()->setActivities(list, now); });
  }
  void TearDown() override
  {
    // Open requests are let finish first, while the server still runs and the objects their
    // callbacks use still exist. After that the web controller is reset, the server stopped and
    // the game state taken down.
    EXPECT_TRUE(allAnswered());
    WebRequestController::getInstance()->reset();
    services->stop();
    ActivityTest::TearDown();
    LocalString::reset();
  }
  SigninActivityLayer* open()
  {
    SigninActivityLayer* screen = SigninActivityLayer::create();
    scene->addChild(screen, SigninActivityLayer::kZOrder);
    // The strip is built from the answer to the request that opening sends, so the screen is not
    // given back until that has come.
    EXPECT_TRUE(allAnswered());
    driver.step(2);
    return screen;
  }
  // One state per cell, in day order, so that a whole strip can be compared in a single line.
  static std::vector<int> states(SigninActivityLayer* screen)
  {
    std::vector<int> found;
    for (SigninActivityCell* cell : screen->cells()) found.push_back(cell->state);
    return found;
  }
  // Walks from the detail to its first child, on to the menu and the named item. A null answer is
  // a regular result: it means that the selected day offers nothing to press, or that there is no
  // detail.
  static MenuItem* button(SigninActivityLayer* screen)
  {
    Node* node = screen->getDetail() ? screen->getDetail()->getChildren().at(0) : nullptr;
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
      if (auto* menu = dynamic_cast<Menu*>(child)) return dynamic_cast<MenuItem*>(menu->getChildByName("SigninButton"));
    }
    return nullptr;
  }
  Vec2 centreOf(Node* node)
  {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
  }
  // Taps the button and waits in two stages: first for the claim's outcome, then for the requests
  // that follow it, since a granted day makes the screen fetch its list again. A failed ASSERT in
  // here leaves this helper alone, not the test that called it.
  void pressButton(SigninActivityLayer* screen)
  {
    MenuItem* item = button(screen);
    ASSERT_NE(item, nullptr);
    driver.tap(centreOf(item));
    driver.step(1);
    ASSERT_TRUE(stepUntil([screen] { return screen->lastOutcome().has_value(); }));
    ASSERT_TRUE(allAnswered());
    driver.step(2);
  }
  // The grant's dialog over the screen.
  void closeRewardDialog()
  {
    // Taken out directly, without pressing its button, so that the cells below it can be tapped
    // again.
    Node* dialog = driver.findNode("RewardDialog");
    ASSERT_NE(dialog, nullptr) << "the rewards were shown";
    dialog->removeFromParent();
    driver.step(2);
  }
  static std::string description()
  {
    // The server writes the strip's description in the player's language.
    return web_test::ServerWords{"Sign in every day.", "每天签到领奖励。", "每天簽到領獎勵。", "Melde dich jeden Tag an.",
                                 "Отмечайся каждый день.", "매일 출석하세요.", "毎日ログインしよう。"}
        .in(GetParam().code);
  }
  int gems() { return game()->getDiamond(kSaveDatabaseName); }

  AppDelegate app;
  // Declared after the app, so it is destroyed before it.
  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
};

TEST_P(SigninScreen, TodayIsSignedThroughItsButtonAndAMissedDayIsReissuedForDiamonds)
{
  // Set before the screen is opened, as opening is what fetches it.
  services->setDocument("treasure", strip(4, kBegin, description()));
  game()->setGems(50);
  SigninActivityLayer* screen = open();
  using C = SigninActivityCell;
  // The server stands in day 2: days 0 and 1 have passed unsigned, day 2 can be signed, day 3 is
  // still to come.
  ASSERT_EQ(states(screen), (std::vector<int>{C::kMissed, C::kMissed, C::kCanSign, C::kNotYet}));
  EXPECT_EQ(screen->getSelectedDay(), 2) << "today is selected on opening";
  test_support::checkShot(driver, "signin_today", GetParam().code);

  const int gold = game()->getGold(1);
  pressButton(screen);
  EXPECT_EQ(screen->lastOutcome(), Outcome::Granted);
  EXPECT_TRUE(services->signedIn(kPk, 12, 2));
  // Day index 2 pays 100 * (2 + 1) = 300 gold.
  EXPECT_EQ(game()->getGold(1), gold + 300);
  EXPECT_EQ(gems(), 50) << "signing today is free";
  ASSERT_EQ(states(screen), (std::vector<int>{C::kMissed, C::kMissed, C::kSignedToday, C::kNotYet})) << "fetched again";
  EXPECT_EQ(button(screen), nullptr) << "a signed day has no button";
  closeRewardDialog();

  // Day 1, missed: its detail shows the reissue fee.
  driver.tap(centreOf(screen->cells()[1]));
  driver.step(2);
  EXPECT_EQ(screen->getSelectedDay(), 1);
  ASSERT_NE(button(screen), nullptr);
  test_support::checkShot(driver, "signin_reissue", GetParam().code);
  pressButton(screen);
  EXPECT_EQ(screen->lastOutcome(), Outcome::Granted);
  EXPECT_TRUE(services->signedIn(kPk, 12, 1));
  // The fee of 20 is taken from 50. Together with the unchanged 50 after signing today, this shows
  // that the fee belongs to the reissue alone.
  EXPECT_EQ(gems(), 30);
  EXPECT_EQ(game()->getGold(1), gold + 300 + 200);
  EXPECT_EQ(states(screen)[1], C::kSigned);
  EXPECT_EQ(screen->getSelectedDay(), 1) << "the selection survives the reload";
  closeRewardDialog();
}

TEST_P(SigninScreen, AShortPurseOrAFullBagSendsNothingAndSpendsNothing)
{
  services->setDocument("treasure", strip(4, kBegin, description()));
  // One diamond less than the fee, so the comparison is tried right at its edge.
  game()->setGems(19);
  SigninActivityLayer* screen = open();
  driver.tap(centreOf(screen->cells()[0]));
  driver.step(2);
  pressButton(screen);
  EXPECT_EQ(screen->lastOutcome(), Outcome::TooFewDiamonds);
  EXPECT_EQ(gems(), 19);
  EXPECT_FALSE(services->signedIn(kPk, 12, 0));
  bool dialog = false;
  // The dialog hangs on the running scene and not on the sign-in screen, so that is where it is
  // looked for, by type.
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) dialog = dialog || dynamic_cast<TipsLayer*>(child);
  EXPECT_TRUE(dialog) << "the dialog offering the shop";
  test_support::checkShot(driver, "signin_no_diamonds", GetParam().code);
  // Activates the item directly, so no tap has to find its place in each language's layout. It
  // reports whether the button existed, and callers assert on that: a dialog with one button would
  // fail here.
  const auto press = [this](const char* name) {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    if (item) item->activate();
    driver.step(2);
    return item != nullptr;
  };
  // Cancel only closes; confirm opens the shop.
  ASSERT_TRUE(press("CancelButton")) << "a two-button dialog";
  // "Content" names the dialog's text, so its absence tells that the dialog is closed.
  EXPECT_EQ(driver.findNode("Content"), nullptr);
  EXPECT_EQ(driver.findNode("IapShopLayer"), nullptr);
  // Cancelling left the day as it was, so a second press brings the same dialog back for the
  // confirm case.
  pressButton(screen);
  ASSERT_TRUE(press("ConfirmButton"));
  Node* shop = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<IapShopLayer*>(child)) shop = child;
  }
  ASSERT_NE(shop, nullptr) << "confirm opens the shop";
  EXPECT_EQ(shop->getLocalZOrder(), 1000);
  shop->removeFromParent();
  driver.step(2);

  // A full bag: two buttons, neither sends anything.
  game()->setGems(50);
  while (goodsModel()->hasBagSpace(1)) ASSERT_NE(add(bagtest::kHelmet), nullptr);
  // Day 2 is today and costs nothing, and the purse holds 50 by now. The full bag is therefore the
  // one thing left that can stop the claim.
  driver.tap(centreOf(screen->cells()[2]));
  driver.step(2);
  pressButton(screen);
  EXPECT_EQ(screen->lastOutcome(), Outcome::BagFull);
  auto* content = dynamic_cast<Label*>(driver.findNode("Content"));
  ASSERT_NE(content, nullptr);
  // The expected text goes through the same table and the same fill as the game's, so the check
  // holds in every language.
  EXPECT_EQ(content->getString(), SafeFormat::fill(LocalString::getLocalString("700162"), {"1"}));
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(driver.findNode("Content"), nullptr);
  EXPECT_FALSE(services->signedIn(kPk, 12, 2));
  // The first dialog was confirmed and the claim ended, so another press is needed to get a dialog
  // to cancel.
  pressButton(screen);
  ASSERT_TRUE(press("CancelButton"));
  EXPECT_FALSE(services->signedIn(kPk, 12, 2));
  EXPECT_EQ(gems(), 50);
}

TEST_P(SigninScreen, WhenEveryDayLiesAheadTheLastIsSelectedWithItsRewardsAndNoButton)
{
  // The strip begins 72 hours after kBegin while the server stands at 58 hours, so even its first
  // day is 14 hours away.
  services->setDocument("treasure", strip(4, kBegin + 3 * kDay, description()));
  SigninActivityLayer* screen = open();
  using C = SigninActivityCell;
  ASSERT_EQ(states(screen), (std::vector<int>{C::kNotYet, C::kNotYet, C::kNotYet, C::kNotYet}));
  // No day can be signed and none has passed, so the selection falls on the last index, 3 of four
  // days.
  EXPECT_EQ(screen->getSelectedDay(), 3);
  ASSERT_NE(screen->getDetail(), nullptr);
  EXPECT_NE(driver.findNode("SigninRewards"), nullptr) << "the last day's rewards";
  EXPECT_EQ(button(screen), nullptr) << "a day ahead cannot be signed";
  for (size_t i = 0; i < screen->cells().size(); ++i) {
    auto* tab = screen->cells()[i]->tab;
    ASSERT_NE(tab, nullptr);
    // The selection is read from the picture a tab really shows, and compared for all tabs, so a
    // second highlighted tab would be noticed as well.
    const bool selected = tab->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_signin_lable_selected.png"));
    EXPECT_EQ(selected, i == 3) << i;
  }
}

TEST_P(SigninScreen, WithoutAStripOnlyThePanelShowsAndATapOnItsTopClosesIt)
{
  // No document was set on the server, so the list it answers with holds no sign-in activity.
  SigninActivityLayer* screen = open();
  EXPECT_EQ(screen->getStrip(), nullptr) << "no sign-in activity listed";
  EXPECT_EQ(screen->getDetail(), nullptr);
  // The fireworks loop behind the shade, the panel's sparkle on three tracks.
  auto* fireworks = dynamic_cast<spine::SkeletonAnimation*>(screen->getChildByName("SigninFireworks"));
  ASSERT_NE(fireworks, nullptr);
  // Kept as a reference, since the iterators compared below have to come from the same container.
  const auto& layers = screen->getChildren();
  const auto shade = std::find_if(layers.begin(), layers.end(), [](Node* n) { return dynamic_cast<ModalFrameLayer*>(n); });
  // Needed before the comparison: without a shade the iterator would be the end, and everything
  // would count as lying before it.
  ASSERT_NE(shade, layers.end());
  EXPECT_LT(std::find(layers.begin(), layers.end(), fireworks), shade) << "dimmed by the shade";
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(fireworks->getPosition(), Vec2(win.width / 2, win.height / 2));
  auto* sparkle = dynamic_cast<spine::SkeletonAnimation*>(screen->getPanel()->getChildByName("SigninSparkle"));
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->getLocalZOrder(), 2);
  // The place of a clip in its list is the track it is expected on, so the sparkle must play
  // idle1, idle2 and idle3 on tracks 0, 1 and 2 at once.
  const std::pair<spine::SkeletonAnimation*, std::vector<std::string>> loops[] = {{fireworks, {"idle1"}},
                                                                                  {sparkle, {"idle1", "idle2", "idle3"}}};
  for (const auto& [skeleton, clips] : loops) {
    for (size_t track = 0; track < clips.size(); ++track) {
      spine::spTrackEntry* entry = skeleton->getCurrent(static_cast<int>(track));
      ASSERT_NE(entry, nullptr) << skeleton->getName() << " " << track;
      EXPECT_EQ(entry->animation->name, clips[track]);
      EXPECT_TRUE(entry->loop);
    }
  }
  test_support::checkShot(driver, "signin_empty", GetParam().code);
  Sprite* panel = screen->getPanel();
  const Size size = panel->getContentSize();
  // 130 points below the panel's top is just under the band of 120 and keeps the screen; the tap
  // at 110 below lies within the band and closes it.
  driver.tap(panel->convertToWorldSpace(Vec2(size.width / 2, size.height - 130)));
  driver.step(1);
  ASSERT_NE(screen->getParent(), nullptr) << "below the top band: inside";
  // The closing tap takes the screen out of the scene, which would free it before getParent() is
  // asked.
  screen->retain();
  driver.tap(panel->convertToWorldSpace(Vec2(size.width / 2, size.height - 110)));
  driver.step(1);
  EXPECT_EQ(screen->getParent(), nullptr) << "the top 120 points count as outside";
  screen->release();
}

TEST(SigninStrip, TheSelectedDayIsScrolledTowardsTheMiddleAndKeptInTheContent)
{
  struct Case {
    int selected, days;
    float offset;
  };
  // Slot centres 98 * i + 49 against the view's middle 232.5; content 3 + 98 * n, at least 465.
  const Case cases[] = {
      {0, 3, 0},        // left of the middle
      {2, 3, 0},        // 245 is right of it, but a 465-wide content cannot scroll
      {1, 10, 0},       // 147
      {2, 10, -12.5f},  // 245 - 232.5
      {4, 10, -208.5f}, // 441 - 232.5
      {9, 10, -518},    // 931 - 232.5 = 698.5, held at 465 - 983
  };
  // The offset is held between 465 minus the content's width and 0. Ten days give a width of 983
  // and a lowest offset of -518. Three days would need 297, are widened to 465 and so have 0 as
  // both limits.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.days));
    EXPECT_FLOAT_EQ(SigninActivityLayer::stripOffsetOf(c.selected, c.days), c.offset);
  }
}

TEST(SigninStrip, DayStatesFollowTheUtcPlusEightCalendar)
{
  ActivityData sign;
  sign.beginTime = kBegin;
  // Each day maps to the time it was signed, with 0 for a day not signed. Here day 1 alone is
  // signed, and days above 3 have no entry at all.
  sign.signTimes = {{0, 0}, {1, 5}, {2, 0}, {3, 0}};
  using C = SigninActivityCell;
  struct Case {
    long long now;
    int day;
    C::State state;
  };
  const Case cases[] = {
      {kNow, 0, C::kMissed},
      {kNow, 1, C::kSigned},
      {kNow, 2, C::kCanSign},
      {kNow, 3, C::kNotYet},
      {kNow, 7, C::kNotYet},                   // no sign record
      {kBegin + 3 * kDay - 1, 2, C::kCanSign},  // 23:59:59 of day 2 at UTC+8
      {kBegin + 3 * kDay, 2, C::kMissed},       // midnight at UTC+8
      {kBegin + 3 * kDay, 3, C::kCanSign},
      {kBegin - 1, 0, C::kNotYet},
  };
  // The same records are read at several times. Day 2 can be signed up to the last second before
  // midnight at UTC+8 and is missed one second later, when day 3 takes its place.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now - kBegin) + " day " + std::to_string(c.day));
    EXPECT_EQ(C::stateOf(sign, c.day, c.now), c.state);
  }
  // A signed day is told apart by whether it is the current one: day 1 gave kSigned above, day 2
  // with a record gives kSignedToday.
  sign.signTimes[2] = 9;
  EXPECT_EQ(C::stateOf(sign, 2, kNow), C::kSignedToday);
}

INSTANTIATE_TEST_SUITE_P(Languages, SigninScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

namespace {

// The game's own wiring between the web services and the activity manager, against canned replies.
class ActivityListReplies : public ActivityTest {
 protected:
  void SetUp() override
  {
    ActivityTest::SetUp();
    prompter = web_test::useWebServer(server.baseUrl());
    DataController::setWebUserID(std::to_string(kPk));
    // Installs the handlers the game itself uses, so these tests cover the way from a reply to the
    // manager and not a stand-alone handler as in SigninScreen.
    ActivityWiring::install();
  }
  void TearDown() override
  {
    EXPECT_TRUE(allAnswered());
    WebRequestController::getInstance()->reset();
    ActivityTest::TearDown();
  }
  // A later call replaces the reply for the same route, which lets one test go through several
  // answers.
  void answer(const std::string& body) { server.on("GET /vorn/v1/client/treasure/list", web_test::CannedReply{200, body}); }
  // The outcome the list request reports.
  std::vector<bool> fetch()
  {
    // A list and not a flag: comparing it with a list of one element also fails when the callback
    // comes twice. The callback writes to this local, so the function waits for it before
    // returning.
    std::vector<bool> outcome;
    WebRequestController::getInstance()->httpRequestActivity([&outcome](bool ok) { outcome.push_back(ok); });
    EXPECT_TRUE(stepUntil([&outcome] { return !outcome.empty(); }));
    EXPECT_TRUE(allAnswered());
    return outcome;
  }
  static std::string oneStrip()
  {
    // Puts the server's time into the same object as the activity. The first two characters of the
    // strip are dropped and written again in front of nowTime, giving [{"nowTime":N,"id":12, and
    // so on; the brace at the end closes the outer object.
    return R"({"status":0,"data":[{"nowTime":)" + std::to_string(kNow) + "," + strip(4, kBegin, "Sign in every day.").substr(2) + "}";
  }

  AppDelegate app;
  web_test::WebTestServer server;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
};

TEST_F(ActivityListReplies, AListThatBringsNoActivityEmptiesTheManager)
{
  // The reported outcome and the emptying are separate matters: {} counts as a success and an
  // empty data list as a failure, yet after either the manager must hold no activity.
  const struct {
    const char* body;
    bool ok;
  } cases[] = {{"{}", true}, {R"({"status":0,"data":[]})", false}, {R"({"data":"x"})", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Every case first brings a strip into the manager, as otherwise the emptying could not be
    // seen.
    answer(oneStrip());
    ASSERT_EQ(fetch(), std::vector<bool>{true});
    ASSERT_NE(manager()->getActivityData(kActivitySignIn), nullptr);
    answer(c.body);
    EXPECT_EQ(fetch(), std::vector<bool>{c.ok});
    EXPECT_EQ(manager()->getActivityData(kActivitySignIn), nullptr) << "the old strip is gone";
    EXPECT_FALSE(manager()->hasUnsignedDay());
  }
  // A failed exchange keeps what the manager had.
  answer(oneStrip());
  ASSERT_EQ(fetch(), std::vector<bool>{true});
  // This failure reports false like two of the cases above, but here the exchange itself failed,
  // so it says nothing about the activities and the known strip has to stay.
  server.on("GET /vorn/v1/client/treasure/list", web_test::CannedReply{503, "{}"});
  EXPECT_EQ(fetch(), std::vector<bool>{false});
  EXPECT_NE(manager()->getActivityData(kActivitySignIn), nullptr);
}

TEST_F(ActivityListReplies, TheSignInScreenShowsNoStripOnceTheServerListsNone)
{
  answer(oneStrip());
  SigninActivityLayer* screen = SigninActivityLayer::create();
  scene->addChild(screen, SigninActivityLayer::kZOrder);
  ASSERT_TRUE(allAnswered());
  driver.step(2);
  ASSERT_NE(screen->getStrip(), nullptr);
  screen->removeFromParent();

  answer("{}");
  // A second screen on the same manager, which still holds the first list when the screen is
  // created. The strip has to be gone once the new answer is in.
  screen = SigninActivityLayer::create();
  scene->addChild(screen, SigninActivityLayer::kZOrder);
  ASSERT_TRUE(allAnswered());
  driver.step(2);
  EXPECT_EQ(screen->getStrip(), nullptr);
  EXPECT_EQ(screen->getDetail(), nullptr);
}

}  // namespace
