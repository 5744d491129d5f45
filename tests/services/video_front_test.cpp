// Rewarded videos through the front and the sandbox ad source: the daily limits on the server's
// UTC day, each outcome of a video through the money banner, and the sound while one plays.
#include "../road/RoadDriver.h"
#include "../support/FreshDataFolder.h"
#include "../support/TestLanguages.h"
#include "../town_buildings/BuildingFixture.h"

#include "SandboxAdClient.h"
#include "SandboxVideoLayer.h"
#include "app/VideoWiring.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"
#include "state/GameController.h"
#include "town/WealthStatusLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

USING_NS_CC;

namespace {

// 2026-03-10 12:00:00 UTC and the day's last second.
constexpr long long kNoonDay1 = 1773144000;
constexpr long long kLastSecondDay1 = kNoonDay1 + 12 * 3600 - 1;
constexpr long long kFirstSecondDay2 = kNoonDay1 + 12 * 3600;

struct Request {
  int rewards = 0;
  std::optional<VideoEnd> end;
};

void request(UPManager* front, int type, Request& seen)
{
  front->playVideo(type, "test", [&seen] { ++seen.rewards; }, [&seen](VideoEnd end) { seen.end = end; });
}

// A source that is always ready and whose shown video waits for the test to send its events.
class HeldClient : public RewardedAdClient {
 public:
  bool initialise(std::string&) override { return true; }
  void setListener(const std::string&, Listener*) override {}
  bool isReady(const std::string&) const override { return true; }
  void load(const std::string&) override {}
  void show(const std::string&) override { ++shown; }
  int shown = 0;
};

// The second network served by a sandbox of the given mode, started as a launch starts it.
class SandboxFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    DataController::setNetWorkTime(kNoonDay1);
    IronSourceViewController::getInstance()->setClient(&sandbox);
    IronSourceViewController::getInstance()->viewDidLoad();
    ASSERT_TRUE(IronSourceViewController::getInstance()->adIsRead());
    VideoWiring::install();
  }
  void TearDown() override
  {
    IronSourceViewController::getInstance()->setClient(nullptr);
    RewardVideoPort::install(nullptr);
  }
  SandboxAdClient sandbox{SandboxAdClient::Mode::kAtOnce};
};

using VideoFront = SandboxFixture;

TEST_F(VideoFront, LimitsAndPlacementsFollowTheAdTypeTable)
{
  UPManager* front = UPManager::getInstance();
  struct Case {
    int type;
    int limit;
    int placement;  // index of the placement id
  };
  const Case cases[] = {{0, 20, 0}, {1, 1, 2}, {2, 20, 1}, {3, 2, 4},  {4, 3, 4},  {5, 999, 4},
                        {6, 999, 3}, {7, 1, 4}, {8, 999, 4}, {9, 0, -1}, {-1, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    EXPECT_EQ(UPManager::dailyLimit(c.type), c.limit);
    Request seen;
    request(front, c.type, seen);
    if (c.placement < 0) {
      EXPECT_EQ(seen.end, VideoEnd::kRefused);
      EXPECT_EQ(seen.rewards, 0);
      continue;
    }
    EXPECT_EQ(front->getCurrentPlacement(), front->placementId(c.placement));
    EXPECT_EQ(seen.rewards, 1);
    EXPECT_EQ(seen.end, VideoEnd::kRewarded);
    // Only counted types count; the uncounted ones never reach a limit.
    EXPECT_EQ(UPManager::playCount(c.type), c.limit == UPManager::kUncountedLimit ? 0 : 1);
  }
  // Type 1 has used its one video: the next request stores nothing and is told so.
  const int typeBefore = front->getCurrentAdType();
  Request refused;
  request(front, UPManager::kTypeSpinner, refused);
  EXPECT_EQ(refused.end, VideoEnd::kRefused);
  EXPECT_EQ(refused.rewards, 0);
  EXPECT_EQ(front->getCurrentAdType(), typeBefore);
}

// A failed show and the mediation client's own reward event pay nothing, not even with a late
// close; a second close or reward of a paid video pays nothing more.
TEST_F(VideoFront, EachRequestIsPaidAtMostOnceAndOnlyForARewardedClose)
{
  UPManager* front = UPManager::getInstance();
  sandbox.setMode(SandboxAdClient::Mode::kFails);
  Request unpaid;
  request(front, UPManager::kTypeShop, unpaid);
  EXPECT_EQ(unpaid.end, VideoEnd::kFailed);
  const std::string placement = front->getCurrentPlacement();
  front->adRewarded(placement);
  front->adClosed(placement, false);
  EXPECT_EQ(unpaid.rewards, 0);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 0);

  sandbox.setMode(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController::getInstance()->loadAds();
  Request paid;
  request(front, UPManager::kTypeShop, paid);
  EXPECT_EQ(paid.rewards, 1);
  front->adClosed(placement, true);
  front->adClosed(placement, true);
  front->giveReward();
  EXPECT_EQ(paid.rewards, 1);
  EXPECT_EQ(paid.end, VideoEnd::kRewarded);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 1);

  // The network reports the reward twice before its close: paid and counted once.
  HeldClient held;
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&held);
  network->viewDidLoad();
  Request twice;
  request(front, UPManager::kTypeShop, twice);
  ASSERT_EQ(held.shown, 1);
  network->adRewarded(IronSourceViewController::kPlacementName);
  network->adRewarded(IronSourceViewController::kPlacementName);
  EXPECT_FALSE(twice.end.has_value()) << "the video is still up";
  network->adClosed(IronSourceViewController::kPlacementName, false);
  EXPECT_EQ(twice.rewards, 1);
  EXPECT_EQ(twice.end, VideoEnd::kRewarded);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 2);
}

TEST_F(VideoFront, TheDayCountersRestartOnTheNextUtcDayOfServerTime)
{
  UPManager* front = UPManager::getInstance();
  DataController::setLastADUpdate(kNoonDay1);
  DataController::setADRebirtNum(2);
  DataController::setADTownNum(20);
  EXPECT_FALSE(front->canPlayVideo(UPManager::kTypeRevive));
  // One second before midnight UTC is still the same day.
  DataController::setNetWorkTime(kLastSecondDay1);
  EXPECT_FALSE(front->canPlayVideo(UPManager::kTypeRevive));
  EXPECT_EQ(DataController::getLastADUpdate(), kNoonDay1);
  DataController::setNetWorkTime(kFirstSecondDay2);
  EXPECT_TRUE(front->canPlayVideo(UPManager::kTypeRevive));
  EXPECT_EQ(DataController::getADTownNum(), 0);
  EXPECT_EQ(DataController::getLastADUpdate(), kFirstSecondDay2);
  // A server time behind the last reset (a clock moved back) restarts nothing.
  DataController::setADTownNum(5);
  DataController::setNetWorkTime(kNoonDay1);
  EXPECT_TRUE(front->canPlayVideo(UPManager::kTypeTown));
  EXPECT_EQ(DataController::getADTownNum(), 5);
}

TEST_F(VideoFront, MusicAndEffectsAreOffWhileAVideoPlaysAndComeBackAsTheyWere)
{
  sandbox.setMode(SandboxAdClient::Mode::kNever);
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  UPManager* front = UPManager::getInstance();
  for (const bool musicBefore : {true, false}) {
    SCOPED_TRACE(musicBefore ? "music on" : "music off");
    game->setMusicFlag(musicBefore);
    game->setSoundFlag(true);
    IronSourceViewController::getInstance()->loadAds();
    Request seen;
    request(front, UPManager::kTypePacks, seen);
    auto* screen = dynamic_cast<SandboxVideoLayer*>(road.driver().findNode(SandboxVideoLayer::kName));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(game->isMusicOn());
    EXPECT_FALSE(game->isSoundOn());
    screen->close();
    EXPECT_EQ(game->isMusicOn(), musicBefore);
    EXPECT_TRUE(game->isSoundOn());
    EXPECT_EQ(seen.end, VideoEnd::kNotRewarded);
  }
  game->setMusicFlag(true);
}

TEST_F(VideoFront, TheSandboxScreenSaysWhatItIsInChinese)
{
  sandbox.setMode(SandboxAdClient::Mode::kNever);
  RoadDriver::useLanguage(test_support::kChinese.locale);
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTown(road), nullptr);
  ASSERT_EQ(GameController::getLanguage(), 1);
  // Simplified Chinese asks the mediation placements of the same sandbox.
  UPManager::getInstance()->setMediationClient(&sandbox);
  sandbox.load(UPManager::getInstance()->placementId(3));
  Request seen;
  request(UPManager::getInstance(), UPManager::kTypePacks, seen);
  auto* title = dynamic_cast<Label*>(road.driver().findNode("SandboxVideoTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "本地广告视频");
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().step(1);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/sandbox_video_zh.png"));
  dynamic_cast<SandboxVideoLayer*>(road.driver().findNode(SandboxVideoLayer::kName))->close();
  EXPECT_EQ(seen.end, VideoEnd::kNotRewarded);
  UPManager::getInstance()->setMediationClient(nullptr);
  RoadDriver::useLanguage(test_support::kEnglish.locale);
}

// Each outcome of the sandbox through the money banner: diamonds come only for a watched video.
TEST_F(VideoFront, TheMoneyBannerPaysOnlyForAWatchedVideo)
{
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTown(road), nullptr);
  auto* banner = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
  ASSERT_NE(banner, nullptr);
  GameController* game = GameController::getInstance();
  struct Case {
    SandboxAdClient::Mode mode;
    bool closeAfterCountdown;
    bool pays;
  };
  const Case cases[] = {{SandboxAdClient::Mode::kAtOnce, false, true},
                        {SandboxAdClient::Mode::kAfterScreen, true, true},
                        {SandboxAdClient::Mode::kAfterScreen, false, false},
                        {SandboxAdClient::Mode::kNever, true, false},
                        {SandboxAdClient::Mode::kFails, false, false}};
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + (c.closeAfterCountdown ? " watched" : ""));
    sandbox.setMode(c.mode);
    IronSourceViewController::getInstance()->loadAds();
    ASSERT_TRUE(banner->getFreeDiamondButton()->isVisible());
    const int before = game->getDiamond(kSaveDatabaseName);
    banner->playVideo();
    auto* screen = dynamic_cast<SandboxVideoLayer*>(road.driver().findNode(SandboxVideoLayer::kName));
    const bool showsScreen = c.mode == SandboxAdClient::Mode::kAfterScreen || c.mode == SandboxAdClient::Mode::kNever;
    ASSERT_EQ(screen != nullptr, showsScreen);
    if (screen) {
      EXPECT_NE(road.driver().findNode("SandboxVideoTitle"), nullptr);
      std::filesystem::create_directories(VORN_TEST_OUTPUT);
      road.driver().step(1);
      EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/sandbox_video.png"));
      if (c.closeAfterCountdown) {
        road.driver().step(static_cast<int>(SandboxAdClient::kVideoSeconds * 60) + 30);
        EXPECT_TRUE(screen->isWatched());
      }
      road.driver().step(2);
      EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before) << "nothing while the screen is up";
      screen->close();
      EXPECT_EQ(road.driver().findNode(SandboxVideoLayer::kName), nullptr);
    }
    road.driver().step(20);
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + (c.pays ? WealthStatusLayer::kVideoDiamonds : 0));
    if (c.pays) ++counted;
    EXPECT_EQ(DataController::getADTownNum(), counted);
    if (Node* tip = road.driver().findNode("ConfirmButton")) {
      (void)tip;
      road.tap("ConfirmButton");
      road.driver().step(20);
    }
  }
}

TEST_F(VideoFront, TheLastVideoOfTheDayTakesTheButtonAwayUntilTheNextServerDay)
{
  DataController::setLastADUpdate(kNoonDay1);
  DataController::setADTownNum(UPManager::dailyLimit(UPManager::kTypeTown) - 1);
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTown(road), nullptr);
  auto* banner = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->getFreeDiamondButton()->isVisible());
  GameController* game = GameController::getInstance();
  const int before = game->getDiamond(kSaveDatabaseName);
  banner->playVideo();
  road.driver().step(20);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + WealthStatusLayer::kVideoDiamonds);
  EXPECT_FALSE(banner->getFreeDiamondButton()->isVisible()) << "the day's limit is reached";
  // A request past the limit pays nothing, however it is made.
  IronSourceViewController::getInstance()->loadAds();
  banner->playVideo();
  road.driver().step(20);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + WealthStatusLayer::kVideoDiamonds);

  DataController::setNetWorkTime(kFirstSecondDay2);
  banner->playVideo();
  road.driver().step(20);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + 2 * WealthStatusLayer::kVideoDiamonds);
  EXPECT_EQ(DataController::getADTownNum(), 1) << "counted on the new day";
}

}  // namespace
