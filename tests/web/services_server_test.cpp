// The game's requests against the local services server: what each sends and how it is checked,
// and what each caller does with every way a reply can fail.
#include "ServicesFixture.h"

#include "app/WebWiring.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "services/AnalyticsSink.h"
#include "state/GameController.h"
#include "web/AnnouncementDataManager.h"
#include "web/GiftPackageManager.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "web/WebSignature.h"
#include "services/AnalyticsSink.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace web_test;

namespace {

using ServicesTest = ServicesFixture;

AnnouncementDataManager* notices() { return AnnouncementDataManager::getInstance(); }

// Keeps each outcome in the order heard, so one comparison with a whole vector checks both how
// often the listener was called and with what. The request controller is handed a plain pointer,
// so a test takes the listener out with removeTimeServerListener before the object goes away.
class TimeListener : public HttpRequestTimeServerListener {
 public:
  void httpRequestTimeServerCallback(bool succeeded) override { heard.push_back(succeeded); }
  std::vector<bool> heard;
};

TEST_F(ServicesTest, SignedWritesCheckOutOnTheServerAndChangeItsState)
{
  // logIn yields the player id that the server keeps its balances under. Without a positive one
  // the checks below would look at nobody's account, so the test stops here.
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  EXPECT_EQ(services->pkOf(GameController::getInstance()->getPlayerMarkId()), pk);
  EXPECT_TRUE(services->requestsTo("vorn-server-service/v1/role-login").front().signatureOk);

  // The callbacks write to this vector by reference while the replies are worked through, so it
  // must outlive the requests. It may only be read after allAnswered.
  std::vector<bool> results;
  auto note = [&results](bool ok) { results.push_back(ok); };
  web()->addCoupon(12, "store-order-07", note, nullptr);
  web()->addCoupon(3, "", note, nullptr);  // unsigned: no pay id
  web()->addPlayerCurrency(9, "GASHAPON", note, nullptr);
  bool stored = false;
  // Keys and values are two lists joined by "|" and matched by position: GHOST_DUPLICATE_NUM gets
  // "2" and GHOST_DUPLICATE_TIME gets "1767225599". The second is read back on its own below,
  // which would show a shifted pairing.
  web()->setPlayerKeyValue("GHOST_DUPLICATE_NUM|GHOST_DUPLICATE_TIME", "2|1767225599", [&stored] { stored = true; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(stored);
  // Covers each request seen so far, the login included. The write without a pay id must pass as
  // well, so the server's check has to accept a request that needs no signature.
  for (const services::SeenRequest& seen : services->requests()) {
    EXPECT_TRUE(seen.signatureOk) << seen.path << " " << seen.body;
    // rfind with start 0 matches only at the beginning of the path, so this is a prefix test. GET
    // requests and the login, which has another prefix, are left out of the header check.
    if (seen.method == "POST" && seen.path.rfind("vorn/v1/client/", 0) == 0) {
      EXPECT_EQ(seen.contentType, "application/json; charset=utf-8") << seen.path;
    }
  }
  // The signed 12 and the unsigned 3 add up to 15, so both writes must have been applied, each
  // exactly once.
  EXPECT_EQ(services->coupon(pk), 15);
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 9);
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_TIME"), "1767225599");

  // Reads see the server's balances and values.
  std::map<std::string, std::string> values;
  web()->getPlayerKeyValue("GHOST_DUPLICATE_NUM|MISSING", [&values](std::map<std::string, std::string> v) { values = v; });
  (void)web()->getCoupon();
  // The result of the getCoupon call above is thrown away: the call is there to start a read, and
  // the balance can be checked only once the reply is in.
  ASSERT_TRUE(allAnswered());
  // A key that the server does not hold is absent from the map instead of being present with an
  // empty value, so a caller has to look a key up before using it.
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"GHOST_DUPLICATE_NUM", "2"}}));
  EXPECT_EQ(web()->getCoupon(), 15);
  // Waits again so that no read begun by the getCoupon call above is still under way when the
  // signing keys change.
  ASSERT_TRUE(allAnswered());

  // A game with another key table is refused: its signature does not check out.
  setenv("VORN_WEB_SIGNING_KEYS", "bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad", 1);
  // The changed environment takes effect through reload, so setenv has to come first and the next
  // request after both.
  WebSettings::getInstance()->reload();
  // Drops the three earlier successes, so that the comparison below holds only the outcome of the
  // request signed with the wrong keys.
  results.clear();
  web()->addCoupon(100, "store-order-08", note, nullptr);
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(services->requests().back().signatureOk);
  // A refused write must leave the balance alone: it stays 15 and does not become 115.
  EXPECT_EQ(services->coupon(pk), 15);
}

TEST_F(ServicesTest, EveryRequestKindReachesItsPathWithItsMethodBodyAndHeaders)
{
  const int pk = logIn();
  // A real mail is needed, because its id becomes part of the claim's path and of the delete body
  // expected below.
  const int mail = services->addMail(pk, "[]", "[]", "[]");
  TimeListener listener;
  web()->httpRequestTimeServer(&listener);
  web()->httpRequestMainProfile();
  web()->oldHttpRequestMainProfile();
  web()->httpRequestPubURL();
  web()->httpRequestGiftPackageData(nullptr);
  web()->httpRequestMailData();
  web()->httpRequestReceiveAward({mail});
  // An empty list still sends a request, with an empty body. The next call sends both ids as a
  // JSON array, and 7 is passed on although this test added no such mail.
  web()->httpRequestDeleteMailID({});
  web()->httpRequestDeleteMailID({mail, 7});
  web()->httpRequestActivity(nullptr);
  web()->httpRequestAnnouncement();
  web()->httpRequestIAPfile();
  web()->httpRequestMoreGame();
  (void)web()->getPlayerCurrency("GASHAPON");
  ASSERT_TRUE(allAnswered());
  // The listener lives on this test's stack, so it is taken out as soon as the replies are in,
  // before an ASSERT further down could leave the function.
  web()->removeTimeServerListener(&listener);
  const std::string p = std::to_string(pk);
  const std::string json = "application/json; charset=utf-8";
  // One request as the server should see it. The line is the method, a space, the path and, if
  // there is a query, "?" and the query, so a single text comparison covers all of them.
  struct Kind {
    std::string line;
    std::string body;
    bool jsonHeader;  // else no header of the game's own (the transport may name a form)
  };
  const Kind expected[] = {
      {"POST MyTimeJSON_new/", "", false},
      {"POST common-data/switches", R"({"channel":"1000"})", true},
      {"POST vorn/vorn-version/versions", R"({"channel":"1000"})", true},
      {"GET mainSwitch/?gamename=Vorn_global", "", false},
      {"GET vorn/v1/client/jump?channel=1001", "", true},
      {"GET vorn/v1/client/product?lang=eng&version=" + installedVersion(), "", true},
      {"GET vorn/v1/client/message?lang=eng&pk=" + p + "&channel=1000&version=" + installedVersion(), "", true},
      {"POST vorn/v1/client/message/" + std::to_string(mail) + "/reward/pk/" + p, R"({"channel":1000})", true},
      {"POST vorn/v1/client/messagedel/pk/" + p, "", true},
      {"POST vorn/v1/client/messagedel/pk/" + p, R"({"id":[)" + std::to_string(mail) + ",7]}", true},
      {"GET vorn/v1/client/treasure/list?lang=eng&channel=1000&pk=" + p, "", false},
      {"GET vorn/v1/client/notice?lang=eng&channel=1000", "", false},
      {"GET iapSwitch/?gamename=Vorn_global", "", false},
      {"GET moregamesSwitch/?gamename=Vorn_global", "", false},
      {"GET vorn/v1/client/player/currency/" + p + "?name=GASHAPON", "", true},
  };
  std::vector<Kind> seen;
  for (const services::SeenRequest& request : services->requests()) {
    // Written in the same form as the expected lines. The "?" is added only for a query that is
    // not empty, or paths without one would never match.
    seen.push_back({request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query), request.body,
                    request.contentType == json});
  }
  for (const Kind& kind : expected) {
    // The search ignores order and allows other requests, such as the login and what follows it.
    // Line, body and header must agree in the same request: the two messagedel entries share one
    // line and differ only in their body.
    const bool found = std::any_of(seen.begin(), seen.end(), [&kind](const Kind& request) {
      return request.line == kind.line && request.body == kind.body && request.jsonHeader == kind.jsonHeader;
    });
    EXPECT_TRUE(found) << kind.line << " " << kind.body << " " << kind.jsonHeader;
  }
  EXPECT_EQ(listener.heard, std::vector<bool>{true});
  EXPECT_TRUE(services->mailReceived(mail));

  // The login: account and name in that order, with the bearer token of both and the salt.
  const auto logins = services->requestsTo("vorn-server-service/v1/role-login");
  // Exactly one login is required before the list is indexed; the requests sent above must not
  // have caused a second one.
  ASSERT_EQ(logins.size(), 1u);
  const std::string account = GameController::getInstance()->getPlayerMarkId();
  const std::string name = DataController::getKTPlayUserNickName();
  EXPECT_EQ(logins[0].body, R"({"account":")" + account + R"(","name":")" + name + R"("})");
  EXPECT_EQ(logins[0].contentType, json);
  // The three texts are joined without a separator before hashing, so their order counts: account,
  // then name, then salt.
  EXPECT_EQ(logins[0].authorization, "Bearer " + md5(account + name + kTestSalt));
  EXPECT_TRUE(logins[0].signatureOk);
}

// A role login logs the analytics in under the player id the server just handed out.
TEST_F(ServicesTest, ARoleLoginLogsTheAnalyticsInUnderTheStoredPlayerId)
{
  // The sink's file may hold lines from an earlier test. It is removed first, since the check
  // below wants exactly one login line.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // The wiring has to be in place before logIn, because it is the reply to the login that leads to
  // the analytics call.
  WebWiring::install();
  const int pk = logIn();
  // Switched off before the first ASSERT: a failing ASSERT returns at once, and the sink would
  // otherwise stay on for the tests that follow.
  AnalyticsSink::setEnabled(false);
  ASSERT_GT(pk, 0);
  std::ifstream in(AnalyticsSink::filePath());
  std::vector<std::string> logins;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"call\":\"login\"") != std::string::npos) logins.push_back(line);
  }
  ASSERT_EQ(logins.size(), 1u);
  // The server's player id is appended to a fixed prefix, so id 7 would give
  // "vorn_global_global_7". The closing quote in the pattern keeps 7 from also matching 71.
  EXPECT_NE(logins[0].find("\"account_id\":\"vorn_global_global_" + std::to_string(pk) + "\""), std::string::npos)
      << logins[0];
}

// Stores a copy of the extras with each outcome, because the vector arrives by reference and the
// checks run after the callback has returned.
class IapListener : public HttpRequestIAPServerListener {
 public:
  void httpRequestIAPServerCallback(bool succeeded, std::vector<std::string>& extraDiamonds) override
  {
    heard.emplace_back(succeeded, extraDiamonds);
  }
  std::vector<std::pair<bool, std::vector<std::string>>> heard;
};

// Counts the mail box's refresh events while it lives.
class MailRefreshes {
 public:
  MailRefreshes()
  {
    // The callback holds this object's address, so the object must stay where it was created for
    // as long as the listener is registered.
    _listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        WebRequestController::kMailRefreshEvent, [this](cocos2d::EventCustom*) { ++count; });
  }
  // Without the removal, a refresh event after the end of the scope would count into an object
  // that is gone. In the failure test this happens once per round, as each round makes its own
  // counter.
  ~MailRefreshes() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener); }
  int count = 0;

 private:
  // Kept only so that the destructor can name the listener it wants removed.
  cocos2d::EventListenerCustom* _listener;
};

// No saved dictionary counts as an empty list, so callers can compare the number without a null
// check.
int savedMoreGames()
{
  cocos2d::__Dictionary* saved = DataController::getMoreGameData();
  return saved ? static_cast<int>(saved->count()) : 0;
}

// Each way a reply fails, for every caller: each hears a failure (or nothing) as its handler says,
// and no state moves. Replies that carry no "status" envelope (switches, versions, product extras)
// take an object without one as a reply.
TEST_F(ServicesTest, EveryFailureModeReachesEachCallerAsAFailure)
{
  // The list is never cleared during the test. Comparing it with a single 4 at the end of each
  // round therefore shows that none of the failed logins so far reached the handler.
  std::vector<int> logins;
  web()->setLoginHandler([&logins](int loadingType) { logins.push_back(loadingType); });
  const int pk = logIn();
  ASSERT_EQ(logins, std::vector<int>{4}) << "a stored player id tells the login's loading mode";
  // One game entry as JSON text. It is put under one key for the good round and under two keys for
  // the reply that must not get through, so the saved count tells them apart: 1 or 2.
  const std::string moreGame = R"({"version":"1","picname":"one.png","picURL":")" + services->baseUrl() +
                               R"(pic/none.png","identify":"","downloadURL":"https://store.example/x","value":"5"})";
  // A row of the table is one way to fail. The value goes into the fault unchanged: 503 is the
  // HTTP code to answer with and 2 is the status inside the envelope.
  struct Mode {
    const char* name;
    services::FaultMode mode;
    int value;
    bool isObject;  // an object the handlers without a "status" envelope accept
  };
  const Mode modes[] = {
      {"no reply", services::FaultMode::Hang, 8000, false},
      {"transport error", services::FaultMode::Abort, 0, false},
      {"http 503", services::FaultMode::HttpError, 503, false},
      {"not json", services::FaultMode::NotJson, 0, false},
      {"no status", services::FaultMode::NoStatus, 0, true},
      {"status 2", services::FaultMode::Refused, 2, true},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    // What a good round left: a mail, a game notice, a link, sharing on, an update link, a
    // more-games list of one.
    services->clearFaults();
    // Each round adds two mails for the same player, one here and one after the good round, so the
    // list grows from round to round. That is why its size is noted below and not compared with a
    // fixed number.
    services->addMail(pk, "[]", "[]", "[]");
    services->setDocument("notice", R"([{"noticeType":"game","isHot":false,"id":1,"startTime":"2026-01-02 03:04:05",
                                        "title":"[]","content":"[]"}])");
    services->setDocument("jump", R"([{"url":"https://first.example/"}])");
    services->setDocument("switches", R"({"SHARE_INFO":1,"INREVIEW_IOS":"1"})");
    services->setDocument("versions", R"({"url":"https://update.example/"})");
    services->setDocument("moregames", "{\"1\":" + moreGame + "}");
    web()->httpRequestMailData();
    web()->httpRequestAnnouncement();
    web()->httpRequestPubURL();
    web()->httpRequestMainProfile();
    web()->httpRequestMoreGame();
    // The good replies must be in before the fault is added, or they would be spoiled as well and
    // the round would have no state to protect.
    ASSERT_TRUE(allAnswered());
    const size_t mails = web()->getMails().size();
    ASSERT_GT(mails, 0u);
    ASSERT_EQ(notices()->gameAnnouncements.size(), 1u);
    ASSERT_EQ(web()->getSwitches().pubUrl, "https://first.example/");
    ASSERT_TRUE(web()->getSwitches().shareInfo);
    ASSERT_EQ(web()->getSwitches().updateUrl, "https://update.example/");
    ASSERT_EQ(savedMoreGames(), 1);
    // A good reply now would change each of them.
    services->addMail(pk, "[]", "[]", "[]");
    services->setDocument("notice", "[]");
    services->setDocument("jump", R"([{"url":"https://second.example/"}])");
    services->setDocument("switches", R"({"SHARE_INFO":0,"INREVIEW_IOS":"1"})");
    services->setDocument("versions", "{}");
    services->setDocument("moregames", "{\"1\":" + moreGame + ",\"2\":" + moreGame + "}");
    // The server's request list is not emptied between rounds, so this index marks where the
    // current round begins.
    const size_t requestsBefore = services->requests().size();
    const std::string playerId = DataController::getWebUserID();

    // The silent server's requests end at a short time-out, well before it would answer; the
    // others wait for their replies.
    if (mode.mode == services::FaultMode::Hang) {
      setenv("VORN_WEB_TOTAL_TIMEOUT", "1", 1);
    } else {
      unsetenv("VORN_WEB_TOTAL_TIMEOUT");
    }
    // Runs for every mode, so that the short time-out of the first round is also taken back for
    // the later ones.
    WebSettings::getInstance()->reload();
    // The fault names no path, so it meets every request sent below. The count of -1 keeps it
    // active until clearFaults at the start of the next round; the positive counts in other tests
    // wear off by themselves.
    services->addFault({mode.mode, "", mode.value, -1});
    // An empty optional means that the callback was never called, which a plain bool could not
    // tell from a reported failure.
    std::optional<bool> coupon, activity, gift, time;
    MailRefreshes refreshes;
    IapListener iap;
    web()->setHttpRequestCallback(&iap);
    web()->addCoupon(4, "store-order-11", [&coupon](bool ok) { coupon = ok; }, nullptr);
    web()->httpRequestActivity([&activity](bool ok) { activity = ok; });
    web()->httpRequestGiftPackageData([&gift] { gift = true; });
    TimeListener listener;
    web()->httpRequestTimeServer(&listener);
    const int storedTime = DataController::getNetworkTime();
    // Asks for loading mode 4, the same mode that the good login reported. If this login got
    // through, the list of logins would hold a second 4.
    web()->httpRequestPlayerLogin(4);
    web()->httpRequestMailData();
    web()->httpRequestAnnouncement();
    web()->httpRequestPubURL();
    web()->httpRequestMainProfile();
    web()->httpRequestIAPfile();
    web()->httpRequestMoreGame();
    // Requests to one server go one after another: a silent server costs each its whole time-out.
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }, std::chrono::seconds(60)));
    web()->removeTimeServerListener(&listener);
    // The listener is a local of this round, so the controller must let go of it before the loop
    // body ends and the object is destroyed.
    web()->setHttpRequestCallback(nullptr);
    // Accepts both silence and a reported failure; only a success would be wrong here.
    EXPECT_NE(coupon, std::optional<bool>(true));
    // The activity handler looks at less than the others: a reply with status 2 still counts as an
    // answered list, one with no activities in it. Without any status it is a failure, like the
    // remaining modes.
    EXPECT_EQ(activity, std::optional<bool>(mode.mode == services::FaultMode::Refused))
        << "an object without \"data\" is a list without activities";
    EXPECT_EQ(gift, std::optional<bool>(true)) << "the package list's waiter always goes on";
    EXPECT_EQ(listener.heard, std::vector<bool>{false});
    EXPECT_EQ(DataController::getNetworkTime(), storedTime);
    EXPECT_FALSE(prompter->lockUp());
    // None of the rounds may add its 4 coupons, so the balance is still 0 after the last one.
    EXPECT_EQ(services->coupon(pk), 0) << "a spoiled request changes nothing on the server";

    // The login stores nothing, tells nobody and asks for nothing more; the lists and the link stay.
    EXPECT_EQ(DataController::getWebUserID(), playerId);
    EXPECT_EQ(logins, std::vector<int>{4});
    std::map<std::string, int> sent;
    const std::vector<services::SeenRequest> seen = services->requests();
    // Counts the requests of this round by path. A path that was never asked for reads 0, because
    // looking it up in the map creates a zero entry.
    for (size_t i = requestsBefore; i < seen.size(); ++i) ++sent[seen[i].path];
    // The single request for each of these three paths is the round's own. A login taken as good
    // would ask for the lists again and bring the count to 2.
    EXPECT_EQ(sent["vorn/v1/client/message"], 1) << "no mail list follows a failed login";
    EXPECT_EQ(sent["vorn/v1/client/jump"], 1);
    EXPECT_EQ(sent["vorn/v1/client/product"], 1);
    EXPECT_EQ(web()->getMails().size(), mails);
    EXPECT_EQ(refreshes.count, 0) << "a failed mail list refreshes no mail box";
    EXPECT_EQ(notices()->gameAnnouncements.size(), 1u);
    EXPECT_EQ(web()->getSwitches().pubUrl, "https://first.example/");
    EXPECT_EQ(savedMoreGames(), 1) << "the more-games list stays";

    // The switches fall back to the old switch server, which fails the same way; an object is a
    // switch reply and a version list (every member optional).
    EXPECT_EQ(sent["mainSwitch/"], mode.isObject ? 0 : 1);
    // An accepted object without SHARE_INFO turns sharing off, while a failed reply leaves it on
    // as the good round set it. A missing member and a missing reply are thus two different
    // things.
    EXPECT_EQ(web()->getSwitches().shareInfo, !mode.isObject);
    // An accepted version list without a "url" puts the store link in place of the earlier one.
    // After a failure the earlier update link stays.
    EXPECT_EQ(web()->getSwitches().updateUrl,
              mode.isObject ? WebSettings::getInstance()->getStoreUrl() : std::string("https://update.example/"));
    // The product extras: a failure is false with no texts; an object is six empty extras.
    ASSERT_EQ(iap.heard.size(), 1u);
    EXPECT_EQ(iap.heard[0].first, mode.isObject);
    // Six empty texts mean that the extras were read and there are none; an empty vector means
    // that nothing was read.
    EXPECT_EQ(iap.heard[0].second, mode.isObject ? std::vector<std::string>(6) : std::vector<std::string>());
  }
}

// The analytics client logs in after a login from the home scene (mode 4) only; no town is open,
// so no card is read.
TEST_F(ServicesTest, ALoginFromTheHomeSceneLogsTheAnalyticsIn)
{
  WebWiring::install();
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // Opens the file anew on each call, so that lines written since the last count are included.
  // Each match adds 1, because the bool is converted to an int.
  const auto loginLines = [] {
    std::ifstream lines(AnalyticsSink::filePath());
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find("\"call\":\"login\"") != std::string::npos;
    return count;
  };
  // The order matters, since the file is not emptied between logins: modes 0 and 5 must leave the
  // count at 0, and then mode 4 raises it to 1. With 4 in front, the later modes would still see
  // its line.
  for (const int mode : {0, 5, 4}) {
    web()->httpRequestPlayerLogin(mode);
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(loginLines(), mode == 4 ? 1 : 0) << mode;
  }
  AnalyticsSink::setEnabled(false);
  EXPECT_FALSE(DataController::getWebUserID().empty());
  EXPECT_TRUE(services->requestsTo("vorn/v1/client/player/data").empty());
}

TEST_F(ServicesTest, ASlowReplyAfterItsScreenClosedTellsNobody)
{
  // Delays only the first request to this path. That leaves time to remove and destroy the
  // listener while the reply is still on its way.
  services->addFault({services::FaultMode::Slow, "MyTimeJSON_new/", 600, 1});
  services->setClock(1767225599);
  auto listener = std::make_unique<TimeListener>();
  web()->httpRequestTimeServer(listener.get());
  // Has to come before the reset: the controller holds the bare pointer, and the late reply would
  // otherwise be told to a destroyed object.
  web()->removeTimeServerListener(listener.get());  // the screen closed
  listener.reset();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(DataController::getNetworkTime(), 1767225599) << "the time itself is still stored";
}

// The shop screen that asked for the extras closed before they came; the one open then hears them.
TEST_F(ServicesTest, ProductExtrasReachTheListenerSetWhenTheyArrive)
{
  // IAP_3 appears twice on purpose, and IAP_7 lies just past the last product that is read. The
  // expected result has "+30" in the third place and no trace of "+70".
  services->setDocument("iap", R"({"IAP_3":{"EXTRA_DIAMOND":"+3"},"IAP_7":{"EXTRA_DIAMOND":"+70"},"IAP_3":{"EXTRA_DIAMOND":"+30"}})");
  // The count of 2 delays both requests of this test, so in each half the listener can be changed
  // before the reply arrives.
  services->addFault({services::FaultMode::Slow, "iapSwitch/", 600, 2});
  auto closed = std::make_unique<IapListener>();
  web()->setHttpRequestCallback(closed.get());
  web()->httpRequestIAPfile();
  web()->setHttpRequestCallback(nullptr);  // the screen closed
  closed.reset();
  ASSERT_TRUE(allAnswered());

  IapListener first, second;
  web()->setHttpRequestCallback(&first);
  web()->httpRequestIAPfile();
  // Replaces the listener while the request made under the first one is still open. The reply goes
  // to whoever is set on arrival, not to the one who asked.
  web()->setHttpRequestCallback(&second);
  ASSERT_TRUE(allAnswered());
  web()->setHttpRequestCallback(nullptr);
  EXPECT_TRUE(first.heard.empty());
  ASSERT_EQ(second.heard.size(), 1u);
  EXPECT_TRUE(second.heard[0].first);
  EXPECT_EQ(second.heard[0].second, (std::vector<std::string>{"", "", "+30", "", "", ""}))
      << "only IAP_1 to IAP_6 are read, a later duplicate replacing the earlier";
}

TEST_F(ServicesTest, TheLockedTimeRequestCallsBackOnlyWhenATimeWasStored)
{
  int stored = 0;
  services->setClock(1767225000);
  MultifunctionControlManager::httpRequestTimeServer([&stored] { ++stored; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(DataController::getNetworkTime(), 1767225000);
  // Added after the first request was answered, so the clock value stored by that one can be told
  // from a failure of the second.
  services->addFault({services::FaultMode::Abort, "", 0, -1});
  MultifunctionControlManager::httpRequestTimeServer([&stored] { ++stored; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(stored, 1) << "a failure calls nobody";
  EXPECT_FALSE(prompter->lockUp()) << "and leaves the screen unlocked";
  // The lock was shown once for each request, the failed one included, so it went up and came down
  // again both times.
  EXPECT_EQ(prompter->lockShown, 2);
}

TEST_F(ServicesTest, TheServerDayTurnsAtMidnightUtc)
{
  TimeListener listener;
  // Zero stands for "no earlier time yet", so the first pass only stores its time and the
  // comparison runs from the second pass on.
  long long before = 0;
  for (long long now : {1767225599LL, 1767225600LL}) {  // 23:59:59 and 00:00:00 UTC
    services->setClock(now);
    // The same listener is handed over in both passes without being removed in between, and it
    // must still hear each reply just once: two replies, two entries.
    web()->httpRequestTimeServer(&listener);
    ASSERT_TRUE(allAnswered());
    if (before) {
      EXPECT_FALSE(MultifunctionControlManager::isSameDay(before, DataController::getNetworkTime()));
      EXPECT_TRUE(MultifunctionControlManager::isLaterDay(before, DataController::getNetworkTime()));
    }
    before = DataController::getNetworkTime();
    EXPECT_EQ(before, now);
  }
  web()->removeTimeServerListener(&listener);
  // The entries recorded earlier are still in the listener after its removal, which only stops
  // further calls.
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, true}));
}

TEST_F(ServicesTest, MailClaimsGrantOnlyThePlayersOwnMailOnce)
{
  const int pk = logIn();
  // The two amounts are far apart, 5 and 500, so a grant of the wrong mail could not be mistaken
  // for the right one.
  const int own = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":5}])");
  const int other = services->addMail(pk + 1, "[]", "[]", R"([{"id":93002,"num":500}])");
  // Each call of the handler adds one batch, so the outer size counts grants and the inner size
  // counts the mails in one grant.
  std::vector<std::vector<WebMail>> granted;
  web()->setMailRewardHandler([&granted](const std::vector<WebMail>& mails) { granted.push_back(mails); });
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getMails().size(), 1u) << "the list holds the player's mail only";

  // Asks for both mails in one call. The foreign one fails on the server, and the player's own
  // must be granted regardless.
  web()->httpRequestReceiveAward({own, other});
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(granted.size(), 1u);
  ASSERT_EQ(granted[0].size(), 1u);
  EXPECT_EQ(granted[0][0].id, own);
  // A reward is written as id, comma, amount: "93002,5".
  EXPECT_EQ(granted[0][0].rewardText(), "93002,5");
  EXPECT_TRUE(services->mailReceived(own));
  EXPECT_FALSE(services->mailReceived(other));

  web()->httpRequestReceiveAward({own});
  ASSERT_TRUE(allAnswered());
  // The size is still that of the first claim, so the second one did not even bring an empty batch
  // to the handler.
  EXPECT_EQ(granted.size(), 1u) << "a second claim is refused";
  EXPECT_TRUE(web()->getMails().front().hasReceivedReward);

  // The foreign id goes along again. The local list ends up empty because it held only the
  // player's own mail, and the server still refuses to delete the other.
  web()->httpRequestDeleteMailID({own, other});
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(services->mailDeleted(own));
  EXPECT_FALSE(services->mailDeleted(other)) << "another player's mail stays";
  EXPECT_TRUE(web()->getMails().empty());
}

TEST_F(ServicesTest, ActivitiesCarryTheServerTime)
{
  const int pk = logIn();
  (void)pk;
  // The end time lies far beyond the clock set in the next line, so the activity is still running
  // when it is listed.
  services->setDocument("treasure", R"([{"id":5,"type":6,"beginTime":1,"endTime":2000000000,"title":"t"}])");
  services->setClock(1767225000);
  std::optional<bool> listed;
  web()->httpRequestActivity([&listed](bool ok) { listed = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(listed, std::optional<bool>(true));
  ASSERT_EQ(web()->getActivities().size(), 1u);
  EXPECT_EQ(web()->getActivities()[0].id, 5);
  EXPECT_EQ(web()->getActivities()[0].nowTime, 1767225000) << "each activity keeps the clock it came with";
  EXPECT_EQ(web()->getActivityServerTime(), 1767225000);
  EXPECT_EQ(DataController::getNetworkTime(), 1767225000) << "\"nowTime\" moves the network time";
}

TEST_F(ServicesTest, NoticesAndMailAreReadInTheServersForms)
{
  services->setDocument("notice", R"([
    {"noticeType":"game","isHot":false,"id":1,"startTime":"2026-01-02 03:04:05",
     "title":"[{\"text\":\"First\"},{\"text\":\"Second\"}]",
     "content":"[{\"text\":\"Body\",\"align\":\"center\",\"bold\":false},{\"text\":\"More\"}]"},
    {"noticeType":"activite","isHot":true,"id":2,"startTime":"2026-01-03 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"news","isHot":true,"id":3,"startTime":"2026-01-03 00:00:00","title":"[]","content":"[]"}])");
  web()->httpRequestAnnouncement();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(notices()->gameAnnouncements.size(), 1u);
  const AnnouncementCellData& game = *notices()->gameAnnouncements[0];
  ASSERT_TRUE(game.title);
  EXPECT_EQ(game.title->text, "First") << "the first line only";
  EXPECT_TRUE(game.title->bold) << "announcement lines are bold unless they say not";
  EXPECT_EQ(game.title->color, "#ffffff");
  // The size, the colour and the alignment are not in the title's JSON, so these are the defaults
  // for a line that gives only its text.
  EXPECT_EQ(game.title->fontSize, 18);
  EXPECT_EQ(game.title->align, "left");
  ASSERT_EQ(game.content.size(), 2u);
  EXPECT_EQ(game.content[0].align, "center");
  EXPECT_FALSE(game.content[0].bold);
  EXPECT_TRUE(game.content[1].bold);
  // The start time is kept as the text of a time stamp and not as the date that was sent. The
  // expected value goes through the same conversion, so the check does not depend on the time zone
  // of the machine.
  EXPECT_EQ(game.startTime, std::to_string(GameController::standardToStamp("2026-01-02 03:04:05")));
  ASSERT_EQ(notices()->activityAnnouncements.size(), 1u) << "another notice type is not listed";
  EXPECT_TRUE(notices()->activityAnnouncements[0]->isHot);

  const int pk = logIn();
  // The clock is set before the mail is added, because the start time expected below is derived
  // from it: 1767225599 - 3600 = 1767221999.
  services->setClock(1767225599);
  services->addMail(pk, "[]", "[]", "[]");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getMails().size(), 1u);
  EXPECT_EQ(web()->getMails()[0].startTime, 1767225599 - 3600) << "dates are read as date texts";
}

TEST_F(ServicesTest, SwitchesAndVersionFlagsFollowTheirRules)
{
  // VIDEO is 0 here and the video switch is still expected to be on, which shows that this member
  // is not what sets it.
  services->setDocument("switches", R"({"SHARE_INFO":1,"VIDEO":0,"RATE":1,"INREVIEW_IOS":"1"})");
  services->setDocument("versions", R"({"isCardBinding":true,"v":")" + laterVersion() + "\"}");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(web()->getSwitches().video) << "\"VIDEO\" does not decide";
  EXPECT_TRUE(web()->getSwitches().shareInfo && web()->getSwitches().rate);
  EXPECT_TRUE(web()->getSwitches().cardBinding);
  EXPECT_TRUE(web()->getSwitches().hasUpdate);

  // A later reply without "RATE" turns it off; the version flags stay on; a maze link without
  // the maze flag is not read.
  DataController::setUrlMaze("https://maze.example/");
  services->setDocument("switches", R"({"SHARE_INFO":1})");
  // Card binding is now sent as false and no later version is named, yet both flags must hold.
  // Within a run these flags can be raised by a reply but not lowered by the next one.
  services->setDocument("versions", R"({"isCardBinding":false,"mazeUrl":"https://other.example/"})");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(web()->getSwitches().rate);
  EXPECT_TRUE(web()->getSwitches().cardBinding);
  EXPECT_TRUE(web()->getSwitches().hasUpdate);
  EXPECT_EQ(DataController::getUrlMaze(), "https://maze.example/");

  // The build under review (its own version, or "-1") hides the review group.
  services->setDocument("switches", R"({"SHARE_INFO":1,"RATE":1,"INREVIEW_IOS":")" + installedVersion() + "\"}");
  // The review marker now equals the installed version. SHARE_INFO and RATE are both sent as 1, so
  // only the review rule can be what turns them off.
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(web()->getSwitches().shareInfo || web()->getSwitches().rate || web()->getSwitches().video);
}

// Gacha coins of a reward live on the server: noted as due with the grant, sent under their own
// serial until the server confirms them, and never credited twice.
TEST_F(ServicesTest, ServerCurrencyOfARewardIsSentUntilConfirmedAndOnlyOnce)
{
  const int pk = logIn();
  // The root and default tables come first, then the reset, then the table of due rewards. The
  // grant notes the server currency in that last table, so the test stops if it cannot be made.
  GameController::getInstance()->initRootTable();
  GameController::getInstance()->createDefaultTable();
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  rewards->reset();
  ASSERT_TRUE(rewards->ensureDueTable());
  // Loses exactly one request, the first attempt to credit the currency. The later resend uses the
  // same path and gets through because the fault is used up.
  services->addFault({services::FaultMode::Abort, "vorn/v1/client/player/currency", 0, 1});
  std::optional<bool> granted;
  rewards->getRewardAndView("93027,5", [&granted](bool ok) { granted = ok; }, false,
                            MultifunctionControlManager::kGrantOnly, false);
  ASSERT_TRUE(allAnswered());
  // The grant is reported as done although the credit did not reach the server. What is still owed
  // is found in the due table, not in this outcome.
  EXPECT_EQ(granted, std::optional<bool>(true));
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 0);
  ASSERT_EQ(rewards->dueRewards().size(), 1u) << "the lost credit is still due";
  // An entry is named "server:GASHAPON:" followed by its serial, so cutting off the prefix leaves
  // the serial that the credit was sent under.
  const std::string serial = rewards->dueRewards()[0].first.substr(std::string("server:GASHAPON:").size());

  rewards->resendServerCurrencies();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 5);
  EXPECT_TRUE(rewards->dueRewards().empty());

  // A resend after the server took it (its reply lost) changes nothing.
  std::optional<bool> again;
  // Sends the same amount under the same serial once more. The server answers with success but
  // does not add it again, so the balance stays 5 and does not become 10.
  web()->addPlayerCurrencyWithSerial(5, "GASHAPON", serial, [&again](bool ok) { again = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(again, std::optional<bool>(true));
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 5);
}

TEST_F(ServicesTest, APackageWithAnIdThatIsNoNumberIsLeftOut)
{
  // Three cases in one list: an id given as text, no id at all and a plain number.
  services->setDocument("product", R"([{"id":"7","price":6},{"price":18},{"id":9,"price":30}])");
  bool done = false;
  web()->httpRequestGiftPackageData([&done] { done = true; });
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(done);
  std::vector<int> ids;
  for (const GiftPackageData& package : GiftPackageManager::getInstance()->getPackages()) ids.push_back(package.id);
  // The text id "7" drops its package, while a missing id reads as 0 and keeps its package. An id
  // of 0 can therefore mean that none was sent.
  EXPECT_EQ(ids, (std::vector<int>{0, 9}));
}

TEST(WebSignatureTest, TheKeyIsChosenByTheSecondToLastByte)
{
  // The expected indexes fit the remainder of the byte divided by 16: "pay07" has '0', which is 48
  // and gives 0, "x23" has '2', which is 50 and gives 2, and 97 gives 1. With fewer than two bytes
  // there is no such byte and the answer is -1. The last id is one character but two bytes, the
  // first of them 0xC3.
  const std::pair<std::string, int> cases[] = {
      {"pay07", 0}, {"x23", 2}, {"ab", 1} /* 'a' is 97 */, {"7", -1}, {"", -1}, {"\xC3\xA9", -1} /* above 127 */,
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(WebSignature::keyIndex(id), index) << id;
}

TEST(ServicesFaults, CommandLineFaultsParse)
{
  // The form is mode, colon, value, then "@" and a path prefix. The value and the prefix can both
  // be left out, as "abort" shows.
  const auto slow = services::parseFault("slow:1500@vorn/v1/client/message");
  ASSERT_TRUE(slow.has_value());
  EXPECT_EQ(slow->mode, services::FaultMode::Slow);
  EXPECT_EQ(slow->value, 1500);
  EXPECT_EQ(slow->pathPrefix, "vorn/v1/client/message");
  EXPECT_TRUE(services::parseFault("abort").has_value());
  EXPECT_FALSE(services::parseFault("explode").has_value());
  EXPECT_FALSE(services::parseFault("http:x").has_value());
  // Each value within its mode's range, its edges included; nothing read past the digits.
  const std::pair<const char*, bool> values[] = {
      {"http:100", true},  {"http:599", true},        {"http:99", false},    {"http:600", false},
      {"http:99999", false}, {"slow:0", true},        {"slow:600000", true}, {"slow:600001", false},
      {"hang:-1", false},  {"status:-7", true},       {"status:2147483647", true}, {"status:2147483648", false},
      {"abort:3", false},  {"lost:1", false},         {"http:99999999999999999999", false},
  };
  // The accepted ranges are 100 to 599 for http, 0 to 600000 for slow and the range of an int for
  // status, so 2147483647 passes and 2147483648 does not. The modes abort and lost take no value
  // at all. The long row of nines checks that a number too big for the parser is refused and not
  // cut down to one that fits.
  for (const auto& [text, accepted] : values) EXPECT_EQ(services::parseFault(text).has_value(), accepted) << text;
}

// The program refuses a bad value by name with status 2, before it listens.
TEST(ServicesFaults, TheProgramRefusesBadValuesByName)
{
  const std::string program = VORN_SERVICES_SERVER;
  // Each pair holds the arguments and the text that must show up in the output, so a refusal has
  // to quote the option and the value it was given.
  const std::pair<std::string, std::string> cases[] = {
      {"--fail http:99999", "--fail 'http:99999'"},
      {"--db /nonexistent-folder/x.db", "--db '/nonexistent-folder/x.db' is in a folder that does not exist"},
      {"--port 70000", "--port '70000'"},
  };
  for (const auto& [arguments, named] : cases) {
    // popen reads only the standard output, so the error output is joined to it; otherwise a
    // message written there would be missed.
    const std::string command = program + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
    // Called after the output was read to its end. pclose waits for the program and returns its
    // wait status, which has to be taken apart before it can be compared.
    const int status = pclose(pipe);
    // WIFEXITED comes first because the exit code means something only after a normal exit; a
    // program ended by a signal must not pass.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arguments << ": " << status;
    EXPECT_NE(printed.find(named), std::string::npos) << printed;
  }
}

// What the product list brings: grades as texts, store tiers, styled lines, rewards, end dates.
TEST_F(ServicesTest, GiftPackagesAreReadMemberByMember)
{
  // Each package breaks a different rule, such as a grade with letters, a name element that is no
  // object, a price as text or a missing id, so the checks below can name the rule that failed.
  services->setDocument("product", R"([
    {"id":7,"soldtype":"direct","grade":"3","originalgrade":"5x","price":30,"originalprice":68,"sort":2,
     "limitvorn":4,"icon":"pack.png","type":"gem","endTime":"2024-01-02 03:04:05",
     "name":"[{\"text\":\"Gems\",\"color\":\"#ff8800\",\"fontSize\":24,\"bold\":true},7,{\"text\":\"x2\",\"align\":\"center\"},{\"text\":\"bad\",\"color\":\"red\",\"fontSize\":90000}]",
     "desc":"{\"text\":\"no list\"}","content":[{"id":93002,"num":50},{"id":10001},"x"]},
    {"id":8,"soldtype":"direct","grade":"","name":"[]","endTime":""},
    {"id":9,"soldtype":"direct","grade":"12","limitnum":3,"price":"6"},
    {"id":"10"},
    {"soldtype":"store","grade":"2"}])");
  web()->httpRequestGiftPackageData(nullptr);
  ASSERT_TRUE(allAnswered());
  GiftPackageManager* manager = GiftPackageManager::getInstance();
  const auto& packages = manager->getPackages();
  ASSERT_EQ(packages.size(), 4u) << "the package with a text id is left out";
  const GiftPackageData& gems = packages[0];
  EXPECT_EQ(gems.id, 7);
  EXPECT_EQ(gems.grade, 3);
  EXPECT_EQ(gems.originalgrade, 5) << "a grade text's leading integer";
  // The package does not send "limitnum", so this is the default of 1. The separate "limitvorn" is
  // sent and read as 4.
  EXPECT_EQ(gems.limitnum, 1);
  EXPECT_EQ(gems.limitvorn, 4);
  EXPECT_EQ(gems.price, 30);
  EXPECT_EQ(gems.originalprice, 68);
  EXPECT_EQ(gems.sort, 2);
  EXPECT_EQ(gems.icon, "pack.png");
  std::tm end{};
  // tm_year counts from 1900 and tm_mon from 0. With tm_isdst at -1, mktime works out daylight
  // saving itself, so the expected stamp matches the local zone wherever the test runs.
  end.tm_year = 2024 - 1900;
  end.tm_mon = 0;
  end.tm_mday = 2;
  end.tm_hour = 3;
  end.tm_min = 4;
  end.tm_sec = 5;
  end.tm_isdst = -1;
  EXPECT_EQ(gems.endTime, std::to_string(std::mktime(&end))) << "the local time of the date text";
  ASSERT_EQ(gems.names.size(), 3u) << "elements that are not objects are skipped";
  EXPECT_EQ(gems.names[0].text, "Gems");
  EXPECT_EQ(gems.names[0].color, "#ff8800");
  EXPECT_EQ(gems.names[0].fontSize, 24);
  EXPECT_TRUE(gems.names[0].bold);
  EXPECT_EQ(gems.names[1].color, "#ffffff");
  EXPECT_EQ(gems.names[1].fontSize, 18);
  EXPECT_EQ(gems.names[1].align, "left") << "package lines do not read \"align\"";
  EXPECT_FALSE(gems.names[1].bold) << "package lines are not bold unless they say so";
  EXPECT_EQ(gems.names[2].color, "#ffffff") << "a colour that is no #rrggbb keeps the default";
  EXPECT_EQ(gems.names[2].fontSize, 18) << "a size out of range keeps the default";
  EXPECT_TRUE(gems.descs.empty()) << "a styled text holding an object adds no line";
  ASSERT_EQ(gems.content.size(), 2u);
  EXPECT_EQ(gems.content[0].id, 93002);
  EXPECT_EQ(gems.content[0].num, 50);
  EXPECT_EQ(gems.content[1].num, 0) << "a missing amount reads 0";
  EXPECT_EQ(gems.storeProductId(), "IAP_package_30") << "grade 3 is the 30 tier";

  EXPECT_TRUE(packages[1].endTime.empty());
  // The product name is still built, but nothing follows the prefix. A caller that wants a real
  // store product must not rely on the text being non-empty.
  EXPECT_EQ(packages[1].storeProductId(), "IAP_package_") << "an empty grade has no tier";
  EXPECT_EQ(packages[2].limitnum, 3);
  EXPECT_EQ(packages[2].price, 0) << "a price text is no price";
  // Grade 12 lies outside the table of tiers, so it ends in the same bare prefix as an empty
  // grade.
  EXPECT_EQ(packages[2].storeProductId(), "IAP_package_");
  EXPECT_EQ(packages[3].id, 0);
  EXPECT_EQ(packages[3].storeProductId(), "") << "only direct packages have store products";
  // Goes through the package list by id: 7 is the grade 3 package. Id 0 belongs to the store
  // package, which has no product, so the key is empty.
  EXPECT_EQ(manager->getProductKeyById(7), "IAP_package_30");
  EXPECT_EQ(manager->getProductKeyById(0), "");
  // Grade 3 was checked above. The grades 0 and 10 lie just outside the table on either side and
  // give an empty tier instead of the nearest one.
  const std::vector<std::pair<int, std::string>> tiers = {{1, "6"},  {2, "18"},  {4, "68"}, {5, "102"}, {6, "128"},
                                                          {7, "198"}, {8, "328"}, {9, "648"}, {0, ""},   {10, ""}};
  for (const auto& [grade, tier] : tiers) EXPECT_EQ(GiftPackageData::tierOf(grade), tier) << grade;

  // A refused list keeps the packages there are.
  services->addFault({services::FaultMode::Refused, "vorn/v1/client/product", 3, 1});
  bool done = false;
  web()->httpRequestGiftPackageData([&done] { done = true; });
  ASSERT_TRUE(allAnswered());
  // The callback runs after a refused list too, so a caller waiting for it is never left hanging;
  // it has to look at the packages themselves.
  EXPECT_TRUE(done);
  EXPECT_EQ(manager->getPackages().size(), 4u);
}

// Claims whose replies are lost are granted once the mail list shows the server took them; a
// claim the server never took is dropped and can be claimed again. Nothing is granted twice.
TEST_F(ServicesTest, AClaimBatchFailingMidwayGrantsEachTakenMailOnce)
{
  const int pk = logIn();
  GameController* game = GameController::getInstance();
  game->initRootTable();
  game->createDefaultTable();
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  rewards->reset();
  ASSERT_TRUE(rewards->ensureDueTable());
  // Connects the web replies with the reward side. It comes after the due table is ready, because
  // the claims below are noted there.
  WebWiring::install();
  const int first = services->addMail(pk, R"([{"text":"Welcome","color":"#00ff00","fontSize":20,"bold":true}])",
                                      R"([{"text":"Line one"},{"text":"Line two","align":"center"}])",
                                      R"([{"id":93002,"num":5}])");
  // The amounts 5, 7 and 11 give a different sum for every choice of mails, so the diamond total
  // alone tells which ones were granted.
  const int second = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":7}])");
  const int third = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":11}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getMails().size(), 3u);
  // Refers into the controller's own list, so it is read here, before the next mail list can
  // replace what it points at.
  const WebMail& welcome = web()->getMails()[0];
  ASSERT_EQ(welcome.titles.size(), 1u);
  EXPECT_EQ(welcome.titles[0].text, "Welcome");
  EXPECT_EQ(welcome.titles[0].color, "#00ff00");
  EXPECT_EQ(welcome.titles[0].fontSize, 20);
  EXPECT_TRUE(welcome.titles[0].bold);
  ASSERT_EQ(welcome.contents.size(), 2u);
  EXPECT_EQ(welcome.contents[1].text, "Line two");
  EXPECT_EQ(welcome.contents[1].align, "left") << "mail lines do not read \"align\"";
  EXPECT_FALSE(welcome.contents[0].bold);

  // Noted before any claim, so that the later checks compare gains and do not depend on what a new
  // save starts with.
  const int gems = game->getDiamond(kSaveDatabaseName);
  // The second claim is carried out but its reply is lost; the third never reaches the server.
  services->addFault({services::FaultMode::Lost, "vorn/v1/client/message/" + std::to_string(second) + "/", 0, 1});
  // The slash after the id closes the prefix. Without it, a fault for mail 3 would also hit mail
  // 30.
  services->addFault({services::FaultMode::Abort, "vorn/v1/client/message/" + std::to_string(third) + "/", 0, 1});
  web()->httpRequestReceiveAward({first, second, third});
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(web()->isMailAwardReady()) << "a failed claim lets the player claim again";
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems) << "a batch ended by a failure grants nothing yet";
  // The first claim was answered well and is still among the three, because the grant waits for
  // the whole batch.
  EXPECT_EQ(rewards->dueRewards().size(), 3u) << "every claim is still due";
  EXPECT_TRUE(services->mailReceived(second));
  EXPECT_FALSE(services->mailReceived(third));

  // The list carries each mail's received state, and that settles the open claims: first and
  // second show as taken and are granted, 5 + 7 = 12, while the third does not and is dropped.
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems + 5 + 7) << "the mails the server took";
  EXPECT_TRUE(rewards->dueRewards().empty()) << "the claim the server never took is dropped";

  // The abort fault was good for one request only, so this claim gets through. It is a new claim,
  // as the earlier one was dropped.
  web()->httpRequestReceiveAward({third});
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems + 5 + 7 + 11);
  web()->httpRequestMailData();
  // Claims all three mails again after a fresh list. Neither the list nor the refused claims may
  // add to the total or leave anything due.
  web()->httpRequestReceiveAward({first, second, third});
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems + 5 + 7 + 11) << "nothing is granted twice";
  EXPECT_TRUE(rewards->dueRewards().empty());
}

// Every member of each activity type, with the values out of range left at their defaults.
TEST_F(ServicesTest, ActivitiesAreReadByType)
{
  logIn();
  services->setDocument("treasure", R"([
    {"id":1,"type":1,"beginTime":100,"endTime":-5,"title":"Sign",
     "language":{"text":"Daily","color":"#112233","Size":30,"fontSize":99},
     "config":{"num":7,"weightSign":[{"id":1,"value":10},{"id":1,"value":20},{"id":2}],
               "duplicateSign":[{"id":3,"value":4}],"festivalSign":[{"id":5},{"x":1},{"id":6}]}},
    {"id":4,"type":4,"beginTime":1,"endTime":2000000000,
     "config":{"resignFee":{"currency":"93002","num":20},
               "rewards":[{"items":[{"id":93002,"num":50},{"id":10001}]},{"items":[{"id":90001,"num":2}]}]},
     "data":[{"day":1,"time":5},{"day":-1,"time":9},{"time":3}]},
    {"id":6,"type":6,"config":{"isDailyTask":true,"tasks":[
      {"index":0,"taskType":2,"conditionId":9,"count":3,"rewards":[{"id":93002,"num":50},{"id":10001,"num":1},{"id":5}]}]}},
    {"id":9,"type":3,"config":{"num":8,"isDailyTask":true,"tasks":[{"index":1}]}},
    "not an activity"])");
  services->setClock(1767225000);
  std::optional<bool> listed;
  web()->httpRequestActivity([&listed](bool ok) { listed = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(listed, std::optional<bool>(true));
  const std::vector<ActivityData>& activities = web()->getActivities();
  // Five elements were sent. The bare text at the end is no object and is skipped without spoiling
  // the others.
  ASSERT_EQ(activities.size(), 4u);

  const ActivityData& sign = activities[0];
  EXPECT_EQ(sign.beginTime, 100);
  EXPECT_EQ(sign.endTime, -5) << "a time before 1970 is kept as sent";
  EXPECT_EQ(sign.title, "Sign");
  ASSERT_TRUE(sign.titleStyle);
  EXPECT_EQ(sign.titleStyle->text, "Daily");
  EXPECT_EQ(sign.titleStyle->color, "#112233");
  // The title gives both "Size" 30 and "fontSize" 99, so the result shows which of the two is
  // read.
  EXPECT_EQ(sign.titleStyle->fontSize, 30) << "activity titles give their size as \"Size\"";
  EXPECT_TRUE(sign.titleStyle->bold) << "activity titles are bold unless they say not";
  EXPECT_EQ(sign.num, 7);
  // Id 1 is sent twice, with 10 and then 20, and 10 stays. Id 2 has no value and gets no entry.
  // This is the opposite of the product extras, where a later duplicate wins.
  EXPECT_EQ(sign.weightSign, (std::map<int, int>{{1, 10}})) << "the first value of an id stays";
  EXPECT_EQ(sign.duplicateSign, (std::map<int, int>{{3, 4}}));
  // The element without an id is left out, and the order of the others is kept.
  EXPECT_EQ(sign.festivalSign, (std::vector<int>{5, 6}));

  const ActivityData& series = activities[1];
  EXPECT_EQ(series.resignCurrency, "93002");
  EXPECT_EQ(series.resignNum, 20);
  ASSERT_EQ(series.signRewards.size(), 2u);
  // The rewards are keyed by their position in the list, starting at 0, which is also the number
  // of the day.
  EXPECT_EQ(MailRewardData::rewardText(series.signRewards.at(0)), "93002,50") << "an item without an amount is left out";
  EXPECT_EQ(MailRewardData::rewardText(series.signRewards.at(1)), "90001,2");
  // There is one entry for each day that has a reward, here days 0 and 1, and a day not signed yet
  // reads 0. The entry for day -1 and the one without a day are dropped.
  EXPECT_EQ(series.signTimes, (std::map<int, int>{{0, 0}, {1, 5}}));

  const ActivityData& tasks = activities[2];
  EXPECT_TRUE(tasks.isDailyTask);
  ASSERT_EQ(tasks.tasks.size(), 1u);
  EXPECT_EQ(tasks.tasks[0].taskType, 2);
  EXPECT_EQ(tasks.tasks[0].conditionId, 9);
  EXPECT_EQ(tasks.tasks[0].count, 3);
  // A task's rewards become one text, with the pairs joined by ";". The item with only an id has
  // no amount and is left out here too.
  EXPECT_EQ(tasks.tasks[0].rewards, "93002,50;10001,1");

  const ActivityData& other = activities[3];
  // The type 3 activity does send a "num" of 8, a daily flag and a task, so the defaults below
  // show that they were passed over and not merely missing.
  EXPECT_EQ(other.num, 0) << "other types carry only the common members";
  EXPECT_FALSE(other.isDailyTask);
  EXPECT_TRUE(other.tasks.empty());
  EXPECT_EQ(web()->getActivityServerTime(), 1767225000);
  EXPECT_EQ(DataController::getNetworkTime(), 1767225000);
}

// The server signs a day once, only a due day of an open sign-in strip, and lists the player's
// signed days with the activity.
TEST_F(ServicesTest, SignInsAreCheckedKeptAndListedByTheServer)
{
  const int pk = logIn();
  // Day 0 starts at 00:00 UTC+8 (16:00 UTC); the clock stands at 10:00 of day 1 there.
  const long long begin = 1767196800;
  services->setDocument("treasure", R"([{"id":12,"type":4,"beginTime":)" + std::to_string(begin) +
                                        R"(,"endTime":)" + std::to_string(begin + 7 * 86400) +
                                        R"(,"config":{"rewards":[{"items":[]},{"items":[]},{"items":[]}]}}])");
  // 86400 seconds take the clock to day 1 and 36000 more to 10:00, so days 0 and 1 are due and day
  // 2 is still to come.
  services->setClock(begin + 86400 + 36000);
  struct Case {
    int treasure;
    int day;
    bool signedNow;
  };
  // The strip has three rewards, so its days are 0 to 2. Day 1 can be signed once, and the missed
  // day 0 can be made up. Day 2 is not due yet, 3 and -1 are no days of this strip, and there is
  // no activity 13. The repeat has to follow the first signing of day 1.
  const Case cases[] = {{12, 1, true}, {12, 1, false}, {12, 0, true}, {12, 2, false}, {12, 3, false},
                        {12, -1, false}, {13, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.treasure) + " day " + std::to_string(c.day));
    std::optional<bool> confirmed;
    web()->httpRequestSignIn(c.treasure, c.day, [&confirmed](bool ok) { confirmed = ok; });
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(confirmed, std::optional<bool>(c.signedNow));
  }
  EXPECT_TRUE(services->signedIn(pk, 12, 0));
  EXPECT_FALSE(services->signedIn(pk, 12, 2));

  // The strip ends after 7 days and the clock now stands at 8. Day 2 is due by then and has a
  // reward, so only the end of the strip can be the reason for the refusal.
  services->setClock(begin + 8 * 86400);
  std::optional<bool> late;
  web()->httpRequestSignIn(12, 2, [&late](bool ok) { late = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(late, std::optional<bool>(false)) << "a closed strip signs nothing";

  web()->httpRequestActivity(nullptr);
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getActivities().size(), 1u);
  const std::map<int, int> days = web()->getActivities()[0].signTimes;
  // All three days are listed, the unsigned one included, so the number of entries does not tell
  // how many days were signed.
  EXPECT_EQ(days.size(), 3u);
  // Day 0 carries the moment it was signed, which fell on day 1, and so has the same time as the
  // entry below it.
  EXPECT_EQ(days.at(0), begin + 86400 + 36000);
  EXPECT_EQ(days.at(1), begin + 86400 + 36000);
  EXPECT_EQ(days.at(2), 0);
}

}  // namespace
