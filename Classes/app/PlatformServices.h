#pragma once

#include <functional>
#include <memory>
#include <string>

// What the game asks of the phone platform beside the engine: the local reminder notifications and
// the partner modules the launch starts. The platform layer installs its implementation; until one
// is installed every call is logged as not available.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  static PlatformServices* getInstance();
  // Replaces the shared implementation; none puts the "not available" one back.
  static void install(std::unique_ptr<PlatformServices> services);

  virtual void scheduleReminder(const std::string& text);
  virtual void cancelReminders();
  // A partner module of the launch ("ad-mediation", "crash-reporter", "publisher-ads") and what it is started with.
  virtual void startModule(const std::string& name, const std::string& detail);
  // Asks to register for remote notices; the completion runs once the platform has answered
  // (at once where push is not available), so it never holds up its caller. Returns the answer.
  virtual std::string registerPushNotifications(std::function<void()> completion);

  static constexpr const char* kPushNotAvailable = "not available on this platform";
};
