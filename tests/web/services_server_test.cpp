// The game's requests against the local services server: what each sends and how it is checked,
// and what each caller does with every way a reply can fail.
#include "ServicesFixture.h"

#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "web/GiftPackageManager.h"
#include "web/WebSignature.h"

#include <optional>

using namespace web_test;

namespace {

using ServicesTest = ServicesFixture;

class TimeListener : public HttpRequestTimeServerListener {
 public:
  void httpRequestTimeServerCallback(bool succeeded) override { heard.push_back(succeeded); }
  std::vector<bool> heard;
};

TEST_F(ServicesTest, SignedWritesCheckOutOnTheServerAndChangeItsState)
{
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  EXPECT_EQ(services->pkOf(GameController::getInstance()->getPlayerMarkId()), pk);
  EXPECT_TRUE(services->requestsTo("vorn-server-service/v1/role-login").front().signatureOk);

  std::vector<bool> results;
  auto note = [&results](bool ok) { results.push_back(ok); };
  web()->addCoupon(12, "store-order-07", note, nullptr);
  web()->addCoupon(3, "", note, nullptr);  // unsigned: no pay id
  web()->addPlayerCurrency(9, "GASHAPON", note, nullptr);
  bool stored = false;
  web()->setPlayerKeyValue("GHOST_DUPLICATE_NUM|GHOST_DUPLICATE_TIME", "2|1767225599", [&stored] { stored = true; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(stored);
  for (const services::SeenRequest& seen : services->requests()) {
    EXPECT_TRUE(seen.signatureOk) << seen.path << " " << seen.body;
    if (seen.method == "POST" && seen.path.rfind("vorn/v1/client/", 0) == 0) {
      EXPECT_EQ(seen.contentType, "application/json; charset=utf-8") << seen.path;
    }
  }
  EXPECT_EQ(services->coupon(pk), 15);
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 9);
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_TIME"), "1767225599");

  // Reads see the server's balances and values.
  std::map<std::string, std::string> values;
  web()->getPlayerKeyValue("GHOST_DUPLICATE_NUM|MISSING", [&values](std::map<std::string, std::string> v) { values = v; });
  (void)web()->getCoupon();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"GHOST_DUPLICATE_NUM", "2"}}));
  EXPECT_EQ(web()->getCoupon(), 15);
  ASSERT_TRUE(allAnswered());

  // A game with another key table is refused: its signature does not check out.
  setenv("VORN_WEB_SIGNING_KEYS", "bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad,bad", 1);
  WebSettings::getInstance()->reload();
  results.clear();
  web()->addCoupon(100, "store-order-08", note, nullptr);
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(services->requests().back().signatureOk);
  EXPECT_EQ(services->coupon(pk), 15);
}

TEST_F(ServicesTest, EveryRequestKindReachesItsPathWithItsMethod)
{
  const int pk = logIn();
  TimeListener listener;
  web()->httpRequestTimeServer(&listener);
  web()->httpRequestMainProfile();
  web()->oldHttpRequestMainProfile();
  web()->httpRequestPubURL();
  web()->httpRequestGiftPackageData(nullptr);
  web()->httpRequestMailData();
  web()->httpRequestDeleteMailID({});
  web()->httpRequestActivity(nullptr);
  web()->httpRequestAnnouncement();
  web()->httpRequestIAPfile();
  web()->httpRequestMoreGame();
  (void)web()->getPlayerCurrency("GASHAPON");
  ASSERT_TRUE(allAnswered());
  web()->removeTimeServerListener(&listener);
  const std::string p = std::to_string(pk);
  const std::vector<std::string> expected = {
      "POST MyTimeJSON_new/",
      "POST common-data/switches",
      "POST vorn/vorn-version/versions",
      "GET mainSwitch/?gamename=Vorn_global",
      "GET vorn/v1/client/jump?channel=1001",
      "GET vorn/v1/client/product?lang=eng&version=2.6.3",
      "GET vorn/v1/client/message?lang=eng&pk=" + p + "&channel=1000&version=2.6.3",
      "POST vorn/v1/client/messagedel/pk/" + p,
      "GET vorn/v1/client/treasure/list?lang=eng&channel=1000&pk=" + p,
      "GET vorn/v1/client/notice?lang=eng&channel=1000",
      "GET iapSwitch/?gamename=Vorn_global",
      "GET moregamesSwitch/?gamename=Vorn_global",
      "GET vorn/v1/client/player/currency/" + p + "?name=GASHAPON",
  };
  std::vector<std::string> seen;
  for (const services::SeenRequest& request : services->requests()) {
    seen.push_back(request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query));
  }
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), line), seen.end()) << line;
  }
  EXPECT_EQ(listener.heard, std::vector<bool>{true});
}

// Each way a reply fails, for callers that tell their caller: they hear a failure (or nothing) and
// no state moves.
TEST_F(ServicesTest, EveryFailureModeReachesEachCallerAsAFailure)
{
  const int pk = logIn();
  struct Mode {
    const char* name;
    services::FaultMode mode;
    int value;
    bool activityListed;  // an object without "data" is a list without activities
  };
  const Mode modes[] = {
      {"no reply", services::FaultMode::Hang, 4000, false},
      {"transport error", services::FaultMode::Abort, 0, false},
      {"http 503", services::FaultMode::HttpError, 503, false},
      {"not json", services::FaultMode::NotJson, 0, false},
      {"no status", services::FaultMode::NoStatus, 0, false},
      {"status 2", services::FaultMode::Refused, 2, true},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    services->clearFaults();
    services->addFault({mode.mode, "", mode.value, -1});
    std::optional<bool> coupon, activity, gift, time;
    web()->addCoupon(4, "store-order-11", [&coupon](bool ok) { coupon = ok; }, nullptr);
    web()->httpRequestActivity([&activity](bool ok) { activity = ok; });
    web()->httpRequestGiftPackageData([&gift] { gift = true; });
    TimeListener listener;
    web()->httpRequestTimeServer(&listener);
    const int storedTime = DataController::getNetworkTime();
    // Requests to one server go one after another: a silent server costs each its whole time-out.
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }, std::chrono::seconds(30)));
    web()->removeTimeServerListener(&listener);
    EXPECT_NE(coupon, std::optional<bool>(true));
    EXPECT_EQ(activity, std::optional<bool>(mode.activityListed));
    EXPECT_EQ(gift, std::optional<bool>(true)) << "the package list's waiter always goes on";
    EXPECT_EQ(listener.heard, std::vector<bool>{false});
    EXPECT_EQ(DataController::getNetworkTime(), storedTime);
    EXPECT_FALSE(prompter->lockUp());
    EXPECT_EQ(services->coupon(pk), 0) << "a spoiled request changes nothing on the server";
  }
}

TEST_F(ServicesTest, ASlowReplyAfterItsScreenClosedTellsNobody)
{
  services->addFault({services::FaultMode::Slow, "MyTimeJSON_new/", 600, 1});
  services->setClock(1767225599);
  auto listener = std::make_unique<TimeListener>();
  web()->httpRequestTimeServer(listener.get());
  web()->removeTimeServerListener(listener.get());  // the screen closed
  listener.reset();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(DataController::getNetworkTime(), 1767225599) << "the time itself is still stored";
}

TEST_F(ServicesTest, TheLockedTimeRequestCallsBackOnlyWhenATimeWasStored)
{
  int stored = 0;
  services->setClock(1767225000);
  MultifunctionControlManager::httpRequestTimeServer([&stored] { ++stored; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(DataController::getNetworkTime(), 1767225000);
  services->addFault({services::FaultMode::Abort, "", 0, -1});
  MultifunctionControlManager::httpRequestTimeServer([&stored] { ++stored; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(stored, 1) << "a failure calls nobody";
  EXPECT_FALSE(prompter->lockUp()) << "and leaves the screen unlocked";
  EXPECT_EQ(prompter->lockShown, 2);
}

TEST_F(ServicesTest, TheServerDayTurnsAtMidnightUtc)
{
  TimeListener listener;
  long long before = 0;
  for (long long now : {1767225599LL, 1767225600LL}) {  // 23:59:59 and 00:00:00 UTC
    services->setClock(now);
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
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, true}));
}

TEST_F(ServicesTest, MailClaimsGrantOnlyThePlayersOwnMailOnce)
{
  const int pk = logIn();
  const int own = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":5}])");
  const int other = services->addMail(pk + 1, "[]", "[]", R"([{"id":93002,"num":500}])");
  std::vector<std::vector<WebMail>> granted;
  web()->setMailRewardHandler([&granted](const std::vector<WebMail>& mails) { granted.push_back(mails); });
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getMails().size(), 1u) << "the list holds the player's mail only";

  web()->httpRequestReceiveAward({own, other});
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(granted.size(), 1u);
  ASSERT_EQ(granted[0].size(), 1u);
  EXPECT_EQ(granted[0][0].id, own);
  EXPECT_EQ(granted[0][0].rewardText(), "93002,5");
  EXPECT_TRUE(services->mailReceived(own));
  EXPECT_FALSE(services->mailReceived(other));

  web()->httpRequestReceiveAward({own});
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(granted.size(), 1u) << "a second claim is refused";
  EXPECT_TRUE(web()->getMails().front().hasReceivedReward);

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
  services->setDocument("treasure", R"([{"id":5,"type":6,"beginTime":1,"endTime":2000000000,"title":"t"}])");
  services->setClock(1767225000);
  std::optional<bool> listed;
  web()->httpRequestActivity([&listed](bool ok) { listed = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(listed, std::optional<bool>(true));
  EXPECT_EQ(web()->getActivityIds(), std::vector<int>{5});
  EXPECT_EQ(DataController::getNetworkTime(), 1767225000) << "\"nowTime\" moves the network time";
}

TEST_F(ServicesTest, NoticesAndMailAreReadInTheServersForms)
{
  services->setDocument("notice", R"([
    {"noticeType":"game","isHot":false,"id":1,"startTime":"2026-01-02 03:04:05",
     "title":"[{\"text\":\"First\"},{\"text\":\"Second\"}]","content":"[]"},
    {"noticeType":"activite","isHot":true,"id":2,"startTime":"2026-01-03 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"news","isHot":true,"id":3,"startTime":"2026-01-03 00:00:00","title":"[]","content":"[]"}])");
  web()->httpRequestAnnouncement();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getGameNotices().size(), 1u);
  EXPECT_EQ(web()->getGameNotices()[0].title, "First") << "the first line only";
  EXPECT_EQ(web()->getGameNotices()[0].startTime, GameController::standardToStamp("2026-01-02 03:04:05"));
  ASSERT_EQ(web()->getActivityNotices().size(), 1u) << "another notice type is not listed";
  EXPECT_TRUE(web()->getActivityNotices()[0].isHot);

  const int pk = logIn();
  services->setClock(1767225599);
  services->addMail(pk, "[]", "[]", "[]");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  ASSERT_EQ(web()->getMails().size(), 1u);
  EXPECT_EQ(web()->getMails()[0].startTime, 1767225599 - 3600) << "dates are read as date texts";
}

TEST_F(ServicesTest, SwitchesAndVersionFlagsFollowTheirRules)
{
  services->setDocument("switches", R"({"SHARE_INFO":1,"VIDEO":0,"RATE":1,"INREVIEW_IOS":"1"})");
  services->setDocument("versions", R"({"isCardBinding":true,"v":"2.7.0"})");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(web()->getSwitches().video) << "\"VIDEO\" does not decide";
  EXPECT_TRUE(web()->getSwitches().shareInfo && web()->getSwitches().rate);
  EXPECT_TRUE(web()->getSwitches().cardBinding);
  EXPECT_TRUE(web()->getSwitches().hasUpdate);

  // A later reply without "RATE" turns it off; the version flags stay on.
  services->setDocument("switches", R"({"SHARE_INFO":1})");
  services->setDocument("versions", R"({"isCardBinding":false})");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(web()->getSwitches().rate);
  EXPECT_TRUE(web()->getSwitches().cardBinding);
  EXPECT_TRUE(web()->getSwitches().hasUpdate);

  // The build under review (its own version, or "-1") hides the review group.
  services->setDocument("switches", R"({"SHARE_INFO":1,"RATE":1,"INREVIEW_IOS":"2.6.3"})");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(web()->getSwitches().shareInfo || web()->getSwitches().rate || web()->getSwitches().video);
}

// Gacha coins of a reward live on the server: noted as due with the grant, sent under their own
// serial until the server confirms them, and never credited twice.
TEST_F(ServicesTest, ServerCurrencyOfARewardIsSentUntilConfirmedAndOnlyOnce)
{
  const int pk = logIn();
  GameController::getInstance()->initRootTable();
  GameController::getInstance()->createDefaultTable();
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  rewards->reset();
  ASSERT_TRUE(rewards->ensureDueTable());
  services->addFault({services::FaultMode::Abort, "vorn/v1/client/player/currency", 0, 1});
  std::optional<bool> granted;
  rewards->getRewardAndView("93027,5", [&granted](bool ok) { granted = ok; }, false,
                            MultifunctionControlManager::kGrantOnly, false);
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(granted, std::optional<bool>(true));
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 0);
  ASSERT_EQ(rewards->dueRewards().size(), 1u) << "the lost credit is still due";
  const std::string serial = rewards->dueRewards()[0].first.substr(std::string("server:GASHAPON:").size());

  rewards->resendServerCurrencies();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 5);
  EXPECT_TRUE(rewards->dueRewards().empty());

  // A resend after the server took it (its reply lost) changes nothing.
  std::optional<bool> again;
  web()->addPlayerCurrencyWithSerial(5, "GASHAPON", serial, [&again](bool ok) { again = ok; });
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(again, std::optional<bool>(true));
  EXPECT_EQ(services->currency(pk, "GASHAPON"), 5);
}

TEST_F(ServicesTest, APackageWithAnIdThatIsNoNumberIsLeftOut)
{
  services->setDocument("product", R"([{"id":"7","price":6},{"price":18},{"id":9,"price":30}])");
  bool done = false;
  web()->httpRequestGiftPackageData([&done] { done = true; });
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(done);
  std::vector<int> ids;
  for (const GiftPackageData& package : GiftPackageManager::getInstance()->getPackages()) ids.push_back(package.id);
  EXPECT_EQ(ids, (std::vector<int>{0, 9}));
}

TEST(WebSignatureTest, TheKeyIsChosenByTheSecondToLastByte)
{
  const std::pair<std::string, int> cases[] = {
      {"pay07", 0}, {"x23", 2}, {"ab", 1} /* 'a' is 97 */, {"7", -1}, {"", -1}, {"\xC3\xA9", -1} /* above 127 */,
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(WebSignature::keyIndex(id), index) << id;
}

TEST(ServicesFaults, CommandLineFaultsParse)
{
  const auto slow = services::parseFault("slow:1500@vorn/v1/client/message");
  ASSERT_TRUE(slow.has_value());
  EXPECT_EQ(slow->mode, services::FaultMode::Slow);
  EXPECT_EQ(slow->value, 1500);
  EXPECT_EQ(slow->pathPrefix, "vorn/v1/client/message");
  EXPECT_TRUE(services::parseFault("abort").has_value());
  EXPECT_FALSE(services::parseFault("explode").has_value());
  EXPECT_FALSE(services::parseFault("http:x").has_value());
}

}  // namespace
