#include "app/ActivityWiring.h"

#include "hero/NewGameTables.h"
#include "quests/ActivityManager.h"
#include "state/GameReset.h"
#include "quests/TaskActivityLayer.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "town/TownsShopLayer.h"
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
  TownScreens::setOpener(TownScreen::Activity, [] {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    TaskActivityLayer* panel = hub ? TaskActivityLayer::create() : nullptr;
    if (panel) hub->addChild(panel, TaskActivityLayer::kZOrder);
  });
  TownsShopLayer::Fireworks fireworks;
  fireworks.running = [] { return ActivityManager::getInstance()->getActivityData(kActivityFireworks) != nullptr; };
  fireworks.timeLeft = [] {
    ActivityManager* activities = ActivityManager::getInstance();
    const ActivityData* show = activities->getActivityData(kActivityFireworks);
    const long long now = activities->serverNow();
    if (!show || now >= show->endTime) return std::string();
    return ActivityManager::formatDuration(show->endTime - now);
  };
  fireworks.launch = [] { return ActivityManager::getInstance()->runFireworks(); };
  TownsShopLayer::setFireworks(std::move(fireworks));
  GameReset::addDrop(kResetOrder, "activity tasks", [] {
    ActivityManager::dropTables();
    ActivityManager::destroyInstance();
  });
}

}  // namespace ActivityWiring
