#include "dungeon/runtime/DungeonNpcInteractions.h"

#include "actors/Hero.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/runtime/GameLogic.h"
#include "actors/ExplorerReward.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "services/AnalyticsManager.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kReturnSound = 103;
constexpr int kExitByItem = 3;
constexpr const char* kReturnQuestionText = "700015";
constexpr const char* kExplorerBagFullText = "1200006";

Hero* playHero() { return GameLogic::getInstance()->getHero(); }

// The return item asks first; a hired explorer whose find needs the full bag warns that it is lost.
void askToReturn(ItemData* item, ItemEffects::AimDone done)
{
  const bool findLost = ExplorerReward::findLostToFullBag();
  // The use holds the item until done is called.
  auto* ask = TipsLayer::createNormal(
      LocalString::getLocalString(findLost ? kExplorerBagFullText : kReturnQuestionText), "",
      [item, done, findLost] {
        AnalyticsManager::getInstance()->exitKind = kExitByItem;
        Hero* hero = playHero();
        // The return spends the item once it has started; one that does not start reports nothing.
        if (hero && hero->backTown(item, findLost)) {
          SoundController::PlaySoundWithType(kReturnSound);
          done(true);
        } else {
          done(std::nullopt);
        }
      },
      [done] { done(false); }, "CENTER");
  if (!ask) {
    done(false);
    return;
  }
  ask->setName("ReturnItemQuestion");
  ask->show();
}

}  // namespace

void DungeonNpcInteractions::install()
{
  static DungeonNpcInteractions handler;
  FloorInteractions::install(Group::People, &handler);
  ItemEffects::installAimed(kReturnItemType,
                            {[](ItemData*) {
                               Hero* hero = playHero();
                               if (!hero || !GameLayer::getInstance()) return std::string("not in the dungeon");
                               return hero->canReturnToTown() ? std::string() : std::string("the hero is busy");
                             },
                             askToReturn});
}

bool DungeonNpcInteractions::triggerNpc(const cocos2d::Vec2& npcCell, int direction)
{
  // Every NPC opens what its node's trigger decides.
  if (FloorNpc* npc = GameLogic::getInstance()->getNpcAtCell(npcCell)) {
    npc->trigger(direction);
    return true;
  }
  return FloorInteractions::triggerNpc(npcCell, direction);
}

bool DungeonNpcInteractions::showGuide(int guideId, const cocos2d::Vec2& worldPoint)
{
  GuideHooks::showNoviceGuide(guideId, worldPoint);
  return true;
}
