#include "dungeon/runtime/DungeonNpcInteractions.h"

#include "actors/Hero.h"
#include "dungeon/dialogs/ExplorerLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/runtime/FloorShop.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "actors/ExplorerReward.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "services/AnalyticsManager.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "ui/GuideHooks.h"
#include "ui/SlideInUILayer.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kPanelZ = 999;
constexpr int kReturnSound = 103;
constexpr int kExitByItem = 3;
constexpr const char* kReturnQuestionText = "700015";
constexpr const char* kExplorerBagFullText = "1200006";

bool inRange(int id, int from, int to) { return id >= from && id <= to; }

Hero* playHero() { return GameLogic::getInstance()->getHero(); }

// The return item asks first; a hired explorer whose find needs the full bag warns that it is lost.
void askToReturn(ItemData* item, ItemEffects::AimDone done)
{
  const HeroManager* heroes = HeroManager::getInstance();
  const bool findLost = heroes->wasExplorer && heroes->explorerLevel != ExplorerReward::kDiamondKind &&
                        EquipmentManager::getInstance()->isBagFull();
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

ExplorerLayer* DungeonNpcInteractions::openExplorer()
{
  GameLayer* layer = GameLayer::getInstance();
  Hero* hero = playHero();
  if (!layer || !hero) return nullptr;
  ExplorerLayer* panel = ExplorerLayer::create();
  if (!panel) return nullptr;
  hero->pauseForEvent();
  panel->setRemoveOnHide(true);
  panel->setCloseCallback([] {
    GameLayer* dungeon = GameLayer::getInstance();
    if (dungeon) dungeon->moveMaps();
    if (Hero* h = playHero()) h->resumeAfterEvent();
  });
  layer->addChild(panel, kPanelZ);
  return panel;
}

bool DungeonNpcInteractions::triggerNpc(const cocos2d::Vec2& npcCell, int direction)
{
  const TileData* tile = MapManager::getInstance()->getTileData(npcCell);
  GameLayer* layer = GameLayer::getInstance();
  GameUiLayer* ui = layer ? layer->getUiLayer() : nullptr;
  const int id = tile ? tile->objectID : 0;
  if (inRange(id, 8500, 8999)) return openExplorer() != nullptr;
  if (inRange(id, 6001, 6999)) {
    // The shopkeeper: the floor's stock, the hero held until the shop closes.
    Hero* hero = playHero();
    if (hero) hero->pauseForEvent();
    return FloorShop::get().open(id, [] {
      if (Hero* h = playHero()) h->resumeAfterEvent();
    });
  }
  if (ui && inRange(id, 9500, 9599)) {
    ui->resetTouchControls();
    ui->openNpcOptions(GameUiLayer::kBarKeeperPanel, npcCell + cocos2d::Vec2(1, -1), nullptr);
    return true;
  }
  if (ui && inRange(id, 9800, 9899)) {
    ui->resetTouchControls();
    ui->openNpcOptions(GameUiLayer::kForgingPanel, npcCell + cocos2d::Vec2(0, 1), [npcCell](SlideInUILayer* screen) {
      GameLayer* dungeon = GameLayer::getInstance();
      if (!dungeon || !screen) return;
      dungeon->addChild(screen, kPanelZ);
      if (Hero* hero = playHero()) hero->faceDirection(hero->getVec().x <= npcCell.x ? 2 : 3);
      if (GameUiLayer* hud = dungeon->getUiLayer()) hud->disableControl();
    });
    return true;
  }
  // The other NPCs open what their node's trigger decides.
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
