// The ad module's conductor against the local ad server: show requests and their outcomes, the
// player screen (countdown, close button, end card), the cache rotation, the reports it sends and
// the publisher bridge's handling of the messages; its screens in every language.
#include "AdModuleFixture.h"

#include "../support/FreshGameTables.h"
#include "../support/LogCapture.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "services/PelmoraADBridge.h"
#include "services/QFADAlertView.h"
#include "services/QFADConfigManager.h"
#include "services/QFADMobileUtil.h"
#include "services/QFADPlayerWindow.h"
#include "services/QFADRewardAdManager.h"
#include "services/QFADUserDefaultManage.h"
#include "services/QFADVideoPlayerLayer.h"
#include "services/UPManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/io/JsonReader.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/app/AppEvents.h"
#include "services/QFADEndCardPage.h"
#include "cocos2d/video/VideoPlayer.h"

#include <SDL.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

using namespace ad_test;

namespace {

// The fixed clock given to the managers built here, so that the times they write and the signs
// made from them can be compared with literal text. The records carry Shanghai time, eight hours
// ahead of UTC, which is why AdLogSignDependsOnActionAndTimeOnly expects "2026-03-10 20:00:00".
constexpr long long kNow = 1773144000;  // 2026-03-10 12:00:00 UTC, 20:00 in Shanghai

// Keeps the raw message texts in the order they arrive, so a test can check which outcomes came,
// how many there were and in what order.
struct Recorder : QFADRewardAdDelegate {
  std::vector<std::string> messages;
  void qfAdCallback(const std::string& message) override { messages.push_back(message); }
  // A message whose type cannot be read becomes -1 instead of being left out, so a malformed
  // message breaks the comparison with the expected list rather than going unnoticed.
  std::vector<int> types() const
  {
    std::vector<int> out;
    for (const auto& m : messages) out.push_back(QFADMessage::typeOf(m).value_or(-1));
    return out;
  }
  // Expects message i to exist and to be an object with an integer "adId". An index past the end
  // throws from at().
  long long adIdOf(size_t i) const
  {
    rapidjson::Document d;
    d.Parse(messages.at(i).c_str());
    return d["adId"].GetInt64();
  }
};

// Builds the server's ad reply by plain joining. videoUrl goes in unescaped, and extra lands just
// before the closing brace, so it must start with a comma, as in ,"monitorUrl":"...". BANNER is a
// mark for the caller to replace with a card address, and "sec" is a text holding a number.
std::string adData(const std::string& videoUrl, const std::string& extra = "")
{
  return "{\"adId\":17,\"sortId\":4,\"videoUrl\":\"" + videoUrl +
         "\",\"bannerUrl\":\"BANNER\",\"iosDownloadUrl\":\"https://example.invalid/app\",\"game\":\"Sky Farm\",\"sec\":\"2\","
         "\"orientation\":2" + extra + "}";
}

// The movie with its index moved before its pictures, so that it can start before it has loaded
// whole: every chunk offset grows by the index's size.
std::string indexFirst(const std::string& movie)
{
  // Reads a big-endian 32-bit number: the bytes 00 00 01 02 give 258. Each char goes through
  // unsigned char first, because a negative char would otherwise spread its sign over the higher
  // bytes.
  auto size32 = [](const std::string& bytes, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  // The reverse of size32: the shifts 24, 16, 8 and 0 write the highest byte first. It overwrites
  // four bytes in place, so the length of the string does not change.
  auto put32 = [](std::string& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  };
  std::vector<std::pair<std::string, std::string>> boxes;
  // Splits the movie into its top-level boxes. A box starts with a 4-byte size that counts the
  // header too, followed by a 4-byte type, so adding the size leads to the next box.
  for (size_t at = 0; at + 8 <= movie.size();) {
    const std::uint32_t size = size32(movie, at);
    // A size below 8 cannot even cover the header, and a size of 0 would keep the loop on the same
    // box for ever. Such a box, or one reaching past the end, gives an empty result, which the
    // calling test checks for.
    if (size < 8 || at + size > movie.size()) return {};
    boxes.emplace_back(movie.substr(at + 4, 4), movie.substr(at, size));
    at += size;
  }
  auto moov = std::find_if(boxes.begin(), boxes.end(), [](const auto& box) { return box.first == "moov"; });
  if (moov == boxes.end()) return {};
  std::string index = moov->second;
  // The whole box counts, header included, because all of it is put in front of the picture data.
  // One shift for all offsets is right for a movie whose index stood behind its pictures.
  const std::uint32_t shift = static_cast<std::uint32_t>(index.size());
  // Walk the containers down to every chunk offset table.
  std::function<void(size_t, size_t)> walk = [&](size_t from, size_t to) {
    for (size_t at = from; at + 8 <= to;) {
      const std::uint32_t size = size32(index, at);
      if (size < 8 || at + size > to) return;
      const std::string type = index.substr(at + 4, 4);
      // These boxes hold further boxes right after their 8-byte header, so the walk goes down with
      // the same end limit as the box itself. Other types are stepped over by their size.
      if (type == "trak" || type == "mdia" || type == "minf" || type == "stbl") walk(at + 8, at + size);
      // Within this box the size and type take 8 bytes and the version and flags 4, so the count
      // stands at 12 and the entries start at 16, 4 bytes each. With an index of 1000 bytes, an
      // offset of 48 becomes 1048.
      if (type == "stco") {
        const std::uint32_t count = size32(index, at + 12);
        for (std::uint32_t i = 0; i < count; ++i) put32(index, at + 16 + 4 * i, size32(index, at + 16 + 4 * i) + shift);
      }
      at += size;
    }
  };
  // Starts at 8 to pass the index box's own header; its children follow directly.
  walk(8, index.size());
  std::string out;
  for (const auto& box : boxes) {
    // Puts the patched index directly before the picture data, and the next line leaves it out at
    // its old place. The other boxes keep their order.
    if (box.first == "mdat") out += index;
    if (box.first != "moov") out += box.second;
  }
  return out;
}

// Gives each test a manager wired to the local ad server, a recorder as its delegate and a
// connection state the test can change. Tests set the server's answer first, then start a show and
// step frames until the expected message, node or request appears.
class AdManager : public AdModuleFixture {
 protected:
  void SetUp() override
  {
    AdModuleFixture::SetUp();
    // The probe is read through the fixture at each call, so assigning probe in the middle of a
    // test changes the connection the manager sees next. The clock is constant.
    manager = std::make_unique<QFADRewardAdManager>(settings, [this] { return probe; }, [] { return kNow; });
    manager->initAdSdk("vorn");
    manager->setDelegate(&recorder);
    // Both conditions are needed: nothing in flight is also true before anything was sent, and a
    // request that has arrived may still be waiting for its answer. Past this point the start-up
    // traffic no longer mixes with what a test waits for.
    ASSERT_TRUE(stepUntil([&] { return manager->logs().inFlight() == 0 && !server->requestsTo("sync").empty(); }));
  }
  void TearDown() override
  {
    // A test may end, also through a failed ASSERT, with its player screen still open. Closing it
    // first takes the screen and its loader down while the server and the scene of the base
    // fixture are still there.
    if (auto* screen = manager->player().screen()) screen->closeVideo();
    AdModuleFixture::TearDown();
  }

  // The placeholder is six characters long, hence the 6. The card address points at the local
  // server, so the end card page loads without leaving the machine.
  void setAd(const std::string& url, const std::string& extra = "")
  {
    std::string data = adData(url, extra);
    const size_t banner = data.find("BANNER");
    data.replace(banner, 6, server->baseUrl() + "/card/1");
    server->setAd(data);
  }
  // Each log request carries its record as JSON text inside the form field "params". In these
  // tests "1" and "2" go out around the start of a play, "3" at the movie's end and "4" for a
  // download.
  std::vector<std::string> logActions() const
  {
    std::vector<std::string> actions;
    for (const auto& seen : server->requestsTo("log")) {
      rapidjson::Document d;
      d.Parse(seen.form.at("params").c_str());
      actions.push_back(d["actionId"].GetString());
    }
    return actions;
  }
  // Null when no node of that name is there, which the tests use to check absence as well as
  // presence.
  cocos2d::Node* find(const char* name) const { return driver->findNode(name); }
  // Plays a cached ad of that minimum viewing time; its screen, or null.
  QFADVideoPlayerLayer* playCached(const std::string& sec, const std::string& tag)
  {
    // The tag becomes the query of the address and so gives each play its own cache file. The file
    // must be in place before the start, because this goes straight to the local player without
    // asking the ad server.
    QFADAdvertModel ad;
    ad.sec = sec;
    ad.videoUrl = videoUrl("sandbox_ad.mp4?" + tag);
    cache(ad.videoUrl);
    return manager->player().startPlayLocalVideo(ad) ? manager->player().screen() : nullptr;
  }

  // The manager's callbacks read probe and its delegate pointer leads to recorder. Members are
  // destroyed in reverse order, so both must stay declared before manager to outlive it.
  int probe = kQFADReachableViaWiFi;
  Recorder recorder;
  std::unique_ptr<QFADRewardAdManager> manager;
};

// With no connection the request is turned away before the position is stored and before the
// spinner appears, so the position stays empty, the server sees no ad request and the delegate
// hears nothing.
TEST_F(AdManager, NoNetworkShowsTheNoticeAndAsksNothing)
{
  probe = kQFADNotReachable;
  manager->showVideo(R"({"adPosition" : "3"})");
  step(2);
  EXPECT_NE(find(QFADAlertView::kNoticeName), nullptr);
  EXPECT_EQ(find(QFADAlertView::kHudName), nullptr);
  // 132 more frames of 1/60 s, about 2.2 s, which passes the notice's 2 s with a small margin.
  step(int(2.2f * 60));
  EXPECT_EQ(find(QFADAlertView::kNoticeName), nullptr) << "the notice goes after 2 s";
  EXPECT_TRUE(server->requestsTo("ad").empty());
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(manager->adPosition(), "");
}

// The one status with a meaning of its own here is 60018. Another status, an HTTP error and a body
// that is not JSON all count as a failed request, and the delegate gets exactly one message in
// each case.
TEST_F(AdManager, AnswersWithoutAnAdTellTheDelegate)
{
  struct Case {
    services::AdAnswer answer;
    int type;
  };
  const Case cases[] = {
      {{200, R"({"status":"60018","message":"none"})"}, QFADMessage::kNoAd},
      {{200, R"({"status":"3","message":"refused"})"}, QFADMessage::kFailed},
      {{500, "oops"}, QFADMessage::kFailed},
      {{200, "not json"}, QFADMessage::kFailed},
  };
  for (const Case& test : cases) {
    recorder.messages.clear();
    server->queue("ad", test.answer);
    manager->showVideo(R"({"adPosition" : "5"})");
    // Checked before a single frame is stepped, so the spinner must come up inside showVideo
    // itself. It has to be gone again once the message has arrived.
    EXPECT_NE(find(QFADAlertView::kHudName), nullptr) << "up until the answer";
    ASSERT_TRUE(stepUntil([&] { return !recorder.messages.empty(); }));
    ASSERT_EQ(recorder.types(), std::vector<int>{test.type});
    // No ad was received, so the message carries ad id 0.
    EXPECT_EQ(recorder.adIdOf(0), 0);
    EXPECT_EQ(find(QFADAlertView::kHudName), nullptr);
  }
  EXPECT_TRUE(server->requestsTo("log").empty());
  // Unlike a show without a network, these requests were really sent, so the position they were
  // sent with remains.
  EXPECT_EQ(manager->adPosition(), "5");
}

// Ad replies nested at and past the reader's depth limit: one at the limit is read as it says, one
// past it (however deep) is a failed answer, and the next plain answer is read as before.
TEST_F(AdManager, DeeplyNestedAdRepliesFailTheRequestAndTheModuleGoesOn)
{
  const int limit = cocos2d::JsonReader::kMaxDepth;
  // The reply object is the first level; the member nests the rest.
  const auto nested = [](int levels) {
    // The outer object is one level, so levels - 1 arrays follow: nested(3) gives
    // {"status":"60018","x":[[]]}. The status stays readable in the text, so a kFailed can come
    // only from the depth.
    return std::string("{\"status\":\"60018\",\"x\":") + std::string(static_cast<size_t>(levels - 1), '[') +
           std::string(static_cast<size_t>(levels - 1), ']') + "}";
  };
  struct Case {
    const char* what;
    std::string body;
    int type;
  };
  // The brackets inside the message text are characters, not levels, so that reply is read
  // normally. The unclosed arrays would exhaust the stack of a reader that recursed without a
  // limit. The last row shows that a refused reply leaves nothing behind that disturbs the next
  // one.
  const Case cases[] = {
      {"at the limit", nested(limit), QFADMessage::kNoAd},
      {"one past the limit", nested(limit + 1), QFADMessage::kFailed},
      {"150000 arrays left open", "{\"status\":\"60018\",\"x\":" + std::string(150000, '['), QFADMessage::kFailed},
      {"150000 arrays in its message", "{\"status\":\"60018\",\"message\":\"" + std::string(150000, '[') + "\"}", QFADMessage::kNoAd},
      {"a plain answer after them", R"({"status":"60018","message":"none"})", QFADMessage::kNoAd},
  };
  for (const Case& test : cases) {
    recorder.messages.clear();
    server->queue("ad", {200, test.body});
    manager->showVideo(R"({"adPosition" : "5"})");
    ASSERT_TRUE(stepUntil([&] { return !recorder.messages.empty(); })) << test.what;
    EXPECT_EQ(recorder.types(), std::vector<int>{test.type}) << test.what;
    EXPECT_EQ(find(QFADAlertView::kHudName), nullptr) << test.what;
  }
}

TEST_F(AdManager, CachedAdPlaysToItsEndWithCountdownEndCardAndReports)
{
  const std::string url = videoUrl("sandbox_ad.mp4?cached");
  cache(url);
  // The extra member starts with a comma because it is joined onto the reply. The three query
  // values come back below as separate fields of the impression.
  setAd(url, R"(,"monitorUrl":")" + server->baseUrl() + "/monitor?game=g1&advertcode=c2&source=s3\"");
  probe = kQFADReachableViaWWAN;  // a cached video plays whatever the connection
  manager->showVideo(R"({"adPosition" : "2"})");
  ASSERT_TRUE(stepUntil([&] { return find(QFADVideoPlayerLayer::kName) != nullptr; }));
  auto* screen = manager->player().screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(recorder.types(), std::vector<int>{QFADMessage::kStarted});
  EXPECT_EQ(recorder.adIdOf(0), 17);
  // The ad's "sec" is "2" and a cached play adds one, so 3 is shown before the first tick. A
  // streamed play of the same ad starts at 2.
  EXPECT_EQ(screen->currentSecond(), 2 + 1) << "local play counts from sec + 1";
  EXPECT_NE(find(QFADVideoPlayerLayer::kCountdownName), nullptr);
  EXPECT_EQ(find(QFADVideoPlayerLayer::kCloseName), nullptr);

  // A second start while the screen is open is ignored.
  EXPECT_FALSE(manager->player().startPlayLocalVideo(QFADConfigManager::getLocalAdvertByAdId(-5)));

  // The second message is the end of the movie. It comes from really playing the pictures, not
  // from the countdown.
  ASSERT_TRUE(stepUntil([&] { return recorder.messages.size() == 2; }));
  EXPECT_EQ(recorder.types(), (std::vector<int>{QFADMessage::kStarted, QFADMessage::kFinished}));
  EXPECT_GE(screen->player()->getPicturesShown(), 60) << "the movie really played";
  // The ad's sort id is stored when its movie ends. The rotation reads it later to decide which
  // cached ad may leave.
  EXPECT_EQ(QFADUserDefaultManage::getLastSortId(), 4);
  EXPECT_NE(find(QFADVideoPlayerLayer::kEndCardName), nullptr);
  EXPECT_NE(find(QFADVideoPlayerLayer::kCloseName), nullptr);
  // The end card node is there at once when the movie ends, but its button depends on the page,
  // which is loaded separately, so this one has to be waited for.
  ASSERT_TRUE(stepUntil([&] { return find(QFADVideoPlayerLayer::kDownloadName) != nullptr; }));

  // Reports are sent in the background. Reading the server's list before they have all been
  // answered could miss the last one.
  ASSERT_TRUE(stepUntil([&] { return manager->logs().inFlight() == 0; }));
  EXPECT_EQ(logActions(), (std::vector<std::string>{"1", "2", "3"}));
  const auto impressions = server->requestsTo("monitor");
  ASSERT_EQ(impressions.size(), 1u);
  const auto& form = impressions[0].form;
  EXPECT_EQ(form.at("game"), "g1");
  EXPECT_EQ(form.at("advertcode"), "c2");
  EXPECT_EQ(form.at("source"), "s3");
  EXPECT_EQ(form.at("subid"), "vorn");
  EXPECT_EQ(form.at("extendfir"), "-1") << "the impression goes out before the new ad's id is taken";
  EXPECT_EQ(form.at("extendsec"), "2");
  for (const auto& seen : server->requestsTo("log")) EXPECT_TRUE(seen.signedOk);

  screen->closeVideo();
  EXPECT_EQ(find(QFADVideoPlayerLayer::kName), nullptr);
  EXPECT_FALSE(manager->player().isPlaying());
  EXPECT_EQ(recorder.messages.size(), 2u) << "closing sends nothing";
}

TEST_F(AdManager, UncachedAdStreamsOnWiFiAndAsksFirstOnCellular)
{
  const std::string url = videoUrl("sandbox_ad.mp4?streamed");
  setAd(url);
  manager->showVideo(R"({"adPosition" : "1"})");
  ASSERT_TRUE(stepUntil([&] { return recorder.messages.size() == 1; }));
  auto* screen = manager->player().screen();
  ASSERT_NE(screen, nullptr);
  // Online play takes "sec" as it is, without the extra second of a cached play.
  EXPECT_EQ(screen->currentSecond(), 2) << "online play counts from sec";
  ASSERT_TRUE(stepUntil([&] { return recorder.messages.size() == 2; }));
  EXPECT_EQ(recorder.types()[1], QFADMessage::kFinished);
  // Byte equality shows that the pieces fetched by separate range requests were joined in the
  // right places.
  EXPECT_EQ(readBytes(QFADVideoFileManager::cachePath(url)), movieBytes()) << "the stream is kept as the cache file";
  EXPECT_TRUE(exists(QFADVideoFileManager::tempPath())) << "copied: the temporary file stays";
  // The movie asks its loader for 2 bytes and the length first, then for the rest.
  const auto videos = server->requestsTo("video");
  ASSERT_GE(videos.size(), 2u);
  EXPECT_EQ(videos[0].range, "bytes=0-1");
  // Both ends of an HTTP range are included, so the last byte is the length minus one: a movie of
  // 1000 bytes would be asked for as bytes=2-999.
  EXPECT_EQ(videos[1].range, "bytes=2-" + std::to_string(movieBytes().size() - 1));
  EXPECT_NE(manager->player().loader(), nullptr);
  screen->closeVideo();
  EXPECT_EQ(manager->player().loader(), nullptr) << "the loader goes with the screen";

  // On a cellular connection the prompt comes first; "cancel" ends the request silently.
  const std::string other = videoUrl("sandbox_ad.mp4?cellular");
  setAd(other);
  probe = kQFADReachableViaWWAN;
  recorder.messages.clear();
  // The server keeps earlier requests, so the check after the cancel compares with this count
  // instead of with zero.
  const size_t videosBefore = server->requestsTo("video").size();
  manager->showVideo();
  ASSERT_TRUE(stepUntil([&] { return find(QFADAlertView::kAlertName) != nullptr; }));
  // Button 0 is the first one of the prompt, the cancel. activate() runs its callback directly,
  // without a touch at a screen position.
  auto* cancel = dynamic_cast<cocos2d::MenuItem*>(find("QFADAlertButton0"));
  ASSERT_NE(cancel, nullptr);
  cancel->activate();
  step(2);
  EXPECT_EQ(find(QFADAlertView::kAlertName), nullptr);
  EXPECT_EQ(find(QFADAlertView::kHudName), nullptr);
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(server->requestsTo("video").size(), videosBefore);
  EXPECT_EQ(manager->adPosition(), "1") << "a show without a text keeps the position";
}

TEST_F(AdManager, StreamThatCannotBeStoredFailsThePlay)
{
  setAd(videoUrl("sandbox_ad.mp4?bad"));
  // The queued answer serves the first video request of this play, so the failure strikes after
  // the screen has opened: the delegate hears "started" first and "failed" second.
  server->queue("video", {200, "", false, true});
  manager->showVideo();
  ASSERT_TRUE(stepUntil([&] { return recorder.messages.size() == 2; }));
  EXPECT_EQ(recorder.types(), (std::vector<int>{QFADMessage::kStarted, QFADMessage::kFailed}));
  // A failed stream must leave nothing at the cache path, because a file there would be taken for
  // a playable video at the next show.
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(videoUrl("sandbox_ad.mp4?bad"))));
  // The screen stays; its close button comes only when the countdown offers it.
  auto* screen = manager->player().screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(find(QFADVideoPlayerLayer::kCloseName), nullptr);
  EXPECT_GT(screen->currentSecond(), 0);
  // The countdown keeps running after the failure and is the way to the close button, so the
  // viewer can leave the screen once it has reached 0.
  ASSERT_TRUE(stepUntil([&] { return find(QFADVideoPlayerLayer::kCloseName) != nullptr; }));
  EXPECT_EQ(screen->currentSecond(), 0);
  ASSERT_TRUE(stepUntil([&] { return manager->logs().inFlight() == 0; }));
  EXPECT_EQ(logActions(), (std::vector<std::string>{"1", "2"})) << "a failure is passed on, not reported";
}

TEST_F(AdManager, CountdownTurnsIntoTheCloseButton)
{
  auto* screen = playCached("2", "count");
  ASSERT_NE(screen, nullptr);
  std::vector<int> shown;
  // Calls the timer by hand and steps no frames, so the screen's own schedule adds no ticks. From
  // "sec" 2 the values are 3, 2, 1 and 0, and the fourth call finds 0 and swaps the countdown for
  // the button. The limit of 4 ends the loop if the button fails to come.
  for (int tick = 0; tick < 4 && !find(QFADVideoPlayerLayer::kCloseName); ++tick) {
    shown.push_back(screen->currentSecond());
    screen->handleTimer();
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0})) << "local: sec + 1 down to 0, the button on the next tick";
  EXPECT_NE(find(QFADVideoPlayerLayer::kCloseName), nullptr);
  EXPECT_EQ(find(QFADVideoPlayerLayer::kCountdownName), nullptr);
}

// States: a start prepares without a notice; the first picture plays; leaving the foreground
// suspends and coming back plays. Every change is posted; the spinner follows the state at every
// change and every tick.
TEST_F(AdManager, PlaybackStatesArePostedAndTheSpinnerFollowsThem)
{
  // Collects the posted states in order. The listener below refers to this local vector, so it has
  // to be removed before the test ends.
  std::vector<long long> posted;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      QFADVideoPlayerLayer::kStateChangedNotification,
      [&posted](cocos2d::EventCustom* event) { posted.push_back(*static_cast<long long*>(event->getUserData())); });
  // A stream whose bytes take longer than a second: not ready at the first tick.
  const std::string url = videoUrl("sandbox_ad.mp4?states");
  std::string data = adData(url);
  data.replace(data.find("BANNER"), 6, server->baseUrl() + "/card/1");
  // The text being replaced, "sec":"2" with its quotes, is nine characters long. Nine seconds
  // leave room for all the state changes before the countdown runs out.
  data.replace(data.find(R"("sec":"2")"), 9, R"("sec":"9")");
  server->setAd(data);
  // Two answers are queued because a stream makes two requests: the first answer goes to the
  // 2-byte request, the second to the rest of the movie, which is the one meant to come slowly.
  server->queue("video", {200, "", false, false, 0});
  server->queue("video", {200, "", false, false, 100});
  manager->showVideo();
  ASSERT_TRUE(stepUntil([&] { return manager->player().screen() != nullptr; }));
  auto* screen = manager->player().screen();
  EXPECT_EQ(screen->state(), QFADVideoPlayerLayer::kPreparing);
  EXPECT_TRUE(posted.empty()) << "a start sets its state without a notice";
  EXPECT_FALSE(QFADAlertView::isHudShown(screen)) << "and without the spinner";
  // A streamed play starts at 9, so a smaller value means the first tick has passed. That tick is
  // where the spinner is brought in line with the state.
  ASSERT_TRUE(stepUntil([&] { return screen->currentSecond() < 9; }));
  step(1);
  // Guards the premise of the test: if the movie had become ready within the first second, the
  // spinner checks that follow would say nothing about preparing.
  ASSERT_EQ(screen->state(), QFADVideoPlayerLayer::kPreparing) << "the movie came within a second";
  EXPECT_TRUE(QFADAlertView::isHudShown(screen)) << "the first tick shows the spinner";
  EXPECT_TRUE(screen->isShowHud());
  ASSERT_TRUE(stepUntil([&] { return screen->state() == QFADVideoPlayerLayer::kPlaying; }));
  step(1);
  EXPECT_FALSE(QFADAlertView::isHudShown(screen)) << "playing: the spinner goes";
  EXPECT_FALSE(screen->isShowHud());

  auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
  events->dispatchCustomEvent(cocos2d::AppEvents::kWillResignActive);
  EXPECT_EQ(screen->state(), QFADVideoPlayerLayer::kSuspended);
  step(1);
  EXPECT_TRUE(QFADAlertView::isHudShown(screen));
  // The countdown stands still while suspended, and the return ticks at once: a value of 8 here
  // would read 7 right after the event, before any frame is stepped.
  const int frozen = screen->currentSecond();
  events->dispatchCustomEvent(cocos2d::AppEvents::kDidBecomeActive);
  EXPECT_EQ(screen->state(), QFADVideoPlayerLayer::kPlaying);
  EXPECT_EQ(screen->currentSecond(), frozen - 1) << "the return ticks at once";
  step(1);
  EXPECT_FALSE(QFADAlertView::isHudShown(screen));
  // The initial preparing is not in the list because the start sets it without a notice. What
  // remains is the first picture, the leaving and the return.
  EXPECT_EQ(posted, (std::vector<long long>{QFADVideoPlayerLayer::kPlaying, QFADVideoPlayerLayer::kSuspended,
                                            QFADVideoPlayerLayer::kPlaying}));
  // The same state again posts nothing.
  screen->setState(QFADVideoPlayerLayer::kPlaying);
  EXPECT_EQ(posted.size(), 3u);
  events->removeEventListener(listener);
}

// A stream whose bytes come slower than it plays runs dry: paused, buffering, the spinner; then on.
TEST_F(AdManager, AStreamThatRunsDryBuffersWithTheSpinnerAndPlaysOn)
{
  std::vector<long long> posted;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      QFADVideoPlayerLayer::kStateChangedNotification,
      [&posted](cocos2d::EventCustom* event) { posted.push_back(*static_cast<long long*>(event->getUserData())); });
  // A second ad server holds the movie that can start early.
  const std::string folder = QFADVideoFileManager::folder("fast");
  QFADVideoFileManager::createPath(folder);
  // The index must come first here. With the index at the end, the movie could not start until
  // nearly all of it had arrived, and it would never run dry in the middle.
  const std::string fast = indexFirst(movieBytes());
  ASSERT_FALSE(fast.empty());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server can give it out.
  std::ofstream(folder + "/fast.mp4", std::ios::binary) << fast;
  services::AdServer videos(services::AdServer::Settings{kAdSalt, kSignSalt, folder});
  // Port 0 lets the system choose a free port, so the address can be read only after the start.
  ASSERT_TRUE(videos.start("127.0.0.1", 0));
  const std::string url = videos.baseUrl() + "/video/fast.mp4";
  // The ad reply, the card and the reports still come from the fixture's server; only the video
  // address leads to the second one.
  setAd(url);
  videos.queue("video", {200, "", false, false, 0});
  videos.queue("video", {200, "", false, false, 200});
  manager->showVideo();
  bool spinnerWhileDry = false;
  // The condition runs again as the frames pass, so it also samples the screen: the buffering
  // state and its spinner last only for a while and would be gone by the time the movie has ended.
  ASSERT_TRUE(stepUntil([&] {
    auto* screen = manager->player().screen();
    if (screen && screen->state() == QFADVideoPlayerLayer::kBuffering && QFADAlertView::isHudShown(screen)) {
      spinnerWhileDry = true;
    }
    return recorder.messages.size() >= 2;
  }));
  EXPECT_EQ(recorder.types()[1], QFADMessage::kFinished);
  // The second search starts at the first buffering entry, because the playing state posted at the
  // start of the movie would otherwise satisfy it without any recovery.
  const auto dry = std::find(posted.begin(), posted.end(), QFADVideoPlayerLayer::kBuffering);
  ASSERT_NE(dry, posted.end()) << "the stream ran dry at least once";
  EXPECT_NE(std::find(dry, posted.end(), QFADVideoPlayerLayer::kPlaying), posted.end()) << "and played on";
  EXPECT_TRUE(spinnerWhileDry);
  EXPECT_EQ(readBytes(QFADVideoFileManager::cachePath(url)), fast);
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  // The screen and its loader go before the server they stream from is stopped.
  manager->player().screen()->closeVideo();
  videos.stop();
}

TEST_F(AdManager, TheRootTurnsAnAdOfTheOtherOrientation)
{
  using Layer = QFADVideoPlayerLayer;
  struct Arc {
    long long ad;
    int interface;
    int degrees;
  };
  // An ad of orientation 1 is landscape and one of 2 is portrait. The root turns only when ad and
  // interface differ, in a direction that depends on which way the interface is turned. An ad of
  // orientation 0 is not turned.
  for (const Arc& c : {Arc{1, Layer::kPortrait, 90}, Arc{1, Layer::kPortraitUpsideDown, -90}, Arc{1, Layer::kLandscapeLeft, 0},
                       Arc{1, Layer::kLandscapeRight, 0}, Arc{2, Layer::kLandscapeLeft, 90}, Arc{2, Layer::kLandscapeRight, -90},
                       Arc{2, Layer::kPortrait, 0}, Arc{2, Layer::kPortraitUpsideDown, 0}, Arc{0, Layer::kLandscapeLeft, 0}}) {
    EXPECT_EQ(Layer::getTransformArc(c.ad, c.interface), c.degrees) << c.ad << " on " << c.interface;
  }
  // The window is 1136 x 640: landscape right.
  ASSERT_EQ(Layer::interfaceOrientation(), Layer::kLandscapeRight);
  struct Look {
    long long orientation;
    float rotation;
    cocos2d::Size root;
    cocos2d::Size card;
  };
  // In the landscape window a portrait ad gets a root of 640 x 1136 turned by -90 degrees, while a
  // landscape ad keeps 1136 x 640 unturned. Picture and end card take the root's size, since they
  // are laid out in its space and turn with it.
  for (const Look& look : {Look{2, -90, {640, 1136}, {640, 1136}}, Look{1, 0, {1136, 640}, {1136, 640}}}) {
    QFADAdvertModel ad;
    ad.sec = "3";
    ad.orientation = look.orientation;
    ad.videoUrl = videoUrl("sandbox_ad.mp4?turn");
    cache(ad.videoUrl);
    ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
    auto* screen = manager->player().screen();
    EXPECT_FLOAT_EQ(screen->getRotation(), look.rotation) << look.orientation;
    EXPECT_EQ(screen->getContentSize(), look.root) << look.orientation;
    EXPECT_EQ(screen->player()->getContentSize(), look.root) << look.orientation;
    EXPECT_EQ(screen->endCard()->getContentSize(), look.card) << look.orientation;
    // The countdown: 50 from the right edge of the root, 20 from its top.
    const cocos2d::Vec2 corner = find(QFADVideoPlayerLayer::kCountdownName)->getPosition();
    // The position is the centre of the countdown, so half of its size, 15, goes inward from the
    // margins. On the portrait root this gives 640 - 50 + 15 = 605 and 1136 - 20 - 15 = 1101; on
    // the landscape root the two numbers change places.
    EXPECT_FLOAT_EQ(corner.x, look.root.width - 50 + 15) << look.orientation;
    EXPECT_FLOAT_EQ(corner.y, look.root.height - 20 - 15) << look.orientation;
    // Its digits are 18 points high on the root.
    auto* digits = dynamic_cast<cocos2d::Label*>(find(QFADVideoPlayerLayer::kCountdownName)->getChildren().at(0));
    ASSERT_NE(digits, nullptr);
    auto* font = cocos2d::BMFontConfiguration::create(digits->getBMFontFilePath());
    ASSERT_NE(font, nullptr);
    // A bitmap font's size may be stored as a negative number, hence the absolute value. Font size
    // times scale gives the height in points whichever font file the label uses.
    EXPECT_FLOAT_EQ(std::abs(font->getData().fontSize) * digits->getScale(), 18) << look.orientation;
    // Turned about the window's centre, the root covers the window.
    const cocos2d::Rect box = screen->getBoundingBox();
    EXPECT_NEAR(box.size.width, 1136, 0.5) << look.orientation;
    EXPECT_NEAR(box.size.height, 640, 0.5) << look.orientation;
    screen->closeVideo();
  }
}

// The movie covers the root in its own aspect ratio and what overflows is cut off, in either turn
// of the root; a cached movie plays on black, a streamed one starts on white.
TEST_F(AdManager, TheMovieCoversTheRootAndAStreamStartsOnWhite)
{
  for (const long long orientation : {1LL, 2LL}) {
    SCOPED_TRACE("ad orientation " + std::to_string(orientation));
    QFADAdvertModel ad;
    ad.sec = "3";
    ad.orientation = orientation;
    ad.videoUrl = videoUrl("sandbox_ad.mp4?fill");
    cache(ad.videoUrl);
    ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
    auto* screen = manager->player().screen();
    EXPECT_EQ(screen->getColor(), cocos2d::Color3B::BLACK);
    ASSERT_TRUE(stepUntil([&] { return screen->player()->getPicturesShown() > 0; }));
    auto* picture = dynamic_cast<cocos2d::Sprite*>(screen->player()->getChildByName("VideoPicture"));
    ASSERT_NE(picture, nullptr);
    const cocos2d::Size movie = screen->player()->getPictureTexture()->getContentSize();
    const cocos2d::Size root = screen->getContentSize();
    // The larger of the two ratios makes the picture cover the root, the smaller would leave bars.
    // A 540 x 960 movie on 1136 x 640, for example, has ratios of about 2.10 and 0.67, so it is
    // scaled by 2.10 and about 304 of its 960 rows stay visible.
    const float scale = std::max(root.width / movie.width, root.height / movie.height);
    EXPECT_FLOAT_EQ(picture->getScaleX(), scale);
    EXPECT_FLOAT_EQ(picture->getScaleY(), scale);
    // The drawn part is the middle of the movie and exactly the root's size.
    const cocos2d::Rect shown = picture->getTextureRect();
    // The texture rectangle is measured in the movie's own pixels, so it is multiplied by the
    // scale before it is compared with the root. The middle checks below show that the cut is the
    // same on opposite sides.
    EXPECT_NEAR(shown.size.width * scale, root.width, 0.5);
    EXPECT_NEAR(shown.size.height * scale, root.height, 0.5);
    EXPECT_NEAR(shown.getMidX(), movie.width / 2, 0.5);
    EXPECT_NEAR(shown.getMidY(), movie.height / 2, 0.5);
    // The portrait movie in the wide root keeps its whole width and loses its top and bottom.
    if (orientation == 1) {
      EXPECT_FLOAT_EQ(shown.size.width, movie.width);
      EXPECT_LT(shown.size.height, movie.height / 2);
    }
    screen->closeVideo();
  }
  setAd(videoUrl("sandbox_ad.mp4?white"));
  manager->showVideo();
  ASSERT_TRUE(stepUntil([&] { return manager->player().screen() != nullptr; }));
  // Read as soon as the screen exists, without waiting for a picture, because the colour is what
  // the viewer sees while the stream is still loading.
  EXPECT_EQ(manager->player().screen()->getColor(), cocos2d::Color3B::WHITE);
}

// The separate window: one at a time, its screen presented 0.2 s after it opened, and its
// dismissal takes the screen down, runs the completion and lets the next window open.
TEST_F(AdManager, ThePlayerWindowShowsOneScreenAtATimeAfterItsDelay)
{
  QFADPlayerWindow* window = QFADPlayerWindow::shareInstance();
  auto* first = cocos2d::Node::create();
  // create() returns a node that the engine frees on its own unless somebody holds it. The test
  // holds it so that the pointer can still be examined after the window has let it go.
  first->retain();
  ASSERT_TRUE(window->showWindow(first, QFADPlayerWinController::kLandscapeMask));
  EXPECT_FALSE(window->showWindow(cocos2d::Node::create(), 0)) << "a second show while shown does nothing";
  ASSERT_NE(window->winController(), nullptr);
  // The mask handed to showWindow comes back unchanged: 24 for the landscape mask here, and 0 for
  // the window opened with 0 below.
  EXPECT_EQ(window->winController()->supportedInterfaceOrientations(), 24u);
  EXPECT_TRUE(window->winController()->shouldAutorotate());
  EXPECT_EQ(window->mainWindow(), cocos2d::Director::getInstance()->getRunningScene());
  ASSERT_NE(find(QFADPlayerWindow::kWindowName), nullptr);
  // 0.2 s of frames of 1/60 s.
  constexpr int delay = 60 / 5;
  step(delay - 2);
  EXPECT_EQ(window->presented(), nullptr) << "not before 0.2 s";
  step(4);
  ASSERT_EQ(window->presented(), first);
  EXPECT_EQ(first->getParent(), window->window());

  bool completed = false;
  // The completion runs inside this call, with the screen already off its parent. A completion may
  // therefore put up something new without meeting the old screen.
  window->disMissCompletion([&] {
    completed = true;
    EXPECT_EQ(first->getParent(), nullptr) << "the screen goes before the completion runs";
  });
  EXPECT_TRUE(completed);
  first->release();
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(find(QFADPlayerWindow::kWindowName), nullptr);
  auto* second = cocos2d::Node::create();
  second->retain();
  ASSERT_TRUE(window->showWindow(second, 0));
  EXPECT_EQ(window->winController()->supportedInterfaceOrientations(), 0u);
  // Dismisses the second window while its presentation is still pending; the frames stepped next
  // go past the delay and must not bring the screen up. No completion is needed, so null is
  // passed.
  window->disMissCompletion(nullptr);
  step(delay + 2);
  EXPECT_EQ(second->getParent(), nullptr) << "dismissed before its delay: never presented";
  second->release();
  // The player screen's own controller has no mask.
  auto* screen = playCached("3", "controller");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->controller().supportedInterfaceOrientations(), 0u);
}

// The end card page is asked for at the start and shown hidden until the movie ends; its own
// elements that call the download function are its buttons. A page that fails gives the error
// page, whose reload asks for the page again.
TEST_F(AdManager, TheEndCardIsTheBannerPageLoadedAtTheStartWithItsBridge)
{
  std::vector<std::string> opened;
  // Replaces the opening of an address by a recording, so that pressing the button starts no
  // browser and the exact address can be checked.
  manager->player().setOpener([&](const std::string& url) { opened.push_back(url); });
  QFADAdvertModel ad;
  ad.adId = 8;
  ad.sec = "9";
  ad.bannerUrl = server->baseUrl() + "/card/8";
  ad.iosDownloadUrl = "https://example.invalid/app";
  ad.videoUrl = videoUrl("sandbox_ad.mp4?page");
  cache(ad.videoUrl);
  ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
  auto* screen = manager->player().screen();
  // Filled buttons mean that the page has arrived and been read. This happens while the movie is
  // still running, which the hidden end card two lines down relies on.
  ASSERT_TRUE(stepUntil([&] { return !screen->endCardPage().buttons.empty(); }));
  EXPECT_EQ(server->requestsTo("card").size(), 1u);
  EXPECT_FALSE(screen->endCard()->isVisible()) << "hidden until the movie ends";
  EXPECT_EQ(screen->endCardPage().title, "Vorn Card");
  EXPECT_EQ(screen->endCardPage().lines, std::vector<std::string>{"card"});
  ASSERT_EQ(screen->endCardPage().buttons.size(), 1u);
  EXPECT_EQ(screen->endCardPage().buttons[0].label, "Get it");
  ASSERT_TRUE(stepUntil([&] { return screen->isPlayFinish(); }));
  EXPECT_TRUE(screen->endCard()->isVisible());
  auto* download = dynamic_cast<cocos2d::MenuItem*>(find(QFADVideoPlayerLayer::kDownloadName));
  ASSERT_NE(download, nullptr);
  download->activate();
  // Pressing the button adds the download message after the finished one, and the opened address
  // is the ad's own download address, not one taken from the page.
  EXPECT_EQ(recorder.types(), (std::vector<int>{QFADMessage::kStarted, QFADMessage::kFinished, QFADMessage::kDownload}));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/app"});
  screen->closeVideo();

  // One queued answer fails one request. The reload later in this test finds the queue empty and
  // gets the regular page again.
  server->queue("card", {404, "gone"});
  ad.videoUrl = videoUrl("sandbox_ad.mp4?page2");
  cache(ad.videoUrl);
  ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
  screen = manager->player().screen();
  // The error page has a button too, so this wait ends for it as well; the action checked below
  // tells the two pages apart.
  ASSERT_TRUE(stepUntil([&] { return !screen->endCardPage().buttons.empty(); }));
  ASSERT_EQ(screen->endCardPage().buttons.size(), 1u);
  EXPECT_EQ(screen->endCardPage().buttons[0].action, QFADEndCardPage::Action::Reload);
  EXPECT_EQ(screen->endCardPage().buttons[0].label, LocalString::getLocalString("710108"));
  EXPECT_EQ(screen->endCardPage().lines, std::vector<std::string>{LocalString::getLocalString("710109")});
  auto* reload = dynamic_cast<cocos2d::MenuItem*>(find(QFADVideoPlayerLayer::kReloadName));
  ASSERT_NE(reload, nullptr);
  reload->activate();
  ASSERT_TRUE(stepUntil([&] { return find(QFADVideoPlayerLayer::kDownloadName) != nullptr; }));
  // Three requests in all: the page of the first play, the failed one of the second play and its
  // reload.
  EXPECT_EQ(server->requestsTo("card").size(), 3u);
  EXPECT_EQ(find(QFADVideoPlayerLayer::kReloadName), nullptr);
}

TEST(AdEndCardPage, ReadsTitleTextAndTheBridgeCallsOnly)
{
  // The page mixes what must be dropped (script, style and a commented-out link), what must be
  // tidied (an entity and double spaces) and calls in both quote styles and in an href. One button
  // calls something else and must stay ordinary text.
  const std::string html =
      "<html><head><title> A &amp; B </title><script>iOSDownload()</script><style>p{}</style></head>"
      "<body><h1>Big  news</h1><!-- <a onclick=\"iOSReload()\">no</a> --><p>Line <b>two</b></p>"
      "<div onclick='iOSReload();'>Try <i>again</i></div><a href=\"javascript:iOSDownload()\" data-text=\"710107\">x</a>"
      "<a href=\"https://example.invalid\">plain link</a> <button onclick=\"other()\">Other</button></body></html>";
  // The function stands for the text table: the element with data-text 710107 takes its label from
  // it, so the "x" written inside the element is replaced by "Download".
  const QFADEndCardPage page = QFADEndCardPage::read(html, [](const std::string& id) { return id == "710107" ? "Download" : ""; });
  EXPECT_EQ(page.title, "A & B");
  // Inline elements such as the bold word run on in their line, while blocks begin a new one.
  // Elements that became buttons are taken out of the text.
  EXPECT_EQ(page.lines, (std::vector<std::string>{"Big news", "Line two", "plain link Other"}));
  ASSERT_EQ(page.buttons.size(), 2u);
  EXPECT_EQ(page.buttons[0].action, QFADEndCardPage::Action::Reload);
  EXPECT_EQ(page.buttons[0].label, "Try again");
  EXPECT_EQ(page.buttons[1].action, QFADEndCardPage::Action::Download);
  EXPECT_EQ(page.buttons[1].label, "Download");
  EXPECT_TRUE(QFADEndCardPage::read("", nullptr).buttons.empty());
  // An element that is not closed gives no button, even though its click handler names the
  // download call. Passing no lookup function is allowed.
  EXPECT_TRUE(QFADEndCardPage::read("<p onclick=\"iOSDownload()\">never closed", nullptr).buttons.empty());
}

// A direct play: the video straight from its address, no flag, no state, no message, no end card.
TEST_F(AdManager, DirectPlayShowsTheVideoWithoutMessagesOrEndCard)
{
  QFADAdvertModel ad;
  ad.adId = 5;
  ad.sec = "1";
  ad.videoUrl = videoUrl("sandbox_ad.mp4?direct");
  // A direct play hands the screen back to the caller and leaves the manager's playing flag alone,
  // so isPlaying() stays false although a video is on screen.
  auto* screen = manager->player().playVideo(ad);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(manager->player().isPlaying());
  EXPECT_EQ(screen->endCard(), nullptr);
  EXPECT_EQ(screen->getColor(), cocos2d::Color3B::WHITE);
  EXPECT_FLOAT_EQ(screen->getRotation(), 0);
  EXPECT_EQ(screen->currentSecond(), 1);
  ASSERT_TRUE(stepUntil([&] { return screen->player()->getPicturesShown() > 10; }));
  ASSERT_TRUE(stepUntil([&] { return screen->isPlayFinish(); }));
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(ad.videoUrl))) << "a direct play keeps nothing";
  screen->closeVideo();
  EXPECT_EQ(find(QFADVideoPlayerLayer::kName), nullptr);
}

TEST_F(AdManager, ClearingTheVideoCacheTakesOneNamedFileOrAll)
{
  const std::string first = videoUrl("sandbox_ad.mp4?one");
  const std::string second = videoUrl("sandbox_ad.mp4?two");
  cache(first);
  cache(second);
  const std::string firstName = QFADVideoFileManager::cacheName(first);
  // The name to delete is the last part of the address. An empty name and ".." are refused, since
  // either could lead to a folder instead of one video.
  EXPECT_FALSE(QFADVideoPlayManager::clearVideoCache("http://example.invalid/"));
  EXPECT_FALSE(QFADVideoPlayManager::clearVideoCache("http://example.invalid/a/.."));
  EXPECT_EQ(QFADVideoFileManager::getVideoCount(), 2);
  // Host and folders of the address do not matter and the query is cut off: only the last part of
  // the path has to match the cached file's name.
  EXPECT_TRUE(QFADVideoPlayManager::clearVideoCache("http://example.invalid/videos/" + firstName + "?x=1"));
  EXPECT_FALSE(exists(QFADVideoFileManager::cachePath(first)));
  EXPECT_TRUE(exists(QFADVideoFileManager::cachePath(second)));
  EXPECT_TRUE(QFADVideoPlayManager::clearVideoCache(std::nullopt));
  EXPECT_EQ(QFADVideoFileManager::getVideoCount(), 0);
  EXPECT_FALSE(exists(QFADVideoFileManager::folder("tmp")));
  // Clearing everything removes the "tmp" folder itself, so both folders are created again for
  // whatever runs next.
  for (const char* name : {"tmp", "video"}) QFADVideoFileManager::createPath(QFADVideoFileManager::folder(name));
}

TEST_F(AdManager, EndCardOpensOnlyTheAdsOwnWebAddress)
{
  std::vector<std::string> opened;
  manager->player().setOpener([&](const std::string& url) { opened.push_back(url); });
  struct Case {
    const char* url;
    bool opens;
  };
  // An address is opened only when it is http or https, names a host and carries no user part
  // before it. With a user part, the text in front of the @ could pass for the host.
  const Case cases[] = {{"https://example.invalid/app", true},
                        {"http://example.invalid/a?b=c", true},
                        {"itms-apps://example.invalid/app", false},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"https://", false},
                        {"https://user@evil.invalid/", false}};
  for (const Case& test : cases) {
    QFADAdvertModel ad;
    ad.adId = 3;
    ad.iosDownloadUrl = test.url;
    ad.videoUrl = videoUrl("sandbox_ad.mp4?card");
    cache(ad.videoUrl);
    recorder.messages.clear();
    opened.clear();
    ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
    // Calls the handler directly, without waiting for the movie's end, which keeps the seven
    // rounds short.
    manager->player().screen()->downLoad();
    // The download message goes out for refused addresses too; the check of the address decides
    // only whether something is opened.
    EXPECT_EQ(recorder.types(), (std::vector<int>{QFADMessage::kStarted, QFADMessage::kDownload})) << test.url;
    EXPECT_EQ(opened.size(), test.opens ? 1u : 0u) << test.url;
    manager->player().screen()->closeVideo();
  }
  ASSERT_TRUE(stepUntil([&] { return manager->logs().inFlight() == 0; }));
  EXPECT_EQ(logActions().back(), "4");
}

TEST_F(AdManager, RotationEvictsTheLastFinishedAdOnceFourVideosAreCached)
{
  std::vector<QFADAdvertModel> stored;
  for (int i = 0; i < 4; ++i) {
    QFADAdvertModel ad;
    ad.adId = 100 + i;
    ad.sortId = 200 + i;
    ad.videoUrl = videoUrl("sandbox_ad.mp4?r" + std::to_string(i));
    stored.push_back(ad);
  }
  // The stored list holds ads 100 to 103 with sort ids 200 to 203. It stays at four records while
  // the number of cached files changes from case to case.
  ASSERT_TRUE(QFADConfigManager::saveConfigFile(stored));
  QFADAdvertModel incoming;
  incoming.adId = 9;
  incoming.sortId = 19;
  incoming.videoUrl = videoUrl("sandbox_ad.mp4?new");

  struct Case {
    int cached;
    long long lastSortId;
    bool evicts;
  };
  // An ad leaves only when four videos are cached and a last finished ad is known. The first two
  // rows each lack one of these and change nothing, so the third still finds the original list.
  // There the sort id 201 takes ad 101 and its file out and puts ad 9 at the end.
  for (const Case& test : {Case{3, 201, false}, Case{4, -1, false}, Case{4, 201, true}}) {
    QFADVideoFileManager::removeAllFilesUnderPath(QFADVideoFileManager::folder("video"));
    for (int i = 0; i < test.cached; ++i) cache(stored[static_cast<size_t>(i)].videoUrl);
    QFADUserDefaultManage::setLastSortId(test.lastSortId);
    manager->updateLocalConfig(incoming);
    const auto now = QFADConfigManager::getConfigFile().value();
    EXPECT_EQ(now.size(), test.evicts ? 4u : 4u);
    EXPECT_EQ(exists(QFADVideoFileManager::cachePath(stored[1].videoUrl)), !test.evicts);
    if (test.evicts) {
      EXPECT_EQ(now.back().adId, 9);
      for (const auto& ad : now) EXPECT_NE(ad.adId, 101);
    } else {
      EXPECT_EQ(now.back().adId, 103);
    }
  }
  // An ad without ids is appended without them; its absent texts are empty texts.
  for (int i = 0; i < 4; ++i) cache(stored[static_cast<size_t>(i)].videoUrl);
  QFADUserDefaultManage::setLastSortId(202);
  QFADAdvertModel bare;
  bare.videoUrl = videoUrl("sandbox_ad.mp4?bare");
  manager->updateLocalConfig(bare);
  const cocos2d::ValueVector records = QFADConfigManager::getConfigRecords().value();
  ASSERT_EQ(records.size(), 4u);
  const cocos2d::ValueMap& appended = records.back().asValueMap();
  // Ids that are not set leave no key at all in the stored record, while missing texts are written
  // as empty ones.
  EXPECT_EQ(appended.count("adId"), 0u);
  EXPECT_EQ(appended.count("sortId"), 0u);
  EXPECT_EQ(appended.at("videoUrl").asString(), bare.videoUrl);
  for (const char* text : {"bannerUrl", "iosDownloadUrl", "game", "sec"}) EXPECT_EQ(appended.at(text).asString(), "") << text;
  EXPECT_EQ(records[2].asValueMap().at("adId").asInt(), 9) << "the ad of sort id 202 left, the others stayed in order";
}

TEST(AdResults, TheResultTextIsCompactWithEmptyTextsAndMinusOneForWhatIsAbsent)
{
  // The text is compared as a whole, so the order of the members, the lack of spaces and the
  // escaped quotes all count.
  EXPECT_EQ(QFADRewardAdManager::getJsonResult(std::string("1"), std::string("ok \"go\""), 42LL),
            R"({"status":"1","msg":"ok \"go\"","adId":42})");
  EXPECT_EQ(QFADRewardAdManager::getJsonResult(std::nullopt, std::nullopt, std::nullopt), R"({"status":"","msg":"","adId":-1})");
}

// One spinner at a time: a new one replaces the one shown, with its own time to go.
TEST_F(AdManager, ANewSpinnerReplacesTheOneShownWithItsOwnTimeToGo)
{
  struct Case {
    float first;
    float second;
    bool shownAfterTwentySeconds;
  };
  // A time of 0 means no limit. In the first row a timer left over from the replaced spinner would
  // take the new one down after 20 s; in the second row the new spinner's own 20 s must count
  // although the old one had no limit.
  for (const Case& c : {Case{20, 0, true}, Case{0, 20, false}}) {
    QFADAlertView::showHud(nullptr, c.first);
    QFADAlertView::showHud(nullptr, c.second);
    cocos2d::Node* hud = find(QFADAlertView::kHudName);
    ASSERT_NE(hud, nullptr);
    int spinners = 0;
    for (cocos2d::Node* child : hud->getParent()->getChildren()) spinners += child->getName() == QFADAlertView::kHudName;
    EXPECT_EQ(spinners, 1);
    // 21 steps of one second each, just past the 20 s, instead of more than a thousand ordinary
    // frames.
    driver->step(21, 1.0f);
    EXPECT_EQ(QFADAlertView::isHudShown(), c.shownAfterTwentySeconds) << c.first << " then " << c.second;
    QFADAlertView::hideHud();
  }
}

// The module shares one spinner: shown on another node it leaves the first, and a hide takes it
// down whoever showed it. It covers its parent in the parent's own space, so a turned root is
// covered whole with the spinner at the window's centre.
TEST_F(AdManager, TheOneSpinnerMovesToItsNewParentAndCoversATurnedRoot)
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  auto* first = cocos2d::Node::create();
  auto* root = cocos2d::Node::create();
  scene->addChild(first);
  scene->addChild(root);
  // A root of the other orientation, turned to fill the window.
  root->setContentSize(cocos2d::Size(win.height, win.width));
  root->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
  root->setPosition(win.width / 2, win.height / 2);
  root->setRotation(-90);

  QFADAlertView::showHud(first);
  EXPECT_TRUE(QFADAlertView::isHudShown(first));
  QFADAlertView::showHud(root);
  EXPECT_EQ(first->getChildByName(QFADAlertView::kHudName), nullptr) << "one spinner for the module";
  EXPECT_FALSE(QFADAlertView::isHudShown(first));
  EXPECT_TRUE(QFADAlertView::isHudShown(root));

  cocos2d::Node* hud = root->getChildByName(QFADAlertView::kHudName);
  ASSERT_NE(hud, nullptr);
  const cocos2d::Vec2 a = hud->convertToWorldSpace(cocos2d::Vec2::ZERO);
  const cocos2d::Vec2 b = hud->convertToWorldSpace(cocos2d::Vec2(hud->getContentSize().width, hud->getContentSize().height));
  // The turn changes which corner is left or right and lower or upper, so the window's edges are
  // compared with the smaller and larger values of both corners.
  EXPECT_NEAR(std::min(a.x, b.x), 0, 0.5);
  EXPECT_NEAR(std::min(a.y, b.y), 0, 0.5);
  EXPECT_NEAR(std::max(a.x, b.x), win.width, 0.5);
  EXPECT_NEAR(std::max(a.y, b.y), win.height, 0.5);
  ASSERT_FALSE(hud->getChildren().empty());
  cocos2d::Node* spinner = hud->getChildren().front();
  const cocos2d::Vec2 centre = hud->convertToWorldSpace(spinner->getPosition());
  EXPECT_NEAR(centre.x, win.width / 2, 0.5);
  EXPECT_NEAR(centre.y, win.height / 2, 0.5);

  // The call names the node that no longer has the spinner, and the spinner on the other node
  // still goes.
  QFADAlertView::hideHud(first);
  EXPECT_EQ(root->getChildByName(QFADAlertView::kHudName), nullptr) << "hidden whoever showed it";
  first->removeFromParent();
  root->removeFromParent();
}

TEST_F(AdManager, ImpressionsGoOnlyToListedHosts)
{
  // Refused are a host that is not listed, an address that is not a web address, and the listed
  // host with a user part in front. None of them may leave a request in flight.
  for (const std::string& url : {std::string("http://monitor.invalid/monitor?game=a"), std::string("file:///tmp/monitor?game=a"),
                                "http://user@" + qfadHostOf(server->baseUrl()) + "/monitor?game=a"}) {
    manager->reportMdshow(url);
    EXPECT_EQ(manager->logs().inFlight(), 0) << url;
  }
  manager->reportMdshow(server->baseUrl() + "/monitor?game=a");
  ASSERT_TRUE(stepUntil([&] { return server->requestsTo("monitor").size() == 1; }));
}

TEST_F(AdManager, ClearingEmptiesTheVideoFolderAloneAndSaysSo)
{
  cache(videoUrl("sandbox_ad.mp4?a"));
  cache(videoUrl("sandbox_ad.mp4?b"));
  const std::string video = QFADVideoFileManager::folder("video");
  // A folder inside the video folder has to be counted and removed like a file, while the file put
  // into "tmp" below has to survive.
  ASSERT_TRUE(QFADVideoFileManager::createPath(video + "/left-over"));
  const std::string kept = QFADVideoFileManager::folder("tmp") + "/kept.bin";
  std::ofstream(kept) << "x";
  ASSERT_EQ(QFADVideoFileManager::getVideoCount(), 3) << "every entry counts, the folder too";

  manager->clearVideoFiles();
  EXPECT_TRUE(std::filesystem::is_empty(video));
  EXPECT_TRUE(std::filesystem::is_directory(video)) << "the folder itself stays";
  EXPECT_TRUE(exists(kept));
  step(2);
  EXPECT_NE(find(QFADAlertView::kNoticeName), nullptr);
  // Together with the two frames before, this is about 1.33 s, so the notice must still be up. The
  // next 24 frames bring it to about 1.73 s, past its 1.5 s.
  step(int(1.3f * 60));
  EXPECT_NE(find(QFADAlertView::kNoticeName), nullptr);
  step(int(0.4f * 60));
  EXPECT_EQ(find(QFADAlertView::kNoticeName), nullptr) << "the notice goes after 1.5 s";

  // A "video" that is no folder keeps what is there, and the clearing still answers done.
  std::filesystem::remove_all(video);
  std::ofstream(video) << "not a folder";
  // A path that is a plain file and a path that does not exist both answer true: nothing had to be
  // removed, which counts as done.
  EXPECT_TRUE(QFADVideoFileManager::removeAllFilesUnderPath(video));
  EXPECT_TRUE(QFADVideoFileManager::removeAllFilesUnderPath(video + "/missing"));
  manager->clearVideoFiles();
  step(2);
  EXPECT_NE(find(QFADAlertView::kNoticeName), nullptr);
  EXPECT_TRUE(exists(video));
  // Lets the second notice run out, then puts a real folder back in place of the file.
  step(int(1.7f * 60));
  std::filesystem::remove(video);
  ASSERT_TRUE(QFADVideoFileManager::createPath(video));
}

// The window's events as the engine's view hears them from SDL.
void sendWindowEvent(cocos2d::testing::TestDriver& driver, Uint8 event)
{
  // The event is zeroed, then filled with the type, the id of the driver's own window and the kind
  // of change. It goes straight to the view instead of through SDL's queue, so its effect is there
  // when the call returns.
  SDL_Event sdl{};
  sdl.type = SDL_WINDOWEVENT;
  sdl.window.windowID = SDL_GetWindowID(driver.getView()->getWindow());
  sdl.window.event = event;
  driver.getView()->handleEvent(sdl);
}

void sendAudioDevice(cocos2d::testing::TestDriver& driver, bool removed)
{
  SDL_Event sdl{};
  sdl.type = removed ? SDL_AUDIODEVICEREMOVED : SDL_AUDIODEVICEADDED;
  // 0 marks a playback device; a recording device has nothing to do with the ad's sound.
  sdl.adevice.iscapture = 0;
  driver.getView()->handleEvent(sdl);
}

TEST_F(AdManager, LeavingTheForegroundOrLosingTheSoundDeviceHoldsTheAdUntilItComesBack)
{
  auto* screen = playCached("5", "pause");
  ASSERT_NE(screen, nullptr);
  // The cached play of "sec" 5 starts at 6, and 70 frames are about 1.17 s, so exactly one tick
  // has brought it to 5.
  step(70);  // a little over a second: one tick of the countdown
  ASSERT_EQ(screen->currentSecond(), 5 + 1 - 1);
  auto* video = screen->player();
  ASSERT_GT(video->getPicturesShown(), 0);

  // Leaving the foreground holds the picture and the countdown, however long it lasts.
  sendWindowEvent(*driver, SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(screen->isSuspended());
  const double held = video->getPlaybackTime();
  const int shown = video->getPicturesShown();
  // Three seconds of frames pass while the window is minimised. Position, picture count and
  // countdown must all stand where they were, so the hold does not depend on frames stopping.
  step(3 * 60);
  EXPECT_DOUBLE_EQ(video->getPlaybackTime(), held);
  EXPECT_EQ(video->getPicturesShown(), shown);
  EXPECT_EQ(screen->currentSecond(), 5);
  EXPECT_TRUE(recorder.types() == std::vector<int>{QFADMessage::kStarted}) << "the movie did not end meanwhile";

  // The return ticks at once and plays on from where it stood.
  sendWindowEvent(*driver, SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(screen->isSuspended());
  EXPECT_EQ(screen->currentSecond(), 4);
  step(30);
  EXPECT_GT(video->getPlaybackTime(), held);
  // Half a second was stepped after the return. The upper limit shows that the movie did not jump
  // ahead by the three seconds it was held.
  EXPECT_LT(video->getPlaybackTime(), held + 0.6);
  EXPECT_EQ(screen->currentSecond(), 4) << "the next tick a full second after the return";

  // A lost sound device holds the video (not the countdown) until a device comes back, also
  // across a trip to the background.
  sendAudioDevice(*driver, true);
  const double interrupted = video->getPlaybackTime();
  step(30);
  EXPECT_DOUBLE_EQ(video->getPlaybackTime(), interrupted);
  // Two holds overlap here: the return to the foreground ends its own hold, but must not start the
  // movie while the sound device is still missing.
  sendWindowEvent(*driver, SDL_WINDOWEVENT_MINIMIZED);
  sendWindowEvent(*driver, SDL_WINDOWEVENT_RESTORED);
  step(30);
  EXPECT_DOUBLE_EQ(video->getPlaybackTime(), interrupted);
  sendAudioDevice(*driver, false);
  step(10);
  EXPECT_GT(video->getPlaybackTime(), interrupted);
  ASSERT_TRUE(stepUntil([&] { return recorder.messages.size() == 2; }));
  EXPECT_EQ(recorder.types()[1], QFADMessage::kFinished);
}

TEST(AdRecords, MonitorAddressesSplitByPosition)
{
  QFADSettings settings;
  // No init, server or delegate is needed: building a record sends nothing.
  QFADRewardAdManager manager(settings, [] { return 1; }, [] { return kNow; });
  struct Case {
    const char* url;
    const char* reportUrl;
    const char* game;
    const char* advertcode;
    const char* source;
  };
  // Values are taken by their place in the query, not by their names: in x=a=z&y=b the first pair
  // gives the game "a" and the second the advertcode "b". What follows a second equals sign is
  // dropped, and a missing pair or value gives an empty text.
  const Case cases[] = {
      {"https://m.invalid/show?game=a&advertcode=b&source=c", "https://m.invalid/show", "a", "b", "c"},
      {"https://m.invalid/show?x=a=z&y=b", "https://m.invalid/show", "a", "b", ""},
      {"https://m.invalid/show?game&advertcode=b", "https://m.invalid/show", "", "b", ""},
      {"https://m.invalid/show", "https://m.invalid/show", "", "", ""},
  };
  for (const Case& test : cases) {
    const auto record = manager.mdshowRecord(test.url);
    EXPECT_EQ(record.size(), 10u);
    EXPECT_EQ(record.at("reportUrl"), test.reportUrl) << test.url;
    EXPECT_EQ(record.at("game"), test.game) << test.url;
    EXPECT_EQ(record.at("advertcode"), test.advertcode) << test.url;
    EXPECT_EQ(record.at("source"), test.source) << test.url;
  }
}

TEST(AdRecords, AdLogSignDependsOnActionAndTimeOnly)
{
  installDigest();
  QFADSettings settings;
  settings.signSalt = kSignSalt;
  QFADRewardAdManager manager(settings, [] { return 1; }, [] { return kNow; });
  const auto first = manager.adLogRecord(2, kNow);
  const auto again = manager.adLogRecord(2, kNow);
  EXPECT_EQ(first.size(), 14u);
  EXPECT_EQ(first.at("actionTime"), "2026-03-10 20:00:00");
  // The sign covers the action, the time text and the salt, joined in this order. The click id is
  // new in each record, yet the sign stays the same, so it is not part of it.
  EXPECT_EQ(first.at("sign"), MD5(std::string("2") + "2026-03-10 20:00:00" + kSignSalt).toString());
  EXPECT_EQ(first.at("sign"), again.at("sign"));
  EXPECT_NE(first.at("clickid"), again.at("clickid"));
  EXPECT_NE(manager.adLogRecord(3, kNow).at("sign"), first.at("sign"));
  // One second later changes the time text and with it the sign.
  EXPECT_NE(manager.adLogRecord(2, kNow + 1).at("sign"), first.at("sign"));
  EXPECT_EQ(first.at("imei"), QFADMobileUtil::kNoAdvertisingId) << "no advertising id on the desktop";
  EXPECT_EQ(first.at("mac").size(), 36u);
  // No ad has been taken yet, so the record says -1.
  EXPECT_EQ(first.at("adId"), "-1");
}

TEST(AdRecords, RecordsReadTheirMembersAndIgnoreTheRest)
{
  rapidjson::Document d;
  // The sort id arrives as a text and is still read as the number 4. "sec" and "orientation" are
  // left out to show that they stay unset, with seconds() answering 0.
  d.Parse(R"({"adId":17,"sortId":"4","videoUrl":"v","monitorUrl":"m","game":3})");
  const auto ad = QFADAdvertModel::advertModelWithDict(d);
  EXPECT_EQ(ad.adId, 17);
  EXPECT_EQ(ad.sortId, 4);
  EXPECT_EQ(ad.videoUrl, "v");
  EXPECT_FALSE(ad.sec.has_value());
  EXPECT_EQ(ad.seconds(), 0);
  EXPECT_FALSE(ad.orientation.has_value());
  EXPECT_EQ(QFADMessage::typeOf(QFADMessage::text(7, 0)), 7);
  EXPECT_FALSE(QFADMessage::typeOf("not json"));
  EXPECT_FALSE(QFADMessage::typeOf(R"({"adId":1})"));

  // A number past a long long's range is ignored; one within it is cut to its whole part.
  d.Parse(R"({"adId":666666666666666666666666666661,"sortId":-1e300,"game":2.75})");
  const auto wide = QFADAdvertModel::advertModelWithDict(d);
  EXPECT_EQ(wide.adId, -1);
  EXPECT_EQ(wide.sortId, -1);
  // 2.75 becomes 2, as the fraction is cut and not rounded. -9.2e18 lies just inside the range and
  // is kept whole.
  d.Parse(R"({"adId":2.75,"sortId":-9.2e18})");
  const auto cut = QFADAdvertModel::advertModelWithDict(d);
  EXPECT_EQ(cut.adId, 2);
  EXPECT_EQ(cut.sortId, -9200000000000000000LL);

  // A record filled again takes what the dictionary names and keeps the rest.
  QFADAdvertModel kept = ad;
  // Names three members to take over and one null to pass over; the ids are not mentioned at all.
  // So the merged record must show new values next to the old ad id and video address.
  d.Parse(R"({"sec":"5","orientation":2,"videoUrl":null,"bannerUrl":"b"})");
  kept.initWithDict(d);
  EXPECT_EQ(kept.adId, 17);
  EXPECT_EQ(kept.videoUrl, "v") << "a null is passed over";
  EXPECT_EQ(kept.bannerUrl, "b");
  EXPECT_EQ(kept.seconds(), 5);
  EXPECT_EQ(kept.orientation, 2);
  d.Parse("[1]");
  EXPECT_EQ(kept.initWithDict(d).bannerUrl, "b") << "no dictionary, nothing changed";
}

TEST(AdBridge, ShowRequestsByAdType)
{
  // Within the range tried here the position is the type plus one, so type 3 asks for position
  // "4". The types 9 and -1 fall outside and go to position "1".
  const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "2"}, {3, "4"}, {8, "9"}, {9, "1"}, {-1, "1"}};
  for (const auto& [type, position] : cases) {
    EXPECT_EQ(PelmoraADBridge::showRequest(type), std::string("{\"adPosition\" : \"") + position + "\"}") << type;
  }
}

// The bridge switches the game's sound settings, which live in the opened save.
class AdBridgeFlow : public AdManager {
 protected:
  void SetUp() override
  {
    // The module comes up first, then a fresh save is opened, so each test starts with its own
    // sound settings and ad counters.
    AdManager::SetUp();
    openFreshGameTables();
  }
};

// Each "played to its end" runs the front's stored callback: it stays until the next request.
TEST_F(AdBridgeFlow, StartAndEndSwitchTheSoundAndEachEndRewards)
{
  PelmoraADBridge bridge(manager.get());
  bridge.init("vorn");
  GameController* game = GameController::getInstance();
  game->setMusicFlag(true);
  game->setSoundFlag(true);
  int rewards = 0;
  // Puts a callback into the front without playing anything, so that the messages below can be
  // sent to the bridge by hand.
  UPManager::getInstance()->holdRequest(UPManager::kTypeShop, [&] { ++rewards; });
  auto& delegate = bridge.delegate();
  delegate.qfAdCallback(QFADMessage::text(QFADMessage::kStarted, 17));
  EXPECT_FALSE(game->isMusicOn());
  EXPECT_FALSE(game->isSoundOn());
  delegate.qfAdCallback(QFADMessage::text(QFADMessage::kFinished, 17));
  // The repeated message rewards a second time, because the first did not use the callback up. The
  // unreadable text after it changes neither the sound nor the count.
  delegate.qfAdCallback(QFADMessage::text(QFADMessage::kFinished, 17));
  delegate.qfAdCallback("not json");
  EXPECT_TRUE(game->isMusicOn());
  EXPECT_TRUE(game->isSoundOn());
  EXPECT_EQ(rewards, 2);
}

TEST_F(AdBridgeFlow, RequestPlaysTheModulesVideoAndRewardsAtItsEnd)
{
  PelmoraADBridge bridge(manager.get());
  bridge.init("vorn");
  const std::string url = videoUrl("sandbox_ad.mp4?bridge");
  cache(url);
  setAd(url);
  UPManager* front = UPManager::getInstance();
  int rewards = 0;
  // Counted before the refused request, so the later comparison with asked + 1 shows that only the
  // second request reached the server.
  const size_t asked = server->requestsTo("ad").size();
  // The front notes the refused type as its current one, although no ad is asked for and the
  // callback does not run.
  bridge.playVideo(42, "refused", [&] { ++rewards; });  // a type without a daily allowance
  step(3);
  EXPECT_EQ(server->requestsTo("ad").size(), asked) << "a refused request reaches no server";
  EXPECT_EQ(front->getCurrentAdType(), 42);

  bridge.playVideo(UPManager::kTypeShop, "shop", [&] { ++rewards; });
  ASSERT_TRUE(stepUntil([&] { return manager->player().screen() != nullptr; }));
  EXPECT_EQ(bridge.tag(), "shop");
  ASSERT_TRUE(stepUntil([&] { return rewards == 1; }));
  // The play is counted on the daily counter of its type by the time the reward has run.
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeShop), 1);
  const auto requests = server->requestsTo("ad");
  ASSERT_EQ(requests.size(), asked + 1);
  manager->player().screen()->closeVideo();
  step(3);
  // The reward came with the movie's end; closing the screen afterwards must not give another.
  EXPECT_EQ(rewards, 1);
  ASSERT_TRUE(stepUntil([&] { return manager->logs().inFlight() == 0; }));
  const auto logs = server->requestsTo("log");
  rapidjson::Document last;
  last.Parse(logs.back().form.at("params").c_str());
  EXPECT_STREQ(last["adPosition"].GetString(), "3") << "the shop's ad position";
}

// A mediation client that is always ready; the test sends the events of a shown video.
struct ReadyMediation : RewardedAdClient {
  bool initialise(const InitRequest&, std::string&) override { return true; }
  void setListener(const std::string&, Listener*) override {}
  bool isReady(const std::string&) const override { return true; }
  void load(const std::string&) override {}
  void show(const std::string& placement) override { shown.push_back(placement); }
  std::vector<std::string> shown;
};

// Rewards and ends are kept apart because they come at different moments: with the module's own
// video the reward comes at the movie's end and the request ends when its screen closes.
struct Outcome {
  int rewards = 0;
  std::vector<VideoEnd> ends;
};

TEST_F(AdBridgeFlow, NoAdHandsTheSameRequestToTheMediationClient)
{
  test_support::useLocale(test_support::kChinese.locale);
  ASSERT_EQ(GameController::getLanguage(), 1);
  ReadyMediation mediation;
  UPManager* front = UPManager::getInstance();
  front->setMediationClient(&mediation);
  PelmoraADBridge bridge(manager.get());
  bridge.init("vorn");
  const int counted = UPManager::playCount(UPManager::kTypeRevive);
  server->queue("ad", {200, R"({"status":"60018","message":"none"})"});
  Outcome seen;
  bridge.playVideo(UPManager::kTypeRevive, "ad_video_die", [&] { ++seen.rewards; },
                   [&](VideoEnd end) { seen.ends.push_back(end); });
  ASSERT_TRUE(stepUntil([&] { return !mediation.shown.empty(); }));
  EXPECT_EQ(mediation.shown, std::vector<std::string>{front->placementId(4)}) << "the revive's placement 5";
  step(3);
  // Handing over to mediation is not an end: the caller hears nothing until the mediated video has
  // closed.
  EXPECT_TRUE(seen.ends.empty()) << "the request goes on in the front";
  front->adStarted(front->placementId(4), "{}");
  // The true says that the video was watched to the point of reward. The close then gives the
  // reward and the end together.
  front->adClosed(front->placementId(4), true, "{}");
  EXPECT_EQ(seen.rewards, 1);
  EXPECT_EQ(seen.ends, std::vector<VideoEnd>{VideoEnd::kRewarded});
  EXPECT_EQ(UPManager::playCount(UPManager::kTypeRevive), counted + 1) << "counted on the revive's counter";
  // The client is a local object and the front lives on, so the pointer is taken back before the
  // test returns. The language is put back for the tests that follow.
  front->setMediationClient(nullptr);
  test_support::useLocale(test_support::kEnglish.locale);
}

// "No ad" hands the front the bridge's own request: the type the front holds and the bridge's tag,
// which the front names when it refuses the type.
TEST_F(AdBridgeFlow, NoAdHandsTheFrontTheRequestsTypeAndTag)
{
  PelmoraADBridge bridge(manager.get());
  bridge.init("vorn");
  int rewards = 0;
  bridge.playVideo(42, "ad_video_spin", [&] { ++rewards; });  // a type without a daily allowance
  // Capturing starts after playVideo, which refuses the same type itself. The line found can
  // therefore come only from the request handed over by the "no ad" message.
  test_support::LogCapture log;
  bridge.delegate().qfAdCallback(QFADMessage::text(QFADMessage::kNoAd, 0));
  EXPECT_TRUE(log.contains("ads: ad_video_spin (type 42) has reached its limit for today"))
      << (log.lines.empty() ? std::string("no log") : log.lines.back());
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdBridgeFlow, EveryRequestEndsOnceWhateverStopsIt)
{
  PelmoraADBridge bridge(manager.get());
  bridge.init("vorn");
  GameController* game = GameController::getInstance();
  enum class Stop { NoNetwork, Limit, Refused, Declined, ClosedEarly, Watched };
  struct Case {
    Stop stop;
    VideoEnd end;
  };
  // Only the daily limit ends as refused and only a watched video as rewarded. The other four
  // stops share one result, so the caller learns that there is no reward but not why.
  const Case cases[] = {{Stop::NoNetwork, VideoEnd::kNotRewarded}, {Stop::Limit, VideoEnd::kRefused},
                        {Stop::Refused, VideoEnd::kNotRewarded},   {Stop::Declined, VideoEnd::kNotRewarded},
                        {Stop::ClosedEarly, VideoEnd::kNotRewarded}, {Stop::Watched, VideoEnd::kRewarded}};
  int n = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.stop));
    game->setMusicFlag(true);
    game->setSoundFlag(true);
    // Each round has its own address, so a video cached in one round cannot turn a later one into
    // a cached play. The declined round needs an uncached video, or the prompt would not come up.
    const std::string url = videoUrl("sandbox_ad.mp4?end" + std::to_string(n++));
    if (test.stop == Stop::ClosedEarly || test.stop == Stop::Watched) cache(url);
    std::string data = adData(url);
    // With "sec" 0 a cached play counts 1, then 0, and offers the close button on the second tick.
    // That is early enough to close the screen before the movie has ended.
    data.replace(data.find(R"("sec":"2")"), 9, R"("sec":"0")");
    server->setAd(data);
    // The connection decides two of the stops: no network turns the request away, and cellular
    // brings the prompt that is then declined. The other rounds run on Wi-Fi.
    probe = test.stop == Stop::NoNetwork ? kQFADNotReachable
                                         : test.stop == Stop::Declined ? kQFADReachableViaWWAN : kQFADReachableViaWiFi;
    if (test.stop == Stop::Refused) server->queue("ad", {200, R"({"status":"3"})"});
    const int type = test.stop == Stop::Limit ? 42 : UPManager::kTypePacks;
    Outcome seen;
    bridge.playVideo(type, "packs", [&] { ++seen.rewards; }, [&](VideoEnd end) { seen.ends.push_back(end); });
    if (test.stop == Stop::Declined) {
      ASSERT_TRUE(stepUntil([&] { return find(QFADAlertView::kAlertName) != nullptr; }));
      dynamic_cast<cocos2d::MenuItem*>(find("QFADAlertButton0"))->activate();
    }
    if (test.stop == Stop::ClosedEarly || test.stop == Stop::Watched) {
      ASSERT_TRUE(stepUntil([&] { return find(QFADVideoPlayerLayer::kCloseName) != nullptr; }));
      EXPECT_FALSE(game->isMusicOn()) << "off while the ad plays";
      if (test.stop == Stop::Watched) {
        ASSERT_TRUE(stepUntil([&] { return seen.rewards == 1; }));
        // After the reward the screen is still open with its end card, so the request is not over
        // yet; closing it below brings the end.
        EXPECT_TRUE(seen.ends.empty()) << "the request ends with its screen";
      } else {
        EXPECT_FALSE(manager->player().screen()->isPlayFinish());
      }
      manager->player().screen()->closeVideo();
    }
    ASSERT_TRUE(stepUntil([&] { return !seen.ends.empty(); }));
    // A few more frames give a second end or a late reward the chance to show up; the exact list
    // below would catch it.
    step(5);
    EXPECT_EQ(seen.ends, std::vector<VideoEnd>{test.end});
    EXPECT_EQ(seen.rewards, test.end == VideoEnd::kRewarded ? 1 : 0);
    // The sound has to be on again after every kind of stop, including those where no video ever
    // started.
    EXPECT_TRUE(game->isMusicOn());
    EXPECT_TRUE(game->isSoundOn());
    step(int(2.2f * 60));  // the no-network notice goes
  }
}

class AdScreens : public AdManager, public ::testing::WithParamInterface<test_support::TestLanguage> {};

TEST_P(AdScreens, PlayerPromptAndNoticeRead)
{
  test_support::useLocale(GetParam().locale);
  auto* files = cocos2d::FileUtils::getInstance();
  // The search paths belong to the whole program, so they are kept here and put back at the end.
  // Otherwise the next language would still find this one's files.
  const auto searched = files->getSearchPaths();
  // Drops the texts already loaded, so that the next lookup reads the table of the language just
  // chosen.
  LocalString::reset();
  // The language's own folder first, as the application puts it.
  files->addSearchPath(AppDelegate::resourceFolderForLanguage(GameController::getLanguage()), true);
  for (const char* id : {"710101", "710102", "710103", "710104", "710105", "710107"}) {
    // A lookup that finds nothing gives the id back, so a result equal to the id means that the
    // text is missing from this language's table.
    ASSERT_NE(LocalString::getLocalString(id), id) << "the text table has " << id;
  }
  const std::string out = std::string(VORN_TEST_OUTPUT) + "/" + GetParam().code;
  std::filesystem::create_directories(out);

  // Neither button has a handler, since only the look of the prompt matters here. Pressing the
  // first one below just closes it.
  QFADAlertView::showAlertTitle(LocalString::getLocalString("710102"), LocalString::getLocalString("710103"),
                                {{LocalString::getLocalString("710104"), nullptr}, {LocalString::getLocalString("710105"), nullptr}});
  step(2);
  cocos2d::testing::ScreenCheck::Expect prompt;
  prompt.foreignTexts = {LocalString::getLocalString("710103")};  // "Wi-Fi" stays in Latin letters
  EXPECT_EQ(driver->checkScreen(prompt), std::vector<std::string>{});
  EXPECT_TRUE(driver->saveFrame(out + "/ad_prompt.png"));
  dynamic_cast<cocos2d::MenuItem*>(find("QFADAlertButton0"))->activate();

  QFADAdvertModel ad;
  ad.adId = 1;
  ad.sec = "1";
  ad.game = "Sky Farm";
  ad.bannerUrl = server->baseUrl() + "/card/1";
  ad.iosDownloadUrl = "https://example.invalid/app";
  ad.videoUrl = videoUrl("sandbox_ad.mp4?screen");
  // The window is landscape, so this ad is shown without a turn.
  ad.orientation = QFADVideoPlayerLayer::kLandscapeVideo;
  cache(ad.videoUrl);
  ASSERT_TRUE(manager->player().startPlayLocalVideo(ad));
  step(30);
  EXPECT_TRUE(driver->saveFrame(out + "/ad_player.png"));
  // The end of the movie and the arrival of the page are independent of each other, and the end
  // card picture needs both.
  ASSERT_TRUE(stepUntil([&] {
    return manager->player().screen()->isPlayFinish() && find(QFADVideoPlayerLayer::kDownloadName) != nullptr;
  }));
  step(2);
  cocos2d::testing::ScreenCheck::Expect card;
  // The page as the ad server gives it, in its own language.
  card.foreignTexts = {"Vorn Card", "card", "Get it"};
  EXPECT_EQ(driver->checkScreen(card), std::vector<std::string>{});
  EXPECT_TRUE(driver->saveFrame(out + "/ad_end_card.png"));
  manager->player().screen()->closeVideo();

  QFADAlertView::showAlter(LocalString::getLocalString("710101"), 2.0f);
  step(2);
  EXPECT_EQ(driver->checkScreen(), std::vector<std::string>{});
  EXPECT_TRUE(driver->saveFrame(out + "/ad_notice.png"));
  files->setSearchPaths(searched);
  LocalString::reset();
}

// Runs the screen test once per language, with the language as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, AdScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
