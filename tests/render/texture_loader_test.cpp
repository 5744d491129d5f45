// Images decoded on the loader's thread and handed to the director's texture cache in a later frame.
#include "RenderTestSupport.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureLoader.h"
#include "cocos2d/scene/Scene.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace cocos2d;
using render_test::LogCapture;

namespace {

class TextureLoaderTest : public ::testing::Test {
 protected:
  TextureLoaderTest() : driver(Size(64, 64), Size(64, 64)) {}
  void SetUp() override
  {
    FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true);
    driver.runWithScene(Scene::create());
  }
  void TearDown() override { cache()->removeAllTextures(); }

  static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

  // Frames with short pauses until the loader has handed everything over (at most about 5 s).
  void stepUntilDone(TextureLoader& loader)
  {
    for (int frame = 0; frame < 500 && loader.pending() > 0; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      driver.step();
    }
  }

  cocos2d::testing::TestDriver driver;
};

}  // namespace

TEST_F(TextureLoaderTest, ADecodedImageArrivesInALaterFrameAndSurvivesAReleaseAskedWithIt)
{
  const std::string full = render_test::writePng("ahead.png", 32, 16, [](int x, int y) {
    return Color4B(static_cast<GLubyte>(x * 8), static_cast<GLubyte>(y * 16), 90, 200);
  });
  render_test::writeSolidPng("held.png", 4, 4, Color4B::WHITE);
  ASSERT_NE(cache()->addImage("held.png"), nullptr);
  TextureLoader loader(cache());
  // Held until a frame after this one: the loader hands over in every frame from the next on.
  ASSERT_TRUE(loader.prefetch("held.png"));
  driver.step();
  ASSERT_EQ(loader.pending(), 1u);
  ASSERT_TRUE(loader.prefetch("ahead.png"));
  EXPECT_EQ(loader.pending(), 2u);
  // The decode is done long before the next frame, which also drops every texture nothing holds.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(cache()->getTextureForKey(full), nullptr);
  Director::getInstance()->releaseUnusedTexturesAfterFrame();
  driver.step();
  stepUntilDone(loader);
  ASSERT_EQ(loader.pending(), 0u);
  Texture2D* texture = cache()->getTextureForKey(full);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 32);
  EXPECT_EQ(texture->getPixelsHigh(), 16);
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  // The first real use finds it: nothing is decoded again.
  EXPECT_EQ(cache()->addImage("ahead.png"), texture);
  // Handed over, it is the cache's like any other texture.
  Director::getInstance()->releaseUnusedTexturesAfterFrame();
  driver.step();
  EXPECT_EQ(cache()->getTextureForKey(full), nullptr);
}

TEST_F(TextureLoaderTest, WhatCannotBeLoadedIsToldAndNothingIsCached)
{
  render_test::writeSolidPng("cached.png", 4, 4, Color4B::RED);
  Texture2D* cached = cache()->addImage("cached.png");
  ASSERT_NE(cached, nullptr);
  std::ofstream(render_test::dataDir() + "garbage.png") << "not an image at all";
  render_test::writeSolidPng("twice.png", 4, 4, Color4B::BLUE);

  LogCapture log;
  TextureLoader loader(cache());
  EXPECT_FALSE(loader.prefetch("missing.png"));
  EXPECT_TRUE(log.contains("missing.png"));
  // Cached already and held by nothing else: kept through a release asked for in the same frame.
  EXPECT_TRUE(loader.prefetch("cached.png"));
  EXPECT_TRUE(loader.prefetch("twice.png"));
  EXPECT_TRUE(loader.prefetch("twice.png"));
  EXPECT_TRUE(loader.prefetch("garbage.png"));
  EXPECT_EQ(loader.pending(), 3u);
  Director::getInstance()->releaseUnusedTexturesAfterFrame();
  stepUntilDone(loader);
  EXPECT_EQ(loader.pending(), 0u);
  EXPECT_EQ(cache()->getTextureForKey("cached.png"), cached);
  EXPECT_EQ(cached->getReferenceCount(), 1u);
  EXPECT_NE(cache()->getTextureForKey("twice.png"), nullptr);
  EXPECT_EQ(cache()->getTextureForKey(render_test::dataDir() + "garbage.png"), nullptr);
  EXPECT_TRUE(log.contains("TextureLoader: cannot load image '" + render_test::dataDir() + "garbage.png'"));
}

TEST_F(TextureLoaderTest, ALoaderGoneWithWorkUnfinishedHandsNothingOver)
{
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) {
    files.push_back(render_test::writeSolidPng("gone" + std::to_string(i) + ".png", 256, 256, Color4B::GREEN));
  }
  {
    TextureLoader loader(cache());
    for (const std::string& file : files) {
      ASSERT_TRUE(loader.prefetch(file));
    }
  }
  driver.step(3);
  for (const std::string& file : files) {
    EXPECT_EQ(cache()->getTextureForKey(file), nullptr) << file;
  }
  // A new loader starts its own worker again after a burst has ended.
  TextureLoader again(cache());
  ASSERT_TRUE(again.prefetch(files[0]));
  stepUntilDone(again);
  ASSERT_TRUE(again.prefetch(files[1]));
  stepUntilDone(again);
  EXPECT_NE(cache()->getTextureForKey(files[0]), nullptr);
  EXPECT_NE(cache()->getTextureForKey(files[1]), nullptr);
}
