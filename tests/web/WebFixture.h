#pragma once

#include "WebTestServer.h"
#include "../support/FreshDataFolder.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "ui/DeviceFunctions.h"
#include "web/MD5.h"
#include "web/WebRequestController.h"
#include "web/WebRequestFrame.h"
#include "web/WebSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace web_test {

// The installed version, and one above it, for the version rules.
inline std::string installedVersion() { return getAppVersion(); }
inline std::string laterVersion() { return std::to_string(std::atoi(getAppVersion().c_str()) + 1) + ".0.0"; }

// The test key table and salt the stand-in server shares with the game.
inline std::string testKey(int index)
{
  char key[33];
  std::snprintf(key, sizeof key, "%02dabcdef0123456789abcdef01234567", index);
  return std::string(key, 32);
}
inline const char* kTestSalt = "salt-of-15-char";

inline std::string md5(const std::string& text)
{
  MD5 digest(text);
  return digest.toString();
}

// Records what the requests show instead of drawing it.
class RecordingPrompter : public WebPrompter {
 public:
  void showLockView() override { ++lockShown; }
  void showLockViewOn(bool darkBackdrop) override
  {
    ++lockShown;
    lockBackdrops.push_back(darkBackdrop);
  }
  void removeLockView() override { ++lockRemoved; }
  void confirm(const std::string& message, std::function<void()> onConfirm, std::function<void()> onCancel) override
  {
    confirmations.push_back(message);
    if (confirmAnswer) {
      onConfirm();
    } else if (onCancel) {
      onCancel();
    }
  }
  void tip(int textId, bool twoButtons) override { tips.push_back(textId * (twoButtons ? -1 : 1)); }
  void offer(int textId, std::function<void()> onConfirm) override
  {
    tips.push_back(-textId);
    offered = std::move(onConfirm);
  }
  bool lockUp() const { return lockShown > lockRemoved; }

  int lockShown = 0;
  int lockRemoved = 0;
  std::vector<bool> lockBackdrops;  // the dark flag of each lock view that chose its backdrop
  bool confirmAnswer = true;
  std::vector<std::string> confirmations;
  std::vector<int> tips;  // negative ids: two-button tips
  std::function<void()> offered;  // the last offer's confirm
};

// Points every web service at the server with the test keys, starts the controller afresh and
// gives it a prompter that records what it shows.
// The test keys and the salt in the game's web settings, and the game's own request bound (a case
// that tests the bound sets a short one itself, against a server that never answers).
inline void useTestSigning()
{
  std::string keys;
  for (int i = 0; i < WebSettings::kSigningKeyCount; ++i) {
    keys += (i ? "," : "") + testKey(i);
  }
  setenv("VORN_WEB_SIGNING_KEYS", keys.c_str(), 1);
  setenv("VORN_WEB_LOGIN_SALT", kTestSalt, 1);
  unsetenv("VORN_WEB_TOTAL_TIMEOUT");
}

inline std::shared_ptr<RecordingPrompter> useWebServer(const std::string& baseUrl)
{
  for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
    setenv((std::string("VORN_WEB_") + name).c_str(), baseUrl.c_str(), 1);
  }
  useTestSigning();
  WebSettings::getInstance()->reload();
  WebRequestController::getInstance()->reset();
  auto prompter = std::make_shared<RecordingPrompter>();
  WebRequestController::getInstance()->setPrompter(prompter);
  return prompter;
}

// Points every web service at a local server (or at nothing) and drives frames until replies land.
class WebFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    prompter = useWebServer(server.baseUrl());
  }

  // No reply of this case may land in the next one.
  void TearDown() override
  {
    EXPECT_TRUE(allAnswered());
    web()->reset();
  }

  static WebRequestController* web() { return WebRequestController::getInstance(); }

  static void goOffline()
  {
    for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
      unsetenv((std::string("VORN_WEB_") + name).c_str());
    }
    WebSettings::getInstance()->reload();
  }

  // Runs frames until the condition holds; false after the bound, a ceiling for a loaded machine.
  static bool stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(90))
  {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs frames until every request sent so far (and any it led to) was answered or refused.
  [[nodiscard]] static bool allAnswered()
  {
    return stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; });
  }

  WebTestServer server;
  std::shared_ptr<RecordingPrompter> prompter;
};

// The bytes of a width x height PNG with every channel at level (saved through the writable folder).
inline std::string pngBytes(int width, int height, unsigned char level)
{
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), level);
  auto* image = new cocos2d::Image();
  image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8);
  const std::string path = cocos2d::FileUtils::getInstance()->getWritablePath() + "fixture.png";
  image->saveToFile(path, false);
  image->release();
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace web_test
