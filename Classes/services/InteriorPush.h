#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A local notification as the platform keeps it.
struct LocalNotification {
  long long fireTime = 0;        // seconds since 1970
  std::string timeZone;          // the device's zone name
  int repeatUnit = 0;            // the platform's calendar unit
  std::string alertBody;
  int badgeNumber = 0;
  bool defaultSound = false;
  std::map<std::string, std::string> userInfo;
};

// The platform's local-notification service: schedule, list and cancel.
class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  virtual void schedule(const LocalNotification& notification) = 0;
  virtual std::vector<LocalNotification> scheduled() const = 0;
  virtual void cancel(size_t index) = 0;
};

// Kept in the process and written to the game's log: what the desktop has without a
// notification service to hand them to.
class LoggedNotificationService : public LocalNotificationService {
 public:
  void schedule(const LocalNotification& notification) override;
  std::vector<LocalNotification> scheduled() const override { return _scheduled; }
  void cancel(size_t index) override;

 private:
  std::vector<LocalNotification> _scheduled;
};

// The reminder the game leaves when the player goes away: three days later, then repeating.
class InteriorPush {
 public:
  static constexpr long long kDelaySeconds = 259200;
  static constexpr int kWeekdayUnit = 512;
  static constexpr const char* kUserInfoKey = "interiorPushKey";
  static constexpr const char* kUserInfoValue = "interiorPush";

  static LocalNotificationService& service();
  // None puts the logged one back.
  static void install(std::unique_ptr<LocalNotificationService> service);

  static LocalNotification reminder(const std::string& text, long long now);
  static void registerLocalNotification(const std::string& text);
  // Cancels every scheduled notification that carries user info.
  static void cancelLocalNotificationWithKey();
};

void scheduleLocalPushNotification(const std::string& text);
void cancelLocalPushNotifications();
