/*
 * Takes a relic run from its boss kill to its settlement and registers the ruins' screen and save
 * tables. A kill and a run's end are noted on GhostRelicManager; settle() then pays out only once
 * the end is noted, while recover() skips that test. Both go through giveRewards(), which does the
 * mode checks.
 */
#include "app/GhostRelicWiring.h"

#include "ghost/GhostRelicLayer.h"
#include "ghost/GhostRelicManager.h"
#include "hero/NewGameTables.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "town/NpcTriggerScreens.h"

#include "cocos2d.h"

namespace GhostRelicWiring {
namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 32;
constexpr float kSettleDelay = 0.5f;

GhostRelicManager* relics() { return GhostRelicManager::getInstance(); }

}  // namespace

void load() { relics()->initData(); }

void bossKilled()
{
  GameController* game = GameController::getInstance();
  if (game->getChooseVornMode() == GhostRelicManager::kMode) game->setIsKillBoss(true);
}

void runEnded(int mode)
{
  if (mode == GhostRelicManager::kMode) relics()->setGameOverFlag(1);
}

namespace {

void giveRewards(int mode)
{
  // Callers pass on modes unfiltered, so this is where other runs drop out. Both the given mode
  // and the controller's current one must be the relic mode: a relic mode passed in after the
  // controller has moved to another one settles nothing.
  if (mode != GhostRelicManager::kMode || GameController::getInstance()->getChooseVornMode() != GhostRelicManager::kMode) return;
  relics()->giveRewards([](bool pieces) { cocos2d::log("relic ruins: the run was settled%s", pieces ? " with pieces" : ""); });
}

}  // namespace

void settle(int mode)
{
  // Only a run that has ended waits for its settlement.
  if (relics()->gameOver == 0) return;
  giveRewards(mode);
}

void recover(int mode) { giveRewards(mode); }

void arrivedOnIsland()
{
  if (GameController::getInstance()->getChooseVornMode() != GhostRelicManager::kMode) return;
  // Interval 0 and repeat 0 make this fire once, half a second after arrival. giveRewards() reads
  // the controller's mode again then, so a mode change during the wait cancels the settlement.
  cocos2d::Director::getInstance()->getScheduler()->schedule([](float) { settle(GhostRelicManager::kMode); }, relics(), 0, 0,
                                                           kSettleDelay, false, "RelicRunSettlement");
}

void install()
{
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::GhostRelic, [](int, std::function<void(bool)> onClosed) -> cocos2d::Node* {
    return GhostRelicLayer::create([onClosed] {
      if (onClosed) onClosed(false);
    });
  });
  NewGameTables::add(NewGameTables::kVenuesAndIslands, "relic ruins", [] {
    // Dropped before initData(), so a new game does not load the previous game's relics.
    GhostRelicManager::dropTables();
    relics()->initData();
  });
  GameReset::addDrop(kResetOrder, "relic ruins", [] { GhostRelicManager::dropTables(); });
}

}  // namespace GhostRelicWiring
