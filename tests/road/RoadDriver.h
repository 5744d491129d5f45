#pragma once

#include "../support/GuideSteps.h"
#include "../support/StoryScreens.h"

#include "app/AppDelegate.h"
#include "app/GlobalSchedule.h"
#include "web/PlayerCard.h"
#include "app/HealthNotices.h"
#include "app/LicenceWiring.h"
#include "app/StartScreenNotices.h"
#include "app/UpdatePrompt.h"
#include "dungeon/model/MapManager.h"
#include "shop/ExploreSupplyManager.h"
#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d.h"
#include "cocos2d/testing/FrameDrawing.h"
#include "cocos2d/io/UserDefault.h"
#include "../support/FreshDataFolder.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/TestLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>


// Launches the game on the headless test driver and walks its screens like a player.
// Whether a fault line holds every line of `lines` (a kept fault: the screen's own layout).
inline bool holdsEveryLine(const std::string& fault, const std::string& lines)
{
  std::istringstream pieces(lines);
  for (std::string piece; std::getline(pieces, piece);) {
    if (fault.find(piece) == std::string::npos) return false;
  }
  return true;
}

class RoadDriver {
 public:
  static void useLanguage(const char* locale) { test_support::useLocale(locale); }

  // Starts the game as a new process would (no game state left in memory by an earlier launch). The
  // frame is the window's (or device's) size; the game picks its design size from it.
  explicit RoadDriver(const cocos2d::Size& frame = cocos2d::Size(640, 1136)) : _driver(forgetEarlierLaunches(frame))
  {
    // The road reads nodes, not pixels, on most frames: it draws one frame in kDrawEvery (and any
    // frame read back or rendered into a texture), which saves most of the software renderer's time.
    cocos2d::frame_drawing::setDrawEvery(kDrawEvery);
    _app.applicationDidFinishLaunching();
  }
  static constexpr int kDrawEvery = 10;

  AppDelegate& app() { return _app; }
  cocos2d::testing::TestDriver& driver() { return _driver; }

  // Steps frames until the named node is in the running scene; false after the time limit. A
  // black-screen text or a comic on the way is read through as a player would.
  bool waitFor(const std::string& name, float seconds = 8.0f)
  {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      if (_driver.findNode(name)) {
        keepTownPlayersAside();
        return true;
      }
      if (name != "BlackTextLayer" && name != "ComicPagesLayer" && test_support::passStoryScreens(_driver)) continue;
      _driver.step();
    }
    keepTownPlayersAside();
    return _driver.findNode(name) != nullptr;
  }

  // Other players' heroes wander in front of the town's buildings at random and a tap on one opens
  // its player instead; the road's taps aim at the buildings, so those heroes are hidden
  // (tests/town_players shows and taps them).
  static void keepTownPlayersAside()
  {
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
      town->setPlayerNodesVisible(false);
    }
  }

  // Taps the centre of a named node and lets the scene react.
  bool tap(const std::string& name)
  {
    cocos2d::Node* node = _driver.findNode(name);
    if (!node) {
      return false;
    }
    keepTownPlayersAside();
    const cocos2d::Size size = node->getContentSize();
    _driver.tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
    _driver.step(2);
    return true;
  }

  // In town: taps the dungeon entrance once its taps are enabled, and the first stage when the
  // stage select opens.
  bool enterDungeon()
  {
    if (!waitFor("DungeonEntrance")) {
      return false;
    }
    _driver.step(35);
    // The town's arrival may bring a chapter's text and comics over the entrance.
    (void)test_support::passStoryScreens(_driver);
    if (!tap("DungeonEntrance")) {
      return false;
    }
    if (_driver.findNode("StageSelectPanel")) {
      _driver.step(20);
      return tap("StageButton1");
    }
    return true;
  }

  // The consent screens of a first start in Chinese: the privacy policy, then (a moment after it
  // closes) the user agreement; both accepted.
  bool acceptConsents()
  {
    if (_driver.findNode("PrivacyConsent")) {
      if (!tap("ConfirmButton")) {
        return false;
      }
      _driver.step(12);
    }
    return !_driver.findNode("UserAgreement") || tap("AcceptButton");
  }

  // Logo, launch loading and the start screen, each checked as the player sees it.
  bool reachStartScreen(cocos2d::testing::ScreenCheck::Expect startScreen = startScreenExpect())
  {
    const bool reached = waitFor("LogoVideoLayer", 1) && expectCleanScreen("logo") && waitFor("LoadingLayer") &&
                         expectCleanScreen("launch loading") && waitFor("MainScene");
    _driver.step();
    return reached && expectCleanScreen("start screen", startScreen);
  }

  // The start screen's filing line, the same in every language, keeps its registry's own letters.
  static cocos2d::testing::ScreenCheck::Expect startScreenExpect()
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.foreignTexts = {StartScreenNotices::filingText()};
    return expect;
  }

  // A dungeon floor: nothing of the map is drawn over the hero's head.
  cocos2d::testing::ScreenCheck::Expect dungeonExpect()
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.figure = GameLogic::getInstance()->getHero();
    expect.figureLayer = _driver.findNode("DungeonMapLayer");
    return expect;
  }

  // The screen check on the running scene; each fault is listed under the screen's name, but for
  // one that holds every line of one of `kept`.
  bool expectCleanScreen(const std::string& screen, cocos2d::testing::ScreenCheck::Expect expect = {},
                         const std::vector<std::string>& kept = {})
  {
    // The filing line stays on the start scene under its dialogs; the floating tip and the
    // play-time paper pass over the buttons for a moment.
    expect.foreignTexts.push_back(StartScreenNotices::filingText());
    expect.overlays.insert(expect.overlays.end(), {TipsFlutterManager::kNodeName, "_aboutToExitSp"});
    std::string faults;
    for (const std::string& fault : _driver.checkScreen(expect)) {
      if (std::none_of(kept.begin(), kept.end(), [&fault](const std::string& lines) { return holdsEveryLine(fault, lines); })) {
        faults += "\n  " + fault;
      }
    }
    EXPECT_TRUE(faults.empty()) << "on the " << screen << ":" << faults;
    return true;
  }

  std::string labelText(const std::string& name)
  {
    auto* label = dynamic_cast<cocos2d::Label*>(_driver.findNode(name));
    return label ? label->getString() : std::string();
  }

 private:
  static cocos2d::Size forgetEarlierLaunches(const cocos2d::Size& frame)
  {
    cocos2d::UserDefault::destroyInstance();
    // The road plays past the novice guide; its own steps are tested apart.
    test_support::markGuideStepsShown();
    GameController::destroyInstance();
    MapManager::destroyInstance();
    UpdatePrompt::destroyInstance();
    HealthNotices::destroyInstance();
    GlobalSchedule::destroyForTests();
    PlayerCard::getInstance()->reset();
    // The season pass's managers made their tables in the folder just emptied.
    LicenceWiring::forgetSeasonPass();
    LicenceWiring::forgetExtraRewards();
    // So did the explorer supply's manager, which reads its row once per instance.
    ExploreSupplyManager::resetData();
    // The play-time rules read a Wednesday noon, so no countdown of the permitted hour
    // passes over the road's taps whatever the hour of the run.
    GlobalSchedule::setClock(&wednesdayNoon);
    LocalString::reset();  // the texts of this launch's language
    return frame;
  }

 public:
  static long long wednesdayNoon()
  {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 23;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&noon));
  }

 private:

  cocos2d::testing::TestDriver _driver;
  AppDelegate _app;
};
