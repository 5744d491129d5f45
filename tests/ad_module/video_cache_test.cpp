// The module's video cache on disk (names, counting, clearing, the hand-over of the temporary file,
// the in-memory image of that file filled range by range) and its blocking requests.
#include "AdModuleFixture.h"

#include "services/QFADAlertView.h"
#include "services/QFADHttpUtil.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace ad_test;
namespace fs = std::filesystem;

namespace {

// Truncates an earlier file of the same path. The stream closes as the function returns, so a size
// or read taken right after sees the whole text. The folder must exist already: opening a stream
// creates none, and the failure would pass silently.
void writeText(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Each test begins with neither a "video" nor a "tmp" folder, so counts and return values depend
// on that test's own files alone.
class VideoCache : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A static local is built once, at the first SetUp, and stays for the later tests of this
    // fixture.
    static test_support::PlainApplication app;
    installDigest();
    // The results are dropped on purpose: removing a folder that is not there gives false, which
    // is the normal case for the first test.
    QFADVideoFileManager::removeFile(QFADVideoFileManager::folder("video"));
    QFADVideoFileManager::removeFile(QFADVideoFileManager::folder("tmp"));
  }
  // Joins the plain name to the folder without hashing it and creates nothing. cachePath, by
  // contrast, starts from an address.
  static std::string video(const std::string& name) { return QFADVideoFileManager::folder("video") + "/" + name; }
};

}  // namespace

TEST_F(VideoCache, NamesCountsAndFolderRemoval)
{
  EXPECT_EQ(QFADVideoFileManager::getVideoCount(), 0) << "no folder";
  // The name is the address's MD5 text: two addresses ending in one file name differ.
  const std::string a = "http://127.0.0.1/a/ad.mp4", b = "http://127.0.0.1/b/ad.mp4";
  EXPECT_EQ(QFADVideoFileManager::cacheName(a), MD5(a).toString() + ".mp4");
  EXPECT_NE(QFADVideoFileManager::cacheName(a), QFADVideoFileManager::cacheName(b));
  ASSERT_TRUE(QFADVideoFileManager::createPath(QFADVideoFileManager::folder("video")));
  for (int i = 0; i < 3; ++i) writeText(video("v" + std::to_string(i) + ".mp4"), "x");
  ASSERT_TRUE(QFADVideoFileManager::createPath(video("inner")));
  // v0, v1 and v2 make three, and the folder "inner" is the fourth. The count looks at neither the
  // kind nor the ending of an entry.
  EXPECT_EQ(QFADVideoFileManager::getVideoCount(), 4) << "every entry counts";
  EXPECT_TRUE(QFADVideoFileManager::removeFile(video("inner"))) << "a folder is removed too";
  EXPECT_FALSE(QFADVideoFileManager::removeFile(video("inner"))) << "nothing left to remove";
  // Only v0 to v2 are in the folder now, none of them named by an address. Once a file lies at
  // cachePath(a), the same question returns that path.
  EXPECT_EQ(QFADVideoFileManager::cacheFileExistWithUrl(a), std::nullopt);
  writeText(QFADVideoFileManager::cachePath(a), "x");
  EXPECT_EQ(QFADVideoFileManager::cacheFileExistWithUrl(a), QFADVideoFileManager::cachePath(a));
  // Four files are left at this point: v0 to v2 and the one for address a. They go, but unlike
  // removeFile on the folder this keeps the folder itself.
  EXPECT_TRUE(QFADVideoFileManager::removeAllFilesUnderPath(QFADVideoFileManager::folder("video")));
  EXPECT_EQ(QFADVideoFileManager::getVideoCount(), 0);
  EXPECT_TRUE(QFADVideoFileManager::isExistFile(QFADVideoFileManager::folder("video"))) << "the folder stays";
  EXPECT_TRUE(QFADVideoFileManager::removeAllFilesUnderPath(QFADVideoFileManager::folder("missing")))
      << "always done, also without a folder";
  EXPECT_FALSE(QFADVideoFileManager::isExistFile(QFADVideoFileManager::folder("missing"))) << "and none is made";
}

TEST_F(VideoCache, TheTemporaryFileIsCopiedIntoTheCacheAndClearingGoesFolderByFolder)
{
  // No "tmp" file: no copy, and an older cached file of the name is gone.
  ASSERT_TRUE(QFADVideoFileManager::createPath(QFADVideoFileManager::folder("video")));
  writeText(video("old.mp4"), "old");
  // False does not mean that nothing changed: the older file is deleted even when there is no new
  // one to take its place.
  EXPECT_FALSE(QFADVideoFileManager::cacheTempFileWithFileName("old.mp4"));
  EXPECT_FALSE(QFADVideoFileManager::isExistFile(video("old.mp4")));

  ASSERT_TRUE(QFADVideoFileManager::createPath(QFADVideoFileManager::folder("tmp")));
  writeText(QFADVideoFileManager::tempPath(), "stream");
  // An empty video folder is enough for true, since old.mp4 went above. What counts is that the
  // folder could be removed, not that it held videos.
  EXPECT_TRUE(QFADVideoFileManager::clearCache(std::nullopt));
  EXPECT_FALSE(QFADVideoFileManager::isExistFile(QFADVideoFileManager::folder("tmp"))) << "tmp goes after video";
  EXPECT_FALSE(QFADVideoFileManager::clearCache(std::nullopt)) << "no video folder: no";

  ASSERT_TRUE(QFADVideoFileManager::createPath(QFADVideoFileManager::folder("tmp")));
  writeText(QFADVideoFileManager::tempPath(), "stream");
  // The video folder was removed by the first clearing and not made again. Its removal fails,
  // which ends the clearing before "tmp" is reached.
  EXPECT_FALSE(QFADVideoFileManager::clearCache(std::nullopt));
  EXPECT_TRUE(QFADVideoFileManager::isExistFile(QFADVideoFileManager::tempPath())) << "tmp stays when video was missing";
  // The video folder is made again before the copy; the temporary file stays.
  EXPECT_TRUE(QFADVideoFileManager::cacheTempFileWithFileName("kept.mp4"));
  EXPECT_EQ(readBytes(video("kept.mp4")), "stream");
  EXPECT_TRUE(QFADVideoFileManager::isExistFile(QFADVideoFileManager::tempPath()));
  // "newer" is one byte shorter than "stream", so writing over the old copy without cutting it
  // would leave "newerm" and fail the comparison below.
  writeText(QFADVideoFileManager::tempPath(), "newer");
  EXPECT_TRUE(QFADVideoFileManager::cacheTempFileWithFileName("kept.mp4")) << "an older copy is replaced";
  EXPECT_EQ(readBytes(video("kept.mp4")), "newer");
  // With a name only that file is removed, and the answer tells whether it was there, hence false
  // the second time.
  EXPECT_TRUE(QFADVideoFileManager::clearCache(std::string("kept.mp4")));
  EXPECT_FALSE(QFADVideoFileManager::clearCache(std::string("kept.mp4")));
}

TEST_F(VideoCache, TheImageTakesOnlyRangesItCoversAndResumesAFileOfItsLength)
{
  ASSERT_TRUE(QFADVideoFileManager::createPath(QFADVideoFileManager::folder("tmp")));
  const std::string temp = QFADVideoFileManager::tempPath();
  const unsigned char bytes[] = {'a', 'b', 'c', 'd'};
  QFADVideoFileManager fresh;
  // True does not say that the bytes were taken. An object without createFile has an image of
  // length 0, into which no range fits, so the data has to be looked at as well.
  EXPECT_TRUE(fresh.writeFile(temp, bytes, {0, 2}));
  EXPECT_TRUE(fresh.data().empty()) << "an empty image takes nothing";

  QFADVideoFileManager image;
  // Sets up both sides at once: six zero bytes in memory and a file of six bytes at the temporary
  // path. The "tmp" folder has to exist first.
  ASSERT_TRUE(image.createFile(6));
  EXPECT_EQ(QFADVideoFileManager::fileSizeAtPath(temp), 6u);
  EXPECT_EQ(image.data(), std::vector<unsigned char>(6, 0));
  // The cases run in order on one image, so "after" is the state built up so far, not the effect
  // of one range alone.
  struct Case {
    // The location is a place in the image, while the source is read from its start. {1, 2} puts
    // 'a' at 1 and 'b' at 2. {4, 2} ends at 6 and fits; {5, 2} would end at 7 and is refused
    // whole, not shortened to one byte.
    QFADVideoFileManager::Range range;
    const char* after;
  };
  const Case cases[] = {
      {{1, 2}, "\0ab\0\0\0"},  // inside
      {{2, 0}, "\0ab\0\0\0"},  // length 0: nothing
      {{4, 2}, "\0ab\0ab"},    // ends at the image's end
      {{5, 2}, "\0ab\0ab"},    // one past the end: nothing
      {{7, 1}, "\0ab\0ab"},    // outside
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(image.writeFile(temp, bytes, c.range));
    // The length 6 is given because the expected text begins with a zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(image.data().begin(), image.data().end()), std::string(c.after, 6))
        << c.range.location << "+" << c.range.length;
  }
  // Puts the filled image on disk, where the next object's createFile(6) finds a file of matching
  // length to resume.
  ASSERT_TRUE(image.saveFileToPath(temp));
  // The same length takes the partly filled file up again; another length starts over with zeros.
  QFADVideoFileManager again;
  ASSERT_TRUE(again.createFile(6));
  EXPECT_EQ(again.data(), image.data());
  QFADVideoFileManager other;
  ASSERT_TRUE(other.createFile(3));
  // Three zeros show a real restart: merely cutting the old file to three bytes would have left
  // "\0ab".
  EXPECT_EQ(readBytes(temp), std::string(3, '\0'));
  // A missing file has size 0, the same as an empty one, so the size alone cannot tell them apart.
  EXPECT_EQ(QFADVideoFileManager::fileSizeAtPath(QFADVideoFileManager::folder("tmp") + "/none"), 0u);
}

// The module's blocking requests against the local ad server, and the one on a thread of its own.
using AdHttpUtil = AdModuleFixture;

// The log route of the ad server answers what a test queues for it.
constexpr const char* kLogPath = "/api/log_report!qfAdReport.action";

QFADHttpModel model(const std::string& url, const std::string& params)
{
  QFADHttpModel made;
  made.url = url;
  made.params = params;
  return made;
}

// A model made from a dictionary takes the fields it names; unknown keys, nulls and values of
// another kind are passed over, and a filled model keeps what the dictionary does not name.
TEST(AdHttpModel, ADictionaryFillsTheFieldsItNames)
{
  rapidjson::Document dict;
  dict.Parse(R"({"url": "http://h/a", "params": "x=1&y=2", "result": "{}", "status": true, "sortId": 3})");
  ASSERT_FALSE(dict.HasParseError());
  const QFADHttpModel made = QFADHttpModel::httpModelWithDict(dict);
  EXPECT_EQ(made.url, "http://h/a");
  EXPECT_EQ(made.params, "x=1&y=2");
  EXPECT_EQ(made.result, "{}");
  EXPECT_TRUE(made.status);

  // The copy starts with every checked field filled. The partial dictionary then offers a null, a
  // number for a text and a text for a flag, so only "result" may change.
  QFADHttpModel kept = made;
  rapidjson::Document partial;
  partial.Parse(R"({"url": null, "params": 7, "status": "no", "result": "ok"})");
  ASSERT_FALSE(partial.HasParseError());
  kept.initWithDict(partial);
  EXPECT_EQ(kept.url, "http://h/a");
  EXPECT_EQ(kept.params, "x=1&y=2");
  EXPECT_TRUE(kept.status);
  EXPECT_EQ(kept.result, "ok");
  rapidjson::Document list;
  list.Parse("[1, 2]");
  // The kind must be checked before looking up a key, because rapidjson asserts on a member lookup
  // in a value that is no object.
  EXPECT_EQ(QFADHttpModel::httpModelWithDict(list).url, "") << "no dictionary, nothing filled";
}

TEST_F(AdHttpUtil, BlockingRequestsFillTheModelByTheirOwnRules)
{
  // The answer has to be queued before the call, since the request blocks until its reply is in.
  server->queue("log", services::AdAnswer{200, R"({"a":1})"});
  QFADHttpModel posted = model(server->baseUrl() + kLogPath, "x=1&y=2");
  QFADHttpUtil::dealHttpNoAlert(posted);
  EXPECT_TRUE(posted.status);
  EXPECT_EQ(posted.result, R"({"a":1})");
  const auto seen = server->requestsTo("log");
  // Exactly one request also shows that a successful post is not sent twice.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].form.at("y"), "2");

  // A GET that ends with status true only proves that something answered, even with 404 or 500. A
  // caller must not read it as success, as it can with a POST.
  struct Case {
    int http;
    bool postOk;
    bool getOk;  // a GET takes any reply
  };
  for (const Case& c : {Case{200, true, true}, Case{404, false, true}, Case{500, false, true}}) {
    // One answer is queued for each request, two per round. The text "body" is no JSON, yet a POST
    // with 200 still succeeds: the content plays no part in the status.
    server->queue("log", services::AdAnswer{c.http, "body"});
    QFADHttpModel post = model(server->baseUrl() + kLogPath, "");
    EXPECT_EQ(QFADHttpUtil::dealHttpNoAlert(post).status, c.postOk) << c.http;
    server->queue("log", services::AdAnswer{c.http, "body"});
    QFADHttpModel get = model(server->baseUrl() + kLogPath, "q=1");
    EXPECT_EQ(QFADHttpUtil::dealHttpGet(get).status, c.getOk) << c.http;
  }
  // No server is expected on this local port, so the connection itself fails, the one case here in
  // which a GET reports false.
  QFADHttpModel nowhere = model("http://127.0.0.1:1/closed", "");
  EXPECT_FALSE(QFADHttpUtil::dealHttpGet(nowhere).status) << "no reply at all";
  // The flag decides the space before the number: 7 is set apart by one, 500 follows the text
  // directly.
  EXPECT_EQ(QFADHttpUtil::toastText(true, 7), "网络问题，请重新尝试！ 7");
  EXPECT_EQ(QFADHttpUtil::toastText(false, 500), "网络问题，请重新尝试！500");
  // The space becomes %20 and each of the two UTF-8 bytes of the accented letter is escaped by
  // itself, while the separators : / ? = & and # stay as they are.
  EXPECT_EQ(QFADHttpUtil::escapeAddress("http://h/a b?x=\xC3\xA9&y=1#f"), "http://h/a%20b?x=%C3%A9&y=1#f");
}

// The alerting post is for background threads: its failure notice still shows on the main
// thread's next frame, titled with the status code.
TEST_F(AdHttpUtil, AFailedAlertingPostOnAnotherThreadShowsItsNoticeOnTheMainThread)
{
  server->queue("log", services::AdAnswer{500, "{}"});
  QFADHttpModel post = model(server->baseUrl() + kLogPath, "a=1");
  // The join comes before the model is read, so the request is over and the status needs no lock.
  std::thread([&post] { QFADHttpUtil::dealHttp(post); }).join();
  EXPECT_FALSE(post.status);
  EXPECT_EQ(driver->findNode(QFADAlertView::kNoticeName), nullptr) << "nothing touched the scene off the main thread";
  step(2);
  auto* notice = driver->findNode(QFADAlertView::kNoticeName);
  ASSERT_NE(notice, nullptr);
  ASSERT_FALSE(notice->getChildren().empty());
  auto* label = dynamic_cast<cocos2d::Label*>(notice->getChildren().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), QFADHttpUtil::toastText(false, 500));
  // Steps are frames, sixty to a second, with ten to spare after the notice's time.
  step(int(QFADHttpUtil::kToastSeconds * 60) + 10);
  EXPECT_EQ(driver->findNode(QFADAlertView::kNoticeName), nullptr) << "gone after its seconds";
}

TEST_F(AdHttpUtil, TheThreadedRequestAnswersJsonOrItsFailure)
{
  std::mutex lock;
  std::condition_variable told;
  std::vector<std::string> heard;
  // The handlers may run on the request's thread, so the list is changed only under the lock.
  auto record = [&](const std::string& what) {
    std::lock_guard<std::mutex> hold(lock);
    heard.push_back(what);
    told.notify_all();
  };
  // The count is tested before waiting, so an answer that came early is not missed. False means
  // that thirty seconds passed without it.
  auto waitFor = [&](std::size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    return told.wait_for(hold, std::chrono::seconds(30), [&] { return heard.size() >= count; });
  };
  server->queue("log", services::AdAnswer{200, R"({"n":5})"});
  QFADHttpUtil::dealAsyncHttpNoAlert(model(server->baseUrl() + kLogPath, "k=v"),
                                     [&](const rapidjson::Document& body, long) { record("json " + std::to_string(body["n"].GetInt())); },
                                     [&](const std::string&, long code) { record("fail " + std::to_string(code)); });
  // Waiting here before queueing the next answer fixes which request gets which reply, and the
  // order of the two entries.
  ASSERT_TRUE(waitFor(1));
  server->queue("log", services::AdAnswer{503, "{}"});
  // No success handler is given: "{}" is valid JSON, but the code 503 alone sends the reply to the
  // failure handler.
  QFADHttpUtil::dealAsyncHttpNoAlert(model(server->baseUrl() + kLogPath, ""), nullptr,
                                     [&](const std::string&, long code) { record("fail " + std::to_string(code)); });
  ASSERT_TRUE(waitFor(2));
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(heard, (std::vector<std::string>{"json 5", "fail 503"}));
}
