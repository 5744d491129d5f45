#pragma once

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A headless phone window with the scene under test running.
class ToolkitSceneTest : public ::testing::Test {
 public:
  explicit ToolkitSceneTest(const cocos2d::Size& frame = cocos2d::Size(640, 1136))
      : driver(frame, frame), scene(cocos2d::Scene::create())
  {
    driver.runWithScene(scene);
  }

  // Saves the current frame as <name>.png beside the test results.
  void saveScreenshot(const std::string& name)
  {
    std::filesystem::create_directories(VORN_SCREENSHOT_DIR);
    driver.step();
    EXPECT_TRUE(driver.saveFrame(std::string(VORN_SCREENSHOT_DIR) + "/" + name + ".png"));
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene;
};
