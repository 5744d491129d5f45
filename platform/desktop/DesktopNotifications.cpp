/*
 * Holds scheduled reminders and delivers them when due, through libnotify where it is built in and
 * otherwise through the log. A watcher thread calls deliverDue about once a second, while other
 * threads may schedule, list or cancel; one mutex guards the list and the stop flag. Due entries
 * are copied out under the lock and presented after it is released, so a slow notification server
 * does not hold up those callers.
 */
#include "DesktopNotifications.h"

#include "cocos2d/base/Log.h"

#include <chrono>

#ifdef VORN_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace {
constexpr const char* kAppName = "Vorn";
}  // namespace

LibnotifyPresenter::LibnotifyPresenter() = default;

LibnotifyPresenter::~LibnotifyPresenter()
{
#ifdef VORN_HAVE_LIBNOTIFY
  if (_initialised) notify_uninit();
#endif
}

bool LibnotifyPresenter::isBuiltIn()
{
#ifdef VORN_HAVE_LIBNOTIFY
  return true;
#else
  return false;
#endif
}

bool LibnotifyPresenter::show(const LocalNotification& notification)
{
#ifdef VORN_HAVE_LIBNOTIFY
  // Initialised on the first show rather than at construction; after a failure the next show tries
  // again.
  if (!_initialised) _initialised = notify_init(kAppName);
  if (!_initialised) return false;
  char* name = nullptr;
  char* vendor = nullptr;
  char* version = nullptr;
  char* spec = nullptr;
  // Asking for the server's details is how a missing server is found before a notification is
  // built. The four strings belong to the caller, and g_free accepts those still null.
  const bool answered = notify_get_server_info(&name, &vendor, &version, &spec);
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(spec);
  if (!answered) return false;
  NotifyNotification* note = notify_notification_new(kAppName, notification.alertBody.c_str(), nullptr);
  GError* error = nullptr;
  const bool shown = notify_notification_show(note, &error);
  if (error) {
    cocos2d::log("notifications: the desktop refused the notification: %s", error->message);
    g_error_free(error);
  }
  g_object_unref(G_OBJECT(note));
  return shown;
#else
  (void)notification;
  (void)kAppName;
  return false;
#endif
}

DesktopNotificationService::DesktopNotificationService(std::unique_ptr<NotificationPresenter> presenter, Clock clock)
    : _presenter(std::move(presenter)), _clock(std::move(clock))
{
  if (!_clock) {
    _clock = [] {
      return static_cast<long long>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    };
  }
}

DesktopNotificationService::~DesktopNotificationService()
{
  {
    // The flag changes under the mutex so the watcher cannot miss it between its check and its
    // wait. The lock must be gone before join, because the watcher needs it to leave its loop.
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  if (_watcher.joinable()) _watcher.join();
}

void DesktopNotificationService::schedule(const LocalNotification& notification)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _scheduled.push_back(notification);
}

std::vector<LocalNotification> DesktopNotificationService::scheduled() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _scheduled;
}

void DesktopNotificationService::cancel(size_t index)
{
  std::lock_guard<std::mutex> lock(_mutex);
  if (index < _scheduled.size()) _scheduled.erase(_scheduled.begin() + static_cast<long>(index));
}

long long DesktopNotificationService::repeatStep(int repeatUnit)
{
  // The weekday unit repeats on each following day.
  return repeatUnit == InteriorPush::kWeekdayUnit ? kDaySeconds : 0;
}

std::vector<DesktopNotificationService::Delivered> DesktopNotificationService::deliverDue()
{
  const long long now = _clock();
  std::vector<Delivered> due;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // The index moves on only when an entry stays; an erase brings the next entry into the same
    // slot.
    for (size_t i = 0; i < _scheduled.size();) {
      LocalNotification& note = _scheduled[i];
      if (note.fireTime > now) {
        ++i;
        continue;
      }
      // Copied before the fire time moves, so the result and the log carry the time that was due.
      due.push_back({note, Delivery::kLogged});
      // With a daily step, a fire time of 1000 and a clock at 200000, the time moves through 87400
      // and 173800 to 260200, the first one still ahead.
      const long long step = repeatStep(note.repeatUnit);
      if (step > 0) {
        // A reminder that was due several times while nothing watched is shown once.
        while (note.fireTime <= now) note.fireTime += step;
        ++i;
      } else {
        _scheduled.erase(_scheduled.begin() + static_cast<long>(i));
      }
    }
  }
  for (Delivered& item : due) {
    if (_presenter && _presenter->show(item.notification)) {
      item.delivery = Delivery::kShown;
    } else {
      cocos2d::log("notifications: no desktop notification service answered; due at %lld: \"%s\"",
                   item.notification.fireTime, item.notification.alertBody.c_str());
    }
  }
  return due;
}

void DesktopNotificationService::startWatching()
{
  if (_watcher.joinable()) return;
  _watcher = std::thread([this] {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
      _wake.wait_for(lock, std::chrono::seconds(1));
      if (_stopping) break;
      // deliverDue takes the same mutex, which is not recursive, so holding it here would
      // deadlock.
      lock.unlock();
      (void)deliverDue();
      lock.lock();
    }
  });
}
