/*
 * Checks how image files and raw pixels become textures, and how TextureCache shares, finds and
 * drops them. The cache tests need no GL context, since a texture keeps its size and format
 * without one. The two Texture2D tests set up a context of their own: one uploads raw data in
 * several formats, the other draws pictures and reads pixels back. Ownership is by reference
 * count, so tests that call new or retain also release.
 */
#include "RenderTestSupport.h"

#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own empty cache, apart
// from the Director's.
class TextureCacheTest : public ::testing::Test {
 protected:
  // Placed at the front of the search paths, so files written by a test win over others of the
  // same name.
  void SetUp() override { FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true); }

  TextureCache cache;
};

}  // namespace

TEST_F(TextureCacheTest, ReusesTexturesByFullPath)
{
  const std::string full = render_test::writeSolidPng("tile.png", 8, 4, Color4B::RED);
  Texture2D* byName = cache.addImage("tile.png");
  ASSERT_NE(byName, nullptr);
  // The short name and the full path lead to one entry, so the file is not loaded twice.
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
  // Removal by the short name also ends lookups by the full path.
  EXPECT_EQ(cache.getTextureForKey(full), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsTexturesHeldElsewhere)
{
  render_test::writeSolidPng("kept.png", 2, 2, Color4B::GREEN);
  render_test::writeSolidPng("dropped.png", 2, 2, Color4B::BLUE);
  Texture2D* kept = cache.addImage("kept.png");
  ASSERT_NE(cache.addImage("dropped.png"), nullptr);
  // A second owner besides the cache. The dropped texture has only the cache's reference, which is
  // what marks it as unused.
  kept->retain();

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
  EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);

  cache.removeTexture(kept);
  EXPECT_EQ(cache.getTextureForKey("kept.png"), nullptr);
  // The one reference left is the test's own, so the cache released exactly one.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
}

TEST_F(TextureCacheTest, PvrNamesLoadThePngBesideThem)
{
  const std::string png = render_test::writeSolidPng("sheet.png", 4, 4, Color4B::WHITE);
  // No file of this name was written; the PNG with the same base name is loaded in its place.
  Texture2D* texture = cache.addImage("sheet.pvr.ccz");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache.getTextureFilePath(texture), png);
  // The PNG's path identifies the texture, so asking for either name gives the same object.
  EXPECT_EQ(cache.addImage("sheet.png"), texture);
  EXPECT_EQ(TextureCache::resolveTextureFile("sheet.pvr"), "sheet.png");

  LogCapture logs;
  EXPECT_EQ(cache.addImage("no_png_beside.pvr.ccz"), nullptr);
  // The log shows the name the caller asked for, not the PNG it was turned into.
  EXPECT_TRUE(logs.contains("no_png_beside.pvr.ccz"));
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesAreLoggedByName)
{
  // This file is found but cannot be decoded, while absent.png is not found at all; both must end
  // in null and a logged name.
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
  // The test means nothing with a context current, because the texture would then get a GL name.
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
  // 4 x 4 pixels at 4 bytes make 64 bytes, enough for the largest format listed. Smaller ones
  // leave a remainder unread: RGB565 needs 32.
  const std::vector<unsigned char> pixels(4 * 4 * 4, 0x7F);
  using PF = Texture2D::PixelFormat;
  for (PF format : {PF::RGBA8888, PF::BGRA8888, PF::RGB888, PF::RGBA4444, PF::RGB5A1, PF::RGB565, PF::AI88, PF::A8,
                    PF::I8}) {
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), format, 4, 4, Size(4, 4)))
        << static_cast<int>(format);
    EXPECT_NE(texture->getName(), 0u);
    // The picture fills the whole texture width, 4 of 4 pixels.
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    texture->release();
  }
  LogCapture logs;
  auto* texture = new Texture2D();
  // Three bytes cannot fill the 64 that this size and format need.
  EXPECT_FALSE(texture->initWithData(pixels.data(), 3, PF::RGBA8888, 4, 4, Size(4, 4)));
  EXPECT_FALSE(texture->initWithData(pixels.data(), 64, PF::PVRTC4, 4, 4, Size(4, 4)));
  // One line for each refused call.
  EXPECT_EQ(logs.lines.size(), 2u);
  texture->release();
}

// A grey picture with alpha is kept as luminance and alpha (two bytes a pixel) and draws the same
// pixels; one pixel of colour keeps the picture at four bytes.
TEST(Texture2D, GreyPicturesKeepTwoBytesAPixelAndDrawTheSame)
{
  cocos2d::testing::TestDriver driver(Size(40, 40), Size(40, 40));
  auto* scene = Scene::create();
  driver.runWithScene(scene);
  // 2 x 1: an opaque grey and a half-covered white (premultiplied).
  const std::vector<unsigned char> grey{90, 90, 90, 255, 128, 128, 128, 128};
  std::vector<unsigned char> coloured = grey;
  // One step in one channel of one pixel is enough to stop the picture from counting as grey.
  coloured[2] = 91;
  struct Case {
    const std::vector<unsigned char>& pixels;
    Texture2D::PixelFormat format;
  } cases[] = {{grey, Texture2D::PixelFormat::AI88}, {coloured, Texture2D::PixelFormat::RGBA8888}};
  for (const Case& c : cases) {
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(c.pixels.data(), ssize_t(c.pixels.size()), 2, 1, 8, true));
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    image->release();
    EXPECT_EQ(texture->getPixelFormat(), c.format);
    auto* sprite = Sprite::createWithTexture(texture);
    // The sprite holds its own reference by now, so the texture stays valid for the calls below.
    texture->release();
    // Nearest sampling keeps a hard edge at x 20 between the two enlarged pixels, so x 14 falls in
    // the first and x 26 in the second.
    texture->setAliasTexParameters();
    sprite->setScale(10);  // 20 x 10 points over x 10..30
    sprite->setPosition(20, 20);
    scene->addChild(sprite);
    driver.step();
    // The blue value comes from the case, 90 or 91, so the coloured picture must keep its one-step
    // difference.
    EXPECT_EQ(driver.readPixel(Vec2(14, 20)), Color4B(90, 90, c.pixels[2], 255));
    // Half white over the black clear colour.
    EXPECT_EQ(driver.readPixel(Vec2(26, 20)), Color4B(128, 128, 128, 255));
    // The next case draws at the same place, so this sprite must be gone first.
    sprite->removeFromParent();
  }
}
