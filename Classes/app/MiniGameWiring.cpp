/*
 * Connects the mini-game screens to the places that open them and to the quest, achievement and
 * analytics counters. install registers plain functions and capture-free lambdas, so nothing here
 * holds a screen alive; each screen is created when its opener is called. The screens report
 * progress through hooks filled in here. The spinner and daily lamp tables are also registered for
 * dropping on a reset and for building in a new game.
 */
#include "app/MiniGameWiring.h"

#include "data/SignDataManage.h"
#include "dungeon/events/PlotStepHost.h"
#include "minigames/FlipPokerGameLayer.h"
#include "minigames/GoldenTouchLayer.h"
#include "minigames/JigsawPuzzleGameLayer.h"
#include "minigames/MiniGameKit.h"
#include "minigames/SpinnerGameLayer.h"
#include "minigames/SpinnerLayer.h"
#include "modes/AdventureLicenseManager.h"
#include "quests/AchievementManager.h"
#include "quests/NewTaskManager.h"
#include "services/EventAnalytics.h"
#include "hero/NewGameTables.h"
#include "shop/IapShopLayer.h"
#include "state/GameReset.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"

#include "cocos2d.h"

namespace MiniGameWiring {
namespace {

constexpr int kFlipCards = 6;
constexpr int kWheel = 7;
constexpr int kJigsaw = 8;
constexpr int kGoldenTouchAction = 10;
constexpr int kSpinnerPurchaseCode = 4;
constexpr int kShopZ = 1000;
constexpr int kResetOrder = GameReset::kSecondGroup + 32;

// Returns true only when a game was created and added to the running scene. No scene, a type other
// than 6, 7 or 8, or a failed create gives false and leaves the scene unchanged.
bool openEventGame(int refreshType)
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return false;
  cocos2d::Node* game = nullptr;
  switch (refreshType) {
    case kFlipCards: game = FlipPokerGameLayer::create(); break;
    case kWheel: game = SpinnerGameLayer::create(); break;
    case kJigsaw: game = JigsawPuzzleGameLayer::create(); break;
    default: break;
  }
  if (!game) return false;
  scene->addChild(game, minigame::kScreenZ);
  return true;
}

// Returns the layer without a parent, so placing it on screen is up to the caller, unlike the two
// openers around it.
cocos2d::Node* openGoldenTouch(int, std::function<void(bool)>)
{
  GoldenTouchLayer::Hooks hooks;
  hooks.goldPointMade = [] {
    NewTaskManager::getInstance()->handleTaskEvent(NewTaskManager::kGoldenTouch, nullptr, nullptr);
  };
  hooks.touchStarted = [] { logUserAction(kGoldenTouchAction); };
  return GoldenTouchLayer::create(std::move(hooks));
}

void openSpinner()
{
  // The spinner hangs on the town layer instead of the running scene, so outside the town this
  // does nothing.
  TownsRootLayer* town = TownsRootLayer::getInstance();
  if (!town) return;
  SpinnerLayer::Hooks hooks;
  // Two separate moments are counted: this hook feeds the achievement, while spun feeds the
  // license task and the daily task. Moving a counter between them changes when it is credited.
  hooks.spinning = [] { AchievementManager::getInstance()->countAchievementGroup223(); };
  hooks.spun = [] {
    AdventureLicenseManager::getInstance()->addTaskProgress(AdventureLicenseManager::kTaskSpinner, 1, {});
    NewTaskManager::getInstance()->handleTaskEvent(NewTaskManager::kSpinnerReward, nullptr, nullptr);
  };
  hooks.userAction = [](int code) { logUserAction(code); };
  hooks.diamondSpinBought = [](int diamonds) { logPropBuy(kSpinnerPurchaseCode, 1, diamonds); };
  hooks.openPurchaseShop = [] {
    // The scene is looked up when the shop is asked for, not when the spinner opens. With no scene
    // the shop is not even created, so no unattached layer is left over.
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (IapShopLayer* shop = scene ? IapShopLayer::create() : nullptr) scene->addChild(shop, kShopZ);
  };
  if (SpinnerLayer* spinner = SpinnerLayer::create(std::move(hooks))) town->addChild(spinner, minigame::kScreenZ);
}

}  // namespace

// Builds the table outside the new-game path, which has its own registration in install. The
// result is deliberately discarded.
void setUpTables()
{
  (void)SpinnerLayer::createTable();
}

void install()
{
  TownScreens::setOpener(TownScreen::BingoSpinner, openSpinner);
  // Each table is registered twice, once to drop it and once to build it. A table added here needs
  // both halves, or a reset and a new game would treat it differently. Both drops share one order
  // value, so neither should rely on the other having run.
  GameReset::addDrop(kResetOrder, "camp spinner", [] { SpinnerLayer::dropTable(); });
  NewGameTables::add(NewGameTables::kCampSpinner, "camp spinner", [] { (void)SpinnerLayer::createTable(); });
  GameReset::addDrop(kResetOrder, "daily lamp", [] { SignDataManage::getInstance()->dropTable(); });
  NewGameTables::add(NewGameTables::kDailyLamp, "daily lamp", [] { SignDataManage::getInstance()->initTable(); });
  PlotStepHost::setMiniGameOpener(openEventGame);
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::GoldenTouch, openGoldenTouch);
}

}  // namespace MiniGameWiring
