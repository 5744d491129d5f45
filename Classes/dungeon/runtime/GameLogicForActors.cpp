/*
 * Gives actors their view of the dungeon by passing each question on to the GameLogic, MapManager
 * and similar singletons. Nothing is cached here: the object has no fields, and each call looks
 * its target up again, so an answer reflects the floor as it stands at that moment. Tiles and cell
 * geometry come from the floor model, while monsters, event objects, treasures and the hero come
 * from the rules object. Actors reach all this through two interfaces, which install() must fill
 * first.
 */
#include "dungeon/runtime/GameLogicForActors.h"

#include "battle/VornBuffManager.h"
#include "data/RandomSource.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/generation/BackRoomBuilder.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/TreasureItem.h"
#include "ui/SoundController.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kBackRoomEntrance = 1;
constexpr int kRevealSound = 101;

GameLogic* logic() { return GameLogic::getInstance(); }
MapManager* model() { return MapManager::getInstance(); }

}  // namespace

bool GameLogicForActors::reloadAllData(int what) { return logic()->reloadAllData(what); }

void GameLogicForActors::leaveDungeon() { logic()->leaveDungeon(); }

void GameLogicForActors::removeMonsterTriggers(MonsterBase* monster) { (void)logic()->removeMonsterTriggers(monster); }

int GameLogicForActors::rollTreasureGoods(int mode, int poolId)
{
  return TreasureItemManager::getInstance()->rollNewGoodsId(mode, poolId, true);
}

cocos2d::Vec2 GameLogicForActors::stepCell(const cocos2d::Vec2& cell, int direction) const { return MapManager::stepCell(cell, direction, 1); }

TileData* GameLogicForActors::tileAt(const cocos2d::Vec2& cell) const { return model()->getTileData(cell); }

// Flattens a tile into a plain value, so the caller needs no knowledge of tile types. A null tile
// gives a default FloorCell. An entrance counts as walkable like ordinary ground, an exit keeps
// its own kind, and any other type is blocked.
FloorCell GameLogicForActors::cellOf(const TileData* tile) const
{
  FloorCell out;
  if (!tile) return out;
  out.cell = tile->getCell();
  out.ground = tile->type == TILE_GROUND || tile->type == TILE_ENTRANCE ? FloorCell::Ground::Walkable
               : tile->type == TILE_EXIT                              ? FloorCell::Ground::Exit
                                                                      : FloorCell::Ground::Blocked;
  out.occupant = tile->occupyType;
  out.triggered = tile->isTriggered;
  out.opensBackRoom = tile->backRoomType == kBackRoomEntrance;
  out.hasRelated = !tile->relatedCoordinates.empty();
  // Read only behind the flag, because front() on an empty list is undefined; callers should check
  // hasRelated before using firstRelated.
  if (out.hasRelated) out.firstRelated = tile->relatedCoordinates.front();
  return out;
}

bool GameLogicForActors::areRelictsTriggered() const { return RuntimeObjectPlacer(*model()).areRelictsTriggered(); }

void GameLogicForActors::applySensitiveSmell()
{
  GameLogic* logic = GameLogic::getInstance();
  if (!logic || !VornBuffManager::getInstance()->getSensitiveSmell()) {
    return;
  }
  (void)logic->getSight().revealBySmell();
  // The layer may be absent; the reveal before this and the sound after it happen regardless.
  if (GameLayer* layer = GameLayer::getInstance()) layer->setMiniMapsBackRoomMarkerVisible(true);
  SoundController::PlaySoundWithType(kRevealSound);
}

bool GameLogicForActors::openBackRoom()
{
  BackRoomBuilder builder(*model(), *RandomSource::getInstance());
  return builder.openBackRoom();
}

int GameLogicForActors::normalizedFloor(int floor) const
{
  const FloorGameState& state = model()->gameState();
  return FloorChecks::getFloorLevel(state.getChooseVornMode(), floor, static_cast<int>(state.getGhostDungeonRows().size()));
}

cocos2d::Vec2 GameLogicForActors::cellCentre(const cocos2d::Vec2& cell) const
{
  return MapManager::getInstance()->cellToPosition(cell);
}

MonsterBase* GameLogicForActors::monsterAt(const cocos2d::Vec2& cell) const { return logic()->getMonsterAtCell(cell); }

bool GameLogicForActors::hasMonsters() const { return !logic()->getMonsterVec().empty(); }

// Finds a monster through an event object lying on the cell. The object's first cell is taken as
// the monster's own: if the object found at (4,4) lists (3,4) first, the monster at (3,4) is
// returned. No object, or one without cells, gives null.
MonsterBase* GameLogicForActors::monsterOfPartAt(const cocos2d::Vec2& cell) const
{
  const EventObject* part = logic()->getEventObjectAtCell(cell);
  return part && !part->getCells().empty() ? logic()->getMonsterAtCell(part->getCells().front()) : nullptr;
}

EventObject* GameLogicForActors::eventObjectAt(const cocos2d::Vec2& cell) const { return logic()->getEventObjectAtCell(cell); }

TreasureItem* GameLogicForActors::treasureAt(const cocos2d::Vec2& cell) const { return logic()->getTreasureAtCell(cell); }

int GameLogicForActors::treasureKind(const TreasureItem* treasure) const { return treasure ? treasure->getObjectId() : 0; }

void GameLogicForActors::openTreasure(TreasureItem* treasure, std::function<void(bool)> onOpened)
{
  // With a null treasure onOpened is not called, so a caller must not wait for it.
  if (treasure) treasure->openIt(onOpened);
}


bool GameLogicForActors::offerDownstairs(std::function<void()> onDescend, std::function<void()> onClose)
{
  return DownstairsChoiceLayer::offer(std::move(onDescend), std::move(onClose));
}

Hero* GameLogicForActors::heldHero() const { return GameLogic::getInstance()->getHero(); }

void GameLogicForActors::install()
{
  // Static, so the pointers handed to both interfaces stay valid after this returns, and a
  // repeated call registers the same object again.
  static GameLogicForActors rules;
  DungeonRun::install(&rules);
  HeroFloor::install(&rules);
}
