#pragma once

#include "quests/ActivityNewData.h"
#include "web/ActivityData.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The kinds of the server's activities.
enum ActivityType {
  kActivityPurchaseBonus = 1,
  kActivityFishing = 2,
  kActivityBuff = 3,
  kActivitySignIn = 4,
  kActivityFireworks = 5,
  kActivityTasks = 6,
  kActivityBuffTwo = 7,
};

enum ActivityResetType { kActivityNoReset = 0, kActivityDailyReset = 1 };

// The activities the function server announced (at most one per type) and their task records.
// Windows are judged when an activity is added, on the last list's server time shifted by the
// device's UTC offset; an activity's open state and texts do not advance on their own.
// Task records keep their progress and collected marks in "activity_new_table".
class ActivityManager {
 public:
  static constexpr const char* kActivityConfigFile = "activity.plist";
  static constexpr const char* kTaskConfigFile = "activityTask.plist";
  static constexpr int kRemainText = 5193011;
  static constexpr int kDaySeconds = 86400;
  // The sign-in calendar's zone, UTC+8.
  static constexpr int kSignInZone = 28800;
  static constexpr int kFireworkOutcomes = 8;
  static constexpr int kFireworkWeight = 120;
  static constexpr float kFireworkLockSeconds = 2.0f;
  // Event kinds of addActivityProgress.
  static constexpr int kKillKind = 1;
  static constexpr int kSpendKind = 2;
  static constexpr int kTreasureKind = 3;

  static ActivityManager* getInstance();
  // Forgets the instance (a new game); records handed out stay valid until the process ends.
  static void destroyInstance();

  // The activity list's reply: the list is emptied and every activity added again.
  void setActivities(const std::vector<ActivityData>& activities, long long nowTime);
  void addActivityData(const ActivityData& activity);
  // The first listed activity of the type, or null; callers test its isOpen.
  ActivityData* getActivityData(int type);
  // The listed activity of the type when it was open as it was added, else null.
  ActivityData* getOpenActivity(int type);
  std::vector<ActivityNewData*> getActivitiesOfType(int type) const;
  cocos2d::ValueMap getActivityConfig(int type) const;

  void addActivityProgress(int kind, int target, int amount);
  void runTaskAction(int kind, int target, int amount) { addActivityProgress(kind, target, amount); }
  bool hasReceivableTask(int type) const;
  bool anyTaskReceivable(int type) const { return hasReceivableTask(type); }
  bool hasUnsignedDay();

  // --- Time ---
  // serverNowLocal: the last list's server time plus the device's UTC offset now.
  void refreshClock();
  long long serverNow() const { return _serverNowLocal; }
  int getDayIndex(const ActivityData& activity) const;
  bool isInActivityWindow(long long begin, long long end) const;
  // "2024.1.25~2024.2.7": the first and last date of the window on the UTC+8 calendar.
  static std::string formatDateRange(long long begin, long long end);
  void refreshActivityState(ActivityData& activity) const;
  void initActivityTasks(const ActivityData& activity);

  // --- Actions ---
  // The server's sign-in of a day (0-based) of the sign-in activity; done(true) once it confirmed.
  // Nothing happens without a sign-in activity.
  void receiveSignReward(int day, std::function<void(bool)> done);
  void receiveTaskRewards(ActivityNewData* task, std::function<void(bool)> done);
  void confirmTaskReward(ActivityNewData* task, int value, std::function<void(bool)> done);
  // Locks the screen for two seconds, draws when there are fireworks tasks and counts the drawn
  // outcome's tasks; 0 without tasks.
  int runFireworks();
  int drawFirework();
  // The outcome of a draw r in [0, 960].
  static int fireworkOutcomeOf(int r);

  // The game reset's drop of the task table.
  static void dropTables();

  // Tests: the configurations and the device's UTC offset (seconds).
  void setConfigs(cocos2d::ValueMap activities, cocos2d::ValueMap tasks);
  void setUtcOffset(std::function<long long()> offset) { _utcOffset = std::move(offset); }
  const std::vector<ActivityNewData*>& taskList() const { return _taskList; }
  long long serverTime() const { return _serverTime; }

 private:
  ActivityManager();
  void addTask(std::unique_ptr<ActivityNewData> record);

  cocos2d::ValueMap _activityConfig;
  cocos2d::ValueMap _activityTaskConfig;
  // Every record stays while the instance lives: screens may still hold replaced ones.
  std::vector<std::unique_ptr<ActivityData>> _ownedActivities;
  std::vector<std::unique_ptr<ActivityNewData>> _ownedTasks;
  std::vector<ActivityData*> _activityList;
  std::vector<ActivityNewData*> _taskList;
  long long _serverTime = 0;
  long long _serverNowLocal = 0;
  std::function<long long()> _utcOffset;
  ActivityGrant _grant;
};
