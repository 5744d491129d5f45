#include "AppController.h"

#include "AppLinks.h"
#include "DesktopNotifications.h"
#include "SandboxAdClient.h"
#include "SandboxStore.h"

#include "app/PlatformServices.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapStoreBridge.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/UserDefault.h"
#include "services/AnalyticsSink.h"
#include "services/EventAnalytics.h"
#include "services/InteriorPush.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {
// The platform's launch modules, started in this order.
const char* const kChatApp = "chat-app";
const char* const kSocialNetwork = "social-network";
const char* const kCommunity = "community";
const char* const kAnalytics = "analytics";
const char* const kPush = "push";
const char* const kSecondAdNetwork = "second-ad-network";
const char* const kSecondAnalytics = "second-analytics";
const char* const kAdMediation = "ad-mediation";

// The desktop form of the platform's reminders and launch modules: each call goes to the partner log.
class DesktopPlatformServices : public PlatformServices {
 public:
  void scheduleReminder(const std::string& text) override
  {
    PartnerService("reminders").record("schedule \"" + text + "\"");
    scheduleLocalPushNotification(text);
  }
  void cancelReminders() override
  {
    PartnerService("reminders").record("cancel all");
    cancelLocalPushNotifications();
  }
  void startModule(const std::string& name, const std::string& detail) override
  {
    PartnerService(name).record("start (local stand-in, nothing sent; " + detail + ")");
  }
  // Nothing registers on the desktop: the call is recorded and answered at once.
  std::string registerPushNotifications(std::function<void()> completion) override
  {
    PartnerService("push").record(std::string("register for remote notifications: ") + kPushNotAvailable);
    if (completion) {
      completion();
    }
    return kPushNotAvailable;
  }
};
}  // namespace

AppController* AppController::getInstance()
{
  static AppController controller;
  return &controller;
}

void AppController::didFinishLaunching()
{
  PlatformServices::install(std::make_unique<DesktopPlatformServices>());
  // Reminders go to the desktop's notification service at their due time, else to the log.
  auto notifications = std::make_unique<DesktopNotificationService>(std::make_unique<LibnotifyPresenter>(), nullptr);
  notifications->startWatching();
  InteriorPush::install(std::move(notifications));
  IapStoreBridge::setStoreClient(std::make_shared<SandboxStore>());
  _services.clear();
  const auto startService = [this](const char* name) {
    _services.emplace_back(name);
    _services.back().start();
  };
  startService(kChatApp);
  startService(kSocialNetwork);
  startService(kCommunity);
  // The analytics client: logging on, the game scenario, the wrapper, then its start.
  startService(kAnalytics);
  // The local analytics file is off unless the player turned it on ("VORN_ANALYTICS_LOG=on" or off).
  if (const char* log = std::getenv("VORN_ANALYTICS_LOG")) AnalyticsSink::setEnabled(std::string(log) == "on");
  eventAnalyticsSetLogEnabled(true);
  eventAnalyticsSetGameScenario();
  const char* appKey = std::getenv("VORN_EVENT_ANALYTICS_KEY");
  eventAnalyticsStart(appKey ? appKey : "", "app store");
  _services.back().record("set up: logging on, game scenario, wrapper Cocos2d-x 5.0, channel app store");
  cocos2d::log("didFinishLaunchingWithOptions");
  startService(kPush);
  // Both video sources are our local sandbox; the second network starts at every launch.
  static SandboxAdClient sandbox(SandboxAdClient::modeFromEnvironment());
  startService(kSecondAdNetwork);
  IronSourceViewController::getInstance()->setClient(&sandbox);
  const char* secondAdKey = std::getenv("VORN_SECOND_AD_APP_KEY");
  IronSourceViewController::getInstance()->setAppKey(secondAdKey ? secondAdKey : "");
  IronSourceViewController::getInstance()->viewDidLoad();
  startService(kSecondAnalytics);
  startService(kAdMediation);
  UPManager::getInstance()->setMediationClient(&sandbox);
  AppLinks::listenForActivation();
}

bool AppController::openUrl(const std::string& url) { return AppLinks::openUrl(url); }

void AppController::willTerminate()
{
  // The play-time logout report.
  IapShopDataManage::getInstance()->playerOfficialLoginout(false, nullptr);
  for (const PartnerService& service : _services) {
    if (service.getName() == "analytics") {
      service.record("play-time logout report");
    }
  }
  // Whatever the store still holds goes to disk before the process ends.
  cocos2d::UserDefault::getInstance()->flush();
}
