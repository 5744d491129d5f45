// The reminder left when the game goes to the background, and its cancelling on return.
#include "DesktopNotifications.h"
#include "services/InteriorPush.h"
#include "services/RAVazuDedozav.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Follows the come-back reminder from the values it is built with, through scheduling and its log
// line, to cancelling and delivery. InteriorPush holds one installed notification service that
// outlives a test, so tests that schedule through it call install(nullptr) first and last and
// leave nothing for the next. The delivery tests drive a DesktopNotificationService with a clock
// they set by hand and a presenter that records what is shown. Time moves there by assigning now,
// and deliverDue then hands out what has become due.
TEST(Reminder, OneReminderThreeDaysOnThatRepeatsAndCarriesItsKey)
{
  const LocalNotification note = InteriorPush::reminder("Ann" "later", 1000);
  EXPECT_EQ(note.fireTime, 1000 + 72 * 3600);
  EXPECT_EQ(note.repeatUnit, 512);
  EXPECT_EQ(note.badgeNumber, 1);
  EXPECT_TRUE(note.defaultSound);
  EXPECT_EQ(note.alertBody, "Annlater");
  EXPECT_EQ(note.userInfo.at("interiorPushKey"), "interiorPush");
}

// The scheduling logs the fire date three days on as a date, in UTC.
TEST(Reminder, TheSchedulingLogsTheFireDate)
{
  InteriorPush::install(nullptr);
  test_support::LogCapture log;
  // The call reads the clock itself, so it is bracketed by two readings: if a second ticks over in
  // between, the logged date matches one of the two.
  const std::time_t before = std::time(nullptr);
  scheduleLocalPushNotification("Ann");
  const std::time_t after = std::time(nullptr);
  const auto dateOf = [](std::time_t moment) {
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[64];
    std::strftime(text, sizeof text, "fireDate=%Y-%m-%d %H:%M:%S +0000", &utc);
    return std::string(text);
  };
  EXPECT_TRUE(log.contains(dateOf(before + 3 * 24 * 3600)) || log.contains(dateOf(after + 3 * 24 * 3600)))
      << (log.lines.empty() ? std::string() : log.lines.front());
  InteriorPush::install(nullptr);
}

TEST(Reminder, BackgroundSchedulesOneAndTheReturnCancelsOnlyThoseWithUserInfo)
{
  InteriorPush::install(nullptr);
  LocalNotificationService& service = InteriorPush::service();
  // No userInfo is set here, which is what must save this notification from the cancelling.
  LocalNotification plain;
  plain.alertBody = "someone else's";
  service.schedule(plain);
  scheduleLocalPushNotification("Ann, come back");
  ASSERT_EQ(service.scheduled().size(), 2u);
  LocalNotification other;
  // A key other than interiorPushKey: having some userInfo is enough to be cancelled, whatever the
  // key.
  other.userInfo["another"] = "key";
  service.schedule(other);
  cancelLocalPushNotifications();
  ASSERT_EQ(service.scheduled().size(), 1u);
  EXPECT_EQ(service.scheduled()[0].alertBody, "someone else's");
  cancelLocalPushNotifications();
  EXPECT_EQ(service.scheduled().size(), 1u);
  InteriorPush::install(nullptr);
}

// A desktop service that shows what it is handed, or answers that none is running.
class ScriptedPresenter : public NotificationPresenter {
 public:
  // The vector is borrowed, not owned, and must outlive the presenter's last show call.
  explicit ScriptedPresenter(bool answers, std::vector<std::string>* shown) : _answers(answers), _shown(shown) {}
  bool show(const LocalNotification& notification) override
  {
    if (_answers) _shown->push_back(notification.alertBody);
    return _answers;
  }

 private:
  bool _answers;
  std::vector<std::string>* _shown;
};

TEST(DesktopReminder, ShownAtItsDueTimeThenEachDayUntilCancelled)
{
  long long now = 5000;
  std::vector<std::string> shown;
  // The clock lambda holds now by reference, so assigning now later moves the service's time.
  DesktopNotificationService desktop(std::make_unique<ScriptedPresenter>(true, &shown), [&now] { return now; });
  desktop.schedule(InteriorPush::reminder("Ann, come back", now));
  const long long due = 5000 + 3 * 24 * 3600;
  struct Step {
    long long at;
    size_t shownSoFar;
  };
  // Not a second early; once at the due time; the next day once more; days missed while
  // nothing watched show it once.
  const Step steps[] = {{due - 1, 0}, {due, 1}, {due + 10, 1}, {due + 86399, 1}, {due + 86400, 2},
                        {due + 5 * 86400 + 7, 3}, {due + 5 * 86400 + 8, 3}};
  // The last delivery comes 5 days and 7 seconds after the due time: the days missed since the
  // second showing collapse into one, making 3 in total, and the call one second later adds none.
  for (const Step& step : steps) {
    now = step.at;
    const auto delivered = desktop.deliverDue();
    ASSERT_EQ(shown.size(), step.shownSoFar) << step.at;
    for (const auto& item : delivered) EXPECT_EQ(item.delivery, DesktopNotificationService::Delivery::kShown);
  }
  EXPECT_EQ(shown.back(), "Ann, come back");
  ASSERT_EQ(desktop.scheduled().size(), 1u);
  // The next time stays on the daily grid counted from the due time, not from the late delivery:
  // 264200 + 6 * 86400 = 782600.
  EXPECT_EQ(desktop.scheduled()[0].fireTime, due + 6 * 86400);

  InteriorPush::install(std::make_unique<DesktopNotificationService>(std::make_unique<ScriptedPresenter>(true, &shown),
                                                                     [&now] { return now; }));
  scheduleLocalPushNotification("Ann");
  cancelLocalPushNotifications();
  EXPECT_TRUE(InteriorPush::service().scheduled().empty());
  // The installed service refers to the local now and shown, so it is replaced before they go out
  // of scope.
  InteriorPush::install(nullptr);
}

TEST(DesktopReminder, WithoutANotificationServerTheDueReminderIsLoggedAndANonRepeatingOneIsDone)
{
  long long now = 100;
  std::vector<std::string> shown;
  DesktopNotificationService desktop(std::make_unique<ScriptedPresenter>(false, &shown), [&now] { return now; });
  LocalNotification once;
  once.fireTime = 200;
  once.alertBody = "once";
  desktop.schedule(once);
  // This one is due at 100 + 259200 = 259300, so at 200 the single delivery must be "once".
  desktop.schedule(InteriorPush::reminder("later", now));
  EXPECT_TRUE(desktop.deliverDue().empty());
  now = 200;
  const auto delivered = desktop.deliverDue();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].notification.alertBody, "once");
  EXPECT_EQ(delivered[0].delivery, DesktopNotificationService::Delivery::kLogged);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(desktop.scheduled().size(), 1u);
  EXPECT_EQ(desktop.scheduled()[0].alertBody, "later");
  EXPECT_EQ(DesktopNotificationService::repeatStep(0), 0);
}

TEST(DesktopServices, CommunityHasNoUser)
{
  EXPECT_FALSE(RAVazuDedozav::getInstance()->isLoggedIn());
}

}  // namespace
