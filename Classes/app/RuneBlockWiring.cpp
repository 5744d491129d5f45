/*
 * Connects the puzzle's two stores, TetrisManager for the blocks and DrawingManager for the
 * drawings, to the bag, the item effects, the new-game tables and the game reset, all through
 * registered callbacks. The stores are always forgotten together, and a new game fills them again
 * through the same load() that other code can call.
 */
#include "app/RuneBlockWiring.h"

#include "bag/BagEquipLayer.h"
#include "hero/NewGameTables.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "runeblocks/DrawingBuffSource.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/TetrisLayer.h"
#include "runeblocks/TetrisManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d.h"

#include <cstdlib>

namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 31;
constexpr int kUseSound = 111;
constexpr const char* kInDungeonText = "5192191";
constexpr const char* kLockedText = "5193323";
constexpr const char* kBagFullText = "5193150";

// A locked puzzle and a full store only say so; in the dungeon the use is refused.
ItemEffects::Refusal refusal(bool needsRoom)
{
  // The first check that fits decides the message: a locked puzzle wins over being in the dungeon,
  // and that wins over a full store. The empty Refusal at the end lets the use go ahead.
  if (!GameController::getInstance()->getUnlockTetris()) return ItemEffects::notice(kLockedText, false);
  if (EquipmentManager::inDungeon()) return ItemEffects::notice(kInDungeonText, true);
  if (needsRoom && TetrisManager::getInstance()->getBagFreeSpace() < 1) return ItemEffects::notice(kBagFullText, false);
  return {};
}

// atoi gives 0 for text that does not begin with a number, so an unreadable value looks the same
// as a missing item.
int rewardValue(const ItemData* item) { return item ? std::atoi(item->getRewardValue().c_str()) : 0; }

void installItemEffects()
{
  ItemEffects::install(TetrisManager::kRuneBlockItemType,
                       {[](ItemData*) { return refusal(true); },
                        [](ItemData* item) {
                          SoundController::PlaySoundWithType(kUseSound);
                          TetrisManager::getInstance()->addRandomTetrisByRare(rewardValue(item));
                        }});
  // Passes false for the room check: a drawing takes no place in the block store, so a full store
  // does not stop its use.
  ItemEffects::install(DrawingManager::kDrawingItemType,
                       {[](ItemData*) { return refusal(false); },
                        [](ItemData* item) {
                          SoundController::PlaySoundWithType(kUseSound);
                          DrawingManager* drawings = DrawingManager::getInstance();
                          const int id = rewardValue(item);
                          // An id without a config ends here, after the sound has played but
                          // before any drawing is changed.
                          if (drawings->getDrawingConfig(id).empty()) return;
                          // A locked drawing's stored row has the empty board and equip flag 0.
                          DrawingData record;
                          record.drawingId = id;
                          record.initConfig(drawings->getDrawingConfig(id));
                          drawings->activateDrawing(&record);
                        }});
}

void forget()
{
  TetrisManager::resetInstance();
  DrawingManager::resetInstance();
}

}  // namespace

namespace RuneBlockWiring {

void load()
{
  TetrisManager::getInstance()->loadData();
  DrawingManager::getInstance()->loadData();
}

void install()
{
  DrawingBuffSource::install();
  BagEquipLayer::setRuneBlockOpener([](std::function<void()> onClosed) {
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    if (!running) return;
    // If there is no running scene or the screen cannot be made, nothing opens and onClosed is not
    // called from here.
    if (TetrisLayer* screen = TetrisLayer::create(std::move(onClosed))) running->addChild(screen, TetrisLayer::kZOrder);
  });
  installItemEffects();
  NewGameTables::add(NewGameTables::kRuneBlocks, "rune blocks and drawings", [] {
    // Forgetting first keeps blocks and drawings of the former game out of the new one.
    forget();
    load();
  });
  GameReset::addDrop(kResetOrder, "rune blocks and drawings", [] {
    // The tables are dropped through the live managers before these are reset. Unlike the new-game
    // step, nothing is loaded again here.
    TetrisManager::getInstance()->dropTables();
    DrawingManager::getInstance()->dropTables();
    forget();
  });
}

}  // namespace RuneBlockWiring
