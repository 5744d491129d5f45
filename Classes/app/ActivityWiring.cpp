#include "app/ActivityWiring.h"

#include "hero/NewGameTables.h"
#include "quests/ActivityManager.h"
#include "state/GameReset.h"
#include "web/WebRequestController.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kNewGameOrder = 20;
constexpr int kResetOrder = GameReset::kSecondGroup + 23;

}  // namespace

namespace ActivityWiring {

void install()
{
  WebRequestController::getInstance()->setActivityListHandler(
      [](const std::vector<ActivityData>& activities, long long nowTime) {
        ActivityManager::getInstance()->setActivities(activities, nowTime);
      });
  NewGameTables::add(kNewGameOrder, "activity tasks", [] {
    ActivityManager::dropTables();
    ActivityManager::destroyInstance();
    if (!DataController::excSqlVec({ActivityNewData::getCreateTableSql()})) {
      cocos2d::log("activities: the activity task table was not made");
    }
  });
  GameReset::addDrop(kResetOrder, "activity tasks", [] {
    ActivityManager::dropTables();
    ActivityManager::destroyInstance();
  });
}

}  // namespace ActivityWiring
