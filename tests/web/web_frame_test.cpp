// The request frame: encoding, settings, offline play, time-outs, bad replies and the time listeners.
#include "WebFixture.h"
#include "TestServers.h"

#include "data/DataController.h"
#include "cocos2d/io/FileUtils.h"
#include "web/WebUtil.h"

using namespace web_test;

namespace {

// Keeps the outcomes in the order they came, so a test can check how often it was called as well
// as with what. Tests hand over the address of a local listener, and wait for its outcome or
// remove it before it goes out of scope.
struct TimeListener : HttpRequestTimeServerListener {
  void httpRequestTimeServerCallback(bool succeeded) override { results.push_back(succeeded); }
  std::vector<bool> results;
};

TEST(WebUtilTest, UrlEncodeKeepsUnreservedAndEncodesTheRestByteByByte)
{
  // A space becomes "+" and not "%20", while the tilde stays as it is. The two bytes of the UTF-8
  // letter each get an escape of their own, C3 then A9.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a b", "a+b"}, {"AZaz09-_.~", "AZaz09-_.~"}, {"A|B", "A%7CB"}, {"\xC3\xA9", "%C3%A9"}, {"", ""}, {"&=?/", "%26%3D%3F%2F"}};
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(WebUtil::UrlEncode(input), expected) << input;
  }
}

TEST(WebUtilTest, ServerLanguageTagsAndUnknownCodes)
{
  // Codes outside the table, here 20 and -1, fall back to "chi", the tag of code 1, and not to the
  // "eng" of code 0.
  const std::vector<std::pair<int, std::string>> cases = {{0, "eng"}, {1, "chi"}, {2, "cht"}, {10, "jap"}, {19, "bul"}, {20, "chi"}, {-1, "chi"}};
  for (const auto& [code, tag] : cases) {
    EXPECT_EQ(WebUtil::getServerLanguage(code), tag) << code;
  }
}

TEST(WebUtilTest, RequestSerialHasEightDigits)
{
  // One call shows only one serial, so the range is checked on fifty. A leading zero or a missing
  // digit would read as less than 10000000, and text that does not start with a number makes
  // std::stoi throw.
  for (int i = 0; i < 50; ++i) {
    const int serial = std::stoi(WebUtil::makeRequestSerial());
    EXPECT_GE(serial, 10000000);
    EXPECT_LE(serial, 99999999);
  }
}

TEST(WebSettingsTest, OnlyWebAddressesAreAccepted)
{
  // A missing closing slash is added and an existing one is not doubled. The scheme is matched in
  // either case but kept as written.
  EXPECT_EQ(WebSettings::normaliseBaseUrl("http://host:8001"), "http://host:8001/");
  EXPECT_EQ(WebSettings::normaliseBaseUrl("HTTPS://host/"), "HTTPS://host/");
  // Refusal is an empty string. A web scheme is not enough: an address without a host and one with
  // a space in the host are refused too.
  for (const char* bad : {"", "file:///etc/", "ftp://host/", "javascript:alert(1)", "http://", "http://a b/"}) {
    EXPECT_EQ(WebSettings::normaliseBaseUrl(bad), "") << bad;
  }
}

using WebFrameTest = WebFixture;

TEST_F(WebFrameTest, SettingsFileInTheWritableFolderIsReadAndTheEnvironmentWins)
{
  const std::string file = cocos2d::FileUtils::getInstance()->getWritablePath() + "WebServices.plist";
  cocos2d::ValueMap config;
  config["TIME_SERVER"] = cocos2d::Value("http://time.example:8181");
  // This scheme is not accepted, so the manage server counts as offline below although the file
  // names an address for it.
  config["MANAGE_SERVER"] = cocos2d::Value("gopher://manage.example/");
  config["LOGIN_SALT"] = cocos2d::Value("from-the-file");
  config["SIGNING_KEYS"] = cocos2d::Value(cocos2d::ValueVector{cocos2d::Value("k0"), cocos2d::Value("k1")});
  ASSERT_TRUE(cocos2d::FileUtils::getInstance()->writeToFile(config, file));
  goOffline();
  // The environment wins over the file, so the salt and the keys can be read from the file only
  // while their variables are unset.
  unsetenv("VORN_WEB_SIGNING_KEYS");
  unsetenv("VORN_WEB_LOGIN_SALT");
  WebSettings* settings = WebSettings::getInstance();
  settings->reload();
  EXPECT_EQ(settings->getBaseUrl(WebServer::Time), "http://time.example:8181/");
  EXPECT_FALSE(settings->isOnline(WebServer::Manage));
  EXPECT_FALSE(settings->isOnline(WebServer::Function));
  EXPECT_EQ(settings->getLoginSalt(), "from-the-file");
  EXPECT_EQ(settings->getSigningKey(1), "k1");
  EXPECT_EQ(settings->getSigningKey(2), "");
  EXPECT_EQ(settings->getTotalTimeout(), 60) << "the client's read time-out when nothing sets one";
  // The file still names time.example, so getting the test server's address after the second
  // reload shows that the variable took precedence.
  setenv("VORN_WEB_TIME_SERVER", server.baseUrl().c_str(), 1);
  settings->reload();
  EXPECT_EQ(settings->getBaseUrl(WebServer::Time), server.baseUrl());
}

TEST_F(WebFrameTest, OfflineRequestsFailWithoutBlocking)
{
  goOffline();
  TimeListener listener;
  // Starts as true, so the false checked below can only have been written by the callback.
  bool couponResult = true;
  int couponCalls = 0;
  web()->httpRequestTimeServer(&listener);
  web()->addCoupon(10, "", [&](bool ok) { couponResult = ok; ++couponCalls; }, nullptr);
  ASSERT_TRUE(stepUntil([&] { return listener.results.size() == 1 && couponCalls == 1; }));
  EXPECT_FALSE(listener.results[0]);
  EXPECT_FALSE(couponResult);
  EXPECT_FALSE(prompter->lockUp());
  EXPECT_TRUE(server.requests().empty());
}

// A redirect the transfer refuses fails the request, and the log says why beside the code.
TEST_F(WebFrameTest, ARefusedRedirectIsLoggedWithItsReason)
{
  network_test::LocalHttpServer redirecting;
  bool answered = false;
  bool ok = true;
  ::testing::internal::CaptureStdout();
  WebRequestFrame::fetch(redirecting.url("/redirect/file"), [&](const WebReply& reply) {
    answered = true;
    ok = reply.succeeded();
  });
  // The outcome is kept and asserted only after the capture has ended: a failing ASSERT leaves the
  // test at once and would leave standard output captured.
  const bool done = stepUntil([&] { return answered; });
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(done);
  EXPECT_FALSE(ok);
  EXPECT_NE(printed.find("  reason: redirect to a protocol other than http or https refused (code 302)"),
            std::string::npos)
      << printed;
}

TEST_F(WebFrameTest, ServerThatNeverAnswersEndsInFailureAndLiftsTheLockView)
{
  network_test::SilentServer silent;
  setenv("VORN_WEB_FUNCTION_SERVER", silent.url().c_str(), 1);
  // The server never answers, so this limit of one second is what ends the request.
  setenv("VORN_WEB_TOTAL_TIMEOUT", "1", 1);
  WebSettings::getInstance()->reload();
  int calls = 0;
  bool result = true;
  web()->addCoupon(5, "PAY01", [&](bool ok) { result = ok; ++calls; }, nullptr);
  // The lock view is up as soon as the call returns, before any reply, and must be down again
  // after the failure.
  EXPECT_TRUE(prompter->lockUp());
  ASSERT_TRUE(stepUntil([&] { return calls == 1; }));
  EXPECT_FALSE(result);
  EXPECT_FALSE(prompter->lockUp());
}

TEST_F(WebFrameTest, TimeReplyIsStoredAndReachesTheRegisteredListenerOnce)
{
  server.on("POST /MyTimeJSON_new/", CannedReply{200, R"({"time":{"nlong":"1700000000"}})"});
  TimeListener twice;
  TimeListener removed;
  web()->httpRequestTimeServer(&twice);
  web()->httpRequestTimeServer(&twice);
  web()->httpRequestTimeServer(&removed);
  web()->removeTimeServerListener(&removed);
  web()->httpRequestTimeServer(nullptr);
  // Four requests go out, since a removed or null listener does not stop its request. Only the
  // first two belong to a listener that is still registered, so two outcomes are expected.
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 4 && twice.results.size() == 2; }));
  // The two outcomes may be in while other replies are still out. Waiting for all of them lets a
  // surplus call show up in the checks below.
  ASSERT_TRUE(allAnswered());
  // One call per reply, although registered twice; the removed listener hears nothing.
  EXPECT_EQ(twice.results, (std::vector<bool>{true, true}));
  EXPECT_TRUE(removed.results.empty());
  EXPECT_EQ(web()->pendingTimeRequests(), 0u) << "every answered request forgets its listener";
  EXPECT_EQ(DataController::getNetworkTime(), 1700000000);
  EXPECT_GT(web()->getNetworkTimeLocalClock(), 0);
  EXPECT_EQ(server.requests()[0].body, "");
}

TEST_F(WebFrameTest, BadTimeRepliesTellTheListenerFalseAndStoreNothing)
{
  // Each reply is paired with the exact list of calls it should cause: {false} is one call
  // reporting failure, {} is no call. The 500 carries a well-formed time, so its code alone makes
  // it fail. The last body holds 2 << 20, or 2097152, digits.
  const std::vector<std::pair<CannedReply, std::vector<bool>>> cases = {
      {{500, R"({"time":{"nlong":"1700000000"}})"}, {false}},
      {{200, "{not json"}, {false}},
      {{200, "[1,2]"}, {false}},
      {{200, R"({"clock":1})"}, {false}},
      {{200, R"({"time":{"nlong":"soon"}})"}, {false}},
      {{200, R"({"time":{}})"}, {}},  // a time without "nlong" calls nobody
      {{200, R"({"time":{"nlong":")" + std::string(2 << 20, '1') + "\"}}"}, {false}},  // oversized
  };
  for (const auto& [reply, expected] : cases) {
    server.on("POST /MyTimeJSON_new/", reply);
    TimeListener listener;
    // The server's list grows over all the cases, so each one waits for a single request more than
    // before.
    const size_t before = server.requests().size();
    web()->httpRequestTimeServer(&listener);
    ASSERT_TRUE(stepUntil([&] { return server.requests().size() == before + 1; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(listener.results, expected) << reply.status << " " << reply.body.substr(0, 40);
    EXPECT_EQ(web()->pendingTimeRequests(), 0u) << "an answer that calls nobody forgets its listener too";
    // The listener lives for one pass of the loop, so it is taken out before it is destroyed, also
    // in the case where nobody was called.
    web()->removeTimeServerListener(&listener);
  }
  EXPECT_EQ(DataController::getNetworkTime(), 1400000000);
}

}  // namespace

// Replies nested past the depth limit are kept as text but never read as JSON, however deep; a
// reply within the limit reads as before.
TEST(WebReplyTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
  // Writes the opening text depth times, then the inner text, then the closing text depth times:
  // nested(2, "[", "]", "") gives "[[]]".
  const auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
      text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
      text += close;
    }
    return text;
  };
  struct Case {
    std::string body;
    bool readable;
  };
  // The outer object is a level itself. With limit - 1 arrays inside, the body is exactly at the
  // limit and is read; with limit arrays it is one level past and is refused.
  const int limit = WebReply::kMaxDepth;
  const std::vector<Case> cases = {
      {"{\"status\":1,\"data\":" + nested(limit - 1, "[", "]", "") + "}", true},
      {"{\"status\":1,\"data\":" + nested(limit, "[", "]", "") + "}", false},
      {nested(200000, "[", "]", ""), false},
      {std::string(200000, '['), false},
      {"{\"status\":1,\"d\":" + nested(100000, "{\"a\":", "}", "0") + "}", false},
      // Brackets inside strings are not nesting.
      {"{\"status\":1,\"data\":\"" + std::string(1000, '[') + "\\\"[\"}", true},
  };
  for (const Case& c : cases) {
    const WebReply reply = WebReply::of(true, 200, c.body);
    EXPECT_EQ(reply.object() != nullptr, c.readable) << c.body.substr(0, 60);
    // Without a readable object the status is -1, even where the body starts with "status":1.
    EXPECT_EQ(reply.status(), c.readable ? 1 : -1) << c.body.substr(0, 60);
    EXPECT_EQ(reply.body(), c.body);
  }
}
