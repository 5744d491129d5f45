// The ad module's background work against the local ad server, in a program of its own so that
// ThreadSanitizer can check it without the engine: the HTTP client's workers hand every reply to
// this program's main-loop scheduler, and downloads (whole, ranged, several at once, spoiled ones)
// check their movies there.
#include "AdServer.h"
#include "services/QFADDownloadManager.h"
#include "services/QFADHTTPRequest.h"
#include "web/MD5.h"

#include "cocos2d/base/Scheduler.h"
#include "cocos2d/network/HttpClient.h"
#include "cocos2d/network/HttpClientEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The one scheduler of this program, made on the first call. httpReplyScheduler() and runUntil()
// both go through here, so replies are posted to the same object that the test thread updates. It
// is never deleted, so it stays valid for a worker that still holds the pointer while the program
// exits.
cocos2d::Scheduler* mainLoop()
{
  static auto* scheduler = new cocos2d::Scheduler();
  return scheduler;
}

// Has no slash added at the end, so callers put their own "/" before a name.
std::string dataFolder()
{
  const char* folder = std::getenv("VORN_DATA_DIR");
  return folder ? folder : std::filesystem::temp_directory_path().string();
}

}  // namespace

// The engine's side of the client, in this program: replies go to its own main loop.
namespace cocos2d::network {
Scheduler* httpReplyScheduler() { return mainLoop(); }
std::string httpWritableFolder() { return dataFolder() + "/"; }
}  // namespace cocos2d::network

namespace {

// A file that is missing or empty gives an empty string, not an error, so a test that compares two
// files should first know that one of them has content.
std::string readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class AdThreads : public ::testing::Test {
 protected:
  void SetUp() override
  {
    const char* movies = std::getenv("VORN_GENERATED_RESOURCES");
    // Must come before the next line: building a std::string from a null pointer is undefined.
    ASSERT_NE(movies, nullptr);
    movieFolder = movies;
    server = std::make_unique<services::AdServer>(services::AdServer::Settings{"ad-salt-10", "sign-salt-13c", movieFolder});
    // Port 0 lets the system pick a free port, so URLs have to be built from baseUrl() after the
    // start.
    ASSERT_TRUE(server->start("127.0.0.1", 0));
    folder = dataFolder() + "/ad_threads";
    // Clears what an aborted earlier run may have left, since a leftover part could change how a
    // download starts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override
  {
    server->stop();
    std::filesystem::remove_all(folder);
  }

  // Runs the main loop until done() or the bound; every callback must come on this thread.
  bool runUntil(const std::function<bool()>& done)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // Each pass advances the scheduler by about 16.7 ms but sleeps only 2 ms or a little more,
      // so scheduler time can run up to about eight times faster than the clock.
      mainLoop()->update(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met by the last update still counts when the deadline has
    // passed. As done() is called many times, it should only look at state.
    return done();
  }
  void onMain() { EXPECT_EQ(std::this_thread::get_id(), mainThread); }

  std::string video() const { return server->baseUrl() + "/video/sandbox_ad.mp4"; }

  // Taken when the fixture is constructed, on the thread that also runs the test body.
  std::thread::id mainThread = std::this_thread::get_id();
  std::string movieFolder;
  std::string folder;
  std::unique_ptr<services::AdServer> server;
};

TEST_F(AdThreads, RepliesOfManyRequestsAtOnceComeOnTheMainThread)
{
  constexpr int kEach = 6;
  // A plain int is enough because the callbacks run inside runUntil() on this thread, which
  // onMain() checks.
  int answered = 0;
  for (int i = 0; i < kEach; ++i) {
    QFADHTTPRequest::postJson(server->baseUrl() + "/terrace/ad!synAds.action", {{"sortId", std::to_string(i)}},
                              [&](bool ok, const rapidjson::Document&) {
                                onMain();
                                EXPECT_TRUE(ok);
                                ++answered;
                              });
    QFADHTTPRequest::get(server->baseUrl() + "/card/" + std::to_string(i), {}, [&](const QFADReply& reply) {
      onMain();
      EXPECT_TRUE(reply.ok);
      ++answered;
    });
  }
  ASSERT_TRUE(runUntil([&] { return answered == 2 * kEach; }));
  // Half of the 12 replies belong to the card requests, so 6 are expected here.
  EXPECT_EQ(server->requestsTo("sync").size(), size_t(kEach));
}

TEST_F(AdThreads, DownloadsRunSideBySideAndStoreOnlyWholeMovies)
{
  const std::string movie = readBytes(movieFolder + "/sandbox_ad.mp4");
  ASSERT_FALSE(movie.empty());
  using Failure = QFADDownloadManager::Failure;
  // An empty entry means still running, while Failure::None means ended well. The vector has its
  // full size from the start because the callbacks write into it by reference.
  std::vector<std::optional<Failure>> ends(4);
  std::vector<std::shared_ptr<QFADDownloadManager>> managers;
  for (size_t i = 0; i < ends.size(); ++i) {
    const std::string path = folder + "/v" + std::to_string(i) + ".mp4";
    auto manager = QFADDownloadManager::create();
    // The index is captured by value, since the loop variable moves on before the callback runs.
    auto done = [this, &ends, i](Failure failure) {
      onMain();
      ends[i] = failure;
    };
    // Downloads 1 and 3 go in ranges of 64 KiB, 0 and 2 in one piece.
    if (i % 2) {
      manager->downloadRanged(video() + "?" + std::to_string(i), path, 64 * 1024, nullptr, done);
    } else {
      manager->downloadURL(video() + "?" + std::to_string(i), path, nullptr, done);
    }
    managers.push_back(manager);
  }
  ASSERT_TRUE(runUntil([&] {
    for (const auto& end : ends) {
      if (!end) return false;
    }
    return true;
  }));
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(*ends[i], Failure::None) << i;
    EXPECT_EQ(readBytes(folder + "/v" + std::to_string(i) + ".mp4"), movie) << i;
  }

  // A body of the announced length that is no movie is not stored.
  server->queue("video", {200, "", false, true});
  std::optional<Failure> spoiled;
  auto manager = QFADDownloadManager::create();
  manager->downloadURL(video(), folder + "/spoiled.mp4", nullptr, [&](Failure failure) {
    onMain();
    spoiled = failure;
  });
  ASSERT_TRUE(runUntil([&] { return spoiled.has_value(); }));
  EXPECT_EQ(*spoiled, Failure::NotAMovie);
  EXPECT_FALSE(std::filesystem::exists(folder + "/spoiled.mp4"));
}

TEST_F(AdThreads, ADownloadCutShortResumesFromItsPart)
{
  const std::string path = folder + "/resumed.mp4";
  server->queue("video", {200, "", true, false});
  std::optional<QFADDownloadManager::Failure> first;
  auto manager = QFADDownloadManager::create();
  manager->downloadRanged(video(), path, 64 * 1024, nullptr, [&](QFADDownloadManager::Failure failure) { first = failure; });
  ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
  EXPECT_NE(*first, QFADDownloadManager::Failure::None);
  std::optional<QFADDownloadManager::Failure> again;
  auto retry = QFADDownloadManager::create();
  // A new manager with the same URL and path, so nothing held in the first object can help it.
  retry->downloadRanged(video(), path, 64 * 1024, nullptr, [&](QFADDownloadManager::Failure failure) { again = failure; });
  ASSERT_TRUE(runUntil([&] { return again.has_value(); }));
  EXPECT_EQ(*again, QFADDownloadManager::Failure::None);
  EXPECT_EQ(readBytes(path), readBytes(movieFolder + "/sandbox_ad.mp4"));
}

}  // namespace

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  // Set before any test starts, so it never changes while workers run.
  installQFADDigest([](const std::string& text) { return MD5(text).toString(); });
  const int result = RUN_ALL_TESTS();
  // Destroyed after the last test but before main returns, so the client is gone before static
  // objects are torn down.
  cocos2d::network::HttpClient::destroyInstance();
  return result;
}
