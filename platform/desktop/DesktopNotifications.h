#pragma once

#include "services/InteriorPush.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Shows a notification on the desktop; false when it could not (no service answered).
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  [[nodiscard]] virtual bool show(const LocalNotification& notification) = 0;
};

// The desktop's notification service through libnotify: shows only when notify_init succeeds and
// a notification server answers. Without libnotify in the build it never shows.
class LibnotifyPresenter : public NotificationPresenter {
 public:
  LibnotifyPresenter();
  ~LibnotifyPresenter() override;
  [[nodiscard]] bool show(const LocalNotification& notification) override;
  static bool isBuiltIn();

 private:
  bool _initialised = false;
};

// Keeps the game's scheduled notifications and, at each one's due time, hands it to the
// presenter; one the presenter cannot show is written to the log instead. A repeating one comes
// back one repeat step later. The clock is seconds since 1970.
class DesktopNotificationService : public LocalNotificationService {
 public:
  static constexpr long long kDaySeconds = 86400;

  enum class Delivery { kShown, kLogged };
  struct Delivered {
    LocalNotification notification;
    Delivery delivery = Delivery::kLogged;
  };
  using Clock = std::function<long long()>;

  DesktopNotificationService(std::unique_ptr<NotificationPresenter> presenter, Clock clock);
  ~DesktopNotificationService() override;

  void schedule(const LocalNotification& notification) override;
  std::vector<LocalNotification> scheduled() const override;
  void cancel(size_t index) override;

  // Delivers every notification due at the clock's now; returns what it delivered and how.
  std::vector<Delivered> deliverDue();
  // Checks once a second on a thread of its own until the service goes.
  void startWatching();

  // The step a repeat unit moves a fire time by; 0 for a unit that does not repeat.
  static long long repeatStep(int repeatUnit);

 private:
  std::unique_ptr<NotificationPresenter> _presenter;
  Clock _clock;
  mutable std::mutex _mutex;
  std::vector<LocalNotification> _scheduled;
  std::condition_variable _wake;
  bool _stopping = false;
  std::thread _watcher;
};
