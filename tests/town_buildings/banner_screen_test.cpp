// The town's money banner: amounts follow the game state's currency events, the dream mode adds
// its strip and moves the free-diamond button, and diamonds come only from a watched video.
#include "BuildingFixture.h"

#include "../support/TestLanguages.h"
#include "VideoSwitchServer.h"
#include "cocos2d/testing/LogGuard.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapShopLayer.h"
#include "state/GameController.h"
#include "town/WealthStatusLayer.h"
#include "web/GiftPackageManager.h"
#include "web/WebRequestController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// Checks the town's money banner on a running town: each test drives the game to the town through
// a RoadDriver, looks the banner up by node name and compares its labels, node positions and
// visibility with the game state. What the banner reads while it is built, such as the video port,
// the switch server, the language or the waiting packs, is set up before the town is reached.
// Later changes arrive as game state setters, custom events, taps and stepped frames. The video
// port and the package list are shared by the whole process, so a test that fills them empties
// them again at its end.
USING_NS_CC;
using namespace town_buildings;

namespace {

// A video service that can play a given number of videos and rewards each one watched.
class CountedVideos : public RewardVideoPort {
 public:
  explicit CountedVideos(int left) : left(left) {}
  // Two conditions must hold: the banner's own ad type and a remaining count above zero. Any other
  // ad type is refused even while videos are left.
  bool canPlay(int adType) override { return adType == WealthStatusLayer::kVideoAdType && left > 0; }
  void play(int adType, const std::string& name, std::function<void()> onReward) override
  {
    // The request is counted and its name kept before the check, so played also grows for a video
    // that is then refused. A test can therefore tell "never asked" from "asked and refused".
    ++played;
    lastName = name;
    if (!canPlay(adType)) return;
    // The count drops before the reward runs, so code that asks canPlay from inside the reward
    // already sees the new number. With one video left, the reward callback finds canPlay false.
    --left;
    onReward();
  }
  int left;
  int played = 0;
  std::string lastName;
};

WealthStatusLayer* bannerOf(RoadDriver& road)
{
  // The lookup goes by node name, and the cast gives null both when no such node exists and when
  // it is of another class. Callers assert on the result before using it.
  return dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
}

int diamonds()
{
  return GameController::getInstance()->getDiamond(kSaveDatabaseName);
}

// Integer division cuts the time to the start of a UTC day and 43,200 s add twelve hours:
// 1,790,000,000 / 86,400 gives 20,717, times 86,400 is 1,789,948,800, and noon is 1,789,992,000.
// Noon keeps twelve hours to the next UTC midnight, so the day does not turn while a test runs.
constexpr long long kNoon = 1'790'000'000LL / 86'400 * 86'400 + 43'200;

}  // namespace

TEST(MoneyBannerScreenTest, AmountsFollowTheCurrencyEventsAndLargeOnesReadInBillions)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  GameController* game = GameController::getInstance();
  EXPECT_EQ(banner->getGoldLabel()->getString(), std::to_string(game->getGold(1)));
  // No frame is stepped between the change and the check, so the label has to be updated inside
  // the call itself, not on the next update.
  game->addGold(1, 250);
  EXPECT_EQ(banner->getGoldLabel()->getString(), std::to_string(game->getGold(1)));
  // The amount is read first and only the difference is checked, so the test doesn't depend on
  // what the save starts with.
  const int before = diamonds();
  game->addDiamond(7);
  EXPECT_EQ(banner->getDiamondLabel()->getString(), std::to_string(before + 7));
  struct Case {
    int amount;
    const char* shown;
  };
  // The first two cases sit on either side of the limit: 999,999,999 still shows all its digits
  // and 1,000,000,000 turns to billions with two decimals. 1,500,000,000 shows that the decimals
  // carry the remainder.
  for (const Case& c : {Case{999999999, "999999999"}, Case{1000000000, "1.00b"}, Case{1500000000, "1.50b"}}) {
    // The event carries a pointer to a plain int, and the case itself is const, hence the copy.
    // Custom events are dispatched synchronously, so the local outlives the listeners' use of it.
    int amount = c.amount;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("SET_DREAMSCORE_EVENT", &amount);
    EXPECT_EQ(banner->getDreamLabel()->getString(), c.shown);
  }
}

// The fixture holds no state; it only carries the language, so that the body below runs once for
// each value given at the instantiation.
class MoneyBannerLanguageTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(MoneyBannerLanguageTest, TheDreamModeAddsItsStripAndTheFreeDiamondButtonMovesBelowIt)
{
  // The language is chosen before the driver exists, so that the town and its banner are built in
  // it.
  RoadDriver::useLanguage(GetParam().locale);
  // Videos left are only half of what the button needs; the switch served below is the other half.
  // Both are in place before the town is built.
  RewardVideoPort::install(std::make_unique<CountedVideos>(5));
  web_test::VideoSwitchServer server(kNoon);
  ASSERT_TRUE(server.started());
  RoadDriver road;
  ASSERT_NE(reachTownWithVideoSwitch(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  auto* button = banner->getFreeDiamondButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible()) << "videos are left today";
  EXPECT_FALSE(banner->getDreamStrip()->isVisible());
  const Node* coupon = road.driver().findNode("WealthCouponStrip");
  ASSERT_NE(coupon, nullptr);
  // The button's centre lies 40 points under the lower edge of the coupon strip. The expected
  // value comes from the strip's box, so it holds wherever the strip is laid out.
  EXPECT_FLOAT_EQ(button->getPositionY(), coupon->getBoundingBox().getMinY() - 40);
  // Beside a visible button the mail is shifted by 90 points across and 5 up. With the button
  // hidden the shift is (0, 5), as the tests further down check.
  EXPECT_EQ(banner->getMailNode()->getPosition(), button->getPosition() + Vec2(90, 5)) << "the mail sits beside the button";

  GameController::getInstance()->setChooseVornMode(2);
  // One frame is stepped before the banner is looked at in its new mode.
  road.driver().step(1);
  EXPECT_EQ(banner->getType(), 2);
  EXPECT_TRUE(banner->getDreamStrip()->isVisible());
  // The same 40 points are now measured from the dream strip, which has become the lowest one.
  EXPECT_FLOAT_EQ(button->getPositionY(), banner->getDreamStrip()->getBoundingBox().getMinY() - 40);
  EXPECT_EQ(banner->getMailNode()->getPosition(), button->getPosition() + Vec2(90, 5));
  // The entrance that changes the mode tells the town its tasks changed: the note moves below.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT");
  ASSERT_NE(banner->getTaskNote(), nullptr);
  // Subtracting half the button's side from its centre gives its lower edge, so the note has to
  // start under the whole button and not just under its middle.
  EXPECT_LT(banner->getTaskNote()->getPositionY(), button->getPositionY() - WealthStatusLayer::kFreeButtonSide / 2) << "under the button";
  road.driver().step(30);
  road.expectCleanScreen("money banner");
  // The language code is part of the file name, so the pictures of different languages don't
  // overwrite each other.
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/banner_" + GetParam().code + ".png"));

  // Going back to mode 1 proves that the move can be undone, and leaves the shared game state in
  // the mode the test found the banner in.
  GameController::getInstance()->setChooseVornMode(1);
  road.driver().step(1);
  EXPECT_FALSE(banner->getDreamStrip()->isVisible());
  EXPECT_FLOAT_EQ(button->getPositionY(), coupon->getBoundingBox().getMinY() - 40);
  RewardVideoPort::install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, MoneyBannerLanguageTest, ::testing::ValuesIn(test_support::kAllLanguages));

TEST(MoneyBannerScreenTest, WithoutAPlayableVideoThereIsNoButtonAndNoDiamonds)
{
  // Without a port there is nothing to ask for a video. It is cleared here explicitly, because the
  // port outlives single tests.
  RewardVideoPort::install(nullptr);
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  // The button node exists even when no video can be played; it is merely hidden. Its position
  // therefore still serves as the reference for the mail and for the tap below.
  ASSERT_NE(banner->getFreeDiamondButton(), nullptr);
  EXPECT_FALSE(banner->getFreeDiamondButton()->isVisible());
  EXPECT_EQ(banner->getMailNode()->getPosition(), banner->getFreeDiamondButton()->getPosition() + Vec2(0, 5))
      << "the mail takes the button's place";
  const int before = diamonds();
  // The tap lands where the button would be. Hiding a node doesn't by itself prove that touches on
  // its place are ignored, so that is checked through the missing dialog.
  road.driver().tap(banner->convertToWorldSpace(banner->getFreeDiamondButton()->getPosition()));
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("ConfirmButton"), nullptr);
  // Even a confirmed dialog cannot pay without a video.
  banner->playVideo();
  // Thirty frames are half a second, well past the 0.1 s after which a reward would be paid.
  road.driver().step(30);
  EXPECT_EQ(diamonds(), before);
}

// Videos left but the services' video switch off (no switch reply): no button, the mail in its
// place, and a mode change leaves the hidden button where it was.
TEST(MoneyBannerScreenTest, WithTheVideoSwitchOffVideosLeftShowNoButton)
{
  RewardVideoPort::install(std::make_unique<CountedVideos>(5));
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  // This is the premise of the test: with five videos left, the switch alone has to be what hides
  // the button. If it were on, the checks below would say nothing about it.
  ASSERT_FALSE(WebRequestController::getInstance()->getSwitches().video);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  auto* button = banner->getFreeDiamondButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(banner->getMailNode()->getPosition(), button->getPosition() + Vec2(0, 5));
  // The height is kept as a number because the check after the mode change compares against where
  // the button was, not against a strip.
  const float y = button->getPositionY();
  GameController::getInstance()->setChooseVornMode(2);
  road.driver().step(1);
  EXPECT_TRUE(banner->getDreamStrip()->isVisible());
  EXPECT_FLOAT_EQ(button->getPositionY(), y) << "only a switched-on button follows the strips";
  GameController::getInstance()->setChooseVornMode(1);
  road.driver().tap(banner->convertToWorldSpace(button->getPosition()));
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("ConfirmButton"), nullptr);
  RewardVideoPort::install(nullptr);
}

// The switch on but no video left today: the build hides the button again and the mail takes its place.
TEST(MoneyBannerScreenTest, WithTheVideoSwitchOnAndNoVideoLeftTheButtonHidesAndTheMailTakesItsPlace)
{
  // A count of zero makes canPlay false from the start, while the server below turns the switch
  // on. That is the reverse of the test before, so each of the two conditions is seen to hide the
  // button alone.
  RewardVideoPort::install(std::make_unique<CountedVideos>(0));
  web_test::VideoSwitchServer server(kNoon);
  ASSERT_TRUE(server.started());
  RoadDriver road;
  ASSERT_NE(reachTownWithVideoSwitch(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  auto* button = banner->getFreeDiamondButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(banner->getMailNode()->getPosition(), button->getPosition() + Vec2(0, 5));
  road.driver().tap(banner->convertToWorldSpace(button->getPosition()));
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("ConfirmButton"), nullptr);
  RewardVideoPort::install(nullptr);
}

// Both strips open the purchase shop on the running scene at order 999, the coupon strip on its tab.
TEST(MoneyBannerScreenTest, TheDiamondAndCouponStripsOpenTheShopOnTheRunningSceneAt999)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  struct Case {
    const char* button;
    int tab;
  };
  // The tab is what tells the two strips apart; parent and order have to be the same for both.
  for (const Case& c : {Case{"WealthDiamondStripButton", IapShopLayer::kDiamondTab}, Case{"WealthCouponStripButton", IapShopLayer::kCouponTab}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(road.tap(c.button));
    auto* shop = dynamic_cast<IapShopLayer*>(road.driver().findNode("IapShopLayer"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), Director::getInstance()->getRunningScene());
    EXPECT_EQ(shop->getLocalZOrder(), 999);
    EXPECT_EQ(shop->getCurrentTab(), c.tab);
    shop->close();
    road.driver().step(30);
    // The first shop has to be gone before the next strip is pressed. Otherwise the lookup by name
    // could find the old screen and check its tab instead.
    ASSERT_EQ(road.driver().findNode("IapShopLayer"), nullptr);
  }
}

TEST(MoneyBannerScreenTest, AWatchedVideoPaysFifteenDiamondsAndTheLastOneTakesTheButtonAway)
{
  auto videos = std::make_unique<CountedVideos>(2);
  // Ownership moves into the port on the next line, so a plain pointer is kept to read the
  // counters. It is good only as long as this port stays installed, which is until the end of the
  // test.
  CountedVideos* port = videos.get();
  RewardVideoPort::install(std::move(videos));
  web_test::VideoSwitchServer server(kNoon);
  ASSERT_TRUE(server.started());
  RoadDriver road;
  ASSERT_NE(reachTownWithVideoSwitch(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  auto* button = banner->getFreeDiamondButton();
  ASSERT_TRUE(button && button->isVisible());
  // The touch point is computed once, since the button keeps its place through both rounds.
  const Vec2 centre = banner->convertToWorldSpace(button->getPosition());
  // Outside the 85 x 85 square nothing happens.
  road.driver().tap(centre + Vec2(44, 0));
  // 44 points to the right is just beyond half of 85, which is 42.5.
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("ConfirmButton"), nullptr);
  for (int video = 1; video <= 2; ++video) {
    const int before = diamonds();
    // 40 points on both axes is inside the square, though the distance from the centre is about
    // 56.6. A round touch area of radius 42.5 would refuse this tap.
    road.driver().tap(centre + Vec2(40, -40));
    road.driver().step(2);
    EXPECT_EQ(animationOn(button, 1), "fx-freegem-open");
    ASSERT_TRUE(road.tap("ConfirmButton")) << video;
    EXPECT_EQ(port->played, video);
    EXPECT_EQ(port->lastName, WealthStatusLayer::kVideoPlacement);
    EXPECT_EQ(diamonds(), before) << "the diamonds come 0.1 s after the reward";
    // Eight frames are about 0.13 s, just enough to pass the 0.1 s delay.
    road.driver().step(8);
    EXPECT_EQ(diamonds(), before + WealthStatusLayer::kVideoDiamonds);
    EXPECT_EQ(banner->getDiamondLabel()->getString(), std::to_string(before + WealthStatusLayer::kVideoDiamonds));
    road.driver().step(10);
    // The tip's button has the same name as the dialog's. The tip has to be confirmed here, or the
    // next round would press it instead of the question about the video.
    ASSERT_TRUE(road.tap("ConfirmButton")) << "the reward tip";
    road.driver().step(30);
  }
  // Two videos were installed and two watched, so canPlay is false now and the banner has to
  // notice it without being rebuilt.
  EXPECT_FALSE(button->isVisible()) << "no video left today";
  EXPECT_EQ(banner->getMailNode()->getPosition(), button->getPosition() + Vec2(0, 5));
  RewardVideoPort::install(nullptr);
}

// The mail's pin sits on the mail icon's centre; the banner's sheet leaves the frame cache with the
// town that held it.
TEST(MoneyBannerScreenTest, TheMailPinSitsOnTheIconsCentreAndTheSheetLeavesWithTheBanner)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  WealthStatusLayer* banner = bannerOf(road);
  ASSERT_NE(banner, nullptr);
  Node* pin = banner->getMailNode()->getChildByName("WealthMailPin");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->getPosition(), Vec2::ZERO);
  // The loading screen reads the day's packs: the prompt shows exactly while a free one waits.
  EXPECT_EQ(banner->getIconPrompt() != nullptr, GameController::getInstance()->isRedMarket());
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  // The frame has to be present while the banner lives; without this check the lookups after the
  // scene change would pass even if the sheet had never been loaded.
  ASSERT_NE(frames->getSpriteFrameByName("ui_camp_banner_money.png"), nullptr);
  Director::getInstance()->replaceScene(Scene::create());
  // The director swaps scenes at a frame boundary, so a few frames are needed before the old town
  // is destroyed.
  road.driver().step(3);
  ASSERT_EQ(TownsRootLayer::getInstance(), nullptr);
  const cocos2d::testing::LogAllowance gone("frame 'ui_camp_banner_money");  // asked for once unloaded
  EXPECT_EQ(frames->getSpriteFrameByName("ui_camp_banner_money.png"), nullptr) << "the strips' frames went with it";
  EXPECT_EQ(frames->getSpriteFrameByName("ui_camp_banner_money_plus.png"), nullptr);
}

// While a free pack waits in the purchase shop the diamond strip carries a prompt; a press of the
// strip, a taken pack or a delivered purchase outside the dungeon takes it away.
TEST(MoneyBannerScreenTest, TheFreePackPromptGoesWithAPressATakenPackOrAPurchase)
{
  enum class Way { Press, TakenPack, Purchase };
  for (Way way : {Way::Press, Way::TakenPack, Way::Purchase}) {
    SCOPED_TRACE(static_cast<int>(way));
    GiftPackageManager::getInstance()->clearPackages();
    GiftPackageData free;
    free.id = 77;
    free.soldtype = "free";
    free.limitnum = 1;
    // The pack goes in before the town is reached, because the prompt is expected on the banner as
    // soon as it is built. The list is cleared first so that this pack alone decides.
    GiftPackageManager::getInstance()->addPackage(free);
    RoadDriver road;
    ASSERT_NE(reachTown(road), nullptr);
    WealthStatusLayer* banner = bannerOf(road);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->getIconPrompt(), nullptr) << "a free pack waits";
    EXPECT_EQ(banner->getIconPrompt()->getParent(), road.driver().findNode("WealthDiamondStrip"));
    if (way == Way::Press) {
      // The picture is taken for one way only, as the banner looks the same in all three rounds up
      // to this point.
      std::filesystem::create_directories(VORN_TEST_OUTPUT);
      road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/banner_free_pack_prompt.png");
    }
    switch (way) {
      case Way::Press:
        ASSERT_TRUE(road.tap("WealthDiamondStripButton"));
        break;
      case Way::TakenPack:
        // The event carries no data; its arrival alone takes the prompt away.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("REFRESH_ICON_PROMPT");
        break;
      case Way::Purchase: {
        // What the purchase delivery calls once a purchase was granted and saved; in the dungeon
        // the banner keeps its prompt.
        IapShopDataManage* shop = IapShopDataManage::getInstance();
        ASSERT_TRUE(shop->iconPromptCallback);
        GameController* game = GameController::getInstance();
        // Location 2 is the dungeon. The same callback is called twice with the same argument, so
        // the location is the only thing that differs between keeping the prompt and dropping it.
        game->setLocation(2);
        shop->iconPromptCallback(true);
        EXPECT_NE(banner->getIconPrompt(), nullptr);
        game->setLocation(1);
        shop->iconPromptCallback(true);
        break;
      }
    }
    EXPECT_EQ(banner->getIconPrompt(), nullptr);
    // The getter could be null while the node still hung in the scene, so the node is looked for
    // as well.
    EXPECT_EQ(road.driver().findNode("WealthIconPrompt"), nullptr);
    GiftPackageManager::getInstance()->clearPackages();
  }
}
