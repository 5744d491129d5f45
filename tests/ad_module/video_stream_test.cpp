// Streamed ad videos: the ranged downloads that answer a movie's byte requests, the loader that
// takes those requests, and an uncached ad played through both from the local ad server.
#include "AdModuleFixture.h"

#include "services/QFADLoadingRequest.h"
#include "services/QFADResourceLoadingRequestTask.h"
#include "services/QFADStreamingAsset.h"
#include "services/QFADVideoTask.h"

#include <condition_variable>
#include <map>
#include <mutex>

using namespace ad_test;

namespace {

// Stands in for the movie that asked: keeps what each request was answered with.
class Answers : public QFADLoadingReceiver {
 public:
  // Pieces are joined in the order they come and the offset is ignored. Comparing the result with
  // the movie therefore also fails when pieces arrive out of order.
  void requestReceived(QFADLoadingRequest& request, std::uint64_t /*offset*/, const unsigned char* bytes,
                       std::size_t length) override
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _bytes[&request].append(reinterpret_cast<const char*>(bytes), length);
    _changed.notify_all();
  }
  // Nothing is stored here. Waiting code asks the request itself whether it is finished, and this
  // only prompts it to look again.
  void requestFinished(QFADLoadingRequest& /*request*/) override { _changed.notify_all(); }

  // Returns a copy made under the lock. A request that has received nothing gives an empty string.
  std::string bytes(const std::shared_ptr<QFADLoadingRequest>& request)
  {
    std::lock_guard<std::mutex> lock(_mutex);
    return _bytes[request.get()];
  }
  // Waits on the answers, not on a clock of its own; the bound only ends a broken run.
  bool waitFor(const std::function<bool()>& condition)
  {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, std::chrono::seconds(30), [&] {
      // The condition usually calls bytes(), which takes this same mutex, so holding it here would
      // deadlock. It must be locked again before returning, as wait_for expects to own it.
      lock.unlock();
      const bool met = condition();
      lock.lock();
      return met;
    });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  // The key is the request's address, which identifies it only while the request is alive.
  std::map<QFADLoadingRequest*, std::string> _bytes;
};

// Counts replies and failures over all the tasks of one test. The counters are atomic, so a task
// may raise them from another thread than the one that reads them.
class Failures : public QFADVideoTaskDelegate {
 public:
  void requestTaskDidUpdateCache(QFADVideoTask&) override {}
  void requestTaskDidReceiveResponse() override { ++responses; }
  void requestTaskDidFailWithError(const std::string&) override { ++failures; }
  std::atomic<int> responses{0};
  std::atomic<int> failures{0};
};

// Supplies tasks and requests that report to one shared Answers and one shared Failures, and sees
// to it that downloads end before the server does.
class VideoStream : public AdModuleFixture {
 protected:
  void TearDown() override
  {
    // Every download has ended before the server goes.
    EXPECT_TRUE(stepUntil([] { return QFADVideoTask::transfersRunning() == 0; }, std::chrono::seconds(30)));
    // The wait above is an EXPECT, not an ASSERT, so the base class still cleans up when the
    // downloads do not end in time.
    AdModuleFixture::TearDown();
  }
  std::shared_ptr<QFADLoadingRequest> request(std::uint64_t offset, std::uint64_t length, bool information = true)
  {
    // Kept to the end, so that no later request takes an earlier one's address in the answers.
    kept.push_back(std::make_shared<QFADLoadingRequest>(offset, length, information, answers));
    return kept.back();
  }
  // Each call gives a separate task with a download table of its own, but all of them report to
  // the same failure counter.
  std::shared_ptr<QFADVideoTask> task(const std::string& url)
  {
    auto made = QFADVideoTask::create();
    QFADAdvertModel ad;
    ad.videoUrl = url;
    made->setAdvertModel(ad);
    made->setDelegate(failures);
    return made;
  }
  // The number of running transfers belongs to the class, not to one task, so this waits for the
  // downloads of all tasks.
  bool allEnded()
  {
    return stepUntil([] { return QFADVideoTask::transfersRunning() == 0; }, std::chrono::seconds(30));
  }
  std::string lastRange() const
  {
    const auto seen = server->requestsTo("video");
    return seen.empty() ? "<none>" : seen.back().range;
  }

  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
  std::vector<std::shared_ptr<QFADLoadingRequest>> kept;
  std::shared_ptr<Failures> failures = std::make_shared<Failures>();
};

}  // namespace

TEST_F(VideoStream, EachRequestGetsItsOwnRangeAndIsAnsweredWithItsBytes)
{
  const std::string movie = movieBytes();
  // The second case reads bytes 1000 to 1499, which must lie inside the movie.
  ASSERT_GT(movie.size(), 1500u);
  struct Case {
    std::uint64_t offset;
    std::uint64_t length;
    std::string range;
  };
  // The last byte of a Range line is included, so it is offset + length - 1: 1000 and 500 give
  // 1499, 0 and 2 give 1.
  for (const Case& c : {Case{0, 2, "bytes=0-1"}, Case{1000, 500, "bytes=1000-1499"}}) {
    SCOPED_TRACE(c.range);
    auto engine = task(videoUrl());
    auto asked = request(c.offset, c.length);
    // The request is made current before its download is added, because arriving chunks are
    // measured against the current request.
    engine->setLoadingRequest(asked);
    engine->addTask(videoUrl(), c.offset, c.length, asked);
    ASSERT_TRUE(answers->waitFor([&] { return asked->isFinished(); }));
    EXPECT_EQ(answers->bytes(asked), movie.substr(c.offset, c.length));
    EXPECT_EQ(lastRange(), c.range);
    // The total comes from behind the last "/" of "bytes a-b/total".
    EXPECT_EQ(engine->fileLength(), movie.size());
    const auto information = asked->contentInformation();
    ASSERT_TRUE(information.has_value());
    EXPECT_EQ(information->contentType, "public.mpeg-4");
    // This is the size of the whole movie, although only 2 or 500 bytes were asked for. It lets
    // the asking side learn the full length from a small first range.
    EXPECT_EQ(information->contentLength, static_cast<long long>(movie.size()));
    EXPECT_TRUE(information->byteRangeAccessSupported);
    // The request can be finished while its transfer is still closing down, so the table is
    // checked only after the transfer has ended.
    ASSERT_TRUE(allEnded());
    EXPECT_EQ(engine->runningCount(), 0u) << "a delivered download leaves the table";
  }
  // Each delivered download was cancelled, which reached the delegate as a failure and changed nothing.
  EXPECT_EQ(failures->failures.load(), 2);

  // Length 0 asks for the whole resource without a Range line; the total is the announced length.
  // The current request asks for no bytes, so the first chunk cancels the download.
  auto engine = task(videoUrl());
  auto empty = request(0, 0);
  engine->setLoadingRequest(empty);
  engine->addTask(videoUrl(), 0, 0, empty);
  // Waiting for the request would run into the time limit, as this one never finishes. The end of
  // the transfer is the event to wait for.
  ASSERT_TRUE(allEnded());
  EXPECT_EQ(lastRange(), "");
  EXPECT_EQ(engine->fileLength(), movie.size());
  EXPECT_TRUE(answers->bytes(empty).empty());
  EXPECT_FALSE(empty->isFinished());
  EXPECT_EQ(engine->runningCount(), 1u) << "a cancelled download stays until its request is withdrawn";
  // Withdrawing the request clears its entry, which a cancelled download does not do by itself,
  // unlike the delivered ones above.
  engine->removeLoadingRequest(empty);
  EXPECT_EQ(engine->runningCount(), 0u);
}

TEST_F(VideoStream, AReplyThatIsNoSuccessIsNotTaken)
{
  server->queue("video", {404, ""});
  auto engine = task(videoUrl());
  auto asked = request(0, 2);
  engine->setLoadingRequest(asked);
  engine->addTask(videoUrl(), 0, 2, asked);
  ASSERT_TRUE(allEnded());
  // No image is set up for a refused reply, and the delegate hears of a failure without having
  // heard of a response.
  EXPECT_FALSE(engine->isCreateData());
  EXPECT_EQ(failures->responses.load(), 0);
  EXPECT_EQ(failures->failures.load(), 1);
  EXPECT_FALSE(asked->isFinished()) << "the request waits until the movie withdraws it";
  EXPECT_FALSE(asked->contentInformation().has_value());
}

TEST_F(VideoStream, TheHandOffStoresAWholeImageEachTimeAndNeverAPartOne)
{
  const std::string movie = movieBytes();
  const std::string cache = QFADVideoFileManager::cachePath(videoUrl());
  auto engine = task(videoUrl());
  auto whole = request(0, movie.size());
  engine->setLoadingRequest(whole);
  engine->addTask(videoUrl(), 0, movie.size(), whole);
  ASSERT_TRUE(answers->waitFor([&] { return whole->isFinished(); }));
  // Setting the flag is what starts the hand-off: the image is saved to the temporary file, and
  // that file is copied into the cache.
  engine->setCacheFinish(true);
  EXPECT_EQ(readBytes(cache), movie);
  EXPECT_EQ(readBytes(QFADVideoFileManager::tempPath()), movie) << "the image went to the temporary file";
  // A second hand-off copies again, replacing the first copy.
  { std::ofstream(cache, std::ios::binary | std::ios::trunc) << "older"; }
  // The cached file holds "older" by now, so finding the movie again proves a fresh copy rather
  // than a leftover.
  engine->setCacheFinish(true);
  EXPECT_EQ(readBytes(cache), movie);

  // Half a video is not stored.
  QFADVideoFileManager::removeFile(cache);
  // The cached file was removed just before, so whatever lies there at the end could only come
  // from this half download.
  auto partTask = task(videoUrl());
  auto part = request(0, movie.size() / 2);
  partTask->setLoadingRequest(part);
  partTask->addTask(videoUrl(), 0, movie.size() / 2, part);
  ASSERT_TRUE(answers->waitFor([&] { return part->isFinished(); }));
  partTask->setCacheFinish(true);
  // The flag is set even though nothing was stored, so it must not be read as proof of a cached
  // file.
  EXPECT_TRUE(partTask->cacheFinish());
  EXPECT_FALSE(exists(cache));
}

TEST_F(VideoStream, TheLoaderTakesEveryRequestAndWithdrawsOnlyTheCancelledOne)
{
  const std::string movie = movieBytes();
  QFADAdvertModel ad;
  ad.videoUrl = videoUrl();
  auto loader = QFADResourceLoadingRequestTask::initWithAdvertModel(ad);
  EXPECT_EQ(loader->taskURL(), ad.videoUrl);
  // rfind with position 0 tries only the start, which makes this a prefix test: the scheme is
  // replaced, the host and port are kept.
  EXPECT_EQ(QFADResourceLoadingRequestTask::streamingAddress(ad.videoUrl).rfind("streaming://127.0.0.1:", 0), 0u);
  // Slow answers keep both downloads under way together.
  for (int i = 0; i < 3; ++i) server->queue("video", services::AdAnswer{200, "", false, false, 5});
  auto first = request(0, movie.size(), false);
  auto second = request(0, movie.size(), false);
  EXPECT_TRUE(loader->shouldWaitForLoadingOfRequestedResource(first));
  EXPECT_TRUE(loader->shouldWaitForLoadingOfRequestedResource(second));
  EXPECT_EQ(loader->requestCount(), 2u);
  EXPECT_EQ(loader->resourceTask()->loadingRequest(), second) << "the request taken last is the current one";
  EXPECT_EQ(loader->resourceTask()->runningCount(), 2u) << "each request has its download at once";
  // Both downloads must have delivered something before one is withdrawn. Otherwise the cancelling
  // might hit a download that had not begun.
  ASSERT_TRUE(answers->waitFor([&] { return !answers->bytes(first).empty() && !answers->bytes(second).empty(); }));

  loader->didCancelLoadingRequest(first);
  // The mark is on the task that both downloads share, yet the second one still runs to its end:
  // cancelling one request must not stop the others.
  EXPECT_TRUE(loader->resourceTask()->isCancel());
  EXPECT_EQ(loader->requestCount(), 1u);
  ASSERT_TRUE(answers->waitFor([&] { return second->isFinished(); }));
  EXPECT_EQ(answers->bytes(second), movie);

  // Stopping marks the task but interrupts nothing, and cancelling a finished request changes nothing.
  auto third = request(0, movie.size(), false);
  // Added before the stop, so that this download is under way when the task is marked and can show
  // that it is not interrupted.
  loader->addLoadingRequest(third);
  loader->stopDownload();
  loader->didCancelLoadingRequest(second);
  ASSERT_TRUE(answers->waitFor([&] { return third->isFinished(); }));
  EXPECT_EQ(answers->bytes(third), movie);
  // Only after all transfers have ended is the first request's byte count final and fit to be
  // compared.
  ASSERT_TRUE(allEnded());
  EXPECT_FALSE(first->isFinished()) << "the withdrawn download was cancelled, not run to its end";
  EXPECT_LT(answers->bytes(first).size(), movie.size());
  // One download for each of the three requests: neither the cancelling nor the stop opened
  // another.
  EXPECT_EQ(server->requestsTo("video").size(), 3u);
}

TEST_F(VideoStream, AStreamedMovieAsksTwoBytesThenTheRestAndKeepsTheVideoOnceWhole)
{
  const std::string movie = movieBytes();
  QFADAdvertModel ad;
  ad.videoUrl = videoUrl("sandbox_ad.mp4");
  auto loader = QFADResourceLoadingRequestTask::initWithAdvertModel(ad);
  auto asset = QFADStreamingAsset::create(QFADResourceLoadingRequestTask::streamingAddress(ad.videoUrl));
  // The loader has to be in place before the decoder opens, since opening is what makes the asset
  // send its first requests.
  asset->setResourceLoaderDelegate(loader, "QF.AD.SDK");
  auto decoder = cocos2d::MovieDecoder::open(asset, 0, 0, nullptr);
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(asset->contentLength(), movie.size());
  const auto requests = asset->requests();
  // At least two, because the decoder may ask for more. Only the first two are fixed.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0]->requestedOffset(), 0u);
  EXPECT_EQ(requests[0]->requestedLength(), 2u);
  EXPECT_EQ(requests[1]->requestedOffset(), 2u);
  // Together the two ranges cover the movie without gap or overlap. For 2000 bytes the second
  // would be 1998 long and read "bytes=2-1999".
  EXPECT_EQ(requests[1]->requestedLength(), movie.size() - 2);
  const auto seen = server->requestsTo("video");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].range, "bytes=0-1");
  EXPECT_EQ(seen[1].range, "bytes=2-" + std::to_string(movie.size() - 1));
  ASSERT_TRUE(decoder->pictureAt(0.0, std::chrono::seconds(10)).has_value());
  // The hand-off stores whole videos only, so doing it before everything is loaded would leave the
  // cache empty.
  ASSERT_TRUE(stepUntil([&] { return asset->loadedWhole(); }, std::chrono::seconds(30)));
  loader->setCacheFinished(true);
  EXPECT_TRUE(loader->cacheFinished());
  // The cached file is found by the ad's own address, not by the streaming one that was given to
  // the asset.
  EXPECT_EQ(readBytes(QFADVideoFileManager::cachePath(ad.videoUrl)), movie);
  // The asset is stopped before the decoder that reads from it goes, and both come before TearDown
  // waits for the transfers.
  asset->stop();
  decoder.reset();
}
