// A fresh save with the achievement tables made from the bundle table, loaded as the town loads it.
#pragma once

#include "../bag/BagTestSupport.h"

#include "quests/AchievementManager.h"
#include "quests/ShowAchieveView.h"

#include <string>

namespace achievetest {

constexpr int kTownLocation = 3;
constexpr int kDungeonLocation = 2;

class AchievementTest : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    game()->setLocation(kTownLocation);
    AchievementManager::destroyInstance();
    achievements()->dropTables();
    ASSERT_TRUE(achievements()->initDatabase());
    achievements()->setUseTempTable(false);
    achievements()->setReadFromDatabase(true);
    achievements()->reloadData(false);
  }
  void TearDown() override { AchievementManager::destroyInstance(); }

  static AchievementManager* achievements() { return AchievementManager::getInstance(); }
  static int value(int id)
  {
    const AchieveEntity* e = achievements()->findAchievement(id);
    return e ? e->curValue : -1;
  }
  // The stored value of an id in the main table or its "_temp" copy; -1 without the row.
  static int storedValue(int id, bool temp)
  {
    const std::string text = query("select _achieveCurValue from " + AchievementManager::tableName(temp) +
                                   " where _achieveId = " + std::to_string(id));
    return text.empty() ? -1 : std::atoi(text.c_str());
  }
  static void setGoal(int id, int goal)
  {
    ASSERT_TRUE(DataController::excSqlVec({{"update table_Achievement set _achieveGoal = ? where _achieveId = ?", {goal, id}},
                                           {"update table_Achievement_temp set _achieveGoal = ? where _achieveId = ?", {goal, id}}}));
  }
  static int queued() { return static_cast<int>(achievements()->popupQueue().size()); }
};

}  // namespace achievetest
