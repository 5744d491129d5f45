// A headless phone window in simplified Chinese (or English) with the game's texts, and the local
// services server as the function and verification servers.
#pragma once

#include "ServicesServer.h"

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/GameExit.h"
#include "ui/LocalString.h"
#include "web/PlayerCard.h"
#include "web/WebPrompter.h"
#include "web/WebRequestController.h"
#include "web/WebRequestFrame.h"
#include "web/WebSettings.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include "../support/PlainApplication.h"

namespace compliance_test {

// Counts the lock view instead of drawing it.
class CountingPrompter : public WebPrompter {
 public:
  void showLockView() override { ++shown; }
  void showLockViewOn(bool) override { ++shown; }
  void removeLockView() override { ++removed; }
  int shown = 0;
  int removed = 0;
};

class ComplianceScene : public ::testing::Test {
 protected:
  explicit ComplianceScene(const char* language = "zh") : driver(cocos2d::Size(640, 1136), cocos2d::Size(640, 1136))
  {
    setenv("VORN_LANGUAGE", language, 1);
    LocalString::reset();
    // The game state takes its language when it is made, as at a launch.
    GameController::destroyInstance();
    // The language's own folder first, as the launch sets it.
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    _searchPaths = files->getSearchPaths();
    std::vector<std::string> paths = _searchPaths;
    paths.insert(paths.begin(), AppDelegate::resourceFolderForLanguage(GameController::getLanguage()));
    files->setSearchPaths(paths);
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }

  ~ComplianceScene() override
  {
    cocos2d::FileUtils::getInstance()->setSearchPaths(_searchPaths);
    LocalString::reset();
  }

  void SetUp() override
  {
    GameExit::setHandler([this] { ++ended; });
    PlayerCard::getInstance()->reset();
  }
  void TearDown() override
  {
    GameExit::setHandler(nullptr);
    if (services) {
      EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
      services->stop();
    }
    unsetenv("VORN_WEB_FUNCTION_SERVER");
    unsetenv("VORN_WEB_ANTI_ADDICTION_SERVER");
    WebSettings::getInstance()->reload();
    WebRequestController::getInstance()->setPrompter(nullptr);
  }

  // The services server as the function and verification servers; the player id pk.
  void startServices(int pk = 7)
  {
    services = std::make_unique<services::ServicesServer>(services::Settings{});
    ASSERT_TRUE(services->start("127.0.0.1", 0));
    setenv("VORN_WEB_FUNCTION_SERVER", services->baseUrl().c_str(), 1);
    setenv("VORN_WEB_ANTI_ADDICTION_SERVER", services->baseUrl().c_str(), 1);
    unsetenv("VORN_WEB_TOTAL_TIMEOUT");
    WebSettings::getInstance()->reload();
    WebRequestController::getInstance()->setPrompter(prompter);
    DataController::setWebUserID(std::to_string(pk));
  }

  bool stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(90))
  {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void tapNode(cocos2d::Node* node)
  {
    ASSERT_NE(node, nullptr);
    const cocos2d::Size size = node->getContentSize();
    driver.tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
    driver.step(2);
  }
  void tap(const std::string& name) { tapNode(driver.findNode(name)); }

  // Text as SDL hands typed (or input-method) text to the focused field.
  void type(const std::string& utf8)
  {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&event);
    driver.step();
  }

  test_support::PlainApplication app;
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<CountingPrompter> prompter = std::make_shared<CountingPrompter>();
  int ended = 0;

 private:
  std::vector<std::string> _searchPaths;
};

}  // namespace compliance_test
