/*
 * Holds the server's activities and their task records, and answers which are open, receivable or
 * still to be signed. setActivities sets the server clock and hands each entry to addActivityData,
 * which judges its window, drops a type already listed and lets initActivityTasks build the task
 * records. Those land in _taskList, where progress events, the receivable check and the firework
 * draw find them by activity type. Both lists hold raw pointers into owning vectors that only
 * grow, so a pointer handed out survives a later list.
 */
#include "quests/ActivityManager.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"
#include "ui/LocalString.h"
#include "web/WebRequestController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Treasures 2004 and 2005 count for each other.
constexpr int kTwinTreasureA = 2004;
constexpr int kTwinTreasureB = 2005;
constexpr int kFirstCountedTreasure = 2003;
constexpr int kLastCountedTreasure = 2007;

std::unique_ptr<ActivityManager>& slot()
{
  static std::unique_ptr<ActivityManager> instance;
  return instance;
}

// Dropped instances stay until the process ends: screens may still hold their records.
std::vector<std::unique_ptr<ActivityManager>>& retired()
{
  static std::vector<std::unique_ptr<ActivityManager>> list;
  return list;
}

// The UTC offset of the device's local time now.
long long deviceUtcOffset()
{
  const std::time_t now = static_cast<std::time_t>(MyUtil::getCurrentTimeLong());
  std::tm parts{};
  localtime_r(&now, &parts);
  return static_cast<long long>(parts.tm_gmtoff);
}

// Expects a stamp already shifted to the wanted zone, since gmtime_r adds no offset of its own.
// Month and day are not padded, as in 2024.1.25.
std::string calendarDate(long long stamp)
{
  const std::time_t time = static_cast<std::time_t>(stamp);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return std::to_string(parts.tm_year + 1900) + "." + std::to_string(parts.tm_mon + 1) + "." + std::to_string(parts.tm_mday);
}

// A targeted task takes its own target or the twin: one for 2004 also counts 2005. An untargeted
// treasure task takes 2003 to 2007, so 2001 and 2002 do not count for it; for the other kinds an
// untargeted task takes every target.
bool counts(const ActivityNewData& task, int kind, int target)
{
  if (task.isTargeted != 0) {
    const auto twin = [](int id) { return id == kTwinTreasureA || id == kTwinTreasureB; };
    return twin(target) && twin(task.targetID) ? true : task.targetID == target;
  }
  if (kind == ActivityManager::kTreasureKind) return target >= kFirstCountedTreasure && target <= kLastCountedTreasure;
  return true;
}

}  // namespace

ActivityManager* ActivityManager::getInstance()
{
  std::unique_ptr<ActivityManager>& instance = slot();
  if (!instance) instance.reset(new ActivityManager());
  return instance.get();
}

void ActivityManager::destroyInstance()
{
  // Moving the pointer out leaves the slot null, so the next getInstance builds a new manager,
  // which reads the configurations again.
  if (slot()) retired().push_back(std::move(slot()));
}

// The offset is kept as a function, not a number, so each refreshClock follows a change of the
// device's time zone.
ActivityManager::ActivityManager() : _utcOffset(deviceUtcOffset)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  _activityConfig = files->getValueMapFromFile(kActivityConfigFile);
  _activityTaskConfig = files->getValueMapFromFile(kTaskConfigFile);
  // Passes the record's collected mark on as alsoWrite, so that it is written together with the
  // reward.
  _grant = [](const std::string& award, const SqlBatch& alsoWrite, std::function<void(bool)> done) {
    MultifunctionControlManager::getInstance()->getRewardAndViewWith(
        award, std::move(done), false, MultifunctionControlManager::kGrantAndView, false, alsoWrite);
  };
}

void ActivityManager::setConfigs(cocos2d::ValueMap activities, cocos2d::ValueMap tasks)
{
  _activityConfig = std::move(activities);
  _activityTaskConfig = std::move(tasks);
}

// --- The list ---

void ActivityManager::setActivities(const std::vector<ActivityData>& activities, long long nowTime)
{
  // Empties only the list of pointers; the records themselves stay in _ownedActivities.
  _activityList.clear();
  // Each activity is judged on the clock it came with; a list that brings none takes nowTime.
  const bool ownClocks =
      std::any_of(activities.begin(), activities.end(), [](const ActivityData& activity) { return activity.nowTime > 0; });
  if (!ownClocks && nowTime > 0) _serverTime = nowTime;
  for (const ActivityData& activity : activities) {
    // Must precede addActivityData, which judges the window and the day by _serverTime.
    if (activity.nowTime > 0) _serverTime = activity.nowTime;
    addActivityData(activity);
  }
}

void ActivityManager::addActivityData(const ActivityData& announced)
{
  auto activity = std::make_unique<ActivityData>(announced);
  // Must run before refreshActivityState, which compares the window with _serverNowLocal.
  refreshClock();
  refreshActivityState(*activity);
  // The first activity of a type wins. A later one is freed on return and gets no task records.
  for (const ActivityData* listed : _activityList) {
    if (listed->type == activity->type) return;
  }
  _activityList.push_back(activity.get());
  // Moving the unique_ptr does not move the activity itself, so the raw pointer listed just before
  // stays valid.
  _ownedActivities.push_back(std::move(activity));
  initActivityTasks(*_activityList.back());
}

ActivityData* ActivityManager::getActivityData(int type)
{
  for (ActivityData* activity : _activityList) {
    if (activity->type == type) return activity;
  }
  return nullptr;
}

ActivityData* ActivityManager::getOpenActivity(int type)
{
  ActivityData* activity = getActivityData(type);
  return activity && activity->isOpen ? activity : nullptr;
}

std::vector<ActivityNewData*> ActivityManager::getActivitiesOfType(int type) const
{
  std::vector<ActivityNewData*> found;
  for (ActivityNewData* task : _taskList) {
    if (task->activityType == type) found.push_back(task);
  }
  return found;
}

// Searches by the entry's "type" field, not by its key, and returns a copy; an unknown type gives
// an empty map.
cocos2d::ValueMap ActivityManager::getActivityConfig(int type) const
{
  for (const auto& [key, value] : _activityConfig) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& entry = value.asValueMap();
    const auto found = entry.find("type");
    if (found != entry.end() && found->second.asInt() == type) return entry;
  }
  return {};
}

void ActivityManager::initActivityTasks(const ActivityData& activity)
{
  const std::string unique = std::to_string(activity.id);
  if (activity.type == kActivityTasks) {
    const int reset = activity.isDailyTask ? kActivityDailyReset : kActivityNoReset;
    for (const ActivityTaskData& task : activity.tasks) {
      auto record = std::make_unique<ActivityNewData>();
      // Activity 12 with task index 3 becomes "1203". Ids of different activities stay apart as
      // long as the indexes lie in 0 to 99. The cast widens before the multiplication, so a large
      // activity id does not overflow int.
      const std::string id = std::to_string(static_cast<long long>(activity.id) * 100 + task.index);
      if (!record->initData(id, kActivityTasks, activity.dayIndex, unique, reset, &task, _activityTaskConfig)) {
        cocos2d::log("activity: the row of task %s was not saved", id.c_str());
      }
      // The record is added even when its row was not saved, so the task still shows and counts in
      // this session.
      addTask(std::move(record));
    }
    return;
  }
  const cocos2d::ValueMap config = getActivityConfig(activity.type);
  if (config.empty()) return;
  const auto ids = config.find("taskId");
  const auto reset = config.find("is_everydayReset");
  const int resetType = reset == config.end() ? 0 : reset->second.asInt();
  // "taskId" holds a list separated by ';', and each id in it is a key of the task configuration.
  for (const std::string& id : ValueLookup::fields(ids == config.end() ? std::string() : ids->second.asString(), ';')) {
    auto record = std::make_unique<ActivityNewData>();
    if (!record->initData(id, activity.type, activity.dayIndex, unique, resetType, nullptr, _activityTaskConfig)) {
      cocos2d::log("activity: the row of task %s was not saved", id.c_str());
    }
    addTask(std::move(record));
  }
}

void ActivityManager::addTask(std::unique_ptr<ActivityNewData> record)
{
  const std::string id = record->taskId;
  // At most one listed record per task id: a new one replaces the old, which lives on in
  // _ownedTasks for holders of its pointer.
  _taskList.erase(std::remove_if(_taskList.begin(), _taskList.end(), [&id](ActivityNewData* task) { return task->taskId == id; }),
                  _taskList.end());
  _taskList.push_back(record.get());
  _ownedTasks.push_back(std::move(record));
}

// --- Progress ---

void ActivityManager::addActivityProgress(int kind, int target, int amount)
{
  // Only type 6 tasks advance here; the fireworks tasks are advanced by runFireworks.
  for (ActivityNewData* task : getActivitiesOfType(kActivityTasks)) {
    if (task->taskKind != kind || !counts(*task, kind, target)) continue;
    if (!task->addProgress(amount)) cocos2d::log("activity: progress of task %s lost", task->taskId.c_str());
  }
}

bool ActivityManager::hasReceivableTask(int type) const
{
  const std::vector<ActivityNewData*> tasks = getActivitiesOfType(type);
  return std::any_of(tasks.begin(), tasks.end(), [](const ActivityNewData* task) { return task->canReceive(); });
}

// Days are 0-based, so day 2 stands for beginTime + 172800 seconds, and a sign time of 0 marks a
// day not signed yet. Both stamps get the same UTC+8 shift, so they are compared on one calendar.
// Unlike the window checks this uses the current network time, not the time of the last list.
bool ActivityManager::hasUnsignedDay()
{
  const ActivityData* activity = getActivityData(kActivitySignIn);
  if (!activity) return false;
  const long long now = static_cast<long long>(DataController::getNetworkTime()) + kSignInZone;
  for (const auto& [day, time] : activity->signTimes) {
    const long long dayTime = activity->beginTime + static_cast<long long>(day) * kDaySeconds + kSignInZone;
    if (time == 0 && !MultifunctionControlManager::isLaterDay(now, dayTime)) return true;
  }
  return false;
}

// --- Time ---

void ActivityManager::refreshClock() { _serverNowLocal = _serverTime + (_utcOffset ? _utcOffset() : 0); }

bool ActivityManager::isInActivityWindow(long long begin, long long end) const
{
  // A bound of 0 counts as not set, which keeps the window closed. Otherwise both ends belong to
  // it.
  if (begin == 0 || end == 0) return false;
  return begin <= _serverNowLocal && _serverNowLocal <= end;
}

// The day of the activity, rounded up: 1 to 86400 seconds after the start give day 1, 86401 gives
// day 2. The exact start second gives 0, the same value as outside the window.
int ActivityManager::getDayIndex(const ActivityData& activity) const
{
  if (_serverTime < activity.beginTime || _serverTime > activity.endTime) return 0;
  // Counted exactly: single precision would round today's times to 128 s.
  return static_cast<int>((_serverTime - activity.beginTime + kDaySeconds - 1) / kDaySeconds);
}

// A window from 00:00 on 25 January to 00:00 on 8 February, UTC+8, reads "2024.1.25~2024.2.7":
// without the minute taken off, the end would name a day on which the activity is already over.
std::string ActivityManager::formatDateRange(long long begin, long long end)
{
  // The last minute of the window names its last date.
  return calendarDate(begin + kSignInZone + 60) + "~" + calendarDate(end + kSignInZone - 60);
}

void ActivityManager::refreshActivityState(ActivityData& activity) const
{
  // Outside the window the activity keeps the open state, texts and day index it came with.
  if (!isInActivityWindow(activity.beginTime, activity.endTime)) return;
  activity.isOpen = true;
  activity.dateText = formatDateRange(activity.beginTime, activity.endTime);
  // initActivityTasks hands this index to the task records, where it selects the day's award and
  // triggers the daily reset, so it has to be set first.
  activity.dayIndex = getDayIndex(activity);
  activity.remainText =
      LocalString::getLocalString(std::to_string(kRemainText)) + GameController::formatDuration(activity.endTime - _serverNowLocal);
}

// --- Actions ---

void ActivityManager::receiveSignReward(int day, std::function<void(bool)> done)
{
  const ActivityData* activity = getActivityData(kActivitySignIn);
  if (!activity) return;
  WebRequestController::getInstance()->httpRequestSignIn(activity->id, day, std::move(done));
}

// Callers hear of success only: done is not called for a refused grant, a task that cannot be
// collected or one without a reward.
void ActivityManager::receiveTaskRewards(ActivityNewData* task, std::function<void(bool)> done)
{
  if (!task) return;
  task->getRewardAndView(_grant, [done](bool granted) {
    if (granted && done) done(true);
  });
}

void ActivityManager::confirmTaskReward(ActivityNewData* /*task*/, int /*value*/, std::function<void(bool)> done)
{
  if (done) done(true);
}

// Adds up equal weights until the sum reaches r: for r = 300 the sums 120, 240 and 360 stop at
// outcome 2. A draw on a boundary belongs to the lower outcome, so 120 gives 0 and 121 gives 1.
// Anything above 960 falls through to the last outcome, 7.
int ActivityManager::fireworkOutcomeOf(int r)
{
  int sum = 0;
  for (int outcome = 0; outcome < kFireworkOutcomes; ++outcome) {
    sum += kFireworkWeight;
    if (sum >= r) return outcome;
  }
  return kFireworkOutcomes - 1;
}

int ActivityManager::drawFirework()
{
  return fireworkOutcomeOf(RandomSource::getInstance()->getRandomNum(0, kFireworkOutcomes * kFireworkWeight));
}

int ActivityManager::runFireworks()
{
  GameController* game = GameController::getInstance();
  game->showLockView(false, false);
  const std::vector<ActivityNewData*> tasks = getActivitiesOfType(kActivityFireworks);
  int outcome = 0;
  if (!tasks.empty()) {
    outcome = drawFirework();
    for (ActivityNewData* task : tasks) {
      // A fireworks task names the outcome it waits for in targetID; the other tasks stay as they
      // are.
      if (task->targetID == outcome && !task->addProgress(1)) {
        cocos2d::log("activity: firework progress of task %s lost", task->taskId.c_str());
      }
    }
  }
  // The delayed unlock needs a running scene to carry the action. Without one the lock is removed
  // at once, as it would otherwise stay.
  if (cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene()) {
    scene->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kFireworkLockSeconds),
                                               cocos2d::CallFunc::create([] { GameController::getInstance()->removeLockView(); }),
                                               nullptr));
  } else {
    game->removeLockView();
  }
  return outcome;
}

// Static, so a reset needs no instance. Records in memory are untouched, and initData creates the
// table again when the next task is set up.
void ActivityManager::dropTables()
{
  if (!DataController::excSqlVec({ActivityNewData::getDropTableSql()})) {
    cocos2d::log("reset: the activity tasks were not dropped");
  }
}
