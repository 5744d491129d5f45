/*
 * Gives the ad module's tests a local server to talk to and frames that advance only when a test
 * steps them. Setup builds the scene first, then starts the server and copies its address and
 * salts into the settings, so both ends agree. A test hands those settings to the code it
 * exercises and waits through stepUntil, which mixes frames with real time.
 */
#pragma once

#include "../support/FreshDataFolder.h"

#include "AdServer.h"
#include "services/QFADHTTPRequest.h"
#include "services/QFADVideoFileManager.h"
#include "web/MD5.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include "../support/PlainApplication.h"

namespace ad_test {

// Setup gives both salts to the server and to the settings; a test that changes one side alone
// makes the two disagree.
inline constexpr const char* kAdSalt = "ad-salt-10";
inline constexpr const char* kSignSalt = "sign-salt-13c";

inline std::string movieFolder()
{
  const char* folder = std::getenv("VORN_GENERATED_RESOURCES");
  // Building a std::string from a null pointer is undefined, so an unset variable becomes an empty
  // folder.
  return folder ? folder : "";
}

inline std::string readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline bool exists(const std::string& path) { return QFADVideoFileManager::isExistFile(path); }

// The digest the game's wiring installs at start.
inline void installDigest()
{
  installQFADDigest([](const std::string& text) { return MD5(text).toString(); });
}

// A headless scene, the local ad server on a loopback port and the module's folders.
class AdModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Static, so one application object serves every test in the process.
    static test_support::PlainApplication app;
    installDigest();
    // The launch adds the language folder (the notices' texts).
    if (const char* generated = std::getenv("VORN_GENERATED_RESOURCES")) {
      cocos2d::FileUtils::getInstance()->addSearchPath(std::string(generated) + "/ResourcesEN", true);
    }
    driver = std::make_unique<cocos2d::testing::TestDriver>(cocos2d::Size(1136, 640), cocos2d::Size(1136, 640));
    driver->runWithScene(cocos2d::Scene::create());
    server = std::make_unique<services::AdServer>(services::AdServer::Settings{kAdSalt, kSignSalt, movieFolder()});
    // Port 0 lets the system pick a free port, so baseUrl is read only after the start. A failed
    // start leaves SetUp here, with the settings unfilled.
    ASSERT_TRUE(server->start("127.0.0.1", 0));
    settings.adServer = server->baseUrl();
    settings.logServer = server->baseUrl();
    settings.adSalt = kAdSalt;
    settings.signSalt = kSignSalt;
    settings.monitorHosts = {qfadHostOf(server->baseUrl())};
    for (const char* name : {"advertconfig", "tmp", "video"}) {
      QFADVideoFileManager::createPath(QFADVideoFileManager::folder(name));
    }
  }
  void TearDown() override
  {
    // These frames run while the server is still up, before it stops.
    step(5);
    server->stop();
  }

  bool stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(90))
  {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void step(int frames) { driver->step(frames); }

  std::string videoUrl(const std::string& name = "sandbox_ad.mp4") const { return server->baseUrl() + "/video/" + name; }
  std::string movieBytes() const { return readBytes(movieFolder() + "/sandbox_ad.mp4"); }
  // Puts the generated movie into the cache under an address.
  void cache(const std::string& url) const
  {
    std::ofstream out(QFADVideoFileManager::cachePath(url), std::ios::binary);
    out << movieBytes();
  }

  std::unique_ptr<cocos2d::testing::TestDriver> driver;
  std::unique_ptr<services::AdServer> server;
  QFADSettings settings;
};

}  // namespace ad_test
