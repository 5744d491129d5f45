// The start image maze screen and the start screen's leaderboard connection.
#include "LeaderboardServer.h"
#include "../support/FreshGameTables.h"
#include "net/LeaderboardClient.h"
#include "net/NetworkManager.h"
#include "app/MazeLayer.h"
#include "app/StartScreenConnection.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Scheduler.h"
#include "data/DataController.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/label/Label.h"
#include "ui/LocalString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using cocos2d::testing::TestDriver;
USING_NS_CC;

namespace {

// What one showing of the maze screen did: the links handed to the opener, in order, and how often
// the close and next-scene callbacks ran. The counts are ints, not flags, so a callback that fires
// twice is noticed.
struct MazeRun {
  std::vector<std::string> opened;
  int closed = 0;
  int nextScenes = 0;
};

// Shows the screen for 190 frames and reports what happened. The frames are 60 + 110 + 20, so at
// 60 a second the checks fall at 2.83 s and 3.17 s, either side of the three-second mark. The
// caller checks that the screen closed; this helper only checks that it did not close early.
MazeRun runMaze(TestDriver& driver, const std::string& url, bool tap)
{
  MazeRun run;
  DataController::setUrlMaze(url);
  MazeLayer::setUrlOpener([&run](const std::string& link) { run.opened.push_back(link); return true; });
  MazeLayer::setNextScene([&run] { ++run.nextScenes; return Scene::create(); });
  driver.runWithScene(MazeLayer::createScene([&run] { ++run.closed; }));
  driver.step(60);  // 1 s
  // The tap comes a full second in, so a tap that ended the screen early would show up as a close
  // before the 2.83 s check.
  if (tap) driver.tap(Vec2(320, 568));
  driver.step(110);  // 2.83 s: still showing
  EXPECT_EQ(run.closed, 0);
  driver.step(20);
  // Both hooks are static and capture the local `run` by reference, so they are cleared before it
  // goes out of scope.
  MazeLayer::setUrlOpener(nullptr);
  MazeLayer::setNextScene(nullptr);
  return run;
}

TEST(MazeLayerTest, ShowsThreeSecondsWhetherTappedOrNotAndOpensOnlyWebLinks)
{
  TestDriver driver;
  struct Case {
    std::string url;
    bool tap;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"https://maze.example/a", true, {"https://maze.example/a"}},
      {"https://maze.example/a", false, {}},
      {"javascript:alert(1)", true, {}},
      {"", true, {}},
  };
  // One driver serves every case, each run replacing the scene of the one before. A tap on a
  // refused or empty link must change nothing but `opened`: the screen still closes once and asks
  // for one next scene.
  for (const Case& c : cases) {
    const MazeRun run = runMaze(driver, c.url, c.tap);
    EXPECT_EQ(run.opened, c.opened) << c.url;
    EXPECT_EQ(run.closed, 1) << c.url;
    EXPECT_EQ(run.nextScenes, 1) << c.url;
  }
}

TEST(MazeLayerTest, PictureIsFittedToPhoneAndTabletScreens)
{
  // A tablet is told by its screen, not by the window's shape: a wide 800 x 1000 window is fitted
  // as a phone's, by its height.
  const std::vector<std::tuple<Size, float, float>> cases = {
      {Size(640, 1136), 0.6f, 0.6f}, {Size(768, 1024), 0.7128f, 0.54f}, {Size(800, 1000), 0.6f, 1000.0f / 1136.0f * 0.6f}};
  for (const auto& [screen, scaleX, scaleY] : cases) {
    // The screen size is given at construction, so each case needs a driver of its own.
    TestDriver driver(screen, screen);
    driver.runWithScene(MazeLayer::createScene(nullptr));
    driver.step();
    Node* picture = driver.findNode("maze_picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->getScaleX(), scaleX, 1e-4) << screen.width;
    // The wide window keeps the phone's 0.6 across and gets 1000 / 1136 * 0.6 = 0.5282 down. The
    // tablet's 0.54 is close to that, but the 1e-4 tolerance still tells the two apart.
    EXPECT_NEAR(picture->getScaleY(), scaleY, 1e-4) << screen.width;
  }
}

// A client whose connection is made and which then never answers.
class SilentClient : public LeaderboardClient {
 public:
  unsigned char getState() const override { return state; }
  void setAccountName(const std::string&) override {}
  // Stops at CONNECTING; a test moves the client on by writing `state` itself.
  void connectAsync() override { ++connects; state = CONNECTING; }
  bool hasVerifyKey() const override { return true; }
  // With a key present and no verification needed, the session can go to the log-in without
  // `verify`, whose callback here is never called.
  bool needsVerify() const override { return false; }
  bool connectNow() override { return true; }
  void verify(std::function<void(bool)>) override {}
  // Keeps the callback instead of calling it, so a test can see that the log-in was asked for and
  // answer it as late as it likes.
  void logIn(std::function<void(bool)> done) override { pendingLogin = std::move(done); }
  void closeConnection() override {}

  unsigned char state = IDLE;
  int connects = 0;
  std::function<void(bool)> pendingLogin;
};

class StartScreenConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();  // the save the launch leaves before the start screen
    // The start screen loads the circle's sheet before its connection runs.
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_icon_loadingcircle.plist");
    Scene* scene = Scene::create();
    connection = StartScreenConnection::create();
    scene->addChild(connection);
    driver.runWithScene(scene);
    driver.step();
  }
  // Each test installs a pointer to a client on its own stack, so the pointer must not be left for
  // the next test.
  void TearDown() override { LeaderboardClient::setInstance(nullptr); }

  TestDriver driver;
  StartScreenConnection* connection = nullptr;
};

// A client whose connection attempt fails at once.
class RefusedClient : public SilentClient {
 public:
  void connectAsync() override
  {
    ++connects;
    state = FAILED;
  }
};

TEST_F(StartScreenConnectionTest, RefusedConnectionLiftsTheOverlayAtOnce)
{
  RefusedClient client;
  LeaderboardClient::setInstance(&client);
  // The client is already FAILED when `connectAsync` returns, yet the overlay is expected to be up
  // after `start` and to go within the next two frames.
  connection->start(StartScreenConnection::kLeaderboardMode);
  EXPECT_TRUE(connection->isLoadingShown());
  driver.step(2);
  EXPECT_FALSE(connection->isLoadingShown());
}

TEST_F(StartScreenConnectionTest, OtherModesAndBusyClientsAreLeftAlone)
{
  SilentClient client;
  LeaderboardClient::setInstance(&client);
  // The client is still IDLE here, so the mode alone must keep it from connecting. The two calls
  // below use the right mode, and there the client's state must be the reason.
  connection->start(0);
  client.state = LeaderboardClient::CONNECTING;
  connection->start(StartScreenConnection::kLeaderboardMode);
  client.state = LeaderboardClient::CONNECTED;
  connection->start(StartScreenConnection::kLeaderboardMode);
  EXPECT_EQ(client.connects, 0);
  EXPECT_FALSE(connection->isLoadingShown());
}

// The game's own session against the loopback server: connect, verify, reconnect, log in, then the
// overlay goes and the town's players are asked for.
TEST_F(StartScreenConnectionTest, LoopbackServerSessionLogsInAndLiftsTheOverlay)
{
  LeaderboardServer server{LeaderboardServer::Options{}};
  ASSERT_TRUE(server.start());
  Zembra::Vorn::LeaderboardSettings settings;
  settings.port = server.port();
  NetworkManager session(settings, nullptr, [](const std::string&) {});
  session.init();
  LeaderboardClient::setInstance(&session);
  // The session moves on only when `updateClient` is called; an interval of 0 calls it every
  // frame. The `&session` target and the key together identify the entry for unscheduling.
  Director::getInstance()->getScheduler()->schedule([&session](float) { session.updateClient(); }, &session, 0.0f, false,
                                                    "UpdateClient");
  connection->start(StartScreenConnection::kLeaderboardMode);
  EXPECT_TRUE(connection->isLoadingShown());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for both events, since the players' request may reach the server after the overlay has
  // gone. The deadline is in real time, so a session that gets stuck fails the checks below
  // instead of hanging the test.
  while ((connection->isLoadingShown() || server.counts().detailRequests == 0) && std::chrono::steady_clock::now() < deadline) {
    // Each frame counts 1 ms of game time and is followed by at least 1 ms of sleep, so the
    // screen's fifteen-second limit cannot run out ahead of the real network traffic.
    driver.step(1, 0.001f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The scheduled lambda refers to the local session, so it has to go before the session does.
  Director::getInstance()->getScheduler()->unschedule("UpdateClient", &session);
  EXPECT_FALSE(connection->isLoadingShown());
  EXPECT_TRUE(session.isLoggedIn());
  EXPECT_EQ(server.counts().verifies, 1);
  EXPECT_EQ(server.counts().logIns, 1);
  EXPECT_EQ(server.counts().connections, 2) << "verify, then a new connection for the log-in";
  EXPECT_EQ(server.counts().detailRequests, 1) << "the town's players";
  LeaderboardClient::setInstance(nullptr);
}

// While it waits the overlay says it is connecting and holds every tap: the screen sets no limit of
// its own while the client connects; the client's failure lifts it.
TEST_F(StartScreenConnectionTest, AWaitIsToldAndTheOverlayHoldsTapsUntilTheClientAnswers)
{
  SilentClient client;
  LeaderboardClient::setInstance(&client);
  connection->start(StartScreenConnection::kLeaderboardMode);
  // The cast gives null both for a missing node and for one that is not a label, so the assertion
  // below covers both.
  auto* notice = dynamic_cast<cocos2d::Label*>(driver.findNode(StartScreenConnection::kNoticeName));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getString(), LocalString::getLocalString(StartScreenConnection::kConnectingText));
  client.state = LeaderboardClient::CONNECTING;
  // Twice the fifteen seconds allowed for a log-in answer, which shows that limit does not count
  // connecting time.
  driver.step(60, 0.5f);  // 30 s of connecting
  EXPECT_TRUE(connection->blocksTouches());
  EXPECT_TRUE(connection->isLoadingShown());
  client.state = LeaderboardClient::FAILED;
  driver.step();
  EXPECT_FALSE(connection->blocksTouches());
  EXPECT_FALSE(connection->isLoadingShown());
  // The notice must leave the scene tree, not merely be hidden.
  EXPECT_EQ(driver.findNode(StartScreenConnection::kNoticeName), nullptr);
}

TEST_F(StartScreenConnectionTest, SilentServerLosesTheOverlayFifteenSecondsAfterConnecting)
{
  SilentClient client;
  LeaderboardClient::setInstance(&client);
  connection->start(StartScreenConnection::kLeaderboardMode);
  // 120 steps of 0.5 s make 60 s.
  driver.step(120, 0.5f);  // still connecting: no limit of the screen's own
  EXPECT_TRUE(connection->isLoadingShown());
  client.state = LeaderboardClient::CONNECTED;
  driver.step();
  // Shows that the log-in was asked for within one frame of CONNECTED, and stops the test here if
  // not, since calling an empty `std::function` below would throw.
  ASSERT_TRUE(client.pendingLogin);
  // 28 steps of 0.5 s reach 14 s and the four below reach 16 s, so the overlay must go between the
  // two, around the 15 s limit.
  driver.step(28, 0.5f);
  EXPECT_TRUE(connection->isLoadingShown());
  driver.step(4, 0.5f);
  EXPECT_FALSE(connection->isLoadingShown());
  client.pendingLogin(true);  // a late answer is harmless
  EXPECT_FALSE(connection->isLoadingShown());
}

}  // namespace
