/*
 * Holds one replaceable service object for the whole program, starting with the base class, whose
 * calls log and do nothing else, except that a push registration still runs its completion.
 */
#include "app/PlatformServices.h"

#include "cocos2d/base/Log.h"

namespace {

std::unique_ptr<PlatformServices>& shared()
{
  static std::unique_ptr<PlatformServices> services = std::make_unique<PlatformServices>();
  return services;
}

}  // namespace

PlatformServices* PlatformServices::getInstance()
{
  return shared().get();
}

void PlatformServices::install(std::unique_ptr<PlatformServices> services)
{
  // Replacing frees the former object, so a pointer from an earlier getInstance() must not be kept
  // across an install.
  shared() = services ? std::move(services) : std::make_unique<PlatformServices>();
}

void PlatformServices::scheduleReminder(const std::string& /*text*/)
{
  cocos2d::log("reminders: not available");
}

void PlatformServices::cancelReminders()
{
  cocos2d::log("reminders: not available");
}

void PlatformServices::startModule(const std::string& name, const std::string& /*detail*/)
{
  cocos2d::log("%s: not available", name.c_str());
}

std::string PlatformServices::registerPushNotifications(std::function<void()> completion)
{
  cocos2d::log("push: %s", kPushNotAvailable);
  if (completion) {
    completion();
  }
  return kPushNotAvailable;
}
