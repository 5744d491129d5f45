#include "AppController.h"

#include "base/Log.h"

namespace {
const char* const kLaunchOrder[] = {"chat-app", "social-network", "community", "analytics",
                                    "push",     "second-ad-network", "second-analytics", "ad-mediation"};
}

AppController* AppController::getInstance()
{
  static AppController controller;
  return &controller;
}

void AppController::didFinishLaunching()
{
  _services.clear();
  for (const char* name : kLaunchOrder) {
    _services.emplace_back(name);
    _services.back().start();
  }
  cocos2d::log("didFinishLaunchingWithOptions");
}

void AppController::willTerminate()
{
  for (const PartnerService& service : _services) {
    if (service.getName() == "analytics") {
      service.record("play-time logout report");
    }
  }
}
