// Rewarded videos through the front and the sandbox ad source: the daily limits, restarted on a
// later UTC day when the front is made, each outcome of a video through the money banner, and the
// sound while one plays.
#include "../road/RoadDriver.h"
#include "../support/FreshDataFolder.h"
#include "../support/TestLanguages.h"
#include "../town_buildings/BuildingFixture.h"

#include "AdServer.h"
#include "VideoSwitchServer.h"
#include "SandboxAdClient.h"
#include "SandboxVideoLayer.h"
#include "app/VideoWiring.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "services/IronSourceViewController.h"
#include "services/PelmoraADBridge.h"
#include "services/QFADRewardAdManager.h"
#include "services/QFADVideoPlayerLayer.h"
#include "services/UPManager.h"
#include "shop/CampShopLayer.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"
#include "town/WealthStatusLayer.h"
#include "ui/MyUtil.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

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
  bool initialise(const InitRequest&, std::string&) override { return true; }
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

// The second network starts with the app's key, the one ad format it serves and its user id.
TEST_F(VideoFront, TheSecondNetworkStartsWithTheKeyTheRewardedFormatAndItsUser)
{
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setAppKey("0a1b2c3d");
  network->viewDidLoad();
  network->setAppKey("");
  EXPECT_EQ(sandbox.initRequest().appKey, "0a1b2c3d");
  EXPECT_EQ(sandbox.initRequest().adFormats, std::vector<std::string>{"rewardedvideo"});
  EXPECT_EQ(sandbox.initRequest().userId, "demoapp");
  EXPECT_TRUE(network->adIsRead());
}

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

// The mediation client's own reward event and a close without reward pay nothing; a rewarded close
// runs the last request's callback and counts it, and since the callback stays stored, a second close
// or a later reward from another source runs it again until the next request replaces it.
TEST_F(VideoFront, ARewardedCloseRunsTheStoredCallbackEachTime)
{
  UPManager* front = UPManager::getInstance();
  sandbox.setMode(SandboxAdClient::Mode::kFails);
  Request unpaid;
  request(front, UPManager::kTypeShop, unpaid);
  EXPECT_EQ(unpaid.end, VideoEnd::kFailed);
  const std::string placement = front->getCurrentPlacement();
  front->adRewarded(placement, "{}");
  front->adClosed(placement, false, "{}");
  EXPECT_EQ(unpaid.rewards, 0);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 0);

  sandbox.setMode(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController::getInstance()->loadAds();
  Request paid;
  request(front, UPManager::kTypeShop, paid);
  EXPECT_EQ(paid.rewards, 1);
  EXPECT_EQ(paid.end, VideoEnd::kRewarded);
  EXPECT_EQ(unpaid.rewards, 0) << "the new request replaced the old callback";
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 1);
  front->adClosed(placement, true, "{}");
  EXPECT_EQ(paid.rewards, 2) << "a second close runs the same callback again";
  front->giveReward();
  EXPECT_EQ(paid.rewards, 3);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 3) << "each reward counts";
  front->adClosed(placement, false, "{}");
  EXPECT_EQ(paid.rewards, 3);

  // Counted after the callback ran: the callback still sees the count before its video.
  HeldClient held;
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&held);
  network->viewDidLoad();
  int seenCount = -1;
  front->playVideo(UPManager::kTypeShop, "test", [&] { seenCount = UPManager::playCount(UPManager::kTypeShop); }, nullptr);
  ASSERT_EQ(held.shown, 1);
  network->adRewarded(IronSourceViewController::kPlacementName, "{}");
  EXPECT_EQ(seenCount, 3);
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 4);
}

// The counters restart only when the front is made (once a run) on a later UTC day of the device
// clock; a check never restarts them.
TEST_F(VideoFront, TheDayCountersRestartAtCreationOnALaterUtcDay)
{
  UPManager* front = UPManager::getInstance();
  const long long now = MyUtil::getCurrentTimeLong();
  DataController::setLastADUpdate(now - 2 * 86400);
  DataController::setADRebirtNum(2);
  DataController::setADTownNum(20);
  EXPECT_FALSE(front->canPlayVideo(UPManager::kTypeRevive)) << "a check does not restart the counters";
  EXPECT_EQ(DataController::getLastADUpdate(), now - 2 * 86400);
  front->resetDailyCountsIfNewDay();
  EXPECT_TRUE(front->canPlayVideo(UPManager::kTypeRevive));
  EXPECT_EQ(DataController::getADTownNum(), 0);
  EXPECT_GE(DataController::getLastADUpdate(), now);
  // Again on the same day: nothing changes.
  DataController::setADTownNum(5);
  front->resetDailyCountsIfNewDay();
  EXPECT_EQ(DataController::getADTownNum(), 5);
  // The very first start (no stored time) restarts them.
  DataController::setLastADUpdate(0);
  front->resetDailyCountsIfNewDay();
  EXPECT_EQ(DataController::getADTownNum(), 0);
  // The day's edge: the last second of a day and the first of the next.
  EXPECT_FALSE(DataController::isLaterUtcDay(kNoonDay1, kLastSecondDay1));
  EXPECT_TRUE(DataController::isLaterUtcDay(kNoonDay1, kFirstSecondDay2));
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

// In simplified Chinese the front registers the five placements, loads the first at once and the
// others 1, 2, 3 and 4 s later, also when the set-up runs at launch before any screen: the first
// camp-shop request then finds its placement ready and shows its video.
TEST_F(VideoFront, InChineseTheOtherPlacementsLoadOneSecondApartFromTheSetUp)
{
  RoadDriver::useLanguage(test_support::kChinese.locale);
  SandboxAdClient mediation(SandboxAdClient::Mode::kAfterScreen);
  UPManager* front = UPManager::getInstance();
  const auto readyCount = [front](const RewardedAdClient& client) {
    int ready = 0;
    for (int i = 0; i < UPManager::kPlacementCount; ++i) ready += client.isReady(front->placementId(i)) ? 1 : 0;
    return ready;
  };
  {
    RoadDriver road;
    Director* director = Director::getInstance();
    ASSERT_EQ(director->getRunningScene(), nullptr) << "as at launch: no screen runs yet";
    front->setMediationClient(&mediation);
    const unsigned int setUp = director->getTotalFrames();
    EXPECT_TRUE(mediation.isReady(front->placementId(0)));
    EXPECT_EQ(readyCount(mediation), 1);
    ASSERT_NE(town_buildings::reachTown(road), nullptr);
    while (director->getTotalFrames() - setUp < 4 * 60 + 5) road.driver().step(1);
    EXPECT_EQ(readyCount(mediation), UPManager::kPlacementCount) << "placements 2 to 5 loaded";

    // The camp shop's video button: its first request shows the video of placement 2.
    DataController::setIsFinishGuide(CampShopLayer::kCampGuide, true);
    DataController::setIsFinishGuide(CampShopLayer::kMultiSellGuide, true);
    VornShopManager::getInstance()->createCampShop();
    CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
    ASSERT_NE(shop, nullptr);
    director->getRunningScene()->addChild(shop, 999);
    road.driver().step(40);
    auto* button = road.driver().findNode("adMU");
    ASSERT_NE(button, nullptr);
    auto* item = dynamic_cast<MenuItem*>(button->getChildren().at(0));
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_EQ(front->getCurrentPlacement(), front->placementId(1));
    auto* screen = dynamic_cast<SandboxVideoLayer*>(road.driver().findNode(SandboxVideoLayer::kName));
    ASSERT_NE(screen, nullptr) << "the video shows at the first request";
    screen->close();

    // Set up again while a screen runs: each later placement is ready from its second on.
    SandboxAdClient again(SandboxAdClient::Mode::kAfterScreen);
    front->setMediationClient(&again);
    const unsigned int start = director->getTotalFrames();
    for (int i = 1; i < UPManager::kPlacementCount; ++i) {
      SCOPED_TRACE("placement " + std::to_string(i + 1));
      while (director->getTotalFrames() - start < static_cast<unsigned>(60 * i - 3)) road.driver().step(1);
      EXPECT_FALSE(again.isReady(front->placementId(i)));
      EXPECT_EQ(readyCount(again), i);
      while (director->getTotalFrames() - start < static_cast<unsigned>(60 * i + 3)) road.driver().step(1);
      EXPECT_TRUE(again.isReady(front->placementId(i)));
    }
    front->setMediationClient(nullptr);
  }
  RoadDriver::useLanguage(test_support::kEnglish.locale);
}

// Each outcome of the sandbox through the money banner: diamonds come only for a watched video.
TEST_F(VideoFront, TheMoneyBannerPaysOnlyForAWatchedVideo)
{
  web_test::VideoSwitchServer switches(kNoonDay1);
  ASSERT_TRUE(switches.started());
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTownWithVideoSwitch(road), nullptr);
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

TEST_F(VideoFront, TheLastVideoOfTheDayTakesTheButtonAwayUntilTheNextDaysStart)
{
  // Counted today on the device's clock, whenever the front is made.
  DataController::setLastADUpdate(MyUtil::getCurrentTimeLong());
  DataController::setADTownNum(UPManager::dailyLimit(UPManager::kTypeTown) - 1);
  web_test::VideoSwitchServer switches(kNoonDay1);
  ASSERT_TRUE(switches.started());
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTownWithVideoSwitch(road), nullptr);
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

  // The device clock lies days past the stored reset: the next start of the front restarts the count.
  DataController::setLastADUpdate(kNoonDay1);
  UPManager::getInstance()->resetDailyCountsIfNewDay();
  IronSourceViewController::getInstance()->loadAds();
  banner->playVideo();
  road.driver().step(20);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + 2 * WealthStatusLayer::kVideoDiamonds);
  EXPECT_EQ(DataController::getADTownNum(), 1) << "counted on the new day";
}

// The money banner in simplified Chinese with the publisher-ad switch on: the launch starts the
// publisher's module against the local ad server, and the banner's request goes through it. The
// diamonds come only once the ad's video has played to its end, and are paid once.
TEST_F(VideoFront, TheMoneyBannerPaysForThePublishersAdOnlyOnceItPlayedToItsEnd)
{
  services::AdServer server({"ad-salt-e2e", "sign-salt-e2e", std::getenv("VORN_GENERATED_RESOURCES")});
  ASSERT_TRUE(server.start("127.0.0.1", 0));
  const std::string base = server.baseUrl();
  setenv("VORN_AD_SERVER", base.c_str(), 1);
  setenv("VORN_AD_LOG_SERVER", base.c_str(), 1);
  setenv("VORN_AD_SALT", "ad-salt-e2e", 1);
  setenv("VORN_AD_SIGN_SALT", "sign-salt-e2e", 1);
  setenv("VORN_AD_NETWORK", "wifi", 1);
  server.setAd(R"({"adId":31,"sortId":7,"videoUrl":")" + base +
               R"(/video/sandbox_ad.mp4?town","bannerUrl":"","iosDownloadUrl":"","game":"Sky Farm","sec":"1","orientation":2})");
  RoadDriver::useLanguage(test_support::kChinese.locale);
  {
    RoadDriver road;
    ASSERT_NE(town_buildings::reachTown(road), nullptr);
    ASSERT_EQ(GameController::getLanguage(), 1);
    ASSERT_TRUE(PelmoraADBridge::getInstance()->isStarted()) << "the launch started the module";
    auto stepUntil = [&](const std::function<bool()>& done) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done() && std::chrono::steady_clock::now() < deadline) {
        road.driver().step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return done();
    };
    GameController* game = GameController::getInstance();
    game->pelmoraAdEnabled = true;
    game->setMusicFlag(true);
    auto* banner = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
    ASSERT_NE(banner, nullptr);
    const int before = game->getDiamond(kSaveDatabaseName);
    const int counted = DataController::getADTownNum();
    banner->playVideo();
    ASSERT_TRUE(stepUntil([&] { return road.driver().findNode(QFADVideoPlayerLayer::kName) != nullptr; }));
    auto* screen = dynamic_cast<QFADVideoPlayerLayer*>(road.driver().findNode(QFADVideoPlayerLayer::kName));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(game->isMusicOn()) << "the game is silent while the ad plays";
    EXPECT_EQ(road.driver().findNode(SandboxVideoLayer::kName), nullptr) << "not the front's sandbox";
    road.driver().step(30);
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before) << "nothing while the video plays";

    ASSERT_TRUE(stepUntil([&] { return screen->isPlayFinish(); }));
    road.driver().step(20);
    EXPECT_GE(screen->player()->getPicturesShown(), 60) << "the ad's movie really played";
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + WealthStatusLayer::kVideoDiamonds);
    EXPECT_EQ(DataController::getADTownNum(), counted + 1);
    EXPECT_TRUE(game->isMusicOn());
    screen->closeVideo();
    road.driver().step(20);
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + WealthStatusLayer::kVideoDiamonds) << "paid once";

    ASSERT_EQ(server.requestsTo("ad").size(), 1u);
    QFADLogManage& logs = QFADRewardAdManager::getInstance()->logs();
    ASSERT_TRUE(stepUntil([&] { return logs.inFlight() == 0 && server.requestsTo("log").size() >= 3; }));
    std::vector<std::string> actions;
    for (const auto& seen : server.requestsTo("log")) {
      rapidjson::Document record;
      record.Parse(seen.form.at("params").c_str());
      actions.push_back(record["actionId"].GetString());
      EXPECT_STREQ(record["adPosition"].GetString(), "1") << "the banner's ad position";
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"1", "2", "3"}));
    game->pelmoraAdEnabled = false;
  }
  for (const char* name : {"VORN_AD_SERVER", "VORN_AD_LOG_SERVER", "VORN_AD_SALT", "VORN_AD_SIGN_SALT", "VORN_AD_NETWORK"}) unsetenv(name);
  RoadDriver::useLanguage(test_support::kEnglish.locale);
  server.stop();
}

// Outside simplified Chinese a rewarded video goes to the front's source even with the publisher's
// module started and its switch on. (Last: the module keeps the ad server it was first made with.)
TEST_F(VideoFront, OutsideSimplifiedChineseTheVideoGoesToTheFrontWhateverThePublisherSwitch)
{
  sandbox.setMode(SandboxAdClient::Mode::kNever);
  RoadDriver road;
  ASSERT_NE(town_buildings::reachTown(road), nullptr);
  ASSERT_NE(GameController::getLanguage(), 1);
  PelmoraADBridge::getInstance()->init("vorn");
  GameController* game = GameController::getInstance();
  game->pelmoraAdEnabled = true;
  IronSourceViewController::getInstance()->loadAds();
  std::optional<VideoEnd> end;
  playRewardedVideo(UPManager::kTypePacks, "test", [] {}, [&end](VideoEnd seen) { end = seen; });
  auto* screen = dynamic_cast<SandboxVideoLayer*>(road.driver().findNode(SandboxVideoLayer::kName));
  EXPECT_NE(screen, nullptr) << "the front's source plays it";
  road.driver().step(5);
  EXPECT_EQ(road.driver().findNode(QFADVideoPlayerLayer::kName), nullptr) << "not the publisher's module";
  if (screen) screen->close();
  EXPECT_EQ(end, VideoEnd::kNotRewarded);
  game->pelmoraAdEnabled = false;
}

}  // namespace
