// The web sprite: download, vetting, our own cache names and scaling.
#include "WebFixture.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"
#include "web/WebSprite.h"

#include <filesystem>
#include <fstream>

using namespace web_test;
using cocos2d::testing::TestDriver;

namespace {

// Serves two valid pictures of different size under the same file name, and two addresses that
// have to be turned down.
class WebSpriteTest : public WebFixture {
 protected:
  void SetUp() override
  {
    WebFixture::SetUp();
    server.on("GET /pic/a.PNG", CannedReply{200, pngBytes(128, 128, 200), "image/png"});
    server.on("GET /other/a.PNG", CannedReply{200, pngBytes(16, 16, 200), "image/png"});
    // Status and file name look like a picture here, so only the content can give it away.
    server.on("GET /pic/page.png", CannedReply{200, "<html>not a picture</html>", "text/html"});
    // The bytes are a valid picture, so the refusal cannot come from the content: the address
    // climbs out of its folder and ends in a database name.
    server.on("GET /pic/../../VornMaster.db", CannedReply{200, pngBytes(4, 4, 200), "image/png"});
  }
  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  size_t downloads(const std::string& path) const { return server.requestsTo("/" + path).size(); }

  TestDriver driver;
};

TEST_F(WebSpriteTest, DownloadedPictureIsCachedUnderItsDigestAndScaledToTheDimensions)
{
  WebSprite* sprite = WebSprite::create();
  // create() hands out an autoreleased object. The test steps the engine between its checks, so it
  // holds a reference until the end.
  sprite->retain();
  sprite->setDimensions(cocos2d::Size(44, 44));
  sprite->setUrl(url("pic/a.PNG"));
  ASSERT_TRUE(stepUntil([&] { return sprite->getPicture() != nullptr; }));
  // 44 / 128 = 0.34375 in both directions.
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.34375f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.34375f);
  const std::string cached = sprite->getLocalPath();
  // The name is the digest of the full address with a lower-case ending, although this address
  // ends in ".PNG".
  EXPECT_EQ(std::filesystem::path(cached).filename().string(), md5(url("pic/a.PNG")) + ".png");
  EXPECT_TRUE(std::filesystem::exists(cached));
  // Cuts the four characters of ".png" to build the name of the partial file, which must be gone
  // once the picture is in place.
  EXPECT_FALSE(std::filesystem::exists(cached.substr(0, cached.size() - 4) + ".part.png"));

  // Same address again: nothing new. Another address with the same last part gets its own file.
  sprite->setUrl(url("pic/a.PNG"));
  WebSprite* other = WebSprite::create();
  other->retain();
  other->setUrl(url("other/a.PNG"));
  ASSERT_TRUE(stepUntil([&] { return other->getPicture() != nullptr; }));
  // A width of 16 proves that the sprite did not pick up the 128 pixel picture of the same file
  // name.
  EXPECT_EQ(other->getContentSize().width, 16);
  EXPECT_EQ(downloads("pic/a.PNG"), 1u);
  WebSprite* again = WebSprite::create();
  again->retain();
  again->setUrl(url("pic/a.PNG"));
  EXPECT_NE(again->getPicture(), nullptr);  // from the cache, at once
  EXPECT_EQ(downloads("pic/a.PNG"), 1u);
  // Each direction is scaled to its own dimension.
  WebSprite* wide = WebSprite::create();
  wide->retain();
  wide->setDimensions(cocos2d::Size(44, 32));
  wide->setUrl(url("pic/a.PNG"));
  ASSERT_NE(wide->getPicture(), nullptr);
  EXPECT_FLOAT_EQ(wide->getScaleX(), 44.0f / 128);
  EXPECT_FLOAT_EQ(wide->getScaleY(), 32.0f / 128);
  wide->release();

  // An empty address takes the shown picture away.
  sprite->setUrl("");
  EXPECT_EQ(sprite->getPicture(), nullptr);
  for (WebSprite* s : {sprite, other, again}) s->release();
}

TEST_F(WebSpriteTest, HostileOrBrokenPicturesAreNeverCachedNorShown)
{
  WebSprite* sprite = WebSprite::create();
  sprite->retain();
  for (const std::string& path : {std::string("pic/page.png"), std::string("pic/../../VornMaster.db")}) {
    sprite->setUrl(url(path));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(sprite->getPicture(), nullptr) << path;
  }
  sprite->setUrl("file:///etc/passwd.png");
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(sprite->getPicture(), nullptr);
  // The name at the end of the climbing address must not turn up in the writable folder.
  const std::string writable = cocos2d::FileUtils::getInstance()->getWritablePath();
  EXPECT_FALSE(std::filesystem::exists(writable + "VornMaster.db"));
  // Any entry at all is a failure, so a leftover partial file is caught too.
  for (const auto& entry : std::filesystem::directory_iterator(WebSprite::getCacheFolder())) {
    ADD_FAILURE() << "cached " << entry.path();
  }
  sprite->release();
}

TEST_F(WebSpriteTest, LeavingTheSceneDropsTheDownload)
{
  WebSprite* sprite = WebSprite::create();
  sprite->retain();
  sprite->setUrl(url("pic/a.PNG"));
  EXPECT_TRUE(sprite->isLoading());
  // Called directly, without a scene, while the request is still under way.
  sprite->onExit();
  EXPECT_FALSE(sprite->isLoading());
  // The request does reach the server. Waiting for its answer shows that the picture is missing
  // because the reply was dropped, not because it had yet to come.
  ASSERT_TRUE(stepUntil([&] { return downloads("pic/a.PNG") == 1; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(sprite->getPicture(), nullptr);
  sprite->release();
}

}  // namespace
