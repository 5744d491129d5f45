#pragma once

#include "support/StoryScreens.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <string>

// A new game's road as a player's taps take it, for benchmarks that measure the dungeon.
namespace benchroad {

// Steps until the named node is there, reading through the black-screen texts and comics on the way.
inline bool waitFor(cocos2d::testing::TestDriver& driver, const std::string& name, int frames = 900)
{
  for (int i = 0; i < frames && !driver.findNode(name); ++i) {
    if (!test_support::passStoryScreens(driver)) driver.step();
  }
  return driver.findNode(name) != nullptr;
}

// Taps the middle of the named node and lets two frames pass.
inline bool tap(cocos2d::testing::TestDriver& driver, const std::string& name)
{
  cocos2d::Node* node = driver.findNode(name);
  if (!node) return false;
  const cocos2d::Size size = node->getContentSize();
  driver.tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
  driver.step(2);
  return true;
}

// Start screen, a new hero with a drawn name, the town.
inline bool reachTown(cocos2d::testing::TestDriver& driver)
{
  if (!waitFor(driver, "MainScene")) return false;
  driver.step(5);
  if (driver.findNode("PrivacyConsent")) {
    (void)tap(driver, "ConfirmButton");
    driver.step(12);
  }
  if (driver.findNode("UserAgreement")) (void)tap(driver, "AcceptButton");
  if (driver.findNode("agreeTick")) (void)tap(driver, "agreeTick");
  if (!tap(driver, "StartButton") || !waitFor(driver, "CreateCharacter")) return false;
  driver.step(30);
  return tap(driver, "RandomNameButton") && tap(driver, "ConfirmButton") && waitFor(driver, "TownsRootLayer");
}

// From the town: the dungeon door, the first stage.
inline bool enterDungeon(cocos2d::testing::TestDriver& driver)
{
  driver.step(10);
  if (!waitFor(driver, "DungeonEntrance")) return false;
  driver.step(40);
  (void)test_support::passStoryScreens(driver);  // the arrival may bring a chapter over the entrance
  if (!tap(driver, "DungeonEntrance")) return false;
  if (driver.findNode("StageSelectPanel")) {
    driver.step(20);
    if (!tap(driver, "StageButton1")) return false;
  }
  return waitFor(driver, "GameLayer");
}

// Start screen, a new hero with a drawn name, the town, the dungeon door, the first stage.
inline bool reachDungeon(cocos2d::testing::TestDriver& driver)
{
  return reachTown(driver) && enterDungeon(driver);
}

}  // namespace benchroad
