// The recommended-games list: built-in entries, downloads under our own names, hostile names.
#include "WebFixture.h"

#include "data/DataController.h"
#include "state/GameController.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "web/DiscoveryDataManager.h"
#include "web/HttpDownFile.h"
#include "web/MoreGameItemData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace web_test;
namespace fs = std::filesystem;

namespace {

// An uncompressed 2 x 2 true-colour TGA picture, which the engine's plain image would decode.
std::string tgaBytes()
{
  // The TGA header takes 18 bytes, all zero except for the image type, the low bytes of width and
  // height, the 32 bits per pixel and the 8 alpha bits. The pixels follow at four bytes each, 2 *
  // 2 * 4 = 16, so the whole picture is 34 bytes.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = 2;
  bytes[14] = 2;
  bytes[16] = 32;
  bytes[17] = 8;
  bytes += std::string(2 * 2 * 4, '\x5a');
  return bytes;
}

// Gives the ids in ascending order, so a comparison checks which entries are present but not how
// the list orders them. Duplicates stay in and would fail the comparison. The cast is unchecked:
// the array must hold nothing but MoreGameItemData.
std::vector<int> ids(cocos2d::__Array* items)
{
  std::vector<int> found;
  for (ssize_t i = 0; i < items->count(); ++i) found.push_back(static_cast<MoreGameItemData*>(items->getObjectAtIndex(i))->id);
  std::sort(found.begin(), found.end());
  return found;
}

// Each test sets the list reply itself with answerMoreGames(), while the picture replies are
// shared from SetUp(). The list manager, the writable folder and the ready flag in DataController
// are reached through static calls, so tests set the flag explicitly before relying on it.
class MoreGamesTest : public WebFixture {
 protected:
  void SetUp() override
  {
    // The base set-up comes first, since the replies below are registered on its server.
    WebFixture::SetUp();
    server.on("GET /pic/one.png", CannedReply{200, pngBytes(8, 8, 90), "image/png"});
    // Answers with status 200 although the body is HTML, so the status alone cannot tell it from a
    // picture.
    server.on("GET /pic/page.png", CannedReply{200, "<html></html>", "text/html"});
    server.on("GET /pic/old.tga", CannedReply{200, tgaBytes(), "image/x-tga"});
  }
  // Builds one list entry as JSON, with version and value as strings. The pic path is joined
  // directly to baseUrl(), so it is passed without a leading slash: "pic/one.png" arrives at the
  // server as "/pic/one.png". Nothing is escaped, so the arguments must not contain quotes or
  // backslashes.
  std::string entry(int version, const std::string& picname, const std::string& pic) const
  {
    return R"({"version":")" + std::to_string(version) + R"(","picname":")" + picname + R"(","picURL":")" +
           server.baseUrl() + pic + R"(","identify":"","downloadURL":"https://store.example/x","value":"5"})";
  }
  void answerMoreGames(const std::string& body) { server.on("GET /moregamesSwitch/", CannedReply{200, body}); }
  DiscoveryDataManager* list() { return DiscoveryDataManager::shareDiscoveryDataManager(); }
  static std::string writable() { return cocos2d::FileUtils::getInstance()->getWritablePath(); }
};

TEST_F(MoreGamesTest, DownloadedListReplacesTheBuiltInOneOncePicturesAreInPlace)
{
  // With the flag false, readMoreGameData() loads the built-in entries, which gives the test a
  // known list to see replaced.
  DataController::setMoreGameInNetwork(false);
  list()->readMoreGameData();
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{1, 2, 3, 4}));

  // Both entries point at the same picture address, so a full batch makes two requests to it. The
  // count at the end of this test depends on that.
  answerMoreGames("{\"2\":" + entry(1, "one.png", "pic/one.png") + ",\"3\":" + entry(1, "Two.PNG", "pic/one.png") + "}");
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] { return DataController::getMoreGameInNetwork(); }));
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{2, 3}));
  auto* first = static_cast<MoreGameItemData*>(list()->getItems()->getObjectAtIndex(0));
  // The position of id 2 in the list is not promised here, so the other entry is taken if the
  // first is not it.
  if (first->id != 2) first = static_cast<MoreGameItemData*>(list()->getItems()->getObjectAtIndex(1));
  EXPECT_EQ(first->version, 1);
  const std::string picture = first->getPictureFileName();
  // The local name comes from the MD5 of the full picture address; the "one.png" sent in the entry
  // plays no part in it.
  EXPECT_EQ(picture, "moregame_" + md5(server.baseUrl() + "pic/one.png") + ".png");
  EXPECT_TRUE(fs::exists(DiscoveryDataManager::getDownFilePath() + picture));

  // The same ids and versions need no download.
  const size_t before = server.requestsTo("/pic/one.png").size();
  web()->httpRequestMoreGame();
  // The flag is already true from the first batch and cannot signal this reply, so the wait is on
  // the second list request. The request is counted once it reaches the server, hence
  // allAnswered() before checking that no picture was fetched.
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/moregamesSwitch/").size() == 2; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(server.requestsTo("/pic/one.png").size(), before);
  EXPECT_TRUE(DataController::getMoreGameInNetwork());

  // While the flag is false (a batch not finished), every entry is fetched again, ids and versions alike.
  DataController::setMoreGameInNetwork(false);
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/moregamesSwitch/").size() == 3; }));
  EXPECT_FALSE(DataController::getMoreGameInNetwork()) << "a batch is handed to the downloader";
  ASSERT_TRUE(stepUntil([&] { return DataController::getMoreGameInNetwork(); }));
  ASSERT_TRUE(allAnswered());
  // One request for each of the two entries, even though they share an address and the picture is
  // already on disk.
  EXPECT_EQ(server.requestsTo("/pic/one.png").size(), before + 2);
}

// A batch where one download fails never counts as complete; the list in use stays.
TEST_F(MoreGamesTest, ABatchWithAFailedDownloadNeverSetsTheReadyFlag)
{
  server.on("GET /pic/gone.png", CannedReply{404, "missing", "text/plain"});
  DataController::setMoreGameInNetwork(false);
  answerMoreGames("{\"2\":" + entry(1, "one.png", "pic/one.png") + ",\"3\":" + entry(1, "gone.png", "pic/gone.png") + "}");
  web()->httpRequestMoreGame();
  // The flag is expected to stay false, so it cannot end the wait; both picture requests reaching
  // the server do instead.
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/pic/one.png").size() == 1 && server.requestsTo("/pic/gone.png").size() == 1; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(DataController::getMoreGameInNetwork());
  list()->readMoreGameData();
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{1, 2, 3, 4})) << "the built-in list";
}

TEST_F(MoreGamesTest, HostileNamesAndNonPicturesAreNeverWritten)
{
  // Shows first that the TGA bytes decode, so when the download leaves no file the cause is not a
  // broken picture. The image starts with one reference from new, which release() gives up.
  auto* plain = new cocos2d::Image();
  const std::string tga = tgaBytes();
  EXPECT_TRUE(plain->initWithImageData(reinterpret_cast<const unsigned char*>(tga.data()), static_cast<ssize_t>(tga.size())))
      << "the TGA fixture is a picture the plain engine image reads";
  plain->release();
  DataController::setMoreGameInNetwork(false);
  // The temporary stream closes at the end of this statement, so the content is on disk before any
  // download starts.
  std::ofstream(writable() + "VornMaster.db") << "save";
  // The three entries separate the reasons for refusal: id 1 has a real PNG under a name that
  // climbs out of the folder, id 3 has a plain name but TGA content, and id 2 has both a climbing
  // name and a body that is no picture.
  answerMoreGames("{\"1\":" + entry(1, "../VornMaster.db", "pic/one.png") + ",\"2\":" +
                  entry(1, "../../generalConfig.png", "pic/page.png") + ",\"3\":" + entry(1, "old.png", "pic/old.tga") + "}");
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] {
    return server.requestsTo("/pic/page.png").size() == 1 && server.requestsTo("/pic/one.png").size() == 1 &&
           server.requestsTo("/pic/old.tga").size() == 1;
  }));
  ASSERT_TRUE(allAnswered());
  // Each answer is handled, picture or not, so the batch completes.
  EXPECT_TRUE(DataController::getMoreGameInNetwork());
  std::ifstream save(writable() + "VornMaster.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(save), {}), "save");
  EXPECT_FALSE(fs::exists(writable() + "generalConfig.png"));
  // Any file at all in the download folder is a failure, the real PNG of id 1 included. The
  // iterator throws if the folder is missing, so the folder itself has to exist.
  for (const auto& file : fs::directory_iterator(DiscoveryDataManager::getDownFilePath())) {
    ADD_FAILURE() << "written " << file.path();
  }
  list()->readMoreGameData();
  // All three entries remain in the list although none of their pictures was stored: refusing a
  // picture does not drop its entry.
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{1, 2, 3}));  // the stored list
  // A batch of nothing changes nothing.
  HttpDownFile::getInstance()->doHttpRequest(nullptr);
  HttpDownFile::getInstance()->doHttpRequest(cocos2d::__Array::create());
  EXPECT_TRUE(DataController::getMoreGameInNetwork());
}

// Only entries 1 to 5 with a version, a picture and an address are kept; the list file is put in
// place whole or not at all.
TEST_F(MoreGamesTest, AHostileListKeepsOnlyWellFormedEntriesOneToFive)
{
  DataController::setMoreGameInNetwork(false);
  // Only id 4 survives. Id 1 has version 0, id 2 has no downloadURL and "0" as its picURL, id 3 is
  // a string instead of an object, 6 is out of range and "../x" is no number.
  answerMoreGames("{\"1\":" + entry(0, "one.png", "pic/one.png") + R"(,"2":{"version":"3","picname":"a.png","picURL":"0"},)" +
                  "\"6\":" + entry(1, "one.png", "pic/one.png") + ",\"../x\":" + entry(1, "one.png", "pic/one.png") +
                  R"(,"3":"not an entry","4":)" + entry(2, "one.png", "pic/one.png") + "}");
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] { return DataController::getMoreGameInNetwork(); }));
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{4}));
  cocos2d::__Dictionary* saved = DataController::getMoreGameData();
  ASSERT_NE(saved, nullptr);
  // The saved data holds one entry too, so the filtering happens before the list is stored and not
  // just when it is read.
  EXPECT_EQ(saved->count(), 1u);
  for (const auto& file : fs::directory_iterator(writable())) {
    EXPECT_NE(file.path().extension(), ".part") << "no half-written file stays";
  }

  // A reply without a usable entry leaves the list as it is.
  answerMoreGames(R"({"1":{"version":"0"},"2":{"picname":"a.png"}})");
  // The flag is still true from the first reply, so the wait counts list requests instead.
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/moregamesSwitch/").size() == 2; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{4}));
  EXPECT_EQ(DataController::getMoreGameData()->count(), 1u);
}

// Until a downloaded list is complete, four entries of the game's own: each names a picture the
// game carries and a store link of its own; the first is worth 50 and names the game it opens.
TEST_F(MoreGamesTest, TheBuiltInEntriesNamePicturesTheGameCarries)
{
  DataController::setMoreGameInNetwork(false);
  list()->readMoreGameData();
  cocos2d::__Array* items = list()->getItems();
  ASSERT_EQ(ids(items), (std::vector<int>{1, 2, 3, 4}));
  for (ssize_t i = 0; i < items->count(); ++i) {
    auto* item = static_cast<MoreGameItemData*>(items->getObjectAtIndex(i));
    // ids() sorts its result, so the check above would accept any order; this one ties each id to
    // its position.
    EXPECT_EQ(item->id, static_cast<int>(i) + 1) << "in the order 1 to 4";
    EXPECT_EQ(item->version, 0);
    EXPECT_EQ(item->picURL, nullptr) << "nothing to download";
    EXPECT_EQ(item->value, item->id == 1 ? 50 : 0);
    ASSERT_NE(item->identify, nullptr);
    // Both sides are booleans: identify must be non-empty for id 1 and empty, though not null, for
    // ids 2 to 4.
    EXPECT_EQ(std::string(item->identify->getCString()).empty(), item->id != 1);
    ASSERT_NE(item->downloadURL, nullptr);
    EXPECT_FALSE(std::string(item->downloadURL->getCString()).empty()) << "each names its store link";
    // Comparing each entry with those before it covers every pair once: 0 + 1 + 2 + 3 = 6
    // comparisons for four entries.
    for (ssize_t j = 0; j < i; ++j) {
      auto* earlier = static_cast<MoreGameItemData*>(items->getObjectAtIndex(j));
      EXPECT_STRNE(earlier->downloadURL->getCString(), item->downloadURL->getCString()) << "a link of its own";
    }
    ASSERT_NE(item->picname, nullptr);
    const std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename(item->picname->getCString());
    ASSERT_FALSE(path.empty()) << item->picname->getCString();
    cocos2d::Image picture;
    // Decoding the file shows that it is a readable picture, where the path check only shows that
    // it exists.
    EXPECT_TRUE(picture.initWithImageFile(path)) << path;
    EXPECT_GT(picture.getWidth(), 0);
  }
}

TEST_F(MoreGamesTest, CompleteFlagWithoutTheSavedFileFallsBackToTheBuiltInList)
{
  // The result is ignored because a file that is already absent suits the test just as well.
  std::remove((writable() + "moregame.plist").c_str());
  DataController::setMoreGameInNetwork(true);
  list()->readMoreGameData();
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{1, 2, 3, 4}));
  // Reading also clears the flag, so the next list request fetches every entry again instead of
  // treating the batch as complete.
  EXPECT_FALSE(DataController::getMoreGameInNetwork());
}

// An entry without a picture address is handled at once, so the batch still completes; the main
// game's entry (id 1) raises the received version as its picture comes in.
TEST_F(MoreGamesTest, AnEntryWithoutAPictureAddressCountsAsHandledAndTheMainGameRaisesItsVersion)
{
  GameController* state = GameController::getInstance();
  state->initRootTable();
  state->createDefaultTable();
  // Starting from 0 means the 3 expected at the end has to come from this batch.
  state->setMoreGameFlag(0);
  DataController::setMoreGameInNetwork(false);
  const std::string mainGame = R"({"version":"3","picname":"main.png","picURL":")" + server.baseUrl() +
                               R"(pic/one.png","identify":"https://store.example/main","downloadURL":"https://store.example/x"})";
  // Entry 2 lacks picURL but has a downloadURL, so it stays in the list and needs no request. Only
  // one picture request is therefore awaited below.
  answerMoreGames("{\"1\":" + mainGame + R"(,"2":{"version":"1","picname":"two.png","downloadURL":"https://store.example/y"}})");
  web()->httpRequestMoreGame();
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/pic/one.png").size() == 1; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(DataController::getMoreGameInNetwork()) << "the entry without an address holds no batch back";
  EXPECT_EQ(ids(list()->getItems()), (std::vector<int>{1, 2}));
  EXPECT_EQ(state->getMoreGameFlag(), 3);
}

// An entry's version is taken as the received version only when its game opens on the device,
// and only upwards.
TEST_F(MoreGamesTest, AnOpenableEntryRaisesTheReceivedVersionOnly)
{
  GameController* state = GameController::getInstance();
  state->initRootTable();
  state->createDefaultTable();
  state->setMoreGameFlag(2);
  ASSERT_EQ(state->getMoreGameFlag(), 2);
  MoreGameItemData* item = MoreGameItemData::create();
  item->identify = cocos2d::__String::create("https://store.example/game");
  item->retainAllString();
  // Each pair is the entry's version and the flag expected after it, starting from 2: version 1 is
  // lower and leaves 2, version 2 is equal and leaves 2, version 5 raises it to 5. The steps build
  // on each other, so their order matters.
  const std::pair<int, int> steps[] = {{1, 2}, {2, 2}, {5, 5}};
  for (const auto& [version, flag] : steps) {
    item->version = version;
    list()->updateMoreGameReceiveVersion(item);
    EXPECT_EQ(state->getMoreGameFlag(), flag) << version;
  }
  MoreGameItemData* notOpenable = MoreGameItemData::create();
  notOpenable->identify = cocos2d::__String::create("vorngames1://");
  notOpenable->retainAllString();
  // Version 9 is above the current 5, so only the identify that cannot be opened can keep the flag
  // where it is.
  notOpenable->version = 9;
  list()->updateMoreGameReceiveVersion(notOpenable);
  EXPECT_EQ(state->getMoreGameFlag(), 5);
}

}  // namespace
