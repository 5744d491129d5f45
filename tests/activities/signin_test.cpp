// Signing a day: the request and how each answer is read, and the claim's order: bag room and
// the server's yes before a reissue is paid, the fee saved with the rewards it buys.
#include "ActivityTestSupport.h"

#include "../web/WebFixture.h"

#include "quests/SignInClaim.h"
#include "web/WebRequestController.h"

#include <chrono>
#include <optional>
#include <thread>

using namespace activitytest;
using web_test::CannedReply;
using web_test::SeenRequest;
using Outcome = SignInClaim::Outcome;

namespace {

// Routes carry the method and the path, while requestsTo() takes the path alone. The number
// closing the coupon route is the player id that SetUp sets.
const char* const kSignInRoute = "POST /vorn/v1/client/treasure/signin";
const char* const kCouponRoute = "POST /vorn/v1/client/coupon/pk/345";
// Day 0 starts at 00:00 UTC+8; the server time is 10:00 of day 2 there.
const long long kBegin = tasktest::utc(2026, 12, 19, 16, 0, 0);
const long long kNow = kBegin + 2 * kDay + 10 * 3600;

// Callbacks arrive while the main loop runs, so waiting means running frames. The deadline is in
// real time, because the replies come over a socket and not in game time. A false result leaves it
// to the caller to fail.
bool stepUntil(const std::function<bool()>& condition)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool allAnswered()
{
  return stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; });
}

// Tests the claim without a screen, against a server with canned replies that records each
// request. announce() puts an activity into the manager, claim() runs one claim to its end, and
// the tests then compare the outcome with the purse, the gold and the recorded requests.
class SignIn : public ActivityTest {
 protected:
  void SetUp() override
  {
    ActivityTest::SetUp();
    prompter = web_test::useWebServer(server.baseUrl());
    DataController::setWebUserID("345");
    // No list is fetched in these tests, so the server's time has to be set by hand. announce()
    // passes the same time to the manager.
    DataController::setNetWorkTime(kNow);
  }
  void TearDown() override
  {
    // A reply still on its way could call back into a test that is over, so the requests are
    // drained before the controller and the game state go.
    EXPECT_TRUE(allAnswered());
    web()->reset();
    ActivityTest::TearDown();
  }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  // The sign-in activity 12: three days of 100 gold each, a reissue for the fee.
  void announce(const std::string& currency = SignInClaim::kDiamond, int fee = 20)
  {
    // The window is seven days and the time two and a half days in, though rewards exist for the
    // first three days only. That leaves days inside the window without a reward.
    ActivityData sign = activity(12, kActivitySignIn, kBegin, kBegin + 7 * kDay);
    for (int day = 0; day < 3; ++day) {
      // Day d pays 100 * (d + 1) gold, so 100, 200 and 300; the amount tells which day was
      // granted.
      sign.signRewards[day] = {{93001, 100 * (day + 1)}};
      sign.signTimes[day] = 0;
    }
    sign.resignCurrency = currency;
    sign.resignNum = fee;
    manager()->setActivities({sign}, kNow);
  }
  // Returns an empty optional when no outcome came in time, which is unequal to any Outcome and so
  // fails the comparison. Claims that end before a request is sent work as well, as the wait looks
  // at the condition first.
  std::optional<Outcome> claim(int day, bool reissue)
  {
    std::optional<Outcome> outcome;
    SignInClaim::claim(*manager(), day, reissue, [&outcome](Outcome o) { outcome = o; });
    EXPECT_TRUE(stepUntil([&outcome] { return outcome.has_value(); }));
    return outcome;
  }
  int gems() { return game()->getDiamond(kSaveDatabaseName); }

  web_test::WebTestServer server;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
};

TEST_F(SignIn, TheRequestNamesTheActivityThePlayerAndTheDay)
{
  server.on(kSignInRoute, CannedReply{200, R"({"status":0})"});
  std::optional<bool> confirmed;
  manager()->receiveSignReward(2, [&confirmed](bool ok) { confirmed = ok; });
  // The callback is not called at all in this case. That nothing was sent shows further down,
  // where one request is recorded after two calls.
  EXPECT_FALSE(confirmed.has_value()) << "no sign-in activity: nothing is sent";
  announce();
  manager()->receiveSignReward(2, [&confirmed](bool ok) { confirmed = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(confirmed, std::optional<bool>(true));
  const std::vector<SeenRequest> sent = server.requestsTo("/vorn/v1/client/treasure/signin");
  ASSERT_EQ(sent.size(), 1u);
  // The whole body is compared, so field order and types count too: the player id goes as a
  // string, the day as a number counted from 0.
  EXPECT_EQ(sent[0].body, R"({"treasureId":12,"channel":1000,"pk":"345","day":2})");
  EXPECT_EQ(sent[0].contentType, "application/json; charset=utf-8");
}

TEST_F(SignIn, OnlyAStatusOfZeroConfirmsTheDay)
{
  announce();
  // Each false case differs from the good answer in one way: another status, no status, an array,
  // an empty body, the zero as a string, an HTTP error with a good body, and a body cut short.
  const std::pair<CannedReply, bool> cases[] = {
      {{200, R"({"status":0})"}, true},       {{200, R"({"status":1})"}, false}, {{200, R"({"data":1})"}, false},
      {{200, "[0]"}, false},                  {{200, ""}, false},                {{200, R"({"status":"0"})"}, false},
      {{500, R"({"status":0})"}, false},      {{200, "{\"status\":0"}, false},
  };
  for (const auto& [reply, expected] : cases) {
    SCOPED_TRACE(std::to_string(reply.status) + " " + reply.body);
    server.on(kSignInRoute, reply);
    std::optional<bool> confirmed;
    manager()->receiveSignReward(1, [&confirmed](bool ok) { confirmed = ok; });
    ASSERT_TRUE(stepUntil([&confirmed] { return confirmed.has_value(); }));
    EXPECT_EQ(*confirmed, expected);
  }
}

TEST_F(SignIn, TodayIsGrantedOnceTheServerConfirmsAndARefusalGrantsNothing)
{
  announce();
  const int gold = game()->getGold(1);
  // The refusal comes first and the same day is claimed again afterwards, so this also shows that
  // a refused day stays claimable.
  server.on(kSignInRoute, CannedReply{200, R"({"status":1})"});
  EXPECT_EQ(claim(2, false), Outcome::Refused);
  EXPECT_EQ(game()->getGold(1), gold);

  server.on(kSignInRoute, CannedReply{200, R"({"status":0})"});
  EXPECT_EQ(claim(2, false), Outcome::Granted);
  EXPECT_EQ(game()->getGold(1), gold + 300);
  // The rewards went straight to the player; none may be left waiting in the queue of due rewards.
  EXPECT_TRUE(MultifunctionControlManager::getInstance()->dueRewards().empty());
  // Rewards exist for days 0 to 2, so day 7 is turned away.
  EXPECT_EQ(claim(7, false), Outcome::NoSuchDay);
}

TEST_F(SignIn, AReissueInDiamondsIsPaidOnlyAfterTheServerSaidYes)
{
  announce(SignInClaim::kDiamond, 20);
  const int gold = game()->getGold(1);
  // Five short of the fee. The claim ends on the purse alone, before the server is asked.
  game()->setGems(15);
  EXPECT_EQ(claim(0, true), Outcome::TooFewDiamonds);
  EXPECT_TRUE(server.requestsTo("/vorn/v1/client/treasure/signin").empty()) << "nothing sent";

  game()->setGems(50);
  // Two kinds of refusal, an answer with another status and a failed exchange with no body.
  // Neither may touch the 50 diamonds, which shows that the fee is not taken in advance.
  for (const CannedReply& refusal : {CannedReply{200, R"({"status":2})"}, CannedReply{503, ""}}) {
    server.on(kSignInRoute, refusal);
    EXPECT_EQ(claim(0, true), Outcome::Refused);
    EXPECT_EQ(gems(), 50) << "a refused reissue costs nothing";
    EXPECT_EQ(game()->getGold(1), gold);
  }

  server.on(kSignInRoute, CannedReply{200, R"({"status":0})"});
  EXPECT_EQ(claim(0, true), Outcome::Granted);
  // 50 less the fee of 20, taken once although the claim was tried twice before.
  EXPECT_EQ(gems(), 30);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 30);
  EXPECT_EQ(game()->getGold(1), gold + 100);
}

TEST_F(SignIn, AFullBagStopsTheClaimBeforeAnythingIsSentOrPaid)
{
  announce(SignInClaim::kDiamond, 20);
  game()->setGems(50);
  while (goodsModel()->hasBagSpace(1)) ASSERT_NE(add(bagtest::kHelmet), nullptr);
  // The server would agree to anything here. The empty list of requests below thus shows that the
  // bag is checked first, for a reissue and for today alike.
  server.on(kSignInRoute, CannedReply{200, R"({"status":0})"});
  EXPECT_EQ(claim(0, true), Outcome::BagFull);
  EXPECT_EQ(claim(2, false), Outcome::BagFull);
  EXPECT_TRUE(server.requestsTo("/vorn/v1/client/treasure/signin").empty());
  EXPECT_EQ(gems(), 50);
}

TEST_F(SignIn, AReissueInCouponsIsTakenBeforeTheDayIsSent)
{
  announce(SignInClaim::kCoupon, 5);
  const int gold = game()->getGold(1);
  const char* const signInPath = "/vorn/v1/client/treasure/signin";
  const char* const couponPath = "/vorn/v1/client/coupon/pk/345";
  server.on(kSignInRoute, CannedReply{200, R"({"status":0})"});

  // The player says no to the fee: nothing is sent.
  prompter->confirmAnswer = false;
  EXPECT_EQ(claim(1, true), Outcome::NotPaid);
  EXPECT_TRUE(server.requests().empty());
  prompter->confirmAnswer = true;

  // The server refuses the change: the day stays unsigned.
  server.on(kCouponRoute, CannedReply{200, R"({"status":3})"});
  EXPECT_EQ(claim(1, true), Outcome::NotPaid);
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(server.requestsTo(signInPath).empty()) << "a refused fee signs nothing";
  EXPECT_EQ(game()->getGold(1), gold) << "unpaid, nothing granted";

  server.on(kCouponRoute, CannedReply{200, R"({"status":0,"data":40})"});
  EXPECT_EQ(claim(1, true), Outcome::Granted);
  EXPECT_EQ(game()->getGold(1), gold + 200);
  ASSERT_TRUE(allAnswered());
  std::vector<SeenRequest> all = server.requests();
  // The size of the list stands for "not found", so both checks below fail when a request is
  // missing.
  size_t signIn = all.size();
  size_t lastChange = all.size();
  // lastChange moves on only until the sign-in is met, and so ends on the last coupon change
  // before it. With change, change, sign-in, change it is index 1 and signIn is 2; the earlier
  // change belongs to the attempt that was refused.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].path == signInPath) signIn = i;
    if (all[i].path == couponPath && all[i].method == "POST" && signIn == all.size()) lastChange = i;
  }
  ASSERT_LT(signIn, all.size());
  ASSERT_LT(lastChange, signIn) << "the fee goes first";
  EXPECT_EQ(all[lastChange].body, R"({"change":-5})");

  // The fee is taken, the day then refused: the coupons come back.
  server.on(kSignInRoute, CannedReply{200, R"({"status":1})"});
  // The server's record grows over the whole test, so this marks where the requests of the next
  // claim begin.
  const size_t before = server.requests().size();
  EXPECT_EQ(claim(0, true), Outcome::Refused);
  ASSERT_TRUE(allAnswered());
  all = server.requests();
  std::vector<std::string> changes;
  for (size_t i = before; i < all.size(); ++i) {
    if (all[i].path == couponPath && all[i].method == "POST") changes.push_back(all[i].body);
  }
  // Taken once and given back once, in that order. Comparing the whole list also rules out a
  // second refund.
  EXPECT_EQ(changes, (std::vector<std::string>{R"({"change":-5})", R"({"change":5})"}));
  EXPECT_EQ(game()->getGold(1), gold + 200);

  // A currency that is neither of the two known ones is answered with an outcome of its own.
  announce("gold", 5);
  EXPECT_EQ(claim(1, true), Outcome::UnknownCurrency);
}

TEST_F(SignIn, NothingIsClaimedWithoutAnOpenSignInActivity)
{
  EXPECT_EQ(claim(0, false), Outcome::NoActivity);
  // An activity that ended one second before the current time, to tell "listed but over" from "not
  // listed".
  ActivityData late = activity(12, kActivitySignIn, kBegin, kNow - 1);
  // A reward is set, so the claim cannot fail for lack of one; the closed window has to be the
  // cause.
  late.signRewards[0] = {{93001, 1}};
  manager()->setActivities({late}, kNow);
  EXPECT_EQ(claim(0, false), Outcome::NoActivity);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
