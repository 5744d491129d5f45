// The dungeon screen of the item-bar fixture (a seeded floor of mode 1 with the game's goods
// tables), with the helpers the dungeon's dialogs need: buttons by name, the back key, a screen
// check and the dialogs' services replaced by test doubles.
#pragma once

#include "../support/GuideSteps.h"

#include "../item_bar/ItemBarTestSupport.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "ui/LocalString.h"

#include "cocos2d/label/Label.h"

#include <filesystem>

namespace panelstest {

// Videos that can be played and reward at once, counting the plays.
class RewardingVideos : public RewardVideoPort {
 public:
  bool canPlay(int) override { return true; }
  void play(int adType, const std::string&, std::function<void()> onReward) override
  {
    ++plays;
    lastAdType = adType;
    if (reward && onReward) onReward();
  }
  int plays = 0;
  int lastAdType = 0;
  bool reward = true;
};

class PanelsTest : public itembartest::ItemBarTest {
 protected:
  void SetUp() override
  {
    // The panels' tests play past the novice guide; the tap guide's own tests open it again.
    test_support::markGuideStepsShown();
    itembartest::ItemBarTest::SetUp();
  }
  void TearDown() override
  {
    RewardVideoPort::install(nullptr);
    itembartest::ItemBarTest::TearDown();
  }
  // Taps a named button (a menu item) where it is on the screen.
  bool tapNamed(const std::string& name)
  {
    cocos2d::Node* node = driver.findNode(name);
    if (!node || !node->getParent()) return false;
    const cocos2d::Size size = node->getContentSize();
    driver.tap(node->getParent()->convertToWorldSpace(node->getPosition() + cocos2d::Vec2(size.width * (0.5f - node->getAnchorPoint().x),
                                                                                             size.height * (0.5f - node->getAnchorPoint().y))));
    driver.step();
    return true;
  }
  std::string screenFaults(const std::string& shot)
  {
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + shot + "_" + LocalString::getSuffixPath() + ".png");
    std::string faults;
    for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
    return faults;
  }
  Hero* hero() const { return GameLogic::getInstance()->getHero(); }
  int gold() const { return GameController::getInstance()->getGold(GameController::getInstance()->getChooseVornMode()); }
};

// The same, in the language of the parameter.
class PanelsLanguageTest : public PanelsTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    // The language's own folder first, as the application puts it.
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    cocos2d::FileUtils::getInstance()->addSearchPath(AppDelegate::resourceFolderForLanguage(GameController::getLanguage()), true);
    PanelsTest::SetUp();
  }
  void TearDown() override
  {
    PanelsTest::TearDown();
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    LocalString::reset();
  }
  std::vector<std::string> paths;
  AppDelegate app;  // the language is the application's
};

}  // namespace panelstest
