// A headless gallery on the test driver, with the save database and the gallery's sample goods.
#pragma once

#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "app/WidgetGalleryScene.h"
#include "../support/FreshGameTables.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class GalleryFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    _gallery = WidgetGalleryScene::create();
    _driver.runWithScene(_gallery);
    _driver.step(2);  // the gallery's own first tip has floated in
  }


  // Steps whole seconds of 60 frames.
  void run(float seconds) { _driver.step(static_cast<int>(seconds * 60 + 0.5f)); }

  void saveShot(const std::string& name)
  {
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(_driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + ".png"));
  }

  cocos2d::Size win() const { return cocos2d::Director::getInstance()->getWinSize(); }

  cocos2d::testing::TestDriver _driver;
  WidgetGalleryScene* _gallery = nullptr;
};
