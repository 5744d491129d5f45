// The launch's cloud wiring: VORN_CLOUD_URL gives the cloud bridge a package of the cloud store,
// and the player detail screen's request then goes to the store on 127.0.0.1 and fills the screen.
#include "../support/FreshGameTables.h"
#include "CloudStoreServer.h"
#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "app/CloudPlayerFill.h"
#include "bag/HeroPanel.h"
#include "hero/GamePlayer.h"
#include "hero/GamePlayerDetailLayer.h"
#include "net/AVCloudManager.h"
#include "net/AVCloudManagerC.h"
#include "net/CloudJson.h"
#include "net/CloudSettings.h"
#include "net/CloudStorageManager.h"
#include "net/HttpCloudPackage.h"
#include "net/NetworkManager.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

USING_NS_CC;

namespace {

using namespace std::chrono_literals;

// The environment variable for one test, restored after it.
class UrlSetting {
 public:
  explicit UrlSetting(const char* value)
  {
    if (const char* old = std::getenv(CloudSettings::kUrlVariable)) _old = old, _had = true;
    if (value) setenv(CloudSettings::kUrlVariable, value, 1);
    else unsetenv(CloudSettings::kUrlVariable);
  }
  ~UrlSetting()
  {
    if (_had) setenv(CloudSettings::kUrlVariable, _old.c_str(), 1);
    else unsetenv(CloudSettings::kUrlVariable);
  }
  UrlSetting(const UrlSetting&) = delete;
  UrlSetting& operator=(const UrlSetting&) = delete;

 private:
  std::string _old;
  bool _had = false;
};

TEST(CloudSettingsTest, OnlyAnHttpAddressOfAHostAndPortNamesAStore)
{
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8190", "http://127.0.0.1:8190"},
      {"http://127.0.0.1:8190/", "http://127.0.0.1:8190"},
      {"https://cloud.example.org", "https://cloud.example.org"},
      {"http://localhost:1", "http://localhost:1"},
      {"http://localhost:65535", "http://localhost:65535"},
      {"", ""},
      {"127.0.0.1:8190", ""},
      {"ftp://127.0.0.1:8190", ""},
      {"http://", ""},
      {"http://:8190", ""},
      {"http://127.0.0.1:", ""},
      {"http://127.0.0.1:0", ""},
      {"http://127.0.0.1:65536", ""},
      {"http://127.0.0.1:81x", ""},
      {"http://127.0.0.1:8190/cloud", ""},
      {"http://me:secret@127.0.0.1:8190", ""},
      {"http://127.0.0.1 :8190", ""},
      {"http://127.0.0.1:8190?x=1", ""},
  };
  for (const auto& [text, url] : cases) {
    EXPECT_EQ(CloudSettings::ParseUrl(text), url) << text;
  }
}

// Unset there is no package, as before any setting; a malformed address says so and leaves none,
// also where a package was installed before.
TEST(CloudSettingsTest, TheLaunchInstallsAPackageOnlyForAWellFormedAddress)
{
  AVCloudManager cloud;
  {
    UrlSetting unset(nullptr);
    ::testing::internal::CaptureStderr();
    const CloudSettings settings = CloudSettings::FromEnvironment();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(settings.hasStore());
    EXPECT_EQ(AppDelegate::installCloudBridge(settings, cloud), nullptr);
    EXPECT_EQ(cloud.getPackage(), nullptr);
  }
  UrlSetting good("http://127.0.0.1:8190/");
  const std::unique_ptr<CloudPackage> package = AppDelegate::installCloudBridge(CloudSettings::FromEnvironment(), cloud);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(cloud.getPackage(), package.get());
  EXPECT_NE(dynamic_cast<HttpCloudPackage*>(package.get()), nullptr);
  EXPECT_EQ(AVCloudManagerC::getInstance()->getPlayerPort(), &CloudPlayerFill::shared());

  UrlSetting bad("127.0.0.1:8190");
  ::testing::internal::CaptureStderr();
  const CloudSettings settings = CloudSettings::FromEnvironment();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("VORN_CLOUD_URL"), std::string::npos) << said;
  EXPECT_FALSE(settings.hasStore());
  EXPECT_EQ(AppDelegate::installCloudBridge(settings, cloud), nullptr);
  EXPECT_EQ(cloud.getPackage(), nullptr);
}

class CloudLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    HeroPanel::installAsGoodsPanel();
    scene = Scene::create();
    driver.runWithScene(scene);
    ASSERT_TRUE(server.start("127.0.0.1", 0));
  }
  void TearDown() override
  {
    AVCloudManagerC::getInstance()->setLoggedInPlayer(nullptr);
    AVCloudManagerC::getInstance()->cancelGettingPlayer();
    AVCloudManager::sharedInstance()->setPackage(nullptr);
    CC_SAFE_RELEASE(me);
    GameController::getInstance()->setOnlineMode(mode);
  }

  // Runs frames until the condition holds; the bound is only there so a lost reply ends the test.
  bool framesUntil(const std::function<bool()>& condition)
  {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Signs the user up through a package of the test's own and saves its keys; ends logged out.
  void addUser(const std::string& name, const std::map<std::string, Value>& keys)
  {
    HttpCloudPackage package(server.baseUrl());
    AVCloudManager cloud;
    cloud.setPackage(&package);
    bool done = false;
    bool ok = false;
    cloud.signUpWithUsername(name, name, [&](bool succeeded, const CloudError&) { done = true, ok = succeeded; });
    ASSERT_TRUE(framesUntil([&] { return done; }));
    ASSERT_TRUE(ok) << name;
    std::shared_ptr<CloudObject> user = package.currentUser();
    ASSERT_NE(user, nullptr);
    for (const auto& [key, value] : keys) user->set(key, value);
    done = ok = false;
    package.save(user, [&](bool succeeded, const CloudError&) { done = true, ok = succeeded; });
    ASSERT_TRUE(framesUntil([&] { return done; }));
    ASSERT_TRUE(ok);
    package.logOutCurrentUser();
  }

  // The launch's install with the store's address, and a cloud user logged in by the test: the game
  // logs none in, and the bridge asks the store only behind a log-in.
  std::unique_ptr<CloudPackage> installAndLogIn()
  {
    UrlSetting address(server.baseUrl().c_str());
    std::unique_ptr<CloudPackage> package =
        AppDelegate::installCloudBridge(CloudSettings::FromEnvironment(), *AVCloudManager::sharedInstance());
    me = GamePlayer::create();
    me->retain();
    me->setUsername("me");
    AVCloudManagerC::getInstance()->setLoggedInPlayer(me);
    GameController::getInstance()->setOnlineMode(0);
    return package;
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  services::CloudStoreServer server;
  GamePlayer* me = nullptr;
  const int mode = GameController::getInstance()->getOnlineMode();
};

}  // namespace

// Outside the leaderboard mode the screen asks for the player it shows by user name; with the
// store's address set at launch the query reaches the store, and its answer replaces the record.
TEST_F(CloudLaunchTest, TheDetailScreenAsksTheConfiguredStoreAndShowsItsAnswer)
{
  ASSERT_NO_FATAL_FAILURE(addUser("bob", {{"nickName", Value("Bob of the Fen")}, {"characterLevel", Value(17)},
                                          {"totalGameFloor", Value(240)}, {"maxGameFloor2", Value(31)},
                                          {"monsterKillingCount", Value(905)}, {"wealth", Value(12345)},
                                          {"achievementPoint", Value(88)}}));
  const std::size_t findsBefore = server.requestsTo(cloud_wire::kFindPath).size();

  const std::unique_ptr<CloudPackage> package = installAndLogIn();
  ASSERT_NE(package, nullptr);

  GamePlayer* shown = GamePlayer::create();
  shown->setUsername("bob");
  shown->setNickName("Bob from the town");
  shown->setCharacterLevel(3);
  GamePlayerDetailLayer* layer = GamePlayerDetailLayer::create(shown);
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  AVCloudManager* cloud = AVCloudManager::sharedInstance();
  EXPECT_EQ(cloud->runningQueries(), 1u) << "the request is in flight";
  ASSERT_TRUE(framesUntil([&] { return cloud->runningQueries() == 0; }));

  const auto finds = server.requestsTo(cloud_wire::kFindPath);
  ASSERT_EQ(finds.size(), findsBefore + 1);
  EXPECT_NE(finds.back().body.find("\"bob\""), std::string::npos) << finds.back().body;
  EXPECT_NE(finds.back().body.find("\"username\""), std::string::npos) << finds.back().body;

  auto* name = dynamic_cast<Label*>(driver.findNode("PlayerDetailName"));
  auto* level = dynamic_cast<Label*>(driver.findNode("PlayerDetailLevel"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(name->getString(), "Bob of the Fen");
  EXPECT_EQ(level->getString(), "17");
  // Rows bottom first: floors cleared, deepest floor, kills, wealth, achievement points.
  const std::string values[] = {"240", "", "905", "12345", "88"};
  for (int row : {0, 2, 3, 4}) {
    auto* value = dynamic_cast<Label*>(driver.findNode("PlayerDetailValue" + std::to_string(row)));
    ASSERT_NE(value, nullptr) << row;
    EXPECT_EQ(value->getString(), values[row]) << row;
  }
  auto* deepest = dynamic_cast<Label*>(driver.findNode("PlayerDetailValue1"));
  ASSERT_NE(deepest, nullptr);
  EXPECT_NE(deepest->getString().find(") 31"), std::string::npos) << "the nightmare floor from \"maxGameFloor2\"";

  layer->removeFromParent();
  EXPECT_FALSE(AVCloudManagerC::getInstance()->hasPlayersCallback()) << "closing the screen cancels";
}

// Closed before the store answers: the answer reaches no screen, and the launch's package stays usable.
TEST_F(CloudLaunchTest, AScreenClosedBeforeTheAnswerIsLeftAlone)
{
  ASSERT_NO_FATAL_FAILURE(addUser("cy", {{"nickName", Value("Cy")}}));
  const std::unique_ptr<CloudPackage> package = installAndLogIn();
  ASSERT_NE(package, nullptr);

  GamePlayer* shown = GamePlayer::create();
  shown->setUsername("cy");
  shown->setNickName("Cy from the town");
  shown->retain();
  GamePlayerDetailLayer* layer = GamePlayerDetailLayer::create(shown);
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  layer->retain();
  layer->removeFromParent();
  AVCloudManager* cloud = AVCloudManager::sharedInstance();
  ASSERT_TRUE(framesUntil([&] { return cloud->runningQueries() == 0; }));
  EXPECT_EQ(layer->getGamePlayer(), shown) << "the closed screen keeps its record";
  layer->release();
  shown->release();
}

// The session's tick is the launch's whatever the online setting; offline it leaves the client idle.
TEST(LeaderboardLaunch, TheSessionTickIsScheduledWithoutTheOnlineSetting)
{
  const char* old = std::getenv("VORN_ONLINE");
  const std::string kept = old ? old : "";
  unsetenv("VORN_ONLINE");
  Director::destroyInstance();
  Director* director = Director::getInstance();
  ASSERT_FALSE(director->getScheduler()->isScheduled(NetworkManager::kTickKey, director));
  AppDelegate::startLeaderboardSession();
  EXPECT_FALSE(NetworkManager::getInstance()->getSettings().online);
  EXPECT_TRUE(director->getScheduler()->isScheduled(NetworkManager::kTickKey, director));
  director->getScheduler()->update(1.0f / 30.0f);
  EXPECT_EQ(NetworkManager::getInstance()->getState(), Zembra::NetEngine::CTcpClient::kIdle);
  if (old) setenv("VORN_ONLINE", kept.c_str(), 1);
}
