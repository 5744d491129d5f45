#pragma once

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace spine_test {

inline std::string dataDir()
{
  const char* dir = std::getenv("VORN_DATA_DIR");
  return std::string(dir ? dir : "/tmp") + "/";
}

inline std::string fixturePath(const std::string& name)
{
  const char* testData = std::getenv("VORN_TEST_DATA");
  return std::string(testData ? testData : "tests/data") + "/spine/" + name;
}

inline std::string readFixture(const std::string& name)
{
  return cocos2d::FileUtils::getInstance()->getStringFromFile(fixturePath(name));
}

// The fighter page: body region white, arm green, arm_gold blue, the rest transparent.
inline void writeFighterPage()
{
  const int size = 64;
  std::vector<unsigned char> rgba(size * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned char* p = &rgba[(y * size + x) * 4];
      if (x < 32 && y < 32) {
        p[0] = p[1] = p[2] = p[3] = 255;
      } else if (x >= 32 && x < 48 && y < 16) {
        p[1] = p[3] = 255;
      } else if (x >= 32 && x < 48 && y < 32) {
        p[2] = p[3] = 255;
      }
    }
  }
  auto* image = new cocos2d::Image();
  image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), size, size, 8);
  EXPECT_TRUE(image->saveToFile(dataDir() + "fighter.png", false));
  image->release();
}

// The fighter's skeleton, atlas and page in the data folder, found by their bare names.
inline void placeFighterFiles()
{
  for (const char* name : {"fighter.json", "fighter.atlas"}) {
    std::filesystem::copy_file(fixturePath(name), dataDir() + name, std::filesystem::copy_options::overwrite_existing);
  }
  writeFighterPage();
  cocos2d::FileUtils::getInstance()->addSearchPath(dataDir(), true);
}

// A headless 200 x 200 view running an empty scene, with the fighter files in the data folder.
class SpineSceneTest : public ::testing::Test {
 protected:
  SpineSceneTest() : driver(cocos2d::Size(200, 200), cocos2d::Size(200, 200)) {}

  void SetUp() override
  {
    placeFighterFiles();
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
  }

  void TearDown() override { cocos2d::Director::getInstance()->getTextureCache()->removeAllTextures(); }

  // A fighter at (100, 20) in the running scene.
  spine::SkeletonAnimation* addFighter()
  {
    auto* node = spine::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
    EXPECT_NE(node, nullptr);
    if (node) {
      node->setPosition(100, 20);
      scene->addChild(node);
    }
    return node;
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
};

}  // namespace spine_test
