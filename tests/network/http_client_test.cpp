/*
 * Runs the game's HTTP client against servers inside the test process and checks what its
 * callbacks receive. A test builds a request whose callback copies the response into a Reply,
 * sends it, and then steps the Director, because replies are delivered on the main thread during
 * frames. The servers echo or count what reached them, so a test can check the network side too.
 * The client is a process-wide singleton, so time-outs and limits set by one test stay in force
 * until the fixture destroys it. A Reply has to outlive each frame in which its callback might
 * run.
 */
#include "TestServers.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/network/HttpClient.h"
#include "cocos2d/network/HttpTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

USING_NS_CC;
using network::HttpClient;
using network::HttpRequest;
using network::HttpResponse;
using network_test::LocalHttpServer;
using network_test::RefusingPort;
using network_test::SilentServer;

namespace {

using namespace std::chrono_literals;

// What a callback saw, copied out of the response.
struct Reply {
  // A count rather than a flag, so that a reply delivered twice shows up as 2.
  int calls = 0;
  bool succeed = false;
  // Starts at -1 so that a callback that never ran differs from a transfer without a response,
  // which reports 0.
  long code = -1;
  std::string body;
  std::string header;
  std::string error;
  std::string tag;
  std::thread::id thread;
};

void record(Reply& reply, HttpResponse* response)
{
  ++reply.calls;
  reply.succeed = response->isSucceed();
  reply.code = response->getResponseCode();
  reply.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
  reply.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
  reply.error = response->getErrorBuffer();
  reply.tag = response->getHttpRequest()->getTag();
  reply.thread = std::this_thread::get_id();
}

// The caller owns the one reference it gets back and must release it. The callback holds a
// reference to the caller's Reply, not a copy, so the Reply must still exist when the callback
// runs.
HttpRequest* newRequest(HttpRequest::Type type, const std::string& url, Reply& reply)
{
  auto* request = new HttpRequest();
  request->setRequestType(type);
  request->setUrl(url);
  request->setResponseCallback([&reply](HttpClient*, HttpResponse* response) { record(reply, response); });
  return request;
}

// Runs frames headless until the condition holds or ten seconds pass.
bool stepUntil(const std::function<bool()>& condition)
{
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    // The pause leaves the client's worker threads time to run; without it the loop would spin
    // through frames on a full core.
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Sends the request the way the game does (send, then release) and waits for its reply.
Reply roundTrip(HttpRequest::Type type, const std::string& url, const std::string& body = "")
{
  Reply reply;
  HttpRequest* request = newRequest(type, url, reply);
  // The length is passed apart from the pointer, so bytes after a NUL are sent too; an empty body
  // has length 0.
  request->setRequestData(body.data(), body.size());
  HttpClient::getInstance()->send(request);
  // Gives up the test's own reference. The client holds one of its own until the reply is
  // delivered, so the request stays alive.
  request->release();
  EXPECT_TRUE(stepUntil([&] { return reply.calls > 0; })) << url;
  return reply;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void TearDown() override
  {
    // The client goes first, while the Director that runs its deliveries still exists, and with it
    // go the settings and undelivered replies of the test.
    HttpClient::destroyInstance();
    Director::destroyInstance();
  }
};

TEST_F(HttpClientTest, GetDeliversCodeBodyHeadersAndTagOnTheMainThread)
{
  LocalHttpServer server;
  Reply reply;
  HttpRequest* request = newRequest(HttpRequest::Type::GET, server.url("/echo"), reply);
  request->setTag("profile");
  request->setHeaders({"Authorization: Bearer token-1", "Content-Type: application/json; charset=utf-8"});
  HttpClient::getInstance()->send(request);
  request->release();

  ASSERT_TRUE(stepUntil([&] { return reply.calls > 0; }));
  EXPECT_EQ(reply.calls, 1);
  EXPECT_TRUE(reply.succeed);
  EXPECT_EQ(reply.code, 200);
  EXPECT_EQ(reply.tag, "profile");
  EXPECT_EQ(reply.error, "");
  EXPECT_NE(reply.header.find("X-Method: GET"), std::string::npos) << reply.header;
  EXPECT_NE(reply.header.find("X-Authorization: Bearer token-1"), std::string::npos) << reply.header;
  // The callback has to run on the thread that steps the Director, not on the one that made the
  // transfer.
  EXPECT_EQ(reply.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, BodiesReachTheServerWithTheirMethod)
{
  LocalHttpServer server;
  // Fourteen bytes: 7 of JSON, a NUL, 0xff and the 5 of " tail". The explicit length keeps the NUL
  // from ending the string, so the test shows that bodies are sent as bytes, not as text.
  const std::string body("{\"a\":1}\0\xff tail", 14);
  const struct {
    HttpRequest::Type type;
    const char* method;
    std::string body;
  } cases[] = {
      {HttpRequest::Type::POST, "POST", body},
      {HttpRequest::Type::POST, "POST", ""},
      {HttpRequest::Type::PUT, "PUT", body},
      {HttpRequest::Type::DELETE, "DELETE", ""},
  };
  for (const auto& c : cases) {
    const Reply reply = roundTrip(c.type, server.url("/echo"), c.body);
    EXPECT_TRUE(reply.succeed) << c.method << ": " << reply.error;
    EXPECT_EQ(reply.body, c.body) << c.method;
    EXPECT_NE(reply.header.find(std::string("X-Method: ") + c.method), std::string::npos) << reply.header;
  }
}

// As in the stock curl client, only a 2xx reply succeeds; the others keep their code and body.
TEST_F(HttpClientTest, OnlyTwoHundredCodesSucceed)
{
  LocalHttpServer server;
  const struct {
    const char* path;
    bool succeed;
    long code;
    const char* body;
  } cases[] = {
      {"/status/200", true, 200, "status 200"},
      {"/status/201", true, 201, "status 201"},
      {"/status/404", false, 404, "status 404"},
      {"/status/500", false, 500, "status 500"},
      {"/redirect/echo", true, 200, ""},
  };
  for (const auto& c : cases) {
    const Reply reply = roundTrip(HttpRequest::Type::GET, server.url(c.path));
    EXPECT_EQ(reply.succeed, c.succeed) << c.path;
    EXPECT_EQ(reply.code, c.code) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
    // A reply outside 2xx needs an error text although the transfer itself ended normally; a
    // successful one must leave the text empty.
    EXPECT_EQ(reply.error.empty(), c.succeed) << c.path << ": " << reply.error;
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken)
{
  LocalHttpServer server;
  const struct {
    HttpRequest::Type type;
    std::string url;
  } cases[] = {
      {HttpRequest::Type::GET, "file:///etc/hostname"},
      {HttpRequest::Type::POST, "file:///etc/hostname"},
      // Other schemes aimed at the HTTP server, which would answer them.
      {HttpRequest::Type::GET, "gopher" + server.url("/echo").substr(4)},
      {HttpRequest::Type::GET, "dict" + server.url("/word").substr(4)},
      {HttpRequest::Type::GET, server.url("/redirect/file")},
      {HttpRequest::Type::UNKNOWN, server.url("/echo")},
  };
  for (const auto& c : cases) {
    const Reply reply = roundTrip(c.type, c.url);
    EXPECT_FALSE(reply.succeed) << c.url;
    EXPECT_NE(reply.error, "") << c.url;
    EXPECT_EQ(reply.body, "") << c.url;
  }
}

TEST_F(HttpClientTest, UnansweredRequestEndsAtTheReadTimeout)
{
  SilentServer server;
  HttpClient::getInstance()->setTimeoutForRead(1);
  const Reply reply = roundTrip(HttpRequest::Type::GET, server.url());
  EXPECT_EQ(reply.calls, 1);
  EXPECT_FALSE(reply.succeed);
  // No status line ever arrived, so the code is 0 and not an HTTP status.
  EXPECT_EQ(reply.code, 0);
  EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
}

// With no limit on the whole transfer, an idle time-out still ends a reply that stops coming.
TEST_F(HttpClientTest, AnIdleTimeoutEndsATransferWithoutAWholeLimit)
{
  SilentServer server;
  auto* request = new HttpRequest();
  request->setRequestType(HttpRequest::Type::GET);
  request->setUrl(server.url());
  // The transfer is driven directly on this thread, without the client or any frames, so both
  // limits can be set by hand.
  cocos2d::network::HttpTransfer::Settings settings;
  // 0 switches off the limit on the whole transfer; otherwise it could end the transfer first and
  // hide the idle limit.
  settings.readTimeout = 0;
  settings.idleTimeout = 1;
  cocos2d::network::HttpTransfer transfer(*request, settings);
  request->release();
  std::atomic<bool> abort{false};
  std::atomic<bool> ended{false};
  std::thread guard([&] {
    // Only a hang reaches this bound; the transfer is then stopped so the test can report it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    abort = true;
  });
  transfer.perform(abort);
  ended = true;
  const bool aborted = abort.load();
  guard.join();
  EXPECT_FALSE(aborted) << "the transfer hung until stopped";
  EXPECT_FALSE(transfer.succeeded());
  EXPECT_NE(transfer.error().find("too slow"), std::string::npos) << transfer.error();
}

TEST_F(HttpClientTest, ARequestsOwnTimeoutReplacesTheClients)
{
  SilentServer server;
  // Sixty seconds is longer than stepUntil() waits, so the test can pass only if the request's own
  // second counts.
  HttpClient::getInstance()->setTimeoutForRead(60);
  Reply reply;
  HttpRequest* request = newRequest(HttpRequest::Type::GET, server.url(), reply);
  request->setTimeout(1);
  HttpClient::getInstance()->send(request);
  request->release();
  ASSERT_TRUE(stepUntil([&] { return reply.calls > 0; })) << "the request's 1 s, not the client's 60 s";
  EXPECT_FALSE(reply.succeed);
  EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithAnErrorText)
{
  // The port is bound for the whole test, so no other process can start listening there and
  // answer.
  RefusingPort port;
  const Reply reply = roundTrip(HttpRequest::Type::GET, port.url());
  EXPECT_FALSE(reply.succeed);
  EXPECT_EQ(reply.code, 0);
  EXPECT_NE(reply.error, "");
}

TEST_F(HttpClientTest, CallbackReplacedAfterSendReceivesTheReply)
{
  LocalHttpServer server;
  Reply first;
  Reply second;
  HttpRequest* request = newRequest(HttpRequest::Type::GET, server.url("/echo"), first);
  HttpClient::getInstance()->send(request);
  // No frame has run since send(), so the first callback cannot have been called yet. The reply
  // must look up the callback at delivery, not keep the one from the time of sending.
  request->setResponseCallback([&second](HttpClient*, HttpResponse* response) { record(second, response); });
  request->release();

  ASSERT_TRUE(stepUntil([&] { return second.calls > 0; }));
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.code, 200);
}

// A reference-counted callback target. It writes its destruction to a flag outside itself, which
// can still be read once the object is gone.
class Receiver : public Ref {
 public:
  Receiver(Reply& reply, bool& destroyed) : _reply(reply), _destroyed(destroyed) {}
  ~Receiver() override { _destroyed = true; }
  void onReply(HttpClient*, HttpResponse* response) { record(_reply, response); }

 private:
  Reply& _reply;
  bool& _destroyed;
};

TEST_F(HttpClientTest, TargetSelectorCallbackKeepsItsTargetUntilTheRequestGoes)
{
  LocalHttpServer server;
  Reply reply;
  bool destroyed = false;
  auto* receiver = new Receiver(reply, destroyed);
  auto* request = new HttpRequest();
  request->setRequestType(HttpRequest::Type::GET);
  request->setUrl(server.url("/echo"));
  request->setResponseCallback(receiver, httpresponse_selector(Receiver::onReply));
  // From here only the request keeps the receiver alive. If setting the callback did not retain
  // it, the receiver would be gone before the reply.
  receiver->release();
  HttpClient::getInstance()->send(request);
  request->release();

  ASSERT_TRUE(stepUntil([&] { return reply.calls > 0; }));
  EXPECT_EQ(reply.code, 200);
  // Delivery released the last reference to the request, and the request released its target with
  // it, all within the frame that delivered the reply.
  EXPECT_TRUE(destroyed);
}

TEST_F(HttpClientTest, SendImmediateRunsBesideABusyWorker)
{
  LocalHttpServer server;
  SilentServer silent;
  Reply stalled;
  HttpRequest* blocker = newRequest(HttpRequest::Type::GET, silent.url(), stalled);
  HttpClient::getInstance()->send(blocker);
  blocker->release();
  // Waits until the stalled request is really connected; sending the second one earlier could test
  // an idle client.
  ASSERT_TRUE(silent.waitForConnection());

  Reply reply;
  HttpRequest* request = newRequest(HttpRequest::Type::GET, server.url("/status/200"), reply);
  HttpClient::getInstance()->sendImmediate(request);
  request->release();
  ASSERT_TRUE(stepUntil([&] { return reply.calls > 0; }));
  EXPECT_EQ(reply.code, 200);
  EXPECT_EQ(reply.thread, std::this_thread::get_id());
  // The stalled request is still open when the test body ends. No frame runs after that, and
  // TearDown() drops it undelivered, so its callback never touches the vanished Reply.
  EXPECT_EQ(stalled.calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsUndeliveredRequestsPromptly)
{
  SilentServer silent;
  LocalHttpServer server;
  Reply inFlight;
  Reply queued;
  Reply immediate;
  // The test keeps its own references this time, so it can read the counts after the client has
  // gone.
  HttpRequest* requests[] = {
      newRequest(HttpRequest::Type::GET, silent.url(), inFlight),
      newRequest(HttpRequest::Type::GET, server.url("/echo"), queued),
      newRequest(HttpRequest::Type::GET, silent.url(), immediate),
  };
  HttpClient::getInstance()->send(requests[0]);
  HttpClient::getInstance()->send(requests[1]);
  HttpClient::getInstance()->sendImmediate(requests[2]);
  ASSERT_TRUE(silent.waitForConnection());

  // Transfers in flight are cut short, well before their 60 s read time-out.
  const auto start = std::chrono::steady_clock::now();
  // No frame has run since the sends, so even a transfer that has ended by now is still
  // undelivered and must be dropped as well.
  HttpClient::destroyInstance();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);

  for (int frame = 0; frame < 5; ++frame) {
    Director::getInstance()->mainLoop(1.0f / 60.0f);
  }
  EXPECT_EQ(inFlight.calls + queued.calls + immediate.calls, 0);
  for (HttpRequest* request : requests) {
    // A count of 1 is the test's own reference: the client has given back what it held, and the
    // release below frees the request.
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
  }
}

TEST_F(HttpClientTest, CookiesCarryOverBetweenRequests)
{
  LocalHttpServer server;
  HttpClient::getInstance()->enableCookies(nullptr);
  EXPECT_EQ(HttpClient::getInstance()->getCookieFilename(),
            FileUtils::getInstance()->getWritablePath() + "cookieFile.txt");
  ASSERT_TRUE(roundTrip(HttpRequest::Type::GET, server.url("/cookie/set")).succeed);
  // A second, separate request: the cookie can come only from what the client kept of the first
  // reply.
  EXPECT_EQ(roundTrip(HttpRequest::Type::GET, server.url("/cookie/get")).body, "session=abc");
}

}  // namespace

// A hostile server cannot make the client hold more than the limit: the transfer stops as the
// body arrives (chunked) or before it (a declared length), and the reply fails as too large.
TEST_F(HttpClientTest, ARepliesPastTheSizeLimitStopsArrivingAndFails)
{
  // 1 MiB, or 1048576 bytes, against a body of 512 MiB. A body of exactly the limit passes and one
  // byte more fails.
  constexpr size_t kLimit = 1u << 20;
  constexpr size_t kHuge = 512u << 20;
  struct Case {
    const char* path;
    size_t bytes;
    bool tooLarge;
  };
  const Case cases[] = {
      {"/stream/", kHuge, true},
      {"/sized/", kHuge, true},
      {"/stream/", kLimit, false},
      {"/sized/", kLimit + 1, true},
  };
  for (const Case& c : cases) {
    LocalHttpServer server;
    HttpClient::getInstance()->setMaxResponseSize(kLimit);
    const Reply reply = roundTrip(HttpRequest::Type::GET, server.url(c.path + std::to_string(c.bytes)));
    const std::string what = c.path + std::to_string(c.bytes);
    EXPECT_EQ(reply.succeed, !c.tooLarge) << what;
    EXPECT_LE(reply.body.size(), kLimit) << what;
    if (c.tooLarge) {
      EXPECT_NE(reply.error.find("larger than"), std::string::npos) << what << ": " << reply.error;
      // What left the server is bounded by the limit and the socket buffers, far below the body.
      EXPECT_LT(server.bytesSent(), 32u << 20) << what;
    } else {
      EXPECT_EQ(reply.body.size(), c.bytes) << what;
    }
  }
}

TEST_F(HttpClientTest, ARedirectLoopEndsAfterTheRedirectLimit)
{
  LocalHttpServer server;
  HttpClient::getInstance()->setMaxRedirects(3);
  const Reply reply = roundTrip(HttpRequest::Type::GET, server.url("/redirect/loop"));
  EXPECT_FALSE(reply.succeed);
  EXPECT_NE(reply.error, "");
  // The first request and three redirects.
  EXPECT_EQ(server.requestCount(), 4);
}

// A client that trusts the test server's certificate follows a redirect from https to https, and
// never one from https to http: the plain server is not asked.
TEST_F(HttpClientTest, ARedirectFromHttpsToHttpIsRefused)
{
  const std::string certificate = FileUtils::getInstance()->getWritablePath() + "https_test_cert.pem";
  network_test::LocalHttpsServer secure(certificate);
  LocalHttpServer plain;
  // The certificate is self-signed, so its own file serves as the trusted authority; without this
  // call the https requests would fail before any redirect.
  HttpClient::getInstance()->setSSLVerification(certificate);

  const Reply followed = roundTrip(HttpRequest::Type::GET, secure.url("/to-https"));
  EXPECT_TRUE(followed.succeed) << followed.error;
  EXPECT_EQ(followed.body, "ok");
  EXPECT_EQ(secure.requestCount(), 2);

  secure.redirectTo(plain.url("/echo"));
  const Reply refused = roundTrip(HttpRequest::Type::GET, secure.url("/to"));
  EXPECT_FALSE(refused.succeed);
  EXPECT_NE(refused.error, "");
  // The secure server did answer /to, its third request; the client refused the next hop.
  EXPECT_EQ(secure.requestCount(), 3);
  EXPECT_EQ(plain.requestCount(), 0) << "the http server was reached from an https request";
  std::remove(certificate.c_str());
}

// Every hop of a chain is checked, not only the first address: once the chain has been on https
// it never goes back to http, and the http server is asked only for the first hop.
TEST_F(HttpClientTest, AChainThroughHttpsNeverGoesBackToHttp)
{
  const std::string certificate = FileUtils::getInstance()->getWritablePath() + "https_chain_cert.pem";
  network_test::LocalHttpsServer secure(certificate);
  LocalHttpServer plain;
  HttpClient::getInstance()->setSSLVerification(certificate);

  // Builds the chain plain /to, secure /to, plain /echo. The second step is allowed and the third
  // is the one to refuse.
  plain.redirectTo(secure.url("/to"));
  secure.redirectTo(plain.url("/echo"));
  const Reply refused = roundTrip(HttpRequest::Type::GET, plain.url("/to"));
  EXPECT_FALSE(refused.succeed);
  EXPECT_NE(refused.error.find("https to http"), std::string::npos) << refused.error;
  EXPECT_EQ(refused.body, "");
  EXPECT_EQ(secure.requestCount(), 1);
  EXPECT_EQ(plain.requestCount(), 1) << "only the first hop may be plain http";

  // http to https is allowed, and https to https after it.
  plain.redirectTo(secure.url("/to-https"));
  const Reply followed = roundTrip(HttpRequest::Type::GET, plain.url("/to"));
  EXPECT_TRUE(followed.succeed) << followed.error;
  EXPECT_EQ(followed.body, "ok");
  std::remove(certificate.c_str());
}

// At most five redirects are followed by default: a chain of five arrives, one of six stops
// after the first request and five redirects.
TEST_F(HttpClientTest, FiveRedirectsAreFollowedAndASixthIsNot)
{
  const struct {
    int hops;
    bool arrives;
  } cases[] = {{0, true}, {5, true}, {6, false}};
  for (const auto& c : cases) {
    LocalHttpServer server;
    const Reply reply = roundTrip(HttpRequest::Type::GET, server.url("/hops/" + std::to_string(c.hops)));
    EXPECT_EQ(reply.succeed, c.arrives) << c.hops << ": " << reply.error;
    EXPECT_EQ(reply.body, c.arrives ? "arrived" : "") << c.hops;
    // For 6 hops, min(6, 5) + 1 = 6 requests: /hops/6 down to /hops/1, whose redirect is not
    // followed. For 5 hops it is also 6, ending at /hops/0.
    EXPECT_EQ(server.requestCount(), std::min(c.hops, 5) + 1) << c.hops;
  }
}

// A redirected POST goes on as a GET after 301, 302 and 303, and as the same POST with its body
// after 307 and 308.
TEST_F(HttpClientTest, ARedirectedPostKeepsItsMethodOnlyWhereTheStatusSaysSo)
{
  LocalHttpServer server;
  const struct {
    int code;
    const char* method;
    const char* body;
  } cases[] = {{301, "GET", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "payload"}, {308, "POST", "payload"}};
  for (const auto& c : cases) {
    const Reply reply = roundTrip(HttpRequest::Type::POST, server.url("/redirect/" + std::to_string(c.code)), "payload");
    EXPECT_TRUE(reply.succeed) << c.code << ": " << reply.error;
    // The redirect itself carries no X-Method, so the header found here comes from the last hop,
    // /echo.
    EXPECT_NE(reply.header.find(std::string("X-Method: ") + c.method), std::string::npos) << c.code << ": " << reply.header;
    EXPECT_EQ(reply.body, c.body) << c.code;
  }
}

// The request's credentials go to its own server only: a redirect to another one drops them.
TEST_F(HttpClientTest, CredentialsAreNotSentOnToAnotherServer)
{
  LocalHttpServer first;
  // Same address as the first server but another port, which already makes it a different server
  // for credentials.
  LocalHttpServer other;
  const auto ask = [](const std::string& url) {
    Reply reply;
    HttpRequest* request = newRequest(HttpRequest::Type::GET, url, reply);
    request->setHeaders({"Authorization: Bearer token-1"});
    HttpClient::getInstance()->send(request);
    request->release();
    EXPECT_TRUE(stepUntil([&] { return reply.calls > 0; }));
    return reply;
  };
  const Reply same = ask(first.url("/redirect/echo"));
  EXPECT_NE(same.header.find("X-Authorization: Bearer token-1"), std::string::npos) << same.header;
  first.redirectTo(other.url("/echo"));
  const Reply elsewhere = ask(first.url("/to"));
  EXPECT_TRUE(elsewhere.succeed) << elsewhere.error;
  EXPECT_EQ(elsewhere.header.find("token-1"), std::string::npos) << elsewhere.header;
  // The redirect was followed, only without the header; a refused redirect would also have hidden
  // the token.
  EXPECT_EQ(other.requestCount(), 1);
}

// Requests to one server keep their order on its worker; another server's requests do not wait
// behind one that never answers.
TEST_F(HttpClientTest, AStalledServerDelaysNoOtherServer)
{
  LocalHttpServer server;
  SilentServer silent;
  Reply stalled;
  HttpRequest* blocker = newRequest(HttpRequest::Type::GET, silent.url(), stalled);
  HttpClient::getInstance()->send(blocker);
  blocker->release();
  ASSERT_TRUE(silent.waitForConnection());

  std::vector<long> order;
  for (const char* code : {"201", "202", "203"}) {
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(server.url(std::string("/status/") + code));
    // All callbacks run on the main thread, so the shared vector needs no lock. The order of its
    // codes is the order of delivery.
    request->setResponseCallback([&order](HttpClient*, HttpResponse* response) { order.push_back(response->getResponseCode()); });
    HttpClient::getInstance()->send(request);
    request->release();
  }
  ASSERT_TRUE(stepUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<long>{201, 202, 203}));
  EXPECT_EQ(stalled.calls, 0);
}
