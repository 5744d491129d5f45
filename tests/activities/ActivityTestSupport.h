// The activity manager on a fresh save with a small configuration and a device zone the test sets.
#pragma once

#include "../quests/TaskTestSupport.h"

#include "quests/ActivityManager.h"

namespace activitytest {

constexpr long long kDay = 86400;
constexpr int kFireworks = 5;

inline cocos2d::Value entry(int type, const std::string& ids, int reset)
{
  return cocos2d::Value(cocos2d::ValueMap{
      {"type", cocos2d::Value(type)}, {"taskId", cocos2d::Value(ids)}, {"is_everydayReset", cocos2d::Value(reset)}});
}

inline cocos2d::Value taskEntry(int target, int count, const std::string& award, int awardType = 0)
{
  return cocos2d::Value(cocos2d::ValueMap{{"taskTarget", cocos2d::Value(14)},     {"targetID", cocos2d::Value(target)},
                                          {"targetNum", cocos2d::Value(count)},   {"awardType", cocos2d::Value(awardType)},
                                          {"sortId", cocos2d::Value(1)},          {"taskDesc", cocos2d::Value(5193101)},
                                          {"award", cocos2d::Value(award)}});
}

// Fireworks (type 5, daily): tasks 501 (outcome 0) and 502 (outcome 3); type 3 (never reset): task
// 301 with one reward list per day.
inline cocos2d::ValueMap fixtureActivities()
{
  return {{"5", entry(kFireworks, "501;502;", 1)}, {"3", entry(3, "301", 0)}};
}

inline cocos2d::ValueMap fixtureTasks()
{
  return {{"501", taskEntry(0, 2, "93001,30")},
          {"502", taskEntry(3, 1, "93001,40")},
          {"301", taskEntry(0, 1, "93001,1|93001,2|93001,3", 1)}};
}

inline ActivityData activity(int id, int type, long long begin, long long end)
{
  ActivityData made;
  made.id = id;
  made.type = type;
  made.beginTime = begin;
  made.endTime = end;
  return made;
}

// A column of the stored row of a task; "<no row>" when there is none.
inline std::string storedTask(const std::string& taskId, const std::string& column)
{
  const auto rows = DataController::selectExc(
      {"select " + column + " as v from activity_new_table where activity_task_id = ?", {taskId}}, kSaveDatabaseName);
  return rows.empty() ? "<no row>" : rows.front().at("v");
}

inline int storedRows(const std::string& taskId)
{
  return static_cast<int>(
      DataController::selectExc({"select * from activity_new_table where activity_task_id = ?", {taskId}}, kSaveDatabaseName)
          .size());
}

class ActivityTest : public tasktest::TaskTest {
 protected:
  void SetUp() override
  {
    TaskTest::SetUp();
    ActivityManager::dropTables();
    fresh();
  }
  void TearDown() override
  {
    ActivityManager::destroyInstance();
    TaskTest::TearDown();
  }
  // A new instance, as after a relaunch, on the test's clock.
  ActivityManager* fresh()
  {
    ActivityManager::destroyInstance();
    ActivityManager* made = ActivityManager::getInstance();
    made->setConfigs(fixtureActivities(), activitytest::fixtureTasks());
    made->setUtcOffset([this] { return utcOffset; });
    return made;
  }
  static ActivityManager* manager() { return ActivityManager::getInstance(); }
  ActivityNewData* taskOf(const std::string& id)
  {
    for (ActivityNewData* task : manager()->taskList()) {
      if (task->taskId == id) return task;
    }
    return nullptr;
  }

  // The device's UTC offset; the fixture's device keeps UTC.
  long long utcOffset = 0;
};

}  // namespace activitytest
