#pragma once

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Types.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"

#include "../support/LogCapture.h"
#include "../support/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace render_test {

using test_support::LogCapture;

// The test process's private folder, with a trailing slash.
inline std::string dataDir()
{
  const char* dir = std::getenv("VORN_DATA_DIR");
  return std::string(dir ? dir : "/tmp") + "/";
}

// Copies tests/data/render/<name> into the data folder and returns its new full path.
inline std::string copyFixture(const std::string& name)
{
  const char* testData = std::getenv("VORN_TEST_DATA");
  const std::string target = dataDir() + name;
  std::filesystem::copy_file(std::string(testData ? testData : "tests/data") + "/render/" + name, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

// Writes a PNG whose pixels come from colorAt(x, y) (y = 0 is the top row).
inline std::string writePng(const std::string& name, int width, int height,
                            const std::function<cocos2d::Color4B(int, int)>& colorAt)
{
  auto* image = test_support::newPixelImage(width, height, colorAt);
  const std::string path = dataDir() + name;
  const bool saved = image->saveToFile(path, false);
  image->release();
  EXPECT_TRUE(saved) << path;
  return path;
}

inline std::string writeSolidPng(const std::string& name, int width, int height, cocos2d::Color4B color)
{
  return writePng(name, width, height, [color](int, int) { return color; });
}

// Sprite sheets from tests/data/render beside a white 64x32 atlas.png in the data folder;
// frames and textures are dropped after each test.
class SpriteSheetTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    cocos2d::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    writeSolidPng("atlas.png", 64, 32, cocos2d::Color4B::WHITE);
  }
  void TearDown() override
  {
    cocos2d::SpriteFrameCache::destroyInstance();
    cocos2d::Director::getInstance()->getTextureCache()->removeAllTextures();
  }

  static void loadSheet(const char* name)
  {
    copyFixture(name);
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name);
  }
};

// The test driver's hidden view (the offscreen driver in tests): a GLES2 context, the
// director's projection over width x height points and its renderer ready to draw.
class OffscreenGL {
 public:
  OffscreenGL(int width, int height) : _driver(cocos2d::Size(width, height), cocos2d::Size(width, height))
  {
    if (ready()) {
      renderer()->setClearColor(cocos2d::Color4F(0, 0, 0, 1));
      renderer()->clear();
    }
  }

  bool ready() const { return _driver.getView() != nullptr && cocos2d::GL::isContextCurrent(); }
  cocos2d::testing::TestDriver& driver() { return _driver; }
  static cocos2d::Director* director() { return cocos2d::Director::getInstance(); }
  static cocos2d::Renderer* renderer() { return director()->getRenderer(); }

  // The framebuffer pixel at (x, y), origin bottom left.
  cocos2d::Color4B pixel(int x, int y) const
  {
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return cocos2d::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
  }

 private:
  cocos2d::testing::TestDriver _driver;
};

}  // namespace render_test

namespace cocos2d {
inline void PrintTo(const Color4B& c, std::ostream* os)
{
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace cocos2d
