#pragma once

#include "WebFixture.h"

#include "ServicesServer.h"

#include "data/DataController.h"

#include <memory>

namespace web_test {

// A local services server sharing the test keys, started on a loopback port; null when it cannot listen.
inline std::unique_ptr<services::ServicesServer> startTestServices(services::Settings settings = {})
{
  for (int i = 0; i < WebSettings::kSigningKeyCount; ++i) settings.signingKeys[static_cast<size_t>(i)] = testKey(i);
  settings.loginSalt = kTestSalt;
  auto server = std::make_unique<services::ServicesServer>(settings);
  if (!server->start("127.0.0.1", 0)) return nullptr;
  return server;
}

// A local services server at this server time with every web service of the game pointed at it
// and the test keys in use; null when it cannot listen.
inline std::unique_ptr<services::ServicesServer> startServicesAt(long long serverTime)
{
  std::unique_ptr<services::ServicesServer> services = startTestServices();
  if (!services) return nullptr;
  services->setClock(serverTime);
  for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
    setenv((std::string("VORN_WEB_") + name).c_str(), services->baseUrl().c_str(), 1);
  }
  useTestSigning();
  return services;
}

// The game's web services pointed at the local services server, which shares the test keys.
class ServicesFixture : public WebFixture {
 protected:
  void SetUp() override
  {
    WebFixture::SetUp();
    services::Settings settings;
    settings.holdMilliseconds = 4000;
    services = startTestServices(settings);
    ASSERT_TRUE(services);
    for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
      setenv((std::string("VORN_WEB_") + name).c_str(), services->baseUrl().c_str(), 1);
    }
    WebSettings::getInstance()->reload();
    DataController::setWebUserID("");
  }
  void TearDown() override
  {
    WebFixture::TearDown();
    services->stop();
  }

  // Logs the role in as the server sees it; the player id the game now sends.
  int logIn()
  {
    web()->httpRequestPlayerLogin(4);
    EXPECT_TRUE(stepUntil([] { return !DataController::getWebUserID().empty(); }));
    EXPECT_TRUE(allAnswered());
    return std::atoi(DataController::getWebUserID().c_str());
  }

  std::unique_ptr<services::ServicesServer> services;
};

}  // namespace web_test
