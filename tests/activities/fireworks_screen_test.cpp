// The fireworks activity's screen, in every language: its rows after fireworks launched in
// the town, the ready task first, a payout through the row's button, and the taps that close it.
#include "ActivityTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "data/RandomSource.h"
#include "quests/ActivityTaskCell.h"
#include "quests/FireworksActivityLayer.h"
#include "quests/TaskActivityGruopCell.h"
#include "ui/LocalString.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"

using namespace activitytest;
USING_NS_CC;

namespace {

constexpr long long kBegin = 1'700'000'000;

// Runs every test of the suite once per language. The town's manager holds one fireworks activity,
// and the tests change its tasks 501 and 502 before opening a screen, whose rows are then read for
// order, buttons and layout.
class FireworksScreen : public ActivityTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ActivityTest::SetUp();
    // The activity lasts ten days and the manager's time is one day and ten seconds in, well away
    // from both ends, so it counts as open throughout.
    manager()->setActivities({activity(7, kActivityFireworks, kBegin, kBegin + 10 * kDay)}, kBegin + kDay + 10);
  }
  void TearDown() override
  {
    ActivityTest::TearDown();
    LocalString::reset();
  }
  // The scene owns the screen after addChild. Two steps run before it is returned, so callers find
  // it laid out and ready for taps.
  FireworksActivityLayer* open()
  {
    FireworksActivityLayer* screen = FireworksActivityLayer::create();
    scene->addChild(screen, FireworksActivityLayer::kZOrder);
    driver.step(2);
    return screen;
  }
  // Seeds the draw so that an outcome of 3 comes before a second 0, then launches until it came.
  int launchUntilThree()
  {
    // A probe with the same seed foretells the draws, so the right seed is known before the game's
    // own source is touched. This holds as long as runFireworks takes its outcome from the same
    // range, 0 to 960, with one draw per launch. The result is the number of launches, or 0 when
    // no seed worked.
    for (uint32_t seed = 1; seed < 100; ++seed) {
      RandomSource probe(seed);
      int zeros = 0, outcome = 0;
      while ((outcome = ActivityManager::fireworkOutcomeOf(probe.getRandomNum(0, 960))) != 3) zeros += outcome == 0;
      if (zeros >= 2) continue;
      RandomSource::getInstance()->seed(seed);
      // The bound keeps the test from hanging if the real launches never reach a 3.
      for (int launched = 1; launched <= 200; ++launched) {
        if (manager()->runFireworks() == 3) return launched;
      }
    }
    return 0;
  }
  // The middle of the node's own box, turned into world coordinates. The node has to be in its
  // final place already, so callers step the driver before they ask.
  Vec2 centreOf(Node* node)
  {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
  }
  // A member, so it is built before SetUp runs and still stands during TearDown.
  AppDelegate app;
};

TEST_P(FireworksScreen, AFireworkOnATaskMakesItReadyFirstAndItsButtonPaysItOut)
{
  // Task 502 asks for one firework of outcome 3, task 501 for two of outcome 0.
  ASSERT_GT(launchUntilThree(), 0);
  ASSERT_NE(taskOf("502"), nullptr);
  // Both halves are needed for the order check below: 502 is ready while 501 is still short, so a
  // screen that ignored readiness could not pass by luck of equal states.
  ASSERT_TRUE(taskOf("502")->canReceive());
  ASSERT_FALSE(taskOf("501")->canReceive());
  driver.step(150);  // the launch's lock view goes after two seconds
  FireworksActivityLayer* screen = open();
  ASSERT_EQ(screen->getRows().size(), 2u);
  EXPECT_EQ(screen->getRows()[0]->getTask()->taskId, "502") << "the ready task comes first";
  Node* badge = screen->getBackground()->getChildByName("FireworksDailyReset");
  ASSERT_NE(badge, nullptr) << "the fixture's tasks reset daily";
  // The badge's words at 0.65 wherever they fit on it (in Russian they do not, and shrink).
  ASSERT_EQ(badge->getChildrenCount(), 1u);
  Node* words = badge->getChildren().at(0);
  if (words->getContentSize().width * 0.65f <= badge->getContentSize().width) {
    EXPECT_FLOAT_EQ(words->getScale(), 0.65f);
  } else {
    EXPECT_EQ(GetParam().code, std::string("ru"));
    EXPECT_LE(words->getContentSize().width * words->getScale(), badge->getContentSize().width);
  }
  // Two rows of 134: H = 17 + 2 * 140 = 297, so the column hangs 658 - 297 = 361 higher.
  EXPECT_FLOAT_EQ(screen->getRows()[0]->getPositionY(), 16 + 361 + 67);
  EXPECT_FLOAT_EQ(screen->getRows()[1]->getPositionY(), 16 + 361 + 140 + 67);
  // Two rows need 297, yet the content keeps the height of 658; that is why the rows are lifted by
  // the difference.
  EXPECT_EQ(screen->getList()->getContentSize().height, 658);
  test_support::checkShot(driver, "fireworks_ready", GetParam().code);

  // Read after the launches and just before the tap, so the difference below is the payout alone.
  const int gold = game()->getGold(1);
  int updates = 0;
  // The listener writes to a local through a reference, so it has to be taken off the dispatcher
  // before the test ends. The count must be exactly 1: one tap may not announce the change twice.
  auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      TaskActivityGruopCell::kTaskUpdateEvent, [&updates](EventCustom*) { ++updates; });
  ASSERT_NE(screen->getRows()[0]->getReceiveButton(), nullptr);
  driver.tap(centreOf(screen->getRows()[0]->getReceiveButton()));
  driver.step(2);
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(game()->getGold(1), gold + 40);
  EXPECT_EQ(updates, 1);
  // Looks at the stored record and not at the task object, so a payout that changed memory alone
  // would fail.
  EXPECT_EQ(storedTask("502", "activity_is_receive"), "1");
  ASSERT_EQ(screen->getRows().size(), 2u) << "rebuilt";
  // The payout rebuilds the rows, so row pointers from before the tap are no longer used;
  // getRows() is asked again.
  EXPECT_EQ(screen->getRows()[0]->getTask()->taskId, "501") << "an open task before a received one";
  driver.step(30);
}

TEST_P(FireworksScreen, TwoReadyTasksComeHigherSortIdFirst)
{
  // Both tasks done, neither received.
  ASSERT_TRUE(taskOf("501")->addProgress(2));
  ASSERT_TRUE(taskOf("502")->addProgress(1));
  ASSERT_TRUE(taskOf("501")->canReceive());
  ASSERT_TRUE(taskOf("502")->canReceive());
  // Both orders are tried, so the result cannot come from the task ids or from the order of the
  // list. With 4 against 9 task 502 leads, with 9 against 4 task 501.
  const std::pair<int, int> sortIds[] = {{4, 9}, {9, 4}};
  for (const auto& [first, second] : sortIds) {
    taskOf("501")->sortId = first;
    taskOf("502")->sortId = second;
    // A new screen for each pair, opened after the sort ids are set, so that its rows are put in
    // order with the new values.
    FireworksActivityLayer* screen = open();
    ASSERT_EQ(screen->getRows().size(), 2u);
    EXPECT_EQ(screen->getRows()[0]->getTask()->taskId, first > second ? "501" : "502") << first << " against " << second;
    // Clears the scene before the next pass, so two screens never lie on top of each other.
    screen->removeFromParent();
    driver.step(1);
  }
}

TEST_P(FireworksScreen, ATapOutsideThePanelClosesItAndADragDoesNot)
{
  FireworksActivityLayer* screen = open();
  EXPECT_EQ(screen->getRows().size(), 2u);
  EXPECT_EQ(screen->getRows()[0]->getReceiveButton(), nullptr) << "nothing launched yet";
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(screen->getBackground()->getChildByName("FireworksEffect"));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getLocalZOrder(), -1) << "behind the panel";
  EXPECT_EQ(effect->getPosition(), Vec2(screen->getBackground()->getContentSize().width / 2,
                                        screen->getBackground()->getContentSize().height - 50));
  ASSERT_NE(effect->getCurrent(0), nullptr);
  EXPECT_EQ(std::string(effect->getCurrent(0)->animation->name), "idle");
  EXPECT_TRUE(effect->getCurrent(0)->loop);
  test_support::checkShot(driver, "fireworks_open", GetParam().code);
  const Size win = Director::getInstance()->getWinSize();
  const Size panel = screen->getBackground()->getContentSize();
  // The kept band's left edge lies 40 points inside the panel.
  const Vec2 margin((win.width - panel.width) / 2 + 20, win.height / 2);
  driver.tap(centreOf(screen->getBackground()));
  ASSERT_NE(screen->getParent(), nullptr) << "a tap inside stays";
  // Both ends of this drag lie in the margin, where a plain tap would close the screen. What keeps
  // it open can therefore be nothing but the movement of 10 points.
  driver.touchDown(margin);
  driver.step(1);
  driver.touchMove(margin + Vec2(0, 10));
  driver.step(1);
  driver.touchUp(margin + Vec2(0, 10));
  driver.step(1);
  ASSERT_NE(screen->getParent(), nullptr) << "a drag is no tap";
  // A tap that slides over the kept band's top edge by its last step: its previous place keeps
  // the screen.
  const float bandTop = (win.height - panel.height) / 2 + panel.height - 50;
  // Starts 4 points below the band's top. The finger moves to 2 below and is lifted 2 above, so
  // the touch's last place is outside while its previous place is still inside.
  const Vec2 band(win.width / 2, bandTop - 4);
  screen->retain();  // held while the closing cases run
  driver.touchDown(band);
  driver.step(1);
  driver.touchMove(band + Vec2(0, 2));
  driver.step(1);
  driver.touchUp(band + Vec2(0, 6));
  driver.step(1);
  EXPECT_NE(screen->getParent(), nullptr) << "the touch's previous place lay on the panel";
  // The check above does not stop the test, so a screen that closed by mistake is put back and the
  // next case still starts from an open one.
  if (!screen->getParent()) scene->addChild(screen, FireworksActivityLayer::kZOrder);
  // The same end point as the slide before, now pressed and lifted in one place: this time the
  // previous place is outside too, and the screen closes.
  driver.tap(band + Vec2(0, 6));
  driver.step(1);
  EXPECT_EQ(screen->getParent(), nullptr) << "above the kept band is outside";
  if (!screen->getParent()) scene->addChild(screen, FireworksActivityLayer::kZOrder);
  driver.tap(margin);
  driver.step(1);
  EXPECT_EQ(screen->getParent(), nullptr) << "the panel's margin is outside";
  screen->release();
}

// Adds one run of each parameterised test per entry of kAllLanguages; a new language in that list
// is covered here without further change.
INSTANTIATE_TEST_SUITE_P(Languages, FireworksScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
