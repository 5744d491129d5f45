/*
 * Builds the reminder and hands it to whichever notification service is installed. The service
 * sits behind one process-wide pointer that starts as the logging one and falls back to it on
 * null, so service() has an object to return. The user info put on a reminder is what the cancel
 * later looks for, so the two must stay in step.
 */
#include "services/InteriorPush.h"

#include "cocos2d/base/Log.h"

#include <ctime>

namespace {

std::unique_ptr<LocalNotificationService>& installed()
{
  static std::unique_ptr<LocalNotificationService> service = std::make_unique<LoggedNotificationService>();
  return service;
}

std::string localZone()
{
  tzset();
  return tzname[0] ? tzname[0] : "UTC";
}

// A moment as the platform's date text shows it: "2027-01-06 01:45:51 +0000".
std::string dateText(long long seconds)
{
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  // The text takes 25 characters and its terminator, so 32 is enough.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return text;
}

}  // namespace

void LoggedNotificationService::schedule(const LocalNotification& notification)
{
  cocos2d::log("notifications: no desktop notification service; kept \"%s\" for %lld",
               notification.alertBody.c_str(), notification.fireTime);
  _scheduled.push_back(notification);
}

void LoggedNotificationService::cancel(size_t index)
{
  if (index >= _scheduled.size()) return;
  cocos2d::log("notifications: cancelled \"%s\"", _scheduled[index].alertBody.c_str());
  // Later entries move down by one, so indexes above this one are stale after a cancel.
  _scheduled.erase(_scheduled.begin() + static_cast<long>(index));
}

LocalNotificationService& InteriorPush::service() { return *installed(); }

// The previous service is destroyed here along with its list; a reference kept from service() must
// not outlive this call.
void InteriorPush::install(std::unique_ptr<LocalNotificationService> service)
{
  installed() = service ? std::move(service) : std::make_unique<LoggedNotificationService>();
}

LocalNotification InteriorPush::reminder(const std::string& text, long long now)
{
  LocalNotification note;
  // Three days of 86400 seconds: a now of 1000 fires at 260200.
  note.fireTime = now + kDelaySeconds;
  note.timeZone = localZone();
  note.repeatUnit = kWeekdayUnit;
  note.alertBody = text;
  note.badgeNumber = 1;
  note.defaultSound = true;
  note.userInfo[kUserInfoKey] = kUserInfoValue;
  return note;
}

void InteriorPush::registerLocalNotification(const std::string& text)
{
  const LocalNotification note = reminder(text, static_cast<long long>(std::time(nullptr)));
  cocos2d::log("fireDate=%s", dateText(note.fireTime).c_str());
  service().schedule(note);
}

void InteriorPush::cancelLocalNotificationWithKey()
{
  LocalNotificationService& notes = service();
  const std::vector<LocalNotification> all = notes.scheduled();
  // Runs from the back, because cancelling entry 0 first would move entry 1 into its place and the
  // next index would hit the wrong one.
  for (size_t i = all.size(); i-- > 0;) {
    if (!all[i].userInfo.empty()) notes.cancel(i);
  }
}

void scheduleLocalPushNotification(const std::string& text) { InteriorPush::registerLocalNotification(text); }
void cancelLocalPushNotifications() { InteriorPush::cancelLocalNotificationWithKey(); }
