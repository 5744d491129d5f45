/*
 * Carries ghost runs from kill to settlement, builds the workbench screens and feeds the ghost
 * levels to the monster, floor and difficulty code. A run's end sets a flag on GhostVornManager;
 * coming back settles the run, which returns the game to normal mode, clears the flag and makes
 * new levels. Loading, kills, run ends, arrivals and installation are also passed to
 * GhostRelicWiring, so callers need only this unit for both kinds of run.
 */
#include "app/GhostWiring.h"

#include "app/GhostRelicWiring.h"

#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "ghost/GhostIslandForgingLayer.h"
#include "ghost/GhostIslandSuitRecastLayer.h"
#include "ghost/GhostIslandSuitSetLayer.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostVornManager.h"
#include "ghost/MonsterBoxLayer.h"
#include "hero/NewGameTables.h"
#include "home/HomeManager.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownsRootLayer.h"

#include "cocos2d.h"

#include <string>
#include <utility>
#include <vector>

namespace GhostWiring {
namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 32;
constexpr int kNormalMode = 1;
constexpr float kSettleDelay = 0.5f;

GhostVornManager* ghosts() { return GhostVornManager::getInstance(); }

void settleGhostRun()
{
  ghosts()->giveRewards([](bool granted) {
    // Without a grant the mode, the flag and the levels are left as they are here, so the run can
    // still be settled by a later call.
    if (!granted) return;
    GameController::getInstance()->setChooseVornMode(kNormalMode);
    GhostVornManager* manager = ghosts();
    manager->setGameOverFlag(0);
    manager->createLevels();
  });
}

// An arrival settles only a run that has ended; a crashed run waits for the player's answer.
void settleEndedGhostRun()
{
  if (ghosts()->awaitsRewards()) settleGhostRun();
}

}  // namespace

void load()
{
  GhostVornManager* manager = ghosts();
  (void)manager->loadState(1);
  manager->loadFromDatabase();
  GhostRelicWiring::load();
}

void createTables()
{
  // A failure is only logged, so the caller goes on and cannot tell that the tables are absent.
  if (!ghosts()->createTable()) cocos2d::log("ghost island: the tables were not created");
}

void bossKilled(int monsterId)
{
  // The kill comes without a mode, so the controller's current one decides whether the boss is
  // marked dead. The relic side makes its own mode check and needs no monster id.
  if (GameController::getInstance()->getChooseVornMode() == GhostVornManager::kMode) ghosts()->setBossDead(monsterId);
  GhostRelicWiring::bossKilled();
}

void runEnded(int mode)
{
  if (mode == GhostVornManager::kMode) ghosts()->setGameOverFlag(1);
  GhostRelicWiring::runEnded(mode);
}

void arrivedOnIsland()
{
  // Has to come before the mode test, whose early return would otherwise keep relic runs from
  // being scheduled.
  GhostRelicWiring::arrivedOnIsland();
  if (GameController::getInstance()->getChooseVornMode() != GhostVornManager::kMode) return;
  // Runs once after the delay. Whether the run has ended is asked when the timer fires, not on
  // arrival.
  cocos2d::Director::getInstance()->getScheduler()->schedule([](float) { settleEndedGhostRun(); }, ghosts(), 0, 0, kSettleDelay, false,
                                                           "GhostRunSettlement");
}

// --- The workbench ---

SlideInUILayer* createWorkbenchScreen(NpcScreens::Screen screen)
{
  GhostIslandWorkbenchLayer* made = nullptr;
  switch (screen) {
    case NpcScreens::Screen::Forging: made = GhostIslandForgingLayer::create(); break;
    case NpcScreens::Screen::SuitSet: made = GhostIslandSuitSetLayer::create(); break;
    case NpcScreens::Screen::SuitRecast: made = GhostIslandSuitRecastLayer::create(); break;
    // Other screens have no workbench layer, and the caller gets null for them.
    default: return nullptr;
  }
  // The hero gets the controls back as the screen slides out.
  if (made) {
    made->setHideCallback([] {
      // Looked up when the screen hides rather than when it is made, because the dungeon may be
      // gone by then. With no dungeon layer or no HUD there are no controls to give back, and
      // nothing happens.
      GameLayer* dungeon = GameLayer::getInstance();
      if (GameUiLayer* hud = dungeon ? dungeon->getUiLayer() : nullptr) hud->enableControl();
    });
  }
  return made;
}

void install()
{
  GhostIslandForgingLayer::setResources({[](int id) { return HomeManager::getInstance()->getResourceCount(id); },
                                         [](int id, int amount) { return HomeManager::getInstance()->consumeResource(id, amount); }});
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::GhostManor, [](int, std::function<void(bool)> onClosed) -> cocos2d::Node* {
    return GhostManorLayer::create([onClosed] {
      // The callback may be empty, and calling an empty std::function throws, hence the test.
      if (onClosed) onClosed(false);
    });
  });
  MonsterManager::getInstance()->setGhostDungeonRowsSource([] {
    // Built afresh from the current levels on each request, so levels made after a settlement show
    // up without installing again.
    std::vector<GhostBossRow> rows;
    for (const auto& level : ghosts()->getLevels()) rows.push_back({level->rarity, level->bossId});
    return rows;
  });
  GameControllerFloorState::setGhostRowsReader([] {
    std::vector<std::pair<int, std::string>> rows;
    // The boss id travels as text here: a level 3 entry with boss 120 becomes the pair 3 and
    // "120".
    for (const auto& level : ghosts()->getLevels()) rows.emplace_back(level->level, std::to_string(level->bossId));
    return rows;
  });
  GameLogic::setGhostDifficultySource([](int monsterId) {
    const GhostVornData* level = ghosts()->getLevelByBossId(monsterId);
    // A monster that is not the boss of a current level gets difficulty 1.
    return level ? level->difficulty : 1;
  });
  GameLayer::setMonsterBoxMaker([](MonsterBase* monster) -> cocos2d::Node* { return MonsterBoxLayer::create(monster); });
  TownsRootLayer::setGhostRewards([](int mode, bool recovery) {
    // Recovery settles at once, while a normal return first asks whether the run awaits its
    // rewards. The relic call below is made for other modes too and filters them itself: a
    // recovered ghost run is settled here, then recover() returns at its mode check.
    if (mode == GhostVornManager::kMode) {
      if (recovery) {
        settleGhostRun();
      } else {
        settleEndedGhostRun();
      }
    }
    if (recovery) {
      GhostRelicWiring::recover(mode);
    } else {
      GhostRelicWiring::settle(mode);
    }
  });
  NewGameTables::add(NewGameTables::kVenuesAndIslands, "ghost island", [] {
    // The old tables go first so that the new game starts with empty ones. The reset entry below
    // only drops them and leaves creation to this step.
    GhostVornManager::dropTables();
    createTables();
  });
  GameReset::addDrop(kResetOrder, "ghost island", [] { GhostVornManager::dropTables(); });
  GhostRelicWiring::install();
}

}  // namespace GhostWiring
