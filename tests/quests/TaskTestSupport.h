// A small task table, the server time and the bag fixture the task tests share.
#pragma once

#include "../bag/BagTestSupport.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "quests/NewTaskManager.h"

#include <ctime>

namespace tasktest {

// The defaulted arguments are positional, so a caller that needs a late one must spell out those
// before it. The window is a pair of difficulty,floor bounds: "1,1;4,100" runs from difficulty 1
// floor 1 to difficulty 4 floor 100.
inline cocos2d::Value task(int type, int quality, int target, int quantity, const std::string& rewards,
                           const std::string& window = "1,1;4,100", int rate = 10, const std::string& predecessor = "0",
                           int mode = 0, const std::string& targetId = "0")
{
  return cocos2d::Value(cocos2d::ValueMap{
      {"type", cocos2d::Value(type)},          {"quality", cocos2d::Value(quality)},
      {"taskTarget", cocos2d::Value(target)},  {"quantity", cocos2d::Value(quantity)},
      {"des", cocos2d::Value("5214104")},      {"Rewards", cocos2d::Value(rewards)},
      {"targetID", cocos2d::Value(targetId)},  {"taskMode", cocos2d::Value(mode)},
      {"layerLimit", cocos2d::Value(window)},  {"predecessorID", cocos2d::Value(predecessor)},
      {"rate", cocos2d::Value(rate)}});
}

// Main 1002 (difficulty 1 floors 1-50) and 1010, branch 3001 and its successor 3002, daily 2001
// (rate 10), 2002 (rate 0), 2003 (rate 30, quality 3), weekly 4001 and 4002 (quality 3).
inline cocos2d::ValueMap fixtureTasks()
{
  // The map key is the task's only id, since the row itself carries none; 3002 names its
  // predecessor by the key "3001".
  return {{"1002", task(1, 1, 4, 2, "93001,40", "1,1;1,50")},
          {"1010", task(1, 2, 4, 3, "93001,50")},
          {"3001", task(2, 1, 4, 1, "93001,10")},
          {"3002", task(2, 1, 4, 1, "93001,20", "1,1;4,100", 0, "3001")},
          {"2001", task(3, 1, 4, 3, "93001,5;90001,2", "1,1;4,100", 10)},
          {"2002", task(3, 2, 4, 3, "93001,6", "1,1;4,100", 0)},
          {"2003", task(3, 3, 4, 3, "93002,7", "1,1;4,100", 30)},
          {"4001", task(4, 1, 4, 5, "93001,8", "1,1;4,100", 10)},
          {"4002", task(4, 3, 4, 5, "93002,9", "1,1;4,100", 10)}};
}

// Reads its arguments as UTC through timegm, so results do not shift with the machine's time zone:
// utc(1970, 1, 2, 0, 0, 0) is 86400.
inline long long utc(int year, int month, int day, int hour, int minute, int second)
{
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<long long>(timegm(&tm));
}

// A column of the stored task row; "<no row>" before the first save.
inline std::string stored(const std::string& column)
{
  // The argument is pasted into the statement, so an SQL expression works too; the alias v keeps
  // the lookup key the same for either.
  const auto rows = DataController::selectExc({"select " + column + " as v from table_new_task where id = 1", {}}, kSaveDatabaseName);
  return rows.empty() ? "<no row>" : rows.front().at("v");
}

class TaskTest : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    cocos2d::UserDefault::getInstance()->deleteValueForKey("KEY_NETWORK_TIME_NEW");
    NewTaskManager::getInstance()->dropTable();
    MultifunctionControlManager::getInstance()->reset();
    tasks()->setTaskConfig(fixtureTasks());
    // Both counts are below what the fixture offers: three daily tasks against 2, two weekly ones
    // against 1.
    tasks()->dailyTaskCount = 2;
    tasks()->weekTaskCount = 1;
    // A failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(tasks()->createTable());
    game()->setUnlockDifficulty(1, 1);
    game()->setMaxFloor(1, 1, 1);
  }
  void TearDown() override
  {
    NewTaskManager::clear();
    MultifunctionControlManager::getInstance()->reset();
  }
  static NewTaskManager* tasks() { return NewTaskManager::getInstance(); }
  // Returns the pointer the list holds, not a copy, or null when that type's list lacks the id.
  static NewTaskData* find(int type, const std::string& id)
  {
    for (NewTaskData* task : tasks()->listOf(type)) {
      if (task->taskID == id) return task;
    }
    return nullptr;
  }
  // Counts only events dispatched while the action runs; one dispatched in a later frame is
  // missed.
  int countEvents(const char* name, const std::function<void()>& action)
  {
    int count = 0;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        name, [&count](cocos2d::EventCustom*) { ++count; });
    action();
    // The listener refers to the local count, so it must be gone before this function returns.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    return count;
  }
};

}  // namespace tasktest
