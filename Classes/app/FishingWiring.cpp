/*
 * Connects fishing to the town, the activities and the achievements. install hands FishManager,
 * TownScreens, NpcTriggerScreens and TownsRootLayer callbacks that create the screens or look up
 * the festival at the moment they are called, so no screen is opened during install itself.
 */
#include "app/FishingWiring.h"

#include "fishing/FishFarmingLakeLayer.h"
#include "fishing/FishManager.h"
#include "fishing/FishPondLayer.h"
#include "quests/AchievementManager.h"
#include "quests/ActivityManager.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "web/ActivityData.h"

namespace FishingWiring {
namespace {

constexpr int kScreenZ = 999;

void openTownPond()
{
  TownsRootLayer* town = TownsRootLayer::getInstance();
  // Without a town there is no parent for the screen, so none is created; a failed create adds
  // nothing either.
  if (FishPondLayer* screen = town ? FishPondLayer::create(nullptr) : nullptr) town->addChild(screen, kScreenZ);
}

}  // namespace

void install()
{
  FishManager* fish = FishManager::getInstance();
  fish->setFestivalSource([]() -> const ActivityData* { return ActivityManager::getInstance()->getActivityData(ActivityData::kFishing); });
  fish->setCatchAchievement([] { AchievementManager::getInstance()->countAchievementGroup227(); });
  TownScreens::setOpener(TownScreen::Fishing, openTownPond);
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::FishPond, [](int, std::function<void(bool)> onClosed) -> cocos2d::Node* {
    return FishPondLayer::create([onClosed] {
      // The pond's close callback carries no result, so the NPC side is told false; an empty
      // callback is skipped.
      if (onClosed) onClosed(false);
    });
  });
  TownsRootLayer::setFishPondSource({[]() -> cocos2d::Node* { return FishFarmingLakeLayer::create(); }, [] {
                                       FishManager* manager = FishManager::getInstance();
                                       // The count is refreshed before it is compared. One below
                                       // kDailyCatches already gives false.
                                       manager->refreshFishNumber();
                                       return manager->remainingFishNumber >= FishManager::kDailyCatches;
                                     },
                                     [] {
                                       const ActivityData* festival =
                                           ActivityManager::getInstance()->getActivityData(ActivityData::kFishing);
                                       return festival && festival->isOpen;
                                     },
                                     [](cocos2d::Node* lake) {
                                       // The cast ignores null and a node of another type.
                                       if (auto* shown = dynamic_cast<FishFarmingLakeLayer*>(lake)) shown->startFishShow();
                                     }});
}

}  // namespace FishingWiring
