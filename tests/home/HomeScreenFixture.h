// The game started to its start screen, a fresh home with the bundle's tables and helpers to open
// the home's screens, read their tips and save their frames.
#pragma once

#include "../road/RoadDriver.h"
#include "../support/LayoutAllowances.h"
#include "../support/TestLanguages.h"
#include "HomeTestSupport.h"

#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "ui/LocalString.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioEnginePlaying.h"

#include <filesystem>
#include <memory>
#include <string>

namespace hometest {

class HomeScreenFixture {
 protected:
  void startGame(const char* locale)
  {
    RoadDriver::useLanguage(locale);
    road = std::make_unique<RoadDriver>();
    ASSERT_TRUE(road->reachStartScreen());
    HomeManager::resetInstance();
    home()->setHomeBuffsRefresh({});
    ASSERT_TRUE(home()->createAndUpgradeTable());
    home()->loadFromDatabase();
    RecordManager::resetInstance();
    ASSERT_TRUE(RecordManager::initTable());
    ASSERT_TRUE(RecordManager::loadData(1));
  }
  void stopGame()
  {
    HomeManager::resetInstance();
    RecordManager::resetInstance();
    road.reset();
  }

  static HomeManager* home() { return HomeManager::getInstance(); }
  static GameController* game() { return GameController::getInstance(); }
  static int gold() { return game()->getGold(1); }
  static void setGold(int value) { game()->addGold(1, value - game()->getGold(1)); }
  static std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

  cocos2d::Scene* scene() const { return cocos2d::Director::getInstance()->getRunningScene(); }
  // Adds a screen to the running scene as the game's hosts do and lets it settle.
  template <typename T>
  T* open(T* screen)
  {
    EXPECT_NE(screen, nullptr);
    if (screen) scene()->addChild(screen, 999);
    road->driver().step(2);
    return screen;
  }
  // The text of the tip on the screen, "" without one; the tip is closed.
  std::string takeTip()
  {
    road->driver().step();
    auto* content = dynamic_cast<cocos2d::Label*>(road->driver().findNode("Content"));
    if (!content) return "";
    const std::string shown = content->getString();
    cocos2d::Node* tips = content->getParent();
    if (tips) tips->removeFromParent();
    road->driver().step();
    return shown;
  }
  // Presses the confirm button of the dialog on the screen.
  bool confirmDialog()
  {
    auto* button = dynamic_cast<cocos2d::MenuItem*>(road->driver().findNode("ConfirmButton"));
    if (!button) return false;
    button->activate();
    road->driver().step(2);
    return true;
  }
  // The file the music record manager plays now, "" for none.
  static std::string musicPlaying()
  {
    const int id = RecordManager::playingSoundId();
    using cocos2d::experimental::AudioEngine;
    return id > 0 && AudioEngine::getState(id) == AudioEngine::AudioState::PLAYING ? cocos2d::experimental::audioFilePath(id) : "";
  }
  // Puts goods of an id in the bag; the last one added.
  static GoodsData* addGoods(int goodsId, int count = 1)
  {
    EquipmentManager* goods = EquipmentManager::getInstance();
    GoodsData* made = goods->createGoodsData(1, goodsId, true, false);
    EXPECT_NE(made, nullptr) << goodsId;
    if (!made) return nullptr;
    if (count > 1) made->setHaveNumRaw(count);
    EXPECT_TRUE(goods->addGoods(1, made, true)) << goodsId;
    return made;
  }
  void saveShot(const std::string& name, const char* code)
  {
    road->driver().step(10);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road->driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + code + ".png");
    // Every label of the home's screens is readable: none too small, none under a picture.
    cocos2d::testing::ScreenCheck::Expect readable;
    readable.readability = true;
    test_support::allowHomeNamesOnPictures(readable);
    road->expectCleanScreen(name, readable);
  }

  std::unique_ptr<RoadDriver> road;
};

}  // namespace hometest
