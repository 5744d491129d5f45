// The revive dialog over the dead hero: each way of reviving, the countdown that ends the run
// otherwise, the death texts and the dream mode's end without a dialog.
#include "PanelsTestSupport.h"

#include <filesystem>

#include "battle/Skill.h"
#include "items/GoodsData.h"
#include "../support/StoryScreens.h"

#include "SandboxAdClient.h"
#include "SandboxVideoLayer.h"
#include "app/LoadingLayer.h"
#include "data/SaveLog.h"
#include "app/VideoWiring.h"
#include "dungeon/dialogs/GameReviveLayer.h"
#include "services/AnalyticsManager.h"
#include "services/IronSourceViewController.h"
#include "ui/MyUtil.h"
#include "ui/SceneRoute.h"

namespace {

using panelstest::PanelsTest;

// Coupons held by the test; a spending succeeds, fails or is refused as set.
class TestPayments : public GameReviveLayer::Payments {
 public:
  // A test sets the balance directly, so 19 sends the dialog to its shop offer and 25 pays the
  // price of 20.
  int couponBalance() override { return balance; }
  // Exactly one of the two callbacks runs, and it runs before this returns, so a test can check
  // the outcome right after the tap.
  void spendCoupons(int amount, std::function<void(bool)> onResult, std::function<void()> onCancel) override
  {
    // Noted before the outcome is decided, so failed and refused attempts are listed too, and an
    // empty list means no spending was even asked for.
    spent.push_back(amount);
    if (refuse) {
      onCancel();
      return;
    }
    // A spending arrives as a negative amount, so adding it lowers the balance: 25 + (-20) leaves
    // 5. A failed one leaves the balance alone.
    if (succeed) balance += amount;
    onResult(succeed);
  }
  void openShop(std::function<void()> onClosed) override
  {
    ++shopOpened;
    // Credited before the closing is reported, so a dialog that reads the balance again on closing
    // already sees the purchase.
    balance += bought;
    onClosed();
  }
  int balance = 0;
  // Coupons gained by each opening of the shop; zero plays a player who closes it without buying.
  int bought = 0;
  bool succeed = true;
  bool refuse = false;
  int shopOpened = 0;
  std::vector<int> spent;
};

TEST(ReviveTexts, TheDeathTextFollowsTheFloorTheModeAndTheKiller)
{
  struct Case {
    int floor;
    bool hard;
    bool secondFight;
    const char* id;
  };
  // Floors 1001 to 1005 have their own texts, with another set for the hard mode. In the normal
  // mode the second fight on 1005 turns 521040 into 521041. Floors 7 and 2001 share 521043, and
  // for 7 setting both flags changes nothing.
  const Case cases[] = {
      {1001, false, false, "521036"}, {1002, false, false, "521037"}, {1003, false, false, "521038"},
      {1004, false, false, "521039"}, {1005, false, false, "521040"}, {1005, false, true, "521041"},
      {1001, true, false, "521103"},  {1002, true, false, "521104"},  {1003, true, false, "521109"},
      {1004, true, false, "521110"},  {1005, true, true, "521111"},   {7, false, false, "521043"},
      {7, true, true, "521043"},      {2001, false, false, "521043"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameReviveLayer::deathTextId(c.floor, c.hard, c.secondFight), c.id) << c.floor;
}

// Puts a TestPayments behind the dialog and starts each test with the first revival unused and no
// free or video revival pending. These flags are global and outlast a test, so they cannot be
// taken for granted.
class ReviveDialog : public PanelsTest {
 protected:
  void SetUp() override
  {
    PanelsTest::SetUp();
    DataController::setFirstRebirth(true);
    GameController::getInstance()->setFreeRevival(false);
    GameController::getInstance()->setReviveByVideo(false);
    auto owned = std::make_unique<TestPayments>();
    // Taken before the move, which leaves the unique_ptr empty. The test only borrows the object,
    // to set its answers and read what was asked of it.
    payments = owned.get();
    GameReviveLayer::installPayments(std::move(owned));
  }
  void TearDown() override
  {
    // From here on the borrowed payments pointer must not be used.
    GameReviveLayer::installPayments(nullptr);
    DataController::setFirstRebirth(true);
    // Some tests switch to mode 2 or 3; without this the next one would inherit that mode.
    GameController::getInstance()->setChooseVornMode(1);
    PanelsTest::TearDown();
  }
  // The hero dies; its ghost's countdown event opens the dialog.
  GameReviveLayer* die()
  {
    // Writing zero health is enough to kill the hero: the next frame picks it up, with no fight
    // needed.
    HeroManager::getInstance()->nowHp = 0;
    driver.step();
    EXPECT_EQ(hero()->getHeroStatus(), Hero::kDead);
    // Waits at most 300 frames and stops as soon as the dialog is there. If it never comes the
    // result is null, which is why callers assert on it.
    for (int frame = 0; frame < 300 && !driver.findNode("GameReviveLayer"); ++frame) driver.step();
    return dynamic_cast<GameReviveLayer*>(driver.findNode("GameReviveLayer"));
  }
  // Revived: the dialog has gone and the hero stands at full health.
  void expectRevived()
  {
    // The revival takes some frames after the tap, so this polls until the hero is no longer dead;
    // the checks below fail if 180 frames were not enough.
    for (int frame = 0; frame < 180 && hero()->getHeroStatus() == Hero::kDead; ++frame) driver.step();
    EXPECT_EQ(hero()->getHeroStatus(), Hero::kReady);
    EXPECT_EQ(hero()->getHp(), hero()->getMaxHp());
    // The dialog may stay a little longer than the death does, so its absence is checked only
    // after 40 more frames.
    driver.step(40);
    EXPECT_EQ(driver.findNode("GameReviveLayer"), nullptr);
    // The same layer object as before the death, so the floor was neither reloaded nor left.
    EXPECT_EQ(GameLayer::getInstance(), layer) << "the floor goes on";
  }
  TestPayments* payments = nullptr;
};

TEST_F(ReviveDialog, TheFirstRevivalIsFreeAndTheNextCostsTwentyCoupons)
{
  GameController* game = GameController::getInstance();
  // A baseline, because the count belongs to a shared controller and need not start at zero. It
  // goes up for the free revival as well as the paid one.
  const int revivals = game->getRevivalTimes();
  ASSERT_NE(die(), nullptr);
  auto* price = dynamic_cast<cocos2d::Label*>(driver.findNode("RevivePrice"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "0");
  EXPECT_NE(driver.findNode("FirstRevivalNote"), nullptr);
  ASSERT_TRUE(tapNamed("ReviveButton"));
  EXPECT_TRUE(payments->spent.empty()) << "free: no coupons asked for";
  expectRevived();
  EXPECT_FALSE(DataController::getFirstRebirth());
  EXPECT_EQ(game->getRevivalTimes(), revivals + 1);

  payments->balance = 25;
  ASSERT_NE(die(), nullptr);
  EXPECT_EQ(dynamic_cast<cocos2d::Label*>(driver.findNode("RevivePrice"))->getString(), "20");
  EXPECT_EQ(driver.findNode("FirstRevivalNote"), nullptr);
  ASSERT_TRUE(tapNamed("ReviveButton"));
  // A single entry for both deaths: the free revival added none and the paid one asked once.
  EXPECT_EQ(payments->spent, std::vector<int>{-20});
  expectRevived();
  EXPECT_EQ(payments->balance, 5);
  EXPECT_EQ(game->getRevivalTimes(), revivals + 2);
}

// The coupon and the price stand on the revive button, centred on 32 right of its middle; the
// first revival's note stands on it 30 above its middle.
TEST_F(ReviveDialog, ThePriceStandsOnTheReviveButtonAndTheNoteAboveIt)
{
  // Run for both prices because "0" and "20" differ in width, which moves the coupon and the
  // label. An ASSERT in here leaves only the lambda, not the test.
  auto expectPlaced = [this](bool first) {
    SCOPED_TRACE(first ? "first revival" : "paid revival");
    GameReviveLayer* dialog = die();
    ASSERT_NE(dialog, nullptr);
    cocos2d::Node* revive = driver.findNode("ReviveButton");
    auto* price = dynamic_cast<cocos2d::Label*>(driver.findNode("RevivePrice"));
    // The coupon picture is found by tag among the dialog's direct children, not by name as the
    // other nodes are.
    cocos2d::Node* symbol = dialog->getChildByTag(12346);
    ASSERT_TRUE(revive && price && symbol);
    EXPECT_EQ(price->getString(), first ? "0" : "20");
    const float c = revive->getPositionX() + 32;
    // Each part shifts by half the other's width, which centres the pair. With a coupon 40 wide
    // and a price 20 wide, both drawn at 0.8 about their middles, the coupon sits at c - 8 and
    // covers c - 24 to c + 8, and the price sits at c + 16 and covers c + 8 to c + 24.
    EXPECT_FLOAT_EQ(symbol->getPositionX(), c - 0.8f * price->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(price->getPositionX(), c + 0.8f * symbol->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(symbol->getPositionY(), revive->getPositionY());
    EXPECT_FLOAT_EQ(price->getPositionY(), revive->getPositionY());
    cocos2d::Node* note = driver.findNode("FirstRevivalNote");
    ASSERT_EQ(note != nullptr, first);
    if (note) {
      EXPECT_FLOAT_EQ(note->getPositionX(), revive->getPositionX());
      EXPECT_FLOAT_EQ(note->getPositionY(), revive->getPositionY() + 30);
    }
  };
  expectPlaced(true);
  // The free revival has to be used up, and the hero alive again, before a second death can show
  // the paid price.
  ASSERT_TRUE(tapNamed("ReviveButton"));
  expectRevived();
  payments->balance = 25;
  expectPlaced(false);
}

// A hero that died off a fight and stood off its cell's stand point walks back to it once revived.
TEST_F(ReviveDialog, ARevivedHeroWalksBackToItsOwnCell)
{
  // Worked out before the hero is pushed 30 to the right, so it is the point the walk has to end
  // on.
  const cocos2d::Vec2 stand = hero()->getCellStandPosition(hero()->getVec());
  hero()->setPosition(stand + cocos2d::Vec2(30.0f, 0.0f));
  ASSERT_NE(die(), nullptr);
  ASSERT_TRUE(tapNamed("ReviveButton"));
  expectRevived();
  // The walk goes on after the revival and is given up to 120 frames. Half a unit of tolerance
  // absorbs floating-point movement.
  for (int frame = 0; frame < 120 && hero()->getPosition().distance(stand) > 0.5f; ++frame) driver.step();
  EXPECT_LT(hero()->getPosition().distance(stand), 0.5f);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kReady);
}

// The walk back rebuilds the skills of the worn items: a stray one the items do not give is gone.
TEST_F(ReviveDialog, TheWalkBackRebuildsTheItemSkills)
{
  // These goods are never worn, so a rebuild from the worn items has no reason to bring their
  // skill back.
  GoodsData* stray = goods()->createGoodsData(1, 10000, true, false);
  ASSERT_NE(stray, nullptr);
  hero()->addSkill(Skill::create(4, stray));
  const auto strays = [&] {
    int n = 0;
    // Matches the source pointer as well as the type, so a skill of type 4 from a worn item is not
    // counted.
    for (Skill* skill : hero()->getSkills()) n += skill->getSkillType() == 4 && skill->getSource() == stray ? 1 : 0;
    return n;
  };
  // Without this check the final zero would also pass if the skill had never been added.
  ASSERT_EQ(strays(), 1);
  ASSERT_NE(die(), nullptr);
  ASSERT_TRUE(tapNamed("ReviveButton"));
  expectRevived();
  EXPECT_EQ(strays(), 0);
}

TEST_F(ReviveDialog, AWatchedVideoPaysForOneRevival)
{
  // With the first revival gone the price is 20, so a revival without spending must come from the
  // video.
  DataController::setFirstRebirth(false);
  auto videos = std::make_unique<panelstest::RewardingVideos>();
  panelstest::RewardingVideos* played = videos.get();
  RewardVideoPort::install(std::move(videos));
  ASSERT_NE(die(), nullptr);
  ASSERT_TRUE(driver.findNode("VideoReviveButton")->isVisible());
  ASSERT_TRUE(tapNamed("VideoReviveButton"));
  EXPECT_EQ(played->lastAdType, GameReviveLayer::kVideoAdType);
  driver.step(10);
  EXPECT_TRUE(payments->spent.empty());
  expectRevived();
  EXPECT_FALSE(GameController::getInstance()->getReviveByVideo()) << "spent by the revival";
  // The video covered one revival only, so the next is back at the full price.
  EXPECT_EQ(GameController::getInstance()->getRevivePrice(), 20);
}

// Through the front and the sandbox: a video closed early leaves the countdown paused with the
// buttons usable, a watched one revives, and the day's two revival videos take the button away.
TEST_F(ReviveDialog, TheVideoFrontPausesTheCountdownAndAnUnfinishedVideoLeavesItPaused)
{
  DataController::setFirstRebirth(false);
  DataController::setNetWorkTime(1773144000);
  // Counted today on the device's clock, so the front's day reset keeps the count.
  DataController::setLastADUpdate(MyUtil::getCurrentTimeLong());
  // One of the day's two is already counted, so the single video watched below reaches the limit:
  // 1 + 1 = 2.
  DataController::setADRebirtNum(1);
  SandboxAdClient sandbox(SandboxAdClient::Mode::kAfterScreen);
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&sandbox);
  network->viewDidLoad();
  VideoWiring::install();

  GameReviveLayer* dialog = die();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(driver.findNode("VideoReviveButton")->isVisible());
  ASSERT_TRUE(tapNamed("VideoReviveButton"));
  auto* screen = dynamic_cast<SandboxVideoLayer*>(driver.findNode(SandboxVideoLayer::kName));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(dialog->getCountdown()->getTimeScale(), 0.0f) << "paused while the video plays";
  // Closed straight after opening, before the video has run its length, so no reward is due and
  // the day's count stays at 1.
  screen->close();
  driver.step(10);
  EXPECT_EQ(dialog->getCountdown()->getTimeScale(), 0.0f) << "closed early: the countdown stays paused";
  // Eleven seconds at 60 frames each, longer than the ten-second countdown, so a running one would
  // have ended by now.
  driver.step(11 * 60);
  EXPECT_EQ(driver.findNode("BlackTextLayer"), nullptr) << "a paused countdown never ends the run";
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(DataController::getADRebirtNum(), 1);

  network->loadAds();
  ASSERT_TRUE(tapNamed("VideoReviveButton"));
  screen = dynamic_cast<SandboxVideoLayer*>(driver.findNode(SandboxVideoLayer::kName));
  ASSERT_NE(screen, nullptr);
  // The video's full length in frames plus half a second, so this close comes after the reward is
  // earned.
  driver.step(static_cast<int>(SandboxAdClient::kVideoSeconds * 60) + 30);
  screen->close();
  expectRevived();
  EXPECT_EQ(DataController::getADRebirtNum(), 2);
  EXPECT_TRUE(payments->spent.empty());

  // Ads are loaded once more, so that the hidden button comes from the day's count and not from a
  // missing video.
  network->loadAds();
  ASSERT_NE(die(), nullptr);
  EXPECT_FALSE(driver.findNode("VideoReviveButton")->isVisible()) << "two revival videos a day";
  // The sandbox is a local of this test while the controller is shared and lives on, so it must
  // let go of the pointer before the test returns.
  network->setClient(nullptr);
}

TEST_F(ReviveDialog, TooFewCouponsOfferTheShopAndARefusedOrFailedSpendKeepsTheHeroDead)
{
  DataController::setFirstRebirth(false);
  // One coupon short of the price, the highest balance that still leads to the shop.
  payments->balance = 19;
  RewardVideoPort::install(nullptr);
  GameReviveLayer* dialog = die();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(driver.findNode("VideoReviveButton")->isVisible()) << "no video can be played";
  ASSERT_TRUE(tapNamed("ReviveButton"));
  ASSERT_NE(driver.findNode("ReviveShopOffer"), nullptr);
  // The shop closes without a purchase: the countdown runs again, nobody revived.
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  EXPECT_EQ(payments->shopOpened, 1);
  EXPECT_TRUE(payments->spent.empty());
  EXPECT_EQ(dialog->getCountdown()->getTimeScale(), 1.0f);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kDead);
  // A failed spending leaves the dialog waiting with its buttons.
  payments->balance = 30;
  payments->succeed = false;
  ASSERT_TRUE(tapNamed("ReviveButton"));
  // The balance of 30 covers the price, so the spending is tried without a shop offer; its failure
  // leaves the 30 untouched.
  EXPECT_EQ(payments->spent, std::vector<int>{-20});
  driver.step(30);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kDead);
  EXPECT_NE(driver.findNode("ReviveButton"), nullptr);
  EXPECT_EQ(dialog->getCountdown()->getTimeScale(), 0.0f) << "paused";
  // Then the shop sells enough and its closing revives after the spending.
  payments->balance = 0;
  // The closing finds 0 + 40 coupons, enough for 20, and goes on to spend without another tap on
  // the revive button.
  payments->bought = 40;
  payments->succeed = true;
  ASSERT_TRUE(tapNamed("ReviveButton"));
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  // The first entry is the failed attempt from before, the second the one that revives.
  EXPECT_EQ(payments->spent, (std::vector<int>{-20, -20}));
  expectRevived();
}

TEST_F(ReviveDialog, ACancelledShopOfferClosesAndLeavesTheReviveAndGiveUpChoice)
{
  DataController::setFirstRebirth(false);
  payments->balance = 19;
  GameReviveLayer* dialog = die();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(tapNamed("ReviveButton"));
  ASSERT_NE(driver.findNode("ReviveShopOffer"), nullptr);
  ASSERT_TRUE(tapNamed("CancelButton"));
  driver.step(5);
  EXPECT_EQ(driver.findNode("ReviveShopOffer"), nullptr) << "the offer closes on cancel";
  EXPECT_EQ(payments->shopOpened, 0);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kDead);
  // The same object as before the offer: cancelling returns to the open dialog and does not build
  // a new one.
  EXPECT_EQ(driver.findNode("GameReviveLayer"), dialog);
  EXPECT_EQ(dialog->getCountdown()->getTimeScale(), 1.0f) << "the countdown runs again";
  // The choice is back: the revive button offers the shop again, and giving up ends the run.
  ASSERT_TRUE(tapNamed("ReviveButton"));
  ASSERT_NE(driver.findNode("ReviveShopOffer"), nullptr);
  ASSERT_TRUE(tapNamed("CancelButton"));
  driver.step(5);
  ASSERT_EQ(driver.findNode("ReviveShopOffer"), nullptr);
  ASSERT_TRUE(tapNamed("GiveUpButton"));
  EXPECT_NE(driver.findNode("BlackTextLayer"), nullptr);
}

TEST_F(ReviveDialog, TheCountdownEndsTheRunWithTheDeathTextAndTheBackKeyDoesNothing)
{
  GameReviveLayer* dialog = die();
  ASSERT_NE(dialog, nullptr);
  // Emptied so that the line looked for below can only come from this key press.
  driver.clearLog();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_TRUE(driver.logContains("GameReviveLayer Key with onKeyReleased"));
  EXPECT_EQ(driver.findNode("GameReviveLayer"), dialog);
  // Question dialogs name their accepting button this way, so finding none means no question was
  // opened.
  EXPECT_EQ(driver.findNode("ConfirmButton"), nullptr) << "no quit dialog over the dead hero";
  // The countdown lasts as long as its animation: ten seconds.
  driver.step(9 * 60);
  EXPECT_EQ(driver.findNode("BlackTextLayer"), nullptr);
  // Together with the 1 and 540 frames already stepped this makes 607, just past the 600 of the
  // countdown, so the end is pinned to its last second.
  driver.step(61 + 5);
  auto* text = dynamic_cast<BlackTextLayer*>(driver.findNode("BlackTextLayer"));
  ASSERT_NE(text, nullptr);
  // The floor here has no death text of its own, so the shared one from the table above is shown,
  // split into lines at its line breaks.
  EXPECT_EQ(text->getLines(), BlackTextLayer::split(LocalString::getLocalString("521043"), "\n"));
  EXPECT_TRUE(dialog->isEnding());
  // Whether the tap still lands does not matter; the check fails only if it brings the hero back.
  ASSERT_FALSE(tapNamed("ReviveButton") && hero()->getHeroStatus() != Hero::kDead) << "too late to revive";
  driver.step(600);
  auto* hint = dynamic_cast<cocos2d::Label*>(driver.findNode("BlackTextHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getString(), LocalString::getLocalString("521022"));
  EXPECT_EQ(driver.findNode("LoadingLayer"), nullptr) << "the run ends when the text has been read";
  ASSERT_TRUE(test_support::passStoryScreens(driver));
  for (int frame = 0; frame < 200 && !driver.findNode("LoadingLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("LoadingLayer"), nullptr);
}

TEST_F(ReviveDialog, GivingUpEndsTheRunAtOnce)
{
  // The value is shared and outlasts tests, so it is set to 1 to make the change to 4 visible.
  AnalyticsManager::getInstance()->exitKind = 1;
  ASSERT_NE(die(), nullptr);
  ASSERT_TRUE(tapNamed("GiveUpButton"));
  EXPECT_NE(driver.findNode("BlackTextLayer"), nullptr);
  EXPECT_TRUE(DataController::getFirstRebirth()) << "the free revival stays for next time";
  ASSERT_TRUE(test_support::passStoryScreens(driver));
  for (int frame = 0; frame < 200 && !driver.findNode("LoadingLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("LoadingLayer"), nullptr);
  EXPECT_EQ(AnalyticsManager::getInstance()->exitKind, 4) << "the run ended by death";
}

// An archive point is gone back to whenever it and the save exist, whatever map mode the run is in;
// the second line then only hints at it in the main mode.
TEST_F(ReviveDialog, ADeathGoesBackToTheArchivePointInAnyMapMode)
{
  GameController* game = GameController::getInstance();
  const std::string archive = DataController::getWritableFilePath(kArchivePointName);
  // The gold the archive point will hold, read before anything is added.
  const int gold = game->getGold(1);
  // The archive point is a copy of the settled save, as going down from a special floor takes it.
  ASSERT_TRUE(SaveLog::settleFile(DataController::getSavePath()));
  ASSERT_TRUE(MyUtil::copyFile(kSaveDatabaseName, kArchivePointName));
  // Added after the copy to tell the two saves apart: the running game has gold + 900, the archive
  // point still has gold.
  game->addGold(1, 900);
  ASSERT_EQ(game->getGold(1), gold + 900);
  AnalyticsManager::getInstance()->exitKind = 1;
  game->setChooseVornMode(3);
  // The map manager keeps its own mode and takes it over here; setting it on the controller alone
  // is not relied on, as the next check shows.
  MapManager::getInstance()->loadModeTables();
  ASSERT_EQ(MapManager::getInstance()->getVornMode(), 3);
  ASSERT_NE(die(), nullptr);
  ASSERT_TRUE(tapNamed("GiveUpButton"));
  driver.step(600);
  auto* hint = dynamic_cast<cocos2d::Label*>(driver.findNode("BlackTextHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getString(), LocalString::getLocalString("521022")) << "not the main mode";
  ASSERT_TRUE(test_support::passStoryScreens(driver));
  LoadingLayer* loading = nullptr;
  // Steps only while the layer is missing, so its loading type is read in the frame it was found,
  // before it can move on.
  for (int frame = 0; frame < 200 && !loading; ++frame) {
    loading = dynamic_cast<LoadingLayer*>(driver.findNode("LoadingLayer"));
    if (!loading) driver.step();
  }
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getLoadingType(), SceneRoute::kEnterRun) << "back into the dungeon";
  // A run ended by death would have set 4, as giving up without an archive point does.
  EXPECT_EQ(AnalyticsManager::getInstance()->exitKind, 1) << "the run did not end";
  EXPECT_EQ(game->getGold(1), gold) << "the save is the archive point's";
  // Its mere existence changes where a death leads, so leaving the file behind would alter the
  // tests that follow.
  std::filesystem::remove(archive);
}

TEST_F(ReviveDialog, TheDreamModeEndsTheRunWithoutADialog)
{
  GameController::getInstance()->setChooseVornMode(2);
  GameReviveLayer* dialog = die();
  // The layer is still created in this mode, but without the revive button and the countdown, so
  // getCountdown may return null.
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(driver.findNode("ReviveButton"), nullptr);
  EXPECT_EQ(dialog->getCountdown(), nullptr);
  driver.step(6);
  EXPECT_EQ(driver.findNode("BlackTextLayer"), nullptr);
  for (int frame = 0; frame < 60 && !driver.findNode("LoadingLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("LoadingLayer"), nullptr);
}

// Does not install TestPayments, so its test leaves by giving up and never touches coupons.
class ReviveScreen : public panelstest::PanelsLanguageTest {};

TEST_P(ReviveScreen, TheDialogReadsInEveryLanguage)
{
  DataController::setFirstRebirth(true);
  // The same steps as die(), written out because that helper belongs to the other fixture.
  HeroManager::getInstance()->nowHp = 0;
  for (int frame = 0; frame < 300 && !driver.findNode("GameReviveLayer"); ++frame) driver.step();
  ASSERT_NE(driver.findNode("GameReviveLayer"), nullptr);
  driver.step(30);
  EXPECT_EQ(screenFaults("revive"), "");
  ASSERT_TRUE(tapNamed("GiveUpButton"));
  // The death text replaces the dialog within a few frames and has translations of its own, so it
  // is checked as a second screen.
  driver.step(5);
  EXPECT_EQ(screenFaults("revive_death_text"), "");
}

// The languages come from the shared list, so one added there is covered here without a change.
INSTANTIATE_TEST_SUITE_P(Languages, ReviveScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
