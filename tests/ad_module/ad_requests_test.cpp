// The ad module's requests against the local ad server: the signed sync and ad request, the
// configuration it stores, video downloads (whole, ranged, resumed, refused) and the reports.
#include "AdModuleFixture.h"

#include "services/QFADConfigManager.h"
#include "services/QFADDownloadManager.h"
#include "services/QFADLogManage.h"
#include "services/QFADMobileUtil.h"
#include "services/QFADReachability.h"
#include "services/QFADRewardAdService.h"
#include "services/QFADUserDefaultManage.h"

#include <filesystem>
#include <fstream>
#include <map>

using namespace ad_test;
using Failure = QFADDownloadManager::Failure;

namespace {

// Pastes videoUrl in without escaping, so the URL must hold no quote or backslash. "sec" is sent
// as text and "orientation" as a number. The ids are int, so an id past 32 bits needs a record
// written by hand, as TheSyncStoresEachRecordAsTheServerSentIt does.
std::string adJson(int adId, int sortId, const std::string& videoUrl)
{
  return "{\"adId\":" + std::to_string(adId) + ",\"sortId\":" + std::to_string(sortId) + ",\"videoUrl\":\"" + videoUrl +
         "\",\"bannerUrl\":\"\",\"iosDownloadUrl\":\"\",\"game\":\"g\",\"sec\":\"5\",\"orientation\":2}";
}

// Adds a network status the tests can switch and helpers that step the loop until an asynchronous
// operation has ended, so a test body can read as a plain sequence.
class AdRequests : public AdModuleFixture {
 protected:
  // Read anew at each call of the function probeFn returns, so a change also reaches a
  // configuration manager that was built earlier.
  int probe = kQFADReachableViaWiFi;
  // The lambda holds this, so whatever keeps it must not call it after the fixture is gone.
  std::function<int()> probeFn() { return [this] { return probe; }; }

  // Runs one download to its end and returns the failure its callback reported. chunk matters for
  // ranged downloads alone; the plain one ignores it.
  Failure download(const std::string& url, const std::string& path, bool ranged, long long chunk = 64 * 1024)
  {
    std::optional<Failure> result;
    auto manager = QFADDownloadManager::create();
    // Writes into a local by reference. result is declared before manager, so the manager handle
    // is released first when the function returns.
    auto done = [&result](Failure failure) { result = failure; };
    if (ranged) {
      manager->downloadRanged(url, path, chunk, nullptr, done);
    } else {
      manager->downloadURL(url, path, nullptr, done);
    }
    EXPECT_TRUE(stepUntil([&] { return result.has_value(); }));
    // After a time-out there is no result and Transport stands in for it. A caller that expects
    // Transport still fails then, through the expectation on stepUntil above.
    return result.value_or(Failure::Transport);
  }

  // Waits until no report is open, then steps a little further so that late effects show. Callers
  // count requests and read the stored failures right after it, so a report has to stay in flight
  // across its retries, until the last one is answered.
  void drain(QFADLogManage& logs)
  {
    EXPECT_TRUE(stepUntil([&] { return logs.inFlight() == 0; }));
    step(3);
  }
};

// The token is the MD5 of the game (for the ad request), the sort id, the platform and the salt,
// joined without separators. With sort id -1 and platform 2 the middle part is "-12"; with sort id
// 12 it is "122".
TEST_F(AdRequests, SyncAndAdRequestAreSignedWithTheStoredSortIdAndEncodedForms)
{
  // The space, "&" and "=" would break the form apart if they were sent unencoded. The token is
  // taken over this raw text, not over its encoded form.
  const std::string game = "vorn & co=1";
  for (long long sortId : {-1LL, 12LL}) {
    // The first round leaves the setting unwritten, so the -1 in its requests is the default for a
    // missing sort id.
    if (sortId != -1) QFADUserDefaultManage::setLastSortId(sortId);
    QFADRewardAdService service(settings);
    int answered = 0;
    // Adds 1 for a successful answer and 0 for a failed one, so a failure shows up as a time-out
    // of the wait for 2.
    service.synchronizeAds([&](bool ok, const rapidjson::Document&) { answered += ok; });
    service.getAd(game, [&](bool ok, const rapidjson::Document&) { answered += ok; });
    ASSERT_TRUE(stepUntil([&] { return answered == 2; }));
  }
  const auto syncs = server->requestsTo("sync");
  const auto ads = server->requestsTo("ad");
  ASSERT_EQ(syncs.size(), 2u);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(syncs[0].path, "//terrace/ad!synAds.action");
  EXPECT_EQ(ads[0].path, "/terrace/ad!getAd.action");
  EXPECT_EQ(syncs[0].form.at("sortId"), "-1");
  EXPECT_EQ(syncs[0].form.at("token"), MD5(std::string("-12") + kAdSalt).toString());
  EXPECT_EQ(ads[0].form.at("token"), MD5(game + "-12" + kAdSalt).toString());
  EXPECT_EQ(ads[0].form.at("game"), game);
  EXPECT_EQ(ads[1].form.at("sortId"), "12");
  EXPECT_EQ(syncs[1].form.at("token"), MD5(std::string("122") + kAdSalt).toString());
  for (const auto& seen : {syncs[0], syncs[1], ads[0], ads[1]}) {
    EXPECT_EQ(seen.form.at("platform"), "2");
    EXPECT_TRUE(seen.signedOk) << seen.path;
  }
}

// The stored list holds a and b, both cached, and the server now lists b and c. So a's video is
// deleted, b's stays and c's is fetched, which makes one download started.
TEST_F(AdRequests, SyncDeletesVideosOfAdsThatLeftAndDownloadsAtMostTwoOnWiFi)
{
  // The three URLs differ in their query alone: the server answers each with the same movie, but
  // each gets a cache file of its own.
  const std::string a = videoUrl("sandbox_ad.mp4?a");
  const std::string b = videoUrl("sandbox_ad.mp4?b");
  const std::string c = videoUrl("sandbox_ad.mp4?c");
  QFADAdvertModel adA, adB;
  adA.adId = 1, adA.sortId = 1, adA.videoUrl = a;
  adB.adId = 2, adB.sortId = 2, adB.videoUrl = b;
  // Has to be stored before the sync, which finds the ads that left by comparing the old list with
  // the new one.
  ASSERT_TRUE(QFADConfigManager::saveConfigFile({adA, adB}));
  cache(a);
  cache(b);
  server->setAds("[" + adJson(2, 2, b) + "," + adJson(3, 3, c) + "]");

  QFADConfigManager config(settings, probeFn());
  bool synced = false;
  config.getConfigAds([&] { synced = true; }, [] {});
  // Waits for both, because the callback reports the sync and says nothing about the end of the
  // download it started.
  ASSERT_TRUE(stepUntil([&] { return synced && exists(QFADVideoFileManager::cachePath(c)); }));
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(a)));
  EXPECT_TRUE(exists(QFADVideoFileManager::cachePath(b)));
  EXPECT_EQ(config.downloadsStarted(), 1);
  EXPECT_EQ(readBytes(QFADVideoFileManager::cachePath(c)), movieBytes());
  const auto stored = QFADConfigManager::getConfigFile();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ((*stored)[0].adId, 2);
  EXPECT_EQ((*stored)[1].videoUrl, c);
  EXPECT_EQ(config.adOnlineConfig().size(), 2u);
  const std::string file = readBytes(QFADConfigManager::configPath());
  EXPECT_NE(file.find("<plist"), std::string::npos) << "a property list, not JSON";

  // Five ads, nothing cached: two downloads on Wi-Fi, none on a cellular connection.
  std::string five = "[";
  for (int i = 0; i < 5; ++i) five += (i ? "," : "") + adJson(10 + i, 10 + i, videoUrl("sandbox_ad.mp4?n" + std::to_string(i)));
  server->setAds(five + "]");
  // Cellular goes first, while none of the five is cached, so its count of 0 comes from the
  // connection and not from videos that are already there.
  for (int status : {kQFADReachableViaWWAN, kQFADReachableViaWiFi}) {
    probe = status;
    QFADConfigManager again(settings, probeFn());
    bool done = false;
    again.getConfigAds([&] { done = true; }, [] {});
    ASSERT_TRUE(stepUntil([&] { return done; }));
    // The count is of downloads started, so it can be read once the sync is done. They may still
    // be running when "again" goes out of scope, and the wait behind the loop still expects their
    // files.
    EXPECT_EQ(again.downloadsStarted(), status == kQFADReachableViaWiFi ? 2 : 0);
  }
  // The cellular pass deleted the videos of b and c, which left the list; Wi-Fi fetched the first two.
  ASSERT_TRUE(stepUntil([&] { return QFADVideoFileManager::getVideoCount() == 2 && exists(QFADVideoFileManager::cachePath(videoUrl("sandbox_ad.mp4?n1"))); }));
  // The limit of two is used up in list order: n0 and n1 are fetched, n2 and later ones are not.
  EXPECT_TRUE(exists(QFADVideoFileManager::cachePath(videoUrl("sandbox_ad.mp4?n0"))));
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(videoUrl("sandbox_ad.mp4?n2"))));
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(b)));
}

// The stored configuration holds each record with the members the server sent: unknown ones
// stay, an absent "sec" stays absent and an id past 32 bits keeps its value.
TEST_F(AdRequests, TheSyncStoresEachRecordAsTheServerSentIt)
{
  const std::string url = videoUrl("sandbox_ad.mp4?asis");
  // The first record has no "sec" and no "bannerUrl", one unknown member and one null; the second
  // comes from adJson with the full set. Together they show that nothing is filled in from a fixed
  // list of members.
  server->setAds(R"([{"adId":5000000001,"sortId":7,"videoUrl":")" + url +
                 R"(","game":"g","note":"kept","extra":null,"orientation":1},)" + adJson(8, 9, url) + "]");
  QFADConfigManager config(settings, probeFn());
  bool synced = false;
  config.getConfigAds([&] { synced = true; }, [] {});
  ASSERT_TRUE(stepUntil([&] { return synced; }));
  const auto records = QFADConfigManager::getConfigRecords();
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  const cocos2d::ValueMap& first = (*records)[0].asValueMap();
  EXPECT_EQ(first.at("note").asString(), "kept");
  EXPECT_EQ(first.count("sec"), 0u) << "not written as an empty text";
  EXPECT_EQ(first.count("bannerUrl"), 0u);
  EXPECT_EQ(first.count("extra"), 0u) << "a property list has no null";
  EXPECT_EQ((*records)[1].asValueMap().at("sec").asString(), "5");
  // Ids have to travel as 64-bit numbers all the way through the stored file: cut to 32 bits,
  // 5000000001 would come back as 705032705.
  EXPECT_EQ(QFADConfigManager::getAdIds(QFADConfigManager::getConfigFile().value()),
            (std::vector<long long>{5000000001LL, 8}));
  EXPECT_EQ(QFADConfigManager::getLocalAdvertBySortId(7).adId, 5000000001LL);

  // The folder goes with the file; no stored configuration is left to read.
  EXPECT_TRUE(QFADConfigManager::removeLocalConfigFile());
  EXPECT_FALSE(std::filesystem::exists(QFADVideoFileManager::folder("advertconfig")));
  EXPECT_FALSE(QFADConfigManager::getConfigFile());
  EXPECT_TRUE(QFADConfigManager::removeLocalConfigFile()) << "nothing to remove is no failure";
}

// A GET carries its parameters as the query, encoded as the posts are, and its JSON answer.
TEST_F(AdRequests, AGetSendsItsParametersAsTheQuery)
{
  // Empty until the handler runs, which keeps "not answered yet" apart from "answered with a
  // failure".
  std::optional<bool> delivered;
  std::string ret;
  QFADHTTPRequest::getJson(server->baseUrl() + "/monitor", {{"game", "g 1&x=2"}, {"sortId", "-1"}},
                           [&](bool ok, const rapidjson::Document& reply) {
                             delivered = ok;
                             if (ok && reply.HasMember("ret")) ret = reply["ret"].GetString();
                           });
  ASSERT_TRUE(stepUntil([&] { return delivered.has_value(); }));
  EXPECT_TRUE(*delivered);
  EXPECT_EQ(ret, "0");
  const auto seen = server->requestsTo("monitor");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // For a GET the server's form holds the decoded query pairs. Sent raw, this value would arrive
  // as game "g 1" plus a second pair x=2, which the count of "x" below rules out.
  EXPECT_EQ(seen[0].form.at("game"), "g 1&x=2") << "an outside value adds no pair of its own";
  EXPECT_EQ(seen[0].form.at("sortId"), "-1");
  EXPECT_EQ(seen[0].form.count("x"), 0u);
}

// A post's outcome: a 200 whose body is JSON reaches the success handler with the response; a
// status other than 200 fails with the response and no error, its body unread; a 200 whose body is
// no JSON fails with the parse error and no response; no server at all fails with an error alone.
// A task from getDataTask sends nothing until it is started.
TEST_F(AdRequests, APostsFailureCarriesTheErrorOrTheResponseAndATaskWaitsForItsStart)
{
  // One record for both handlers, so a test can check which of them ran and what it was given.
  // status stays empty when the failure came without a response.
  struct Outcome {
    std::optional<std::string> error;
    std::optional<long> status;
    std::string body;
    bool succeeded = false;
  };
  // Both handlers write to the caller's optional by reference, so it has to live until the request
  // is answered. The capture refers to the caller's object and stays valid after this lambda
  // returns.
  const auto handlers = [](std::optional<Outcome>& outcome) {
    return std::pair{QFADHTTPRequest::Success([&outcome](const rapidjson::Document& reply, const QFADReply& response) {
                       // IsObject comes first because HasMember may only be asked of an object; a
                       // reply of another kind gives an empty body here.
                       outcome = Outcome{std::nullopt, response.status, reply.IsObject() && reply.HasMember("ret") ? reply["ret"].GetString() : "", true};
                     }),
                     QFADHTTPRequest::Fail([&outcome](const QFADFailure& failure) {
                       // response is tested before each use, since a failure without one is among
                       // the cases.
                       outcome = Outcome{failure.error, failure.response ? std::optional<long>(failure.response->status) : std::nullopt,
                                         failure.response ? failure.response->body : "", false};
                     })};
  };
  struct Case {
    const char* what;
    services::AdAnswer answer;
    bool succeeded;
    // Says whether an error is expected at all; its wording is not compared.
    bool error;
    std::optional<long> status;
    std::string body;  // the parsed "ret" on success; the response's body on failure
  };
  const Case cases[] = {
      {"200 with JSON", {200, R"({"ret":"0"})"}, true, false, 200, "0"},
      {"500 with a JSON body", {500, R"({"ret":"0"})"}, false, false, 500, R"({"ret":"0"})"},
      {"200 that is not JSON", {200, "ok"}, false, true, std::nullopt, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    server->queue("monitor", test.answer);
    std::optional<Outcome> outcome;
    auto [success, fail] = handlers(outcome);
    QFADHTTPRequest::post(server->baseUrl() + "/monitor", {{"game", "g"}}, success, fail);
    ASSERT_TRUE(stepUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->succeeded, test.succeeded);
    EXPECT_EQ(outcome->error.has_value(), test.error);
    EXPECT_EQ(outcome->status, test.status);
    EXPECT_EQ(outcome->body, test.body);
  }

  // Nothing listens: an error, and no response.
  std::optional<Outcome> refused;
  auto [unusedSuccess, refusedFail] = handlers(refused);
  // Goes to a port where the test server does not listen, so the connection itself fails and there
  // is no status to report.
  QFADHTTPRequest::post("http://127.0.0.1:1/monitor", {}, unusedSuccess, refusedFail);
  ASSERT_TRUE(stepUntil([&] { return refused.has_value(); }));
  EXPECT_FALSE(refused->succeeded);
  EXPECT_TRUE(refused->error.has_value() && !refused->error->empty());
  EXPECT_EQ(refused->status, std::nullopt);

  // The unstarted task: no request until start, then the same post; a second start sends nothing.
  const size_t before = server->requestsTo("monitor").size();
  std::optional<Outcome> later;
  auto [laterSuccess, laterFail] = handlers(later);
  const auto task = QFADHTTPRequest::getDataTask(server->baseUrl() + "/monitor", {{"game", "g 2"}}, laterSuccess, laterFail);
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->isStarted());
  // Gives a request sent too early the time to reach the server; without these steps the count
  // would prove nothing.
  step(30);
  EXPECT_EQ(server->requestsTo("monitor").size(), before) << "not sent before its start";
  EXPECT_FALSE(later.has_value());
  task->start();
  task->start();
  ASSERT_TRUE(stepUntil([&] { return later.has_value(); }));
  EXPECT_TRUE(later->succeeded);
  // The same for the second start: a duplicate post would arrive during these steps and raise the
  // count to before + 2.
  step(10);
  const auto seen = server->requestsTo("monitor");
  ASSERT_EQ(seen.size(), before + 1);
  EXPECT_EQ(seen.back().method, "POST");
  EXPECT_EQ(seen.back().form.at("game"), "g 2");
}

// Round 0 gets a 200 whose status is "0" and calls neither callback; round 1 gets a 500 and calls
// the failure callback once. In both, the stored list and the cached video stay as they were.
TEST_F(AdRequests, SyncThatIsRefusedOrFailsChangesNothing)
{
  QFADAdvertModel kept;
  kept.adId = 5, kept.sortId = 5, kept.videoUrl = videoUrl("sandbox_ad.mp4?k");
  ASSERT_TRUE(QFADConfigManager::saveConfigFile({kept}));
  cache(kept.videoUrl);
  // Answers are handed out in the order they are queued, one per round, so swapping these two
  // lines swaps the expectations.
  server->queue("sync", {200, R"({"status":"0","message":"no","data":[]})"});
  server->queue("sync", {500, "broken"});
  for (int round = 0; round < 2; ++round) {
    QFADConfigManager config(settings, probeFn());
    int success = 0, failure = 0;
    config.getConfigAds([&] { ++success; }, [&] { ++failure; });
    // A refused sync calls no callback, so the request's arrival is the one event round 0 can wait
    // for.
    ASSERT_TRUE(stepUntil([&] { return server->requestsTo("sync").size() == static_cast<size_t>(round + 1); }));
    ASSERT_TRUE(stepUntil([&] { return round == 0 || failure == 1; }));
    // In round 0 the reply may still be on its way when the request has been seen; these steps let
    // it be handled before the checks that nothing happened.
    step(10);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, round == 1 ? 1 : 0);
    // The online list stays empty although one ad is stored: a failed sync does not fall back to
    // the stored list here.
    EXPECT_TRUE(config.adOnlineConfig().empty());
  }
  EXPECT_TRUE(exists(QFADVideoFileManager::cachePath(kept.videoUrl)));
  ASSERT_EQ(QFADConfigManager::getConfigFile()->size(), 1u);
  EXPECT_EQ(QFADConfigManager::getLocalAdvertBySortId(5).adId, 5);
  EXPECT_EQ(QFADConfigManager::getLocalAdvertByAdId(9).adId, -1) << "no match: the blank record";
}

// The whole download sends one request without a range; the ranged one asks for piece after piece,
// collects them in a part file and leaves no part behind on success.
TEST_F(AdRequests, WholeAndRangedDownloadsStoreTheMovie)
{
  const std::string path = QFADVideoFileManager::cachePath("whole");
  EXPECT_EQ(download(videoUrl(), path, false), Failure::None);
  EXPECT_EQ(readBytes(path), movieBytes());

  const std::string ranged = QFADVideoFileManager::cachePath("ranged");
  const long long chunk = 40000;
  EXPECT_EQ(download(videoUrl(), ranged, true, chunk), Failure::None);
  EXPECT_EQ(readBytes(ranged), movieBytes());
  EXPECT_FALSE(exists(QFADDownloadManager::partPath(ranged)));
  const auto gets = server->requestsTo("video");
  const long long size = static_cast<long long>(movieBytes().size());
  // Rounds up, so a shorter last piece counts as a request: a movie of 100000 bytes would take
  // (100000 + 39999) / 40000 = 3.
  const size_t expected = static_cast<size_t>((size + chunk - 1) / chunk);
  // gets[0] belongs to the whole download made first; the ranges start at gets[1]. Reading gets[2]
  // needs a movie longer than one chunk.
  ASSERT_EQ(gets.size(), 1 + expected);
  EXPECT_EQ(gets[0].range, "");
  // Both ends of a range are included, so 0-39999 is 40000 bytes and the next range starts at
  // 40000.
  EXPECT_EQ(gets[1].range, "bytes=0-39999");
  EXPECT_EQ(gets[2].range, "bytes=40000-79999");
}

TEST_F(AdRequests, InterruptedRangedDownloadResumesFromItsPart)
{
  const std::string path = QFADVideoFileManager::cachePath("resumed");
  const long long chunk = 30000;
  server->queue("video", {});  // the first range arrives whole
  server->queue("video", {200, "", true});  // the second is cut short
  EXPECT_EQ(download(videoUrl(), path, true, chunk), Failure::Transport);
  EXPECT_FALSE(exists(path));
  // The part holds exactly the first range. Bytes of the range that was cut short are not kept, so
  // the part's size is the offset at which to go on.
  ASSERT_EQ(std::filesystem::file_size(QFADDownloadManager::partPath(path)), static_cast<uintmax_t>(chunk));

  EXPECT_EQ(download(videoUrl(), path, true, chunk), Failure::None);
  EXPECT_EQ(readBytes(path), movieBytes());
  // The first run made requests 0 and 1. Request 2 is the first of the second run and asks again
  // for the range that failed, not for byte 0.
  const auto gets = server->requestsTo("video");
  ASSERT_GE(gets.size(), 3u);
  EXPECT_EQ(gets[2].range, "bytes=30000-59999") << "the resumed download starts behind what it kept";
}

// Each case must report its own kind of failure and leave no file at the target path, so that a
// bad body is not taken for a cached video later.
TEST_F(AdRequests, BodiesThatAreNotTheAnnouncedMovieAreRefused)
{
  struct Case {
    const char* name;
    services::AdAnswer answer;
    bool ranged;
    Failure failure;
  };
  // The third member of an answer cuts the body short and the fourth sends something that is not a
  // movie. A body that is complete but wrong gives NotAMovie, an incomplete one gives Transport.
  const Case cases[] = {
      {"not a movie, announced length", {200, "", false, true}, false, Failure::NotAMovie},
      {"not a movie, by ranges", {200, "", false, true}, true, Failure::NotAMovie},
      {"cut short", {200, "", true}, false, Failure::Transport},
      {"server error", {503, ""}, false, Failure::Status},
      {"server error, ranged", {503, ""}, true, Failure::Status},
  };
  for (const Case& test : cases) {
    // Each case has its own target, so a file left by one cannot decide the check of another.
    const std::string path = QFADVideoFileManager::cachePath(test.name);
    // One answer is queued per case and the first request uses it up. The large chunk lets a
    // single range ask for up to 1048576 bytes.
    server->queue("video", test.answer);
    EXPECT_EQ(download(videoUrl(), path, test.ranged, 1 << 20), test.failure) << test.name;
    EXPECT_FALSE(exists(path)) << test.name;
  }
  EXPECT_EQ(download(videoUrl("missing.mp4"), QFADVideoFileManager::cachePath("missing"), false), Failure::Status);
}

// A log gets one attempt and up to three retries; if none is accepted, the record goes into the
// stored failures.
TEST_F(AdRequests, AdLogIsDeliveredUnlessStatusIsMissingOrFail)
{
  struct Case {
    std::vector<std::string> replies;  // first attempt, then retries
    size_t requests;
    bool stored;
  };
  // The first answer and the retries are judged differently. {"status":"ok"} is accepted as a
  // first answer, but as the last retry it leaves the record stored. The retries that end well
  // here carry the status "success" or a "ret" of "0".
  const Case cases[] = {
      {{R"({"status":"ok"})"}, 1, false},
      {{R"({"status":"fail"})", R"({"status":"success"})"}, 2, false},
      {{R"({"ret":"1"})", R"({"ret":"0"})"}, 2, false},
      {{R"({"status":"fail"})", R"({"status":"fail"})", "not json", R"({"status":"ok"})"}, 4, true},
  };
  int index = 0;
  for (const Case& test : cases) {
    // Empties the stored failures, so the size checked below comes from this case alone.
    QFADUserDefaultManage::setList(QFADUserDefaultManage::kFailAdLogKey, {});
    // Each case lists as many replies as it expects requests. A reply left in the queue would
    // answer the next case's first request.
    for (const auto& reply : test.replies) server->queue("log", {200, reply});
    const size_t before = server->requestsTo("log").size();
    QFADLogManage logs(settings);
    const std::string record = "{\"actionId\":\"" + std::to_string(++index) + "\"}";
    logs.postADLog(record);
    drain(logs);
    EXPECT_EQ(server->requestsTo("log").size() - before, test.requests) << index;
    const auto stored = QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailAdLogKey);
    ASSERT_EQ(stored.size(), test.stored ? 1u : 0u) << index;
    if (test.stored) {
      // The record is stored as a string inside an object, {"params": "..."}, so its own quotes
      // are escaped in the stored text.
      EXPECT_EQ(stored[0], qfadJsonFromDic({{"params", record}}));
    }
  }
}

// The first block is one run of the app that ends with failures stored; the rest is the next
// start, which sends the stored reports again and drops those that are delivered.
TEST_F(AdRequests, FailedReportsAreStoredOnceAndResentAtTheNextStart)
{
  {
    QFADLogManage logs(settings);
    // Three logs with four attempts each, so twelve failures. With fewer, a later attempt could be
    // answered normally and its log would not be stored.
    for (int i = 0; i < 4 * 3; ++i) server->queue("log", {500, ""});
    logs.postADLog(R"({"actionId":"1"})");
    logs.postADLog(R"({"actionId":"2"})");
    logs.postADLog(R"({"actionId":"1"})");  // the same failure again
    // The first attempt goes to the report's own address and its three retries to "mdshow", so the
    // refusals are queued as one and three.
    for (int i = 0; i < 4; ++i) server->queue(i == 0 ? "monitor" : "mdshow", {200, R"({"ret":"1"})"});
    logs.postMdshow({{"reportUrl", server->baseUrl() + "/monitor"}, {"game", "g"}});
    drain(logs);
  }
  ASSERT_EQ(QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailAdLogKey).size(), 2u);
  ASSERT_EQ(QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailMdshowKey).size(), 1u);
  EXPECT_EQ(server->requestsTo("monitor").size(), 1u);
  EXPECT_EQ(server->requestsTo("mdshow").size(), 3u) << "impression retries go to the retry address";

  // Next start: the first ad log is delivered, the second is not, the impression is.
  cocos2d::UserDefault::destroyInstance();
  const size_t logsBefore = server->requestsTo("log").size();
  // Stored logs are sent again in the order they were stored: the success answers actionId 1 and
  // the fail answers actionId 2, which is the one left in the list.
  server->queue("log", {200, R"({"status":"success"})"});
  server->queue("log", {200, R"({"status":"fail"})"});
  QFADLogManage relaunched(settings);
  relaunched.postFailADLogsWhenLaunching();
  drain(relaunched);
  const auto all = server->requests();
  ASSERT_GE(all.size(), 3u);
  // The last three requests are the two logs and then the impression, so they are counted from the
  // end of the whole list.
  EXPECT_EQ(all[all.size() - 3].form.count("params"), 1u);
  EXPECT_EQ(all[all.size() - 2].form.count("params"), 1u);
  EXPECT_EQ(all.back().path, "/mdshow");
  EXPECT_EQ(all.back().form.at("reportUrl"), server->baseUrl() + "/monitor");
  EXPECT_EQ(server->requestsTo("log").size() - logsBefore, 2u) << "no retries in a resend";
  const auto left = QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailAdLogKey);
  ASSERT_EQ(left.size(), 1u);
  // The stored text holds the record with escaped quotes, so the search is for actionId\":\"2 with
  // its backslashes.
  EXPECT_NE(left[0].find("actionId\\\":\\\"2"), std::string::npos) << left[0];
  EXPECT_TRUE(QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailMdshowKey).empty());
}

// Replies that arrive after their owner is gone change nothing: a failed log is not retried and a
// sync reaches none of the gone configuration's callbacks.
TEST_F(AdRequests, RepliesAfterTheirOwnerIsGoneAreDropped)
{
  const size_t logsBefore = server->requestsTo("log").size();
  const size_t syncsBefore = server->requestsTo("sync").size();
  // A failure a living manager would retry, so a count of one more request shows that the retry
  // was dropped.
  server->queue("log", {500, ""});
  {
    // The manager goes out of scope before the loop is stepped, so the reply finds its owner gone.
    QFADLogManage logs(settings);
    logs.postADLog(R"({"actionId":"1"})");
  }
  {
    QFADConfigManager config(settings, probeFn());
    config.getConfigAds([] { ADD_FAILURE() << "a gone configuration stored a sync"; },
                        [] { ADD_FAILURE() << "a gone configuration heard a failure"; });
  }
  QFADLogManage next(settings);
  ASSERT_TRUE(stepUntil([&] {
    return server->requestsTo("log").size() > logsBefore && server->requestsTo("sync").size() > syncsBefore;
  }));
  // Leaves room for a retry or a late callback to show itself; the wait above ends as soon as both
  // requests have reached the server.
  step(60);
  EXPECT_EQ(server->requestsTo("log").size(), logsBefore + 1) << "a gone log manager retries nothing";
  // A manager built later does not take over the open report of the one before it. The dropped
  // failure is not stored either, as the next check shows.
  EXPECT_EQ(next.inFlight(), 0);
  EXPECT_TRUE(QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailAdLogKey).empty());
}

// With a limit of 50 the loop adds "0" to "54" and pushes out "0" to "4", which leaves "5" at the
// front. Adding "54" again returns false because it is already in the list.
TEST_F(AdRequests, StoredFailuresAreBounded)
{
  for (size_t i = 0; i < QFADUserDefaultManage::kMaxStoredReports + 5; ++i) {
    ASSERT_TRUE(QFADUserDefaultManage::addToList(QFADUserDefaultManage::kFailAdLogKey, std::to_string(i)));
  }
  EXPECT_FALSE(QFADUserDefaultManage::addToList(QFADUserDefaultManage::kFailAdLogKey, "54"));
  const auto stored = QFADUserDefaultManage::getList(QFADUserDefaultManage::kFailAdLogKey);
  ASSERT_EQ(stored.size(), QFADUserDefaultManage::kMaxStoredReports);
  EXPECT_EQ(stored.front(), "5") << "the oldest go first";
}

}  // namespace

// The click id: each group of four hex digits picks from "2".."9" and "A".."Z" without "O" by its
// value mod 33, then the random number mod 100000; shorter than 12 it is the signed fallback.
TEST(AdClickId, GroupsPickFromTheAlphabetAndShortIdsFallBack)
{
  const std::string alphabet = "23456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
  ASSERT_EQ(alphabet.size(), 33u);
  const std::string zeros(32, '0');
  const std::string fs(32, 'f');
  std::string mixed;
  for (int group = 0; group < 8; ++group) mixed += "0021";  // 0x21 = 33 → index 0
  // Replaces the second group, which starts at digit 4, so the expected id has its "Z" in second
  // place.
  mixed.replace(4, 4, "0020");                                  // 0x20 = 32 → the last letter
  struct Case {
    std::string digest;
    std::uint32_t random;
    std::uint32_t fallback;
    std::string id;
  };
  // 65535 mod 33 is 30, which is the letter "X".
  const std::string x(8, alphabet[65535 % 33]);
  // The random part is appended as plain decimal without leading zeros, so the id's length varies:
  // 1000 gives 8 + 4 = 12 characters and is kept, 999 gives 11 and is not. 4294967295 mod 100000
  // is 67295. As a fallback, 4294967295 is read as a signed 32-bit number and gives "-1".
  const std::vector<Case> cases = {
      {zeros, 12345, 7, std::string(8, '2') + "12345"},
      {zeros, 4294967295u, 7, std::string(8, '2') + std::to_string(4294967295u % 100000)},
      {fs, 1000, 7, x + "1000"},                 // 12 characters: kept
      {fs, 999, 4294967295u, "-1"},              // 11 characters: the signed fallback
      {fs, 100000, 42, "42"},                    // r mod 100000 is 0: 9 characters
      {mixed, 55555, 7, std::string("2") + "Z" + std::string(6, '2') + "55555"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QFADMobileUtil::clickIdFrom(c.digest, c.random, c.fallback), c.id) << c.digest << " " << c.random;
  }
  // getClickId needs an installed digest before its first call.
  ad_test::installDigest();
  for (int i = 0; i < 20; ++i) {
    const std::string id = QFADMobileUtil::getClickId();
    // A signed 32-bit number has at most 11 characters, as in "-2147483648", so the length alone
    // tells a fallback from a real id.
    if (id.size() < 12) continue;  // the rare fallback
    // Looks at the eight letters alone; the decimal tail may well contain 0 or 1.
    EXPECT_EQ(id.substr(0, 8).find_first_of("01O"), std::string::npos) << id;
  }
}

// The network status from the platform's flags: the internet probe's rules and the link-local
// Wi-Fi probe's, and a probe whose flags cannot be read.
TEST(AdReachability, FlagsGiveTheStatusTheModuleActsOn)
{
  using R = QFADReachability;
  struct Case {
    uint32_t flags;
    QFADNetworkStatus internet;
    QFADNetworkStatus localWiFi;
  };
  // Without kReachable nothing counts. kIsWWAN wins even when a connection is required. Otherwise
  // a required connection blocks the internet status unless it can come up on demand or on traffic
  // and needs no intervention. The local Wi-Fi probe wants kReachable and kIsDirect together.
  const std::vector<Case> cases = {
      {0, kQFADNotReachable, kQFADNotReachable},
      {R::kReachable, kQFADReachableViaWiFi, kQFADNotReachable},
      {R::kReachable | R::kIsDirect, kQFADReachableViaWiFi, kQFADReachableViaWiFi},
      {R::kIsDirect, kQFADNotReachable, kQFADNotReachable},
      {R::kReachable | R::kIsWWAN, kQFADReachableViaWWAN, kQFADNotReachable},
      {R::kReachable | R::kIsWWAN | R::kConnectionRequired, kQFADReachableViaWWAN, kQFADNotReachable},
      {R::kReachable | R::kConnectionRequired, kQFADNotReachable, kQFADNotReachable},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnDemand, kQFADReachableViaWiFi, kQFADNotReachable},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnTraffic, kQFADReachableViaWiFi, kQFADNotReachable},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnDemand | R::kInterventionRequired, kQFADNotReachable,
       kQFADNotReachable},
      {R::kReachable | R::kConnectionRequired | R::kInterventionRequired, kQFADNotReachable, kQFADNotReachable},
  };
  for (const Case& c : cases) {
    // Returns the case's flags for whatever target it is asked about, so both probes judge the
    // same value.
    const auto fixed = [flags = c.flags](const std::string&) { return std::optional<uint32_t>(flags); };
    const auto internet = R::reachabilityForInternetConnection(fixed);
    const auto local = R::reachabilityForLocalWiFi(fixed);
    ASSERT_TRUE(internet && local);
    EXPECT_FALSE(internet->alwaysReturnLocalWiFiStatus());
    EXPECT_TRUE(local->alwaysReturnLocalWiFiStatus());
    EXPECT_EQ(internet->currentReachabilityStatus(), c.internet) << std::hex << c.flags;
    EXPECT_EQ(local->currentReachabilityStatus(), c.localWiFi) << std::hex << c.flags;
    EXPECT_EQ(internet->connectionRequired(), (c.flags & R::kConnectionRequired) != 0) << std::hex << c.flags;
  }
  // An empty optional stands for flags that cannot be read. It counts as not reachable, and as no
  // connection required.
  const auto unreadable = R::reachabilityForInternetConnection([](const std::string&) { return std::optional<uint32_t>(); });
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->currentReachabilityStatus(), kQFADNotReachable);
  EXPECT_FALSE(unreadable->connectionRequired());
  EXPECT_EQ(R::reachabilityForInternetConnection(nullptr), nullptr) << "no handle, no probe";

  // probeInternet takes its status from this environment variable while it is set.
  for (const auto& [setting, status] : std::vector<std::pair<const char*, int>>{
           {"wifi", kQFADReachableViaWiFi}, {"cellular", kQFADReachableViaWWAN}, {"none", kQFADNotReachable}}) {
    setenv("VORN_AD_NETWORK", setting, 1);
    EXPECT_EQ(R::probeInternet(), status) << setting;
  }
  // The variable belongs to the whole process and would otherwise decide the network status in
  // tests that run later.
  unsetenv("VORN_AD_NETWORK");
}

// Probes of a host or an address read the flags of their own target; a started notifier tells
// each change of the status once, and says nothing once stopped.
TEST_F(AdRequests, HostAndAddressProbesAndTheNotifierFollowTheirTarget)
{
  using R = QFADReachability;
  std::map<std::string, uint32_t> flags = {{"ads.example", R::kReachable | R::kIsWWAN}, {"10.1.2.3", R::kReachable}};
  // Holds the map by reference, so the changes made to flags further down are what the running
  // notifier sees.
  const R::FlagSource source = [&flags](const std::string& target) -> std::optional<uint32_t> {
    const auto found = flags.find(target);
    if (found == flags.end()) return std::nullopt;
    return found->second;
  };
  EXPECT_EQ(R::reachabilityWithHostName("", source), nullptr);
  // An address needs four parts, each from 0 to 255; anything else gives no probe.
  EXPECT_EQ(R::reachabilityWithAddress("10.1.2", source), nullptr);
  EXPECT_EQ(R::reachabilityWithAddress("300.1.2.3", source), nullptr);
  const auto host = R::reachabilityWithHostName("ads.example", source);
  const auto address = R::reachabilityWithAddress("10.1.2.3", source);
  ASSERT_TRUE(host && address);
  EXPECT_EQ(host->currentReachabilityStatus(), kQFADReachableViaWWAN);
  EXPECT_EQ(address->currentReachabilityStatus(), kQFADReachableViaWiFi);
  // Called without a flag source, so the built-in one answers.
  EXPECT_EQ(R::reachabilityWithHostName("127.0.0.1")->currentReachabilityStatus(), kQFADReachableViaWiFi)
      << "loopback is always there";

  std::vector<const void*> told;
  auto* listener = cocos2d::EventListenerCustom::create(R::kChangedNotification,
                                                        [&told](cocos2d::EventCustom* event) { told.push_back(event->getUserData()); });
  // A fixed priority must not be 0, which cocos2d-x keeps for listeners tied to the scene graph.
  cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  ASSERT_TRUE(host->startNotifier());
  // The loop is stepped at 60 frames a second, so this is one notifier period in steps. The extra
  // 5 below make sure the period is really over.
  const int second = static_cast<int>(R::kNotifierSeconds * 60);
  step(second + 5);
  EXPECT_TRUE(told.empty()) << "no change, no notice";
  flags["ads.example"] = 0;
  step(second + 5);
  ASSERT_EQ(told.size(), 1u);
  // The event carries the probe itself as its user data, so a listener can tell which target
  // changed.
  EXPECT_EQ(told[0], host.get());
  step(second + 5);
  EXPECT_EQ(told.size(), 1u) << "told once per change";
  host->stopNotifier();
  // Would be a change from not reachable to Wi-Fi; the count stays at 1 because the notifier was
  // stopped before it.
  flags["ads.example"] = R::kReachable;
  step(second + 5);
  EXPECT_EQ(told.size(), 1u);
  // The dispatcher outlives this function while the listener refers to the local told, so it has
  // to be taken out here.
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The text digest stops at a zero byte; the file digest reads the whole file in pieces; the
// Shanghai dates read and write the same wall clock.
TEST(AdDigestsAndDates, DigestsAndShanghaiDates)
{
  const QFADDigest digest = [](const std::string& text) { return MD5(text).toString(); };
  installQFADDigest(digest);
  EXPECT_EQ(encryptUseMDfive("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The length is passed because a string built from the bare literal would end at the zero byte
  // by itself and would not test the digest.
  EXPECT_EQ(encryptUseMDfive(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(encryptUseMDfive(std::string("\0abc", 4)), "d41d8cd98f00b204e9800998ecf8427e") << "the empty text's digest";

  const std::string path = std::filesystem::temp_directory_path() / "vorn_file_md5.bin";
  std::string content;
  // The very first byte is zero, so a file digest that stopped at a zero byte, as the text digest
  // does, would fail here.
  for (int i = 0; i < 1000; ++i) content += static_cast<char>(i * 7);  // 3 whole pieces and a partial one
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the digest reads them.
  std::ofstream(path, std::ios::binary) << content;
  EXPECT_EQ(fileMD5(path), MD5(content).toString());
  EXPECT_EQ(QFADConfigManager::md5WithFilePath(path), MD5(content).toString());
  std::filesystem::remove(path);
  // For a file that cannot be read the two functions differ: fileMD5 returns this text, which a
  // caller could mistake for a digest, and md5WithFilePath returns an empty result.
  EXPECT_EQ(fileMD5(path), "ERROR GETTING FILE MD5");
  EXPECT_FALSE(QFADConfigManager::md5WithFilePath(path));

  // 2026-03-10 12:00:00 UTC is 20:00 in Shanghai; Shanghai's midnight is 16:00 UTC.
  constexpr long long kNoonUtc = 1773144000;
  constexpr long long kShanghaiMidnight = kNoonUtc + 4 * 3600;
  // One second before Shanghai's midnight is still the 10th, though both moments fall on the 10th
  // in UTC.
  EXPECT_EQ(getyyyyMMddDate(kShanghaiMidnight - 1), "20260310");
  EXPECT_EQ(getyyyyMMddDate(kShanghaiMidnight), "20260311");
  EXPECT_EQ(dateByString("2026-03-10 20:00:00", "yyyy-MM-dd HH:mm:ss"), kNoonUtc);
  EXPECT_EQ(dateByString("20260311", "yyyyMMdd"), kShanghaiMidnight);
  // There and back: 61 seconds on, the text reads 20:01:01, so a lost minute or second would show.
  EXPECT_EQ(dateByString(getyyyyMMddHHmmssDate(kNoonUtc + 61), "yyyy-MM-dd HH:mm:ss"), kNoonUtc + 61);
  // The text has to match the pattern exactly: other separators, a day that does not exist,
  // missing seconds, a trailing space and a one-digit month are each refused.
  for (const char* wrong : {"2026/03/10 20:00:00", "2026-02-30 20:00:00", "2026-03-10 20:00", "2026-03-10 20:00:00 ", "2026-3-10 20:00:00"}) {
    EXPECT_FALSE(dateByString(wrong, "yyyy-MM-dd HH:mm:ss")) << wrong;
  }
}

// Posts give up after 10 s, or 25 s when they go to one of the publisher's login servers.
TEST(AdRequestTimeouts, LoginServersGetTheLongerWait)
{
  // An entry may name a port, and the URL that matches it below carries the same one.
  const std::vector<std::string> logins = {"login.example:8443", "passport.example"};
  EXPECT_EQ(QFADHTTPRequest::postTimeout("https://ads.example/terrace/ad!getAd.action", logins), 10);
  EXPECT_EQ(QFADHTTPRequest::postTimeout("https://login.example:8443/user", logins), 25);
  EXPECT_EQ(QFADHTTPRequest::postTimeout("https://passport.example/a", logins), 25);
  // With an empty list no server counts as a login server, so the same URL gets the short wait.
  EXPECT_EQ(QFADHTTPRequest::postTimeout("https://passport.example/a", {}), 10);
}
