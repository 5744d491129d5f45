/*
 * Connects the smith, smelting, analysis, task, card and warehouse screens to the places that open
 * them, and a strengthen to the achievements and tasks. Some callbacks only create a node and
 * return it to the caller, which has to place it; the task, card and warehouse ones add their
 * layer to the running scene themselves. That is why these three test for a scene first.
 */
#include "app/SmithyWiring.h"

#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardRootLayer.h"
#include "quests/AchievementManager.h"
#include "quests/NewTaskManager.h"
#include "town/CampEquipAnalyzeLayer.h"
#include "town/CampEquipSmeltingLayer.h"
#include "town/CampSmithLayer.h"
#include "town/EventLayer.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownsRootLayer.h"
#include "town/TownsSmithyLayer.h"
#include "town/TownsWarehouseLayer.h"
#include "town/WareHouseLayer.h"

#include "cocos2d.h"

namespace SmithyWiring {
namespace {

constexpr int kStrengthenTaskEvent = 3;
constexpr int kScreenZ = 999;
constexpr float kZoomSeconds = 0.3f;
// The comparison is strict: reaching level 14 does not count, reaching 15 does.
constexpr int kTopStrengthenCount = 14;  // a strengthen above it also counts the top-level achievements

// Opens the event dialog for a task rather than for a map cell, hence the zero position. Without a
// layer or a running scene nothing is shown, and no close callback follows.
void openTask(int taskId)
{
  EventLayer* layer = EventLayer::create(cocos2d::Vec2::ZERO, taskId);
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!layer || !scene) return;
  scene->addChild(layer, kScreenZ);
  layer->setRemoveOnHide(true);
  layer->setCloseCallback([] {
    // The town root is fetched when the dialog closes, since it may have gone in the meantime.
    if (TownsRootLayer* root = TownsRootLayer::getInstance()) root->zoomOutBuilding(kZoomSeconds);
  });
}

}  // namespace

void install()
{
  CampSmithLayer::setHooks({[](int newLevel) {
    // The group is updated with the new level after each strengthen, and the task event is sent
    // each time as well; only the extra count depends on the level.
    AchievementManager::getInstance()->updateAchievementGroup218(newLevel);
    if (newLevel > kTopStrengthenCount) AchievementManager::getInstance()->countAchievementGroup218005();
    NewTaskManager::getInstance()->handleTaskEvent(kStrengthenTaskEvent, nullptr, nullptr);
  }});
  // The dungeon smith's menu: its first entry reforms, its second strengthens.
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::CampSmithSmelt,
                             [](int, std::function<void(bool)>) -> cocos2d::Node* { return CampSmithLayer::create(SMITH_REFORM); });
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::CampSmithDecompose, [](int, std::function<void(bool)>) -> cocos2d::Node* {
    return CampSmithLayer::create(SMITH_STRENGTHEN);
  });
  TownsSmithyLayer::Screens screens;
  // The cast checks nothing, so the caller must pass the number of an existing SmithType.
  screens.smith = [](int type) -> cocos2d::Node* { return CampSmithLayer::create(static_cast<SmithType>(type)); };
  screens.smelting = []() -> cocos2d::Node* { return CampEquipSmeltingLayer::create(); };
  screens.analysis = []() -> cocos2d::Node* { return CampEquipAnalyzeLayer::create(); };
  screens.task = openTask;
  // Without a task the area opens the card book, and only once the cards are unlocked.
  screens.cards = [] {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    // Tested before the book is created, so locked cards cost no layer.
    if (!scene || !MonsterCardManager::getInstance()->isUnlockCard()) return;
    if (MonsterCardRootLayer* cards = MonsterCardRootLayer::create()) scene->addChild(cards, kScreenZ);
  };
  TownsSmithyLayer::setScreens(std::move(screens));
  TownsBuildingLayer::setMaker(TownsBuildingLayer::Kind::Smithy, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsSmithyLayer::create(std::move(onClick));
  });
  TownsWarehouseLayer::setPanelOpener([](TownsWarehouseLayer::CloseCallback onClose) {
    WareHouseLayer* panel = WareHouseLayer::create();
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!panel || !scene) {
      // When no panel can be shown, the close callback runs at once, so a caller waiting for it is
      // not left hanging. Otherwise the panel receives it.
      if (onClose) onClose();
      return;
    }
    panel->setRemoveOnHide(true);
    panel->setCloseCallback(onClose);
    scene->addChild(panel, kScreenZ);
  });
}

}  // namespace SmithyWiring
