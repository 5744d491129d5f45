#include "RenderTestSupport.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true); }

  TextureCache cache;
};

}  // namespace

TEST_F(TextureCacheTest, ReusesTexturesByFullPath)
{
  const std::string full = render_test::writeSolidPng("tile.png", 8, 4, Color4B::RED);
  Texture2D* byName = cache.addImage("tile.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(cache.addImage(full), byName);
  EXPECT_EQ(cache.getTextureForKey("tile.png"), byName);
  EXPECT_EQ(cache.getTextureForKey(full), byName);
  EXPECT_EQ(cache.getTextureFilePath(byName), full);
  EXPECT_EQ(byName->getPixelsWide(), 8);
  EXPECT_EQ(byName->getPixelsHigh(), 4);
  EXPECT_EQ(byName->getContentSize(), Size(8, 4));
  EXPECT_TRUE(byName->hasPremultipliedAlpha());
  EXPECT_NE(cache.getCachedTextureInfo().find(full), std::string::npos);

  cache.removeTextureForKey("tile.png");
  EXPECT_EQ(cache.getTextureForKey(full), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsTexturesHeldElsewhere)
{
  render_test::writeSolidPng("kept.png", 2, 2, Color4B::GREEN);
  render_test::writeSolidPng("dropped.png", 2, 2, Color4B::BLUE);
  Texture2D* kept = cache.addImage("kept.png");
  ASSERT_NE(cache.addImage("dropped.png"), nullptr);
  kept->retain();

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
  EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);

  cache.removeTexture(kept);
  EXPECT_EQ(cache.getTextureForKey("kept.png"), nullptr);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
}

TEST_F(TextureCacheTest, PvrNamesLoadThePngBesideThem)
{
  const std::string png = render_test::writeSolidPng("sheet.png", 4, 4, Color4B::WHITE);
  Texture2D* texture = cache.addImage("sheet.pvr.ccz");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache.getTextureFilePath(texture), png);
  EXPECT_EQ(cache.addImage("sheet.png"), texture);
  EXPECT_EQ(TextureCache::resolveTextureFile("sheet.pvr"), "sheet.png");

  LogCapture logs;
  EXPECT_EQ(cache.addImage("no_png_beside.pvr.ccz"), nullptr);
  EXPECT_TRUE(logs.contains("no_png_beside.pvr.ccz"));
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesAreLoggedByName)
{
  FileUtils::getInstance()->writeStringToFile("not a png at all", render_test::dataDir() + "broken.png");
  for (const char* name : {"absent.png", "broken.png"}) {
    LogCapture logs;
    EXPECT_EQ(cache.addImage(name), nullptr);
    EXPECT_TRUE(logs.contains(name)) << name;
  }
}

// Logic tests run without a view: textures keep their sizes but have no GL name.
TEST_F(TextureCacheTest, WithoutAGLContextTexturesKeepTheirSize)
{
  ASSERT_FALSE(GL::isContextCurrent());
  render_test::writeSolidPng("logic.png", 12, 6, Color4B::RED);
  Texture2D* texture = cache.addImage("logic.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_EQ(texture->getContentSize(), Size(12, 6));
}

TEST(Texture2D, UploadsEachUncompressedFormat)
{
  render_test::OffscreenGL gl(8, 8);
  ASSERT_TRUE(gl.ready());
  const std::vector<unsigned char> pixels(4 * 4 * 4, 0x7F);
  using PF = Texture2D::PixelFormat;
  for (PF format : {PF::RGBA8888, PF::BGRA8888, PF::RGB888, PF::RGBA4444, PF::RGB5A1, PF::RGB565, PF::AI88, PF::A8,
                    PF::I8}) {
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), format, 4, 4, Size(4, 4)))
        << static_cast<int>(format);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    texture->release();
  }
  LogCapture logs;
  auto* texture = new Texture2D();
  EXPECT_FALSE(texture->initWithData(pixels.data(), 3, PF::RGBA8888, 4, 4, Size(4, 4)));
  EXPECT_FALSE(texture->initWithData(pixels.data(), 64, PF::PVRTC4, 4, 4, Size(4, 4)));
  EXPECT_EQ(logs.lines.size(), 2u);
  texture->release();
}
