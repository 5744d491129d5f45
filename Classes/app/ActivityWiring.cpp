/*
 * Connects the activity manager to the rest of the game through callbacks: incoming activity lists
 * and used goods flow into it, and the town, the shop and the screen openers ask it what to show.
 * The callbacks capture nothing and look the manager up when they run, because the new-game and
 * reset steps destroy its instance and a stored pointer would dangle. The street's fireworks
 * opener is not set by install; it is written into the struct the caller passes to
 * addStreetScreens.
 */
#include "app/ActivityWiring.h"

#include "hero/NewGameTables.h"
#include "items/GoodsData.h"
#include "quests/ActivityManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "quests/FireworksActivityLayer.h"
#include "quests/SigninActivityLayer.h"
#include "quests/TaskActivityLayer.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "town/TownsShopLayer.h"
#include "web/WebRequestController.h"

#include "data/DataController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Scene.h"

namespace {

// Counted from the same base as the collection (+31) and chance (+33) drops.
constexpr int kResetOrder = GameReset::kSecondGroup + 23;

}  // namespace

namespace ActivityWiring {

void reportGoodsUsage()
{
  GoodsData::setUsageReporter([](int goodsId, int amount) {
    ActivityManager::getInstance()->addActivityProgress(ActivityManager::kSpendKind, goodsId, amount);
  });
}

void install()
{
  reportGoodsUsage();
  // The list is stored before the town is told, so the town's node is signed against the new
  // activities. With no town on screen only the list changes.
  WebRequestController::getInstance()->setActivityListHandler(
      [](const std::vector<ActivityData>& activities, long long nowTime) {
        ActivityManager::getInstance()->setActivities(activities, nowTime);
        if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->signActivityNode();
      });
  TownsRootLayer::SignInSource signIn;
  signIn.listed = [] { return ActivityManager::getInstance()->getActivityData(kActivitySignIn) != nullptr; };
  signIn.claimable = [] { return ActivityManager::getInstance()->hasUnsignedDay(); };
  TownsRootLayer::setSignInSource(std::move(signIn));
  TownScreens::setOpener(TownScreen::SignIn, [] {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    // Without a running scene the layer is not even created, so nothing is left without a parent.
    SigninActivityLayer* screen = scene ? SigninActivityLayer::create() : nullptr;
    if (screen) scene->addChild(screen, SigninActivityLayer::kZOrder);
  });
  NewGameTables::add(NewGameTables::kActivityTasks, "activity tasks", [] {
    // The old table and the instance with its progress in memory both go before the table is made
    // again. If making it fails, the step only logs and the new game goes on.
    ActivityManager::dropTables();
    ActivityManager::destroyInstance();
    if (!DataController::excSqlVec({ActivityNewData::getCreateTableSql()})) {
      cocos2d::log("activities: the activity task table was not made");
    }
  });
  // The town's column lists the task activity while it runs.
  TownsRootLayer::setActivityEntry({[] { return ActivityManager::getInstance()->getOpenActivity(kActivityTasks) != nullptr; },
                                    [] { return ActivityManager::getInstance()->hasReceivableTask(kActivityTasks); }});
  TownScreens::setOpener(TownScreen::Activity, [] {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    TaskActivityLayer* panel = scene ? TaskActivityLayer::create() : nullptr;
    if (panel) scene->addChild(panel, TaskActivityLayer::kZOrder);
  });
  TownsShopLayer::Fireworks fireworks;
  fireworks.running = [] { return ActivityManager::getInstance()->getActivityData(kActivityFireworks) != nullptr; };
  // Gives an empty text when the activity is not listed or has ended, and the end moment itself
  // counts as ended. With endTime 1000, a network time of 940 formats 60, while 1000 gives the
  // empty text. Network time is used, not the device clock.
  fireworks.timeLeft = [] {
    ActivityManager* activities = ActivityManager::getInstance();
    const ActivityData* show = activities->getActivityData(kActivityFireworks);
    const long long now = DataController::getNetworkTime();
    if (!show || now >= show->endTime) return std::string();
    return GameController::formatDuration(show->endTime - now);
  };
  fireworks.launch = [] { return ActivityManager::getInstance()->runFireworks(); };
  fireworks.taskReceivable = [] { return ActivityManager::getInstance()->anyTaskReceivable(kActivityFireworks); };
  TownsShopLayer::setFireworks(std::move(fireworks));

  // Unlike the new-game step, the reset only drops: the table is not made again here.
  GameReset::addDrop(kResetOrder, "activity tasks", [] {
    ActivityManager::dropTables();
    ActivityManager::destroyInstance();
  });
}

void addStreetScreens(TownsShopLayer::Screens& street)
{
  street.fireworks = [] {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    FireworksActivityLayer* screen = scene ? FireworksActivityLayer::create() : nullptr;
    if (screen) scene->addChild(screen, FireworksActivityLayer::kZOrder);
  };
}

}  // namespace ActivityWiring
