// Coupons, server-side currencies and player values: bodies, signatures, dialogs and replies.
#include "WebFixture.h"

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/network/HttpClient.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <rapidjson/document.h>

using namespace web_test;

namespace {

// The server's side of the signature: the key picked by the second-to-last character.
std::string serverSign(const std::string& input, const std::string& chooser)
{
  // The cast keeps the index in 0..15 for bytes above 127 too. For the chooser "order-7Z" the
  // second-to-last character is '7', code 55, and 55 % 16 = 7 picks key 7. The chooser needs at
  // least two characters, or size() - 2 wraps around.
  return md5(input + testKey(static_cast<unsigned char>(chooser[chooser.size() - 2]) % 16));
}

// The document holds its own copy of the strings, so it may outlive the body. Parse errors are not
// reported here: the handlers index members straight away, so a body must be an object that has
// them.
rapidjson::Document parse(const std::string& body)
{
  rapidjson::Document document;
  document.Parse(body.c_str());
  return document;
}

// Records the coupon and gashapon events of a test in the order they are dispatched, next to the
// canned server and prompter of the base fixture. The tests compare the whole list, so an event
// too many fails them as well as a missing one.
class WebServerDataTest : public WebFixture {
 protected:
  void SetUp() override
  {
    WebFixture::SetUp();
    // The leading zeros do not reach the server: the tests below expect "42" both in the request
    // paths and in the signature input.
    DataController::setWebUserID("0042");
    events = cocos2d::Director::getInstance()->getEventDispatcher();
    for (const char* name : {WebRequestController::kSetCouponEvent, WebRequestController::kSetGashaponEvent}) {
      auto* listener = events->addCustomEventListener(name, [this, name](cocos2d::EventCustom* event) {
        // The number is copied while the event is dispatched. The pointer leads to the held
        // balance, so reading it later would give a newer value for an older event.
        announced.emplace_back(name, *static_cast<int*>(event->getUserData()));
      });
      // Kept by the test too: a case that resets the engine lets the dispatcher free its own.
      listener->retain();
      listeners.push_back(listener);
    }
  }
  void TearDown() override
  {
    // The listeners capture this fixture, so they leave the dispatcher before it goes. The
    // reference taken in SetUp keeps the pointers valid here even if the dispatcher has already
    // dropped its own.
    for (auto* listener : listeners) {
      events->removeEventListener(listener);
      listener->release();
    }
    WebFixture::TearDown();
  }

  cocos2d::EventDispatcher* events = nullptr;
  std::vector<cocos2d::EventListenerCustom*> listeners;
  // Event name and balance, oldest first.
  std::vector<std::pair<std::string, int>> announced;
};

// Follows one credit from the signed body to the two balance events, the change's own and that of
// the read after it.
TEST_F(WebServerDataTest, CouponCreditIsSignedAndTheBalanceIsAnnounced)
{
  server.on("POST /vorn/v1/client/coupon/pk/42", [](const SeenRequest& seen) {
    auto body = parse(seen.body);
    const std::string payId = body["payId"].GetString();
    // The signed text is user, change and pay id with nothing between them, here "4230order-7Z",
    // and the pay id also picks the key. The change is signed as its decimal text.
    const bool valid = body["sign"].GetString() == serverSign("42" + std::to_string(body["change"].GetInt()) + payId, payId);
    // A wrong signature gets a refusal, so it surfaces below as a false result instead of going
    // unnoticed inside the handler.
    return valid ? CannedReply{200, R"({"status":0,"data":130})"} : CannedReply{200, R"({"status":3})"};
  });
  // One more than the 130 of the change, so that the two announcements can be told apart.
  server.on("GET /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0,"data":131})"});
  std::vector<bool> results;
  std::vector<std::pair<int, int>> reported;
  web()->setCouponChangeHandler([&](int change, int held) { reported.emplace_back(change, held); });
  web()->addCoupon(30, "order-7Z", [&](bool ok) { results.push_back(ok); }, nullptr);
  // No step has run yet: the lock view has to be up by the time addCoupon() returns.
  EXPECT_TRUE(prompter->lockUp());
  ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(prompter->lockUp());
  EXPECT_TRUE(prompter->confirmations.empty());
  EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{"SET_COUPON_EVENT", 130}}));
  EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{30, 0}})) << "the change with the balance held before it";
  // The report read the balance from the server too: its answer is announced once more.
  ASSERT_TRUE(allAnswered());
  // The handler refers to a local of this test, so it is taken off before that local goes out of
  // scope.
  web()->setCouponChangeHandler(nullptr);
  EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{"SET_COUPON_EVENT", 130}, {"SET_COUPON_EVENT", 131}}));
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].target, "/vorn/v1/client/coupon/pk/42");
  // getCoupon() answers at once with the held balance and may send a read of its own, which is why
  // the requests are counted before it.
  EXPECT_EQ(web()->getCoupon(), 131);
  const SeenRequest sent = server.requests()[0];
  EXPECT_EQ(sent.contentType, "application/json; charset=utf-8");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // also fixes the order of the members. The sign's value is left out, as the handler has already
  // checked it.
  EXPECT_EQ(sent.body.rfind(R"({"change":30,"payId":"order-7Z","sign":")", 0), 0u) << sent.body;
}

// Listeners may keep the coupon event's pointer: it is the held balance itself, not a copy.
TEST_F(WebServerDataTest, CouponEventPointsAtTheHeldBalance)
{
  // The change brings 60 and the read that follows brings 61, so two events come with different
  // balances.
  server.on("POST /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0,"data":60})"});
  server.on("GET /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0,"data":61})"});
  std::vector<const int*> pointers;
  auto* keeper = events->addCustomEventListener(WebRequestController::kSetCouponEvent, [&](cocos2d::EventCustom* event) {
    pointers.push_back(static_cast<const int*>(event->getUserData()));
  });
  // Both callbacks may be null.
  web()->addCoupon(4, "", nullptr, nullptr);
  ASSERT_TRUE(stepUntil([&] { return pointers.size() == 2; }));
  ASSERT_TRUE(allAnswered());
  // This listener is not in the fixture's list and refers to a local vector, so the test removes
  // it itself.
  events->removeEventListener(keeper);
  const char* begin = reinterpret_cast<const char*>(web());
  for (const int* kept : pointers) {
    const char* at = reinterpret_cast<const char*>(kept);
    EXPECT_TRUE(at >= begin && at < begin + sizeof(WebRequestController)) << "the pointer is into the controller";
    // The first pointer came with the event for 60 and yet reads 61 here.
    EXPECT_EQ(*kept, 61) << "it reads the balance held now";
  }
  EXPECT_EQ(web()->getCoupon(), 61);
  ASSERT_TRUE(allAnswered());
}

// With no pay id the body is the bare change. A pay id of one character is sent but not signed,
// since the key is picked by a second-to-last character it does not have. The eight characters of
// "order-7Z" above do get a sign.
TEST_F(WebServerDataTest, CouponBodiesFollowThePayIdLength)
{
  server.on("POST /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0})"});
  int done = 0;
  web()->addCoupon(-5, "", [&](bool) { ++done; }, nullptr);
  web()->addCoupon(0, "P", [&](bool) { ++done; }, nullptr);
  ASSERT_TRUE(stepUntil([&] { return done == 2; }));
  std::vector<std::string> bodies;
  for (const SeenRequest& seen : server.requests()) bodies.push_back(seen.body);
  // Sorting makes the comparison independent of which request arrived first. '-' sorts before '0',
  // so the spending comes first.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"change":-5})", R"({"change":0,"payId":"P"})"}));
  EXPECT_EQ(prompter->confirmations.size(), 1u);  // only the spending asks
  EXPECT_TRUE(announced.empty());                  // no "data": the balance stays
}

TEST_F(WebServerDataTest, RefusedSpendingSendsNothingAndCancels)
{
  // With the confirmation refused, both kinds of spending have to stop before the lock view and
  // before any request. The cancel callback runs and the result callback does not.
  prompter->confirmAnswer = false;
  int cancels = 0;
  int results = 0;
  web()->addCoupon(-5, "", [&](bool) { ++results; }, [&] { ++cancels; });
  web()->addPlayerCurrency(-2, "GASHAPON", [&](bool) { ++results; }, [&] { ++cancels; });
  // Gives a request sent by mistake the chance to reach the server before the checks that expect
  // none.
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(prompter->lockShown, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebServerDataTest, RefusedOrBrokenChangesReportFailure)
{
  // A refusal shows its dialog and reports false; an object without an integer "status", no JSON
  // object or no answer reports false without one. The lock view goes in every case.
  struct Case {
    CannedReply reply;
    int tip;
    std::vector<bool> results;
  };
  // Reply, expected tip and expected results, where a tip of 0 means that no dialog is expected.
  // Several bodies carry "data" 99 without a valid success, to show that such a balance is not
  // taken over.
  const std::vector<Case> cases = {
      {{200, R"({"status":1,"data":99})"}, -700145, {false}},
      {{200, R"({"data":99})"}, 0, {false}},
      // A "status" that is no integer is no status: neither a success nor a refusal.
      {{200, R"({"status":"1","data":99})"}, 0, {false}},
      {{200, R"({"status":"0","data":99})"}, 0, {false}},
      {{200, "{\"status\":0,"}, 0, {false}},
      {{500, ""}, 0, {false}},
  };
  for (const auto& c : cases) {
    server.on("POST /vorn/v1/client/coupon/pk/42", c.reply);
    prompter->tips.clear();
    std::vector<bool> results;
    web()->addCoupon(3, "", [&](bool ok) { results.push_back(ok); }, nullptr);
    // Waits for the result or for the lock view to go, so a change that ends without a callback
    // reaches the comparison below instead of running into the time limit.
    ASSERT_TRUE(stepUntil([&] { return !results.empty() || !prompter->lockUp(); })) << c.reply.body;
    EXPECT_EQ(results, c.results) << c.reply.body;
    EXPECT_EQ(prompter->tips, c.tip ? std::vector<int>{c.tip} : std::vector<int>{}) << c.reply.body;
    EXPECT_FALSE(prompter->lockUp());
  }
  // Covers the whole loop: not one of the cases, with or without "data", announced a balance.
  EXPECT_TRUE(announced.empty());
  // The refusal's confirm opens the shop on its coupon tab.
  std::vector<int> opened;
  // The opener refers to a local vector, so it is reset right after use. The prompter still holds
  // the action offered with the refusal dialog of the first case, as the later cases show none.
  IapShopPresenter::setOpener([&opened](int tab, int, const IapShopPresenter::CloseCallback&) { opened.push_back(tab); });
  ASSERT_TRUE(prompter->offered);
  prompter->offered();
  IapShopPresenter::setOpener(nullptr);
  EXPECT_EQ(opened, std::vector<int>{IapShopPresenter::kCouponTab});
}

// Runs the gashapon currency through a success, replies with a text for a balance, and a refusal,
// then another currency name through a refusal. The steps share one cache, so the 17 set by the
// first has to survive the ones after it.
TEST_F(WebServerDataTest, CurrencyChangeCarriesItsSerialThroughTheConfirmation)
{
  AppDelegate::setResourceSearchPaths();  // the text tables
  LocalString::reset();
  std::string serial;
  server.on("POST /vorn/v1/client/player/currency/42", [&serial](const SeenRequest& seen) {
    auto body = parse(seen.body);
    // The caller passes no serial: the controller makes one for the change, and the test learns it
    // from the body.
    serial = body["payId"].GetString();
    // The signed text is user, currency name, amount, serial and reason. For this change it reads
    // "42GASHAPON-3", then the serial, then "test", and the serial picks the key.
    const std::string input = "42GASHAPON" + std::to_string(body["amount"].GetInt()) + serial + "test";
    const bool valid = body["sign"].GetString() == serverSign(input, serial) && std::string(body["reason"].GetString()) == "test";
    return valid ? CannedReply{200, R"({"status":0,"data":17})"} : CannedReply{200, R"({"status":2})"};
  });
  std::vector<bool> results;
  web()->addPlayerCurrency(-3, "GASHAPON", [&](bool ok) { results.push_back(ok); }, nullptr);
  ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(serial.size(), 8u);
  ASSERT_EQ(prompter->confirmations.size(), 1u);
  // The gacha-coin text with the amount spent, 3.
  const std::string format = LocalString::getLocalString("5010127");
  // The text serves as a format for one int below, so it must have its placeholder. This also
  // fails early if the text was not found.
  ASSERT_NE(format.find("%d"), std::string::npos);
  char expected[256];
  // The change is -3, but the player is shown the positive amount, 3.
  std::snprintf(expected, sizeof expected, format.c_str(), 3);
  EXPECT_EQ(prompter->confirmations[0], expected);
  EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{"SET_GASHAPON_EVENT", 17}}));
  EXPECT_EQ(web()->getPlayerCurrency("GASHAPON"), 17);
  // The read of the balance names its currency in the query, while the user stays in the path.
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 2; }));
  EXPECT_EQ(server.requests()[1].target, "/vorn/v1/client/player/currency/42?name=GASHAPON");

  // A balance that comes as a text is no balance: the change still succeeds, the cache and the
  // events stay as they were, for the changes and the reads alike.
  ASSERT_TRUE(allAnswered());
  // Cleared only after the outstanding answers are in, so that a late event from the first part
  // cannot land in the list checked below.
  announced.clear();
  server.on("POST /vorn/v1/client/player/currency/42", CannedReply{200, R"({"status":0,"data":"25"})"});
  server.on("GET /vorn/v1/client/player/currency/42", CannedReply{200, R"({"status":0,"data":"26"})"});
  server.on("POST /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0,"data":"27"})"});
  server.on("GET /vorn/v1/client/coupon/pk/42", CannedReply{200, R"({"status":0,"data":"28"})"});
  // Read after the text replies are in place, so a request caused by this call cannot change the
  // balance it is compared with later.
  const int coupons = web()->getCoupon();
  results.clear();
  web()->addPlayerCurrency(2, "GASHAPON", [&](bool ok) { results.push_back(ok); }, nullptr);
  web()->addCoupon(2, "", [&](bool ok) { results.push_back(ok); }, nullptr);
  // Called for the read it sends, not for its value: the GET reply with a text has to be ignored
  // as well.
  web()->getPlayerCurrency("GASHAPON");
  ASSERT_TRUE(stepUntil([&] { return results.size() == 2; }));
  // The two results come from the changes alone, and the reads may still be under way at that
  // point.
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_TRUE(announced.empty());
  // Neither the 25 of the change nor the 26 of the read was taken over.
  EXPECT_EQ(web()->getPlayerCurrency("GASHAPON"), 17);
  EXPECT_EQ(web()->getCoupon(), coupons);
  ASSERT_TRUE(allAnswered());

  // A refused gacha-coin change tells the player there are not enough of them.
  server.on("POST /vorn/v1/client/player/currency/42", CannedReply{200, R"({"status":5,"data":40})"});
  results.clear();
  web()->addPlayerCurrency(-1, "GASHAPON", [&](bool ok) { results.push_back(ok); }, nullptr);
  ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(prompter->tips, std::vector<int>{5192206});
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(web()->getPlayerCurrency("GASHAPON"), 17) << "a refusal keeps the cache";
  ASSERT_TRUE(allAnswered());
  prompter->tips.clear();

  // Other names confirm with an empty message and a refusal shows an empty tip.
  server.on("POST /vorn/v1/client/player/currency/42", CannedReply{200, R"({"status":5})"});
  results.clear();
  web()->addPlayerCurrency(-1, "OTHER", [&](bool ok) { results.push_back(ok); }, nullptr);
  ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
  // The list still holds the confirmation of the earlier spendings, so only the last entry is
  // looked at.
  EXPECT_EQ(prompter->confirmations.back(), "");
  // A dialog with text id 0 was shown, which differs from an empty list, where no dialog appeared.
  EXPECT_EQ(prompter->tips, std::vector<int>{0});
  EXPECT_EQ(results, std::vector<bool>{false});
  LocalString::reset();
}

// Covers a signed store, lists that do not pair up, and a refusal. The callback counter runs
// through all three and has to stay at 1.
TEST_F(WebServerDataTest, PlayerValueWriteSignsEveryPairInOrder)
{
  server.on("POST /vorn/v1/client/player/value/42", [](const SeenRequest& seen) {
    auto body = parse(seen.body);
    const std::string serial = body["serial"].GetString();
    // The signed text is each key followed by its value, then user, serial and reason: "A1B242",
    // the serial, "test". Other than for a currency change, the pairs come before the user.
    const bool valid = body["sign"].GetString() == serverSign("A1B2" + std::string("42") + serial + "test", serial);
    return valid ? CannedReply{200, R"({"status":0,"data":{}})"} : CannedReply{200, R"({"status":9})"};
  });
  int done = 0;
  // The empty part between the two bars is dropped, which leaves the keys A and B for the values 1
  // and 2.
  web()->setPlayerKeyValue("A||B", "1|2", [&] { ++done; });
  ASSERT_TRUE(stepUntil([&] { return done == 1; }));
  const std::string body = server.requests()[0].body;
  EXPECT_EQ(body.rfind(R"({"reason":"test","values":{"A":"1","B":"2"},"serial":")", 0), 0u) << body;
  EXPECT_FALSE(prompter->lockUp());
  EXPECT_TRUE(prompter->tips.empty());

  // Two keys and one value do not pair up, so nothing is sent and the callback stays silent.
  web()->setPlayerKeyValue("A|B", "1", [&] { ++done; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(server.requests().size(), 1u);
  // One removal belongs to the store that succeeded and one to this call: the lock view has to go
  // even when no request is made.
  EXPECT_EQ(prompter->lockRemoved, 2);

  // A refused store shows the "700053" dialog and never calls back.
  server.on("POST /vorn/v1/client/player/value/42", CannedReply{200, R"({"status":3,"data":{}})"});
  web()->setPlayerKeyValue("A", "1", [&] { ++done; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(prompter->tips, std::vector<int>{700053});
  EXPECT_FALSE(prompter->lockUp());
}

// Of the three keys asked for, one comes back. MISSING is not in the reply, the time is there as a
// number, and OTHER is in the reply but was not asked for.
TEST_F(WebServerDataTest, PlayerValueReadEncodesTheKeysAndReturnsOnlyThoseFound)
{
  server.on("GET /vorn/v1/client/player/value/42",
            CannedReply{200, R"({"status":0,"data":{"GHOST_DUPLICATE_NUM":"3","OTHER":"x","GHOST_DUPLICATE_TIME":1700000000}})"});
  std::vector<std::map<std::string, std::string>> results;
  web()->getPlayerKeyValue("GHOST_DUPLICATE_NUM|GHOST_DUPLICATE_TIME|MISSING",
                           [&](std::map<std::string, std::string> values) { results.push_back(values); });
  ASSERT_TRUE(stepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(server.requests()[0].target,
            "/vorn/v1/client/player/value/42?key=GHOST_DUPLICATE_NUM%7CGHOST_DUPLICATE_TIME%7CMISSING");
  EXPECT_EQ(results[0], (std::map<std::string, std::string>{{"GHOST_DUPLICATE_NUM", "3"}})) << "a number is no text value";

  server.on("GET /vorn/v1/client/player/value/42", CannedReply{200, R"({"status":4})"});
  web()->getPlayerKeyValue("A", [&](std::map<std::string, std::string> values) { results.push_back(values); });
  // A refusal does not call back, so the dialog is what the test can wait for. The result count
  // below then still is 1, from the first read.
  ASSERT_TRUE(stepUntil([&] { return !prompter->tips.empty(); }));
  EXPECT_EQ(prompter->tips, std::vector<int>{700053});
  EXPECT_EQ(results.size(), 1u);

  // "data" that is no object still answers, with an empty map; no "status" or no "data" answers nothing.
  struct Case {
    const char* body;
    bool answered;
  };
  // Both answered cases have an integer "status" of 0 and a "data" member of the wrong type. The
  // other two lack one of these members.
  for (const Case& c : {Case{R"({"status":0,"data":7})", true}, Case{R"({"status":0,"data":"A"})", true},
                        Case{R"({"data":{"A":"1"}})", false}, Case{R"({"status":0})", false}}) {
    server.on("GET /vorn/v1/client/player/value/42", CannedReply{200, c.body});
    results.clear();
    web()->getPlayerKeyValue("A", [&](std::map<std::string, std::string> values) { results.push_back(values); });
    ASSERT_TRUE(allAnswered());
    ASSERT_EQ(results.size(), c.answered ? 1u : 0u) << c.body;
    if (c.answered) {
      EXPECT_TRUE(results[0].empty()) << c.body;
    }
    // The tips are not cleared in this loop, so the single entry is the one from the refusal
    // above.
    EXPECT_EQ(prompter->tips, std::vector<int>{700053}) << "no further dialog: " << c.body;
  }
  server.on("POST /vorn/v1/client/player/value/42", CannedReply{200, R"({"data":{}})"});
  int stored = 0;
  web()->setPlayerKeyValue("A", "1", [&] { ++stored; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(prompter->tips, std::vector<int>{700053}) << "a store reply without \"status\" shows no dialog";
}

// The client's connect time-out is set before each send: 30 s for the six coupon, currency and
// player-value requests, 10 s for the others.
TEST_F(WebServerDataTest, ServerDataRequestsWaitThirtySecondsToConnectAndTheOthersTen)
{
  const cocos2d::network::HttpClient* client = cocos2d::network::HttpClient::getInstance();
  // Calls of 30 and 10 seconds take turns, because the client is shared and keeps its last
  // setting: a request that failed to set its own time-out would show that of the call before it.
  // Both amounts are positive, so no confirmation is involved.
  const std::vector<std::pair<std::function<void()>, int>> cases = {
      {[this] { web()->addCoupon(5, "", nullptr, nullptr); }, 30},
      {[this] { web()->httpRequestMailData(); }, 10},
      {[this] { web()->getCoupon(); }, 30},
      {[this] { web()->httpRequestTimeServer(nullptr); }, 10},
      {[this] { web()->addPlayerCurrency(5, "GASHAPON", nullptr, nullptr); }, 30},
      {[this] { web()->httpRequestMainProfile(); }, 10},
      {[this] { web()->getPlayerCurrency("GASHAPON"); }, 30},
      {[this] { web()->httpRequestActivity(nullptr); }, 10},
      {[this] { web()->setPlayerKeyValue("A", "1", nullptr); }, 30},
      {[this] { web()->httpRequestAnnouncement(); }, 10},
      {[this] { web()->getPlayerKeyValue("A", nullptr); }, 30},
      {[this] { web()->httpRequestIAPfile(); }, 10},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].first();
    // Read straight after the call, before any step, so the time-out must already have been set by
    // then.
    EXPECT_EQ(client->getTimeoutForConnect(), cases[i].second) << "case " << i;
  }
  ASSERT_TRUE(allAnswered());
}

// The game's own prompter: the lock view sits on the running scene while a signed change is under
// way, on every outcome it goes, and a second request replaces rather than stacks it.
TEST_F(WebServerDataTest, SignedChangesShowTheGameLockViewUntilAnswered)
{
  cocos2d::testing::TestDriver driver;
  // The lock view is looked for among the children of the running scene, so one has to be running
  // first.
  driver.runWithScene(cocos2d::Scene::create());
  // Null takes the test's prompter away and leaves the game's own in charge.
  web()->setPrompter(nullptr);
  auto lockViews = [] {
    int count = 0;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      // The comparison adds 1 for a match and 0 otherwise. Only direct children of the scene are
      // counted.
      count += child->getName() == "LockViewLayer";
    }
    return count;
  };
  // One success and one failed answer, as both endings have to take the view down.
  for (const CannedReply& reply : {CannedReply{200, R"({"status":0,"data":7})"}, CannedReply{500, "{}"}}) {
    server.on("POST /vorn/v1/client/coupon/pk/42", reply);
    web()->addCoupon(5, "", nullptr, nullptr);
    EXPECT_EQ(lockViews(), 1) << reply.status;
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(lockViews(), 0) << reply.status;
  }
  GameController* game = GameController::getInstance();
  // Two shows followed by a single removal: if they stacked, one view would be left on the scene.
  game->showLockView(true, true);
  game->showLockView(false, false);
  EXPECT_EQ(lockViews(), 1);
  game->removeLockView();
  EXPECT_EQ(lockViews(), 0);
  EXPECT_FALSE(game->isLockViewShown());
}

}  // namespace
