// A leaderboard session against the loopback server, both on one injected clock.
#include "LeaderboardServer.h"
#include "net/NetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace Zembra::Vorn;
namespace NetEngine = Zembra::NetEngine;
using NetEngine::CTcpClient;

namespace {

// The game's current player as the session sees it.
class FakePlayer : public LeaderboardPlayerPort {
 public:
  // Builds the record from fixed values and the fields a test has set, and ignores the second
  // argument. The counter lets a test tell a record that was looked at and held back from one
  // never asked for.
  Current fillCurrentPlayer(std::uint32_t playerId, bool) override
  {
    Current current;
    current.detail.name = "Aldra";
    current.detail.playerId = playerId;
    current.detail.level = 12;
    current.scores = scores;
    current.changed = changed;
    ++fills;
    return current;
  }
  // The session calls this once a save has been answered; until a test sets the mark again,
  // further saves find nothing to send.
  void markCurrentPlayerSaved() override { changed = false; }

  std::map<int, std::uint32_t> scores{{10000, 12}};
  bool changed = true;
  int fills = 0;
};

class Session : public testing::Test {
 protected:
  void SetUp() override
  {
    LeaderboardServer::Options options;
    options.clock = clock;
    server = std::make_unique<LeaderboardServer>(options);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can take a
    // running server for granted.
    ASSERT_TRUE(server->start());
    manager = makeManager(server->port());
    // The session gets only the address; the fake stays a member of the fixture, where tests
    // change its scores between saves.
    manager->setPlayerPort(&player);
    manager->setAccountName("abc");
  }

  std::unique_ptr<NetworkManager> makeManager(std::uint16_t port)
  {
    LeaderboardSettings settings;
    settings.port = port;
    auto made = std::make_unique<NetworkManager>(settings, clock, [this](const std::string& line) {
      // Lines can come from the worker thread while the test reads the text through log(), so both
      // sides take the same lock.
      std::lock_guard<std::mutex> hold(logLock);
      logged += line + "\n";
    });
    made->init();
    return made;
  }

  // Ticks the session until the condition holds; a generous bound only guards against a hang.
  bool until(const std::function<bool()>& condition)
  {
    // Measured on the real clock, because the injected one moves only when a test advances it and
    // could never end the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Tested before the first tick, so a condition that already holds returns without touching the
    // session. The conditions read plain variables set by reply callbacks, which relies on
    // updateClient() running those callbacks on this thread.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      manager->updateClient();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool connected() { return until([this] { return manager->getState() == CTcpClient::kConnected; }); }

  bool loggedIn()
  {
    bool answered = false;
    // Stores the result, not the mere arrival of an answer: a refused log in leaves the flag false
    // and shows up as a wait that runs out.
    manager->logInWith([&](bool ok) { answered = ok; });
    return until([&] { return answered; });
  }

  std::string log()
  {
    std::lock_guard<std::mutex> hold(logLock);
    return logged;
  }

  // Shared by the server and the sessions. Its time moves only through Advance(), so the limits of
  // 30 s and 40 s are crossed exactly where a test says so.
  std::shared_ptr<NetEngine::ManualNetClock> clock = std::make_shared<NetEngine::ManualNetClock>(1767225600u);
  std::unique_ptr<LeaderboardServer> server;
  FakePlayer player;
  std::unique_ptr<NetworkManager> manager;
  std::mutex logLock;
  std::string logged;
};

}  // namespace

TEST_F(Session, VerifyLogInSaveDetailsAndDelete)
{
  // The session adds a suffix of its own to the "abc" given in SetUp.
  EXPECT_EQ(manager->getAccountName(), "abc_1000");
  manager->connectAsync();
  ASSERT_TRUE(connected());
  bool verified = false;
  EXPECT_NE(manager->verifyWith([&] { verified = true; }), 0u);
  ASSERT_TRUE(until([&] { return verified; }));
  EXPECT_TRUE(manager->hasTicket());
  EXPECT_FALSE(manager->needsVerify());

  ASSERT_TRUE(loggedIn());
  EXPECT_TRUE(manager->isLoggedIn());
  // The server numbers its players from 1, which is why the requests below use 1 for this player
  // and 2 for one that doesn't exist.
  EXPECT_EQ(manager->getPlayerUniqueId(), 1u);
  EXPECT_EQ(manager->getTailScores().size(), 7u) << "one tail score per board";

  // Starts at -1 so that 0 can only come from the callback.
  int status = -1;
  manager->saveCurrentPlayer([&](StatusCode code) { status = code; });
  ASSERT_TRUE(until([&] { return status == 0; }));
  EXPECT_FALSE(player.changed) << "the answered save clears the changed mark";
  ASSERT_EQ(server->players().size(), 1u);
  EXPECT_EQ(server->players()[0].name, "Aldra");

  // An unchanged record is not sent again.
  bool again = false;
  // A callback that must not run can't be waited for. The detail request that follows serves as
  // the marker: once it is answered, a save sent before it would have reached the server and
  // raised the count.
  manager->saveCurrentPlayer([&](StatusCode) { again = true; });
  Zembra::Vorn::Msg::PlayerDetail detail;
  bool answered = false;
  // The parameter hides the fixture's member of the same name, so inside the lambda player is the
  // received record, not the fake.
  manager->getPlayerDetail(1, [&](const Zembra::Vorn::Msg::PlayerDetail& player) {
    detail = player;
    answered = true;
  });
  ASSERT_TRUE(until([&] { return answered; }));
  EXPECT_FALSE(again);
  EXPECT_EQ(server->counts().saves, 1);
  EXPECT_EQ(server->counts().lastDetailCount, 1) << "one id per request";
  EXPECT_EQ(detail.playerId, 1u);
  EXPECT_EQ(detail.level, 12);
  // Without this reset the next wait would end at once on the answer to the first request.
  answered = false;
  manager->getPlayerDetail(2, [&](const Zembra::Vorn::Msg::PlayerDetail& player) {
    detail = player;
    answered = true;
  });
  ASSERT_TRUE(until([&] { return answered; }));
  EXPECT_EQ(detail.playerId, 0u) << "player 2 does not exist: a blank record";
  EXPECT_TRUE(detail.name.empty());

  manager->deleteCurrentPlayer();
  // The delete call takes no callback, so its effect is watched on the server's own list.
  ASSERT_TRUE(until([&] { return server->players().empty(); }));
}

TEST_F(Session, SaveThatBeatsNoTailScoreSendsNothing)
{
  // Tail 0 is compared with score key 10000 and tail 2 with key 10001, so the two numberings don't
  // run in step.
  server->setTailScores({{0, 50}, {2, 7}});
  manager->connectAsync();
  ASSERT_TRUE(connected());
  ASSERT_TRUE(loggedIn());
  // Both scores only equal their tails, 50 against 50 and 7 against 7. A tie doesn't beat a tail,
  // so the save is held back although the record is marked as changed.
  player.scores = {{10000, 50}, {10001, 7}};
  bool called = false;
  manager->saveCurrentPlayer([&](StatusCode) { called = true; });
  bool answered = false;
  manager->getPlayerDetail(1, [&](const Zembra::Vorn::Msg::PlayerDetail&) { answered = true; });
  ASSERT_TRUE(until([&] { return answered; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(server->counts().saves, 0);
  EXPECT_EQ(player.fills, 1) << "the record was looked at";

  // One board is enough: 8 beats the tail of 7 while the other score still ties at 50.
  player.scores[10001] = 8;
  manager->saveCurrentPlayer([&](StatusCode) { called = true; });
  ASSERT_TRUE(until([&] { return called; }));
}

TEST_F(Session, VerifyRedirectsTheNextConnection)
{
  LeaderboardServer::Options options;
  options.clock = clock;
  LeaderboardServer other(options);
  ASSERT_TRUE(other.start());
  // The address travels in the answer to the verify request, so it has to be set before the
  // session verifies.
  server->setRedirect("127.0.0.1", other.port());
  manager->connectAsync();
  ASSERT_TRUE(connected());
  bool verified = false;
  manager->verifyWith([&] { verified = true; });
  ASSERT_TRUE(until([&] { return verified; }));
  EXPECT_EQ(manager->getAlternativePort(), other.port());
  // The redirect doesn't move the open connection. The session stays with the first server until
  // it is closed, and the next connect goes to the alternative port.
  manager->closeConnection();
  EXPECT_EQ(manager->getState(), CTcpClient::kIdle);
  // Reports success directly, so no wait for the connected state is needed as after
  // connectAsync().
  ASSERT_TRUE(manager->connectNow());
  ASSERT_TRUE(loggedIn());
  // The log in counts of the two servers show where the second connection really went.
  EXPECT_EQ(other.counts().logIns, 1);
  EXPECT_EQ(server->counts().logIns, 0);
}

TEST_F(Session, SplitAndMergedRepliesArriveWhole)
{
  manager->connectAsync();
  ASSERT_TRUE(connected());
  ASSERT_TRUE(loggedIn());
  // Added after the log in, which took id 1, so this player gets id 2.
  server->addPlayer("other", Zembra::Vorn::Msg::PlayerDetail{});
  server->splitNextReply();
  std::size_t got = 0;
  // The added 10 makes every answer nonzero. A blank record would end the wait with 10 and fail
  // the check for 12, where a bare id of 0 would look like no answer at all.
  manager->getPlayerDetail(2, [&](const Zembra::Vorn::Msg::PlayerDetail& player) { got = player.playerId + 10; });
  ASSERT_TRUE(until([&] { return got != 0; }));
  EXPECT_EQ(got, 12u) << "the split reply holds player 2";

  // Two replies are asked for in a row so that they can arrive joined. A reader that handled only
  // the first record of a chunk would leave one flag false.
  server->mergeNextReplies();
  bool verified = false, detailed = false;
  manager->verifyWith([&] { verified = true; });
  manager->getPlayerDetail(2, [&](const Zembra::Vorn::Msg::PlayerDetail&) { detailed = true; });
  ASSERT_TRUE(until([&] { return verified && detailed; }));
  EXPECT_EQ(manager->getState(), CTcpClient::kConnected);
}

// A hostile reply closes the connection with its reason; the session starts over.
TEST_F(Session, BadHeadOrOverlongRecordClosesTheConnection)
{
  struct Case {
    const char* what;
    std::function<void(LeaderboardServer&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"bad head", [](LeaderboardServer& s) { s.sendBadHeadNext(); }, "connection closed: bad packet head"},
      {"overlong record", [](LeaderboardServer& s) { s.sendOverlongRecordNext(); }, "connection closed: malformed packet"},
  };
  // Both cases use the same session, so each round also proves that it can connect and log in
  // again after the forced close before it.
  for (const Case& c : cases) {
    manager->connectAsync();
    ASSERT_TRUE(connected()) << c.what;
    ASSERT_TRUE(loggedIn()) << c.what;
    // Armed only after the log in, so the spoiled reply is the one to the detail request.
    c.spoil(*server);
    bool answered = false;
    manager->getPlayerDetail(1, [&](const Zembra::Vorn::Msg::PlayerDetail&) { answered = true; });
    // The connection can turn idle before the session has noticed it in a tick, so the wait asks
    // for both the idle state and the lost log in.
    ASSERT_TRUE(until([&] { return manager->getState() == CTcpClient::kIdle && !manager->isLoggedIn(); })) << c.what;
    EXPECT_FALSE(answered) << c.what;
    EXPECT_FALSE(manager->isLoggedIn()) << c.what;
    // The text grows over both rounds, but the reasons differ, so the second can't be satisfied by
    // the line of the first.
    EXPECT_NE(log().find(c.reason), std::string::npos) << c.what << ": " << log();
  }
}

TEST_F(Session, HeartbeatsSeedRotationSilenceAndReconnect)
{
  manager->connectAsync();
  ASSERT_TRUE(connected());
  ASSERT_TRUE(until([&] { return server->counts().heartbeats >= 1; })) << "the first pass beats at once";
  // At exactly 30 s no beat yet: a verify answered later has passed the worker's heartbeat step.
  clock->Advance(30);
  bool verified = false;
  manager->verifyWith([&] { verified = true; });
  ASSERT_TRUE(until([&] { return verified; }));
  EXPECT_EQ(server->counts().heartbeats, 1);
  clock->Advance(1);
  ASSERT_TRUE(until([&] { return server->counts().heartbeats >= 2; })) << "and again once more than 30 s passed";

  server->rotateSeed(0xCAFE0123u);
  // The log in waits until the client has answered the rotation, so its request is surely coded
  // after the change.
  ASSERT_TRUE(until([&] { return server->counts().rotationsAnswered == 1; }));
  ASSERT_TRUE(loggedIn()) << "both sides code with the new seed";
  EXPECT_EQ(server->counts().closedForBadInput, 0);

  // Silent past 40 s: the worker gives the connection up, the session starts over.
  server->setSilent(true);
  // 41 s in one step passes the limit of 40 s. The silent server answers no beat sent in between,
  // so the age of the last answer keeps growing.
  clock->Advance(41);
  ASSERT_TRUE(until([&] { return manager->getState() == CTcpClient::kIdle && !manager->isLoggedIn(); }));
  EXPECT_NE(log().find("no heartbeat answer within 40 s"), std::string::npos) << log();
  EXPECT_FALSE(manager->isLoggedIn());

  // Lifted before connecting again, or the new log in would get no answer either.
  server->setSilent(false);
  manager->connectAsync();
  ASSERT_TRUE(connected());
  ASSERT_TRUE(loggedIn());
  // The first connection and this one: the session didn't connect again by itself after the
  // silence.
  EXPECT_EQ(server->counts().connections, 2);
}

TEST_F(Session, UnsolicitedFailureLogsInAgain)
{
  manager->connectAsync();
  ASSERT_TRUE(connected());
  ASSERT_TRUE(loggedIn());
  server->sendReqFailed(1);
  server->sendReqFailed(0);
  // The log in above counts as 1, so 2 means the session logged in once more with no call from the
  // test.
  ASSERT_TRUE(until([&] { return server->counts().logIns == 2; }));
}

TEST_F(Session, RequestsWhileConnectingAreDroppedAndNothingOutlivesTheManager)
{
  // A request in state 0 starts a connection and is dropped; one in state 1 starts none.
  bool answered = false;
  manager->getPlayerDetail(1, [&](const Zembra::Vorn::Msg::PlayerDetail&) { answered = true; });
  manager->getPlayerDetail(1, [&](const Zembra::Vorn::Msg::PlayerDetail&) { answered = true; });
  ASSERT_TRUE(connected());
  // The client can see itself connected a moment before the server has counted the connection, so
  // the count is waited for before it is compared.
  ASSERT_TRUE(until([&] { return server->counts().connections >= 1; }));
  EXPECT_EQ(server->counts().connections, 1);
  // The connection is up by now, yet neither request was kept and sent over it.
  EXPECT_FALSE(answered);
  manager.reset();  // joins the connector and the worker
  // Has its own waiting loop because until() ticks the manager, which no longer exists here. The
  // server notices the closed connection a little later, so the count is polled.
  ASSERT_TRUE([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->openConnections() != 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }());
}
