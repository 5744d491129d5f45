#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Types.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

#include "../support/PixelImage.h"

namespace cocos2d {
inline void PrintTo(const Color4B& c, std::ostream* os)
{
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace cocos2d

namespace effects_test {

// A headless 64x64 window whose design points are its pixels, cleared to opaque black.
class EffectsTest : public ::testing::Test {
 protected:
  static constexpr float kSize = 64;

  void SetUp() override
  {
    ASSERT_NE(driver.getView(), nullptr);
    cocos2d::Director::getInstance()->setClearColor(cocos2d::Color4F(0, 0, 0, 1));
  }
  void TearDown() override { cocos2d::Director::getInstance()->getTextureCache()->removeAllTextures(); }

  // A texture whose pixels come from colorAt(x, y), y = 0 the top row.
  static cocos2d::Texture2D* texture(const std::string& key, int width, int height,
                                     const std::function<cocos2d::Color4B(int, int)>& colorAt)
  {
    auto* image = test_support::newPixelImage(width, height, colorAt);
    cocos2d::Texture2D* result = cocos2d::Director::getInstance()->getTextureCache()->addImage(image, key);
    image->release();
    return result;
  }

  static cocos2d::Texture2D* solid(const std::string& key, cocos2d::Color4B color, int size = 8)
  {
    return texture(key, size, size, [color](int, int) { return color; });
  }

  // A sprite of one colour, size x size, centred on (x, y).
  static cocos2d::Sprite* square(cocos2d::Color4B color, float x, float y, int size)
  {
    const std::string key = "solid" + std::to_string(color.r) + "_" + std::to_string(color.g) + "_" +
                            std::to_string(color.b) + "_" + std::to_string(color.a) + "_" + std::to_string(size);
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithTexture(solid(key, color, size));
    sprite->setPosition(x, y);
    return sprite;
  }

  // A full-window sprite of one colour.
  static cocos2d::Sprite* backdrop(cocos2d::Color4B color)
  {
    return square(color, kSize / 2, kSize / 2, static_cast<int>(kSize));
  }

  void show(cocos2d::Node* node)
  {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(node);
    driver.runWithScene(scene);
  }

  // The colour at a design point, alpha ignored.
  cocos2d::Color3B rgbAt(float x, float y) const
  {
    const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(x, y));
    return cocos2d::Color3B(c.r, c.g, c.b);
  }

  cocos2d::testing::TestDriver driver{cocos2d::Size(kSize, kSize), cocos2d::Size(kSize, kSize)};
};

inline std::string writablePath()
{
  const char* dir = std::getenv("VORN_DATA_DIR");
  return std::string(dir ? dir : "/tmp") + "/";
}

}  // namespace effects_test

namespace cocos2d {
inline void PrintTo(const Color3B& c, std::ostream* os)
{
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
}  // namespace cocos2d
