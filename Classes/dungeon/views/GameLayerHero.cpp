// The dungeon screen's side of the hero: its steps from the touch control, the map following it,
// and what the fighting actors ask of the floor.
#include "dungeon/views/GameLayer.h"
#include "ui/BlackTextLayer.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BattleLayer.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/events/PlayFloorPlacer.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/dialogs/GameReviveLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/ScaleTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerKeyboard.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/LayerColor.h"

USING_NS_CC;

namespace {

constexpr int kTriggerPulseTag = 4201;

// The hero is looked up anew on each call and may be null, so each caller tests the result before
// using it.
Hero* playHero() { return GameLogic::getInstance()->getHero(); }

}  // namespace

// A repeated call keeps the layer already made, so its state survives and no second one is added
// on top.
void GameLayer::initUiLayer()
{
  if (_uiLayer) {
    return;
  }
  _uiLayer = GameUiLayer::create(this);
  _uiLayer->setName("GameUiLayer");
  _uiLayer->setPosition(Vec2::ZERO);
  addChild(_uiLayer, kUiZ);
}

// Gives back what the hero's tryStep answers. With no floor hero, or while _switching is set, the
// step is dropped rather than queued and the answer is 0.
int GameLayer::moveHero(int direction, int operationType)
{
  Hero* hero = playHero();
  if (!hero || _switching) {
    return 0;
  }
  return hero->tryStep(direction, operationType);
}

void GameLayer::stopHero()
{
  if (Hero* hero = playHero()) {
    hero->stopMoving();
  }
}

void GameLayer::focusOnCell(const Vec2& cell, const Vec2& offset)
{
  if (!playHero() || !_mapLayer) {
    return;
  }
  // An earlier scroll still running would go on moving the layer towards its own target, so it is
  // stopped first. This ends every action on the map layer, not scrolls alone.
  _mapLayer->stopAllActions();
  // The offset is taken away from the centering position: a centering position of (100, 50) with
  // an offset of (20, 0) scrolls the map to (80, 50).
  const Vec2 target = MapManager::getInstance()->getCenteringOffset(cell) - offset;
  _mapLayer->runAction(MoveTo::create(scrollTime(), target));
}

namespace {

// Built on first use and shared by all screens, so a maker may be set before any screen exists and
// stays when one goes.
GameLayer::MonsterBoxMaker& monsterBoxMaker()
{
  static GameLayer::MonsterBoxMaker maker;
  return maker;
}

}  // namespace

void GameLayer::setMonsterBoxMaker(MonsterBoxMaker maker) { monsterBoxMaker() = std::move(maker); }

// Needs a maker set through setMonsterBoxMaker; without one, or without a monster, a box already
// open stays as it is. Past that check the old box goes first, so a maker that gives nothing
// leaves no box at all.
void GameLayer::showMonsterBoxLayerWithMonster(MonsterBase* monster)
{
  if (!monster || !monsterBoxMaker()) {
    return;
  }
  removeMonsterBoxLayer();
  if (Node* box = monsterBoxMaker()(monster)) {
    box->setName(kMonsterBoxName);
    addChild(box, kMonsterBoxZ);
    // A key closes the box; the key is the box's alone, so the back key asks nothing more.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event* event) {
      removeMonsterBoxLayer();
      if (event) event->stopPropagation();
    };
    // Scene graph priority ties the listener to the box, so it goes with the box and
    // removeMonsterBoxLayer has nothing to unregister.
    box->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, box);
  } else {
    log("dungeon: the monster box of monster %d not found", monster->monsterId);
  }
}

void GameLayer::removeMonsterBoxLayer()
{
  if (Node* box = getChildByName(kMonsterBoxName)) {
    box->removeFromParent();
  }
}

// --- FightScene ---

bool GameLayer::isDungeonPlayed() const
{
  // A screen replaced by a newer one fails the first test, and one on its way out fails the second
  // even while it is still the current instance.
  return s_instance == this && !_leaving;
}

// Without a camera layer there is no boss introduction to wait for, so the fight is not held.
bool GameLayer::isFightHeld() const { return _cameraLayer && _cameraLayer->isIntroducingBoss(); }

void GameLayer::showBattleLayer(MonsterBase* monster) { BattleLayer::showFor(this, monster); }

void GameLayer::removeBattleLayer() { BattleLayer::removeShown(); }

// The follow-up is not lost when there is no camera: it then runs at once, before this call
// returns. Callers must therefore be ready for it to come either immediately or later.
void GameLayer::shakeScreen(int direction, float amplitude, std::function<void()> then)
{
  if (!_cameraLayer) {
    if (then) then();
    return;
  }
  _cameraLayer->shakeScreen(direction, amplitude, then ? CallFunc::create(std::move(then)) : nullptr);
}

// The closing callback also runs when the text layer cannot be made, so a caller that waits for it
// goes on. It is copied into the layer's callback, not moved, because the last branch still needs
// it.
void GameLayer::showStoryText(const std::string& first, const std::string& second, float seconds, std::function<void()> closed)
{
  constexpr int kStoryZ = 1000;
  BlackTextLayer* text = BlackTextLayer::create(
      [closed](bool) {
        if (closed) closed();
      },
      first, second, true, true, seconds);
  if (text) {
    addChild(text, kStoryZ);
  } else if (closed) {
    closed();
  }
}

// An open dialog is recognised by its node name, which keeps a second one from being stacked over
// it. A screen being left opens none.
void GameLayer::showReviveLayer(MonsterBase* killer)
{
  if (_leaving || getChildByName("GameReviveLayer")) {
    return;
  }
  if (GameReviveLayer* dialog = GameReviveLayer::create(killer)) {
    addChild(dialog, kReviveZ);
  }
}

// A positive award picks that event treasure, so 12 makes event item 12; 0 or less makes the
// ordinary drop for the mode, difficulty, floor, monster and grade. The monster must still hang on
// its parent, as the item is put there. True means that an item was made, even if it is removed
// again below.
bool GameLayer::dropTreasure(MonsterBase* monster, int award)
{
  if (!monster || !monster->getParent()) {
    return false;
  }
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  TreasureItem* item = nullptr;
  if (award > 0) {
    item = treasures->createEventTreasureItem(award);
    if (item) item->setSourceType(TreasureItem::kMonsterEventSource);
  } else {
    item = treasures->createMonsterTreasureItem(mode, game->getChooseDifficulty(mode), game->getCurrentFloor(), monster->monsterId,
                                                monster->grade);
  }
  if (!item) {
    return false;
  }
  item->setName("MonsterDrop");
  // The item joins the monster's own parent, so the monster's position and drawing order carry
  // over without conversion.
  item->setPosition(monster->getPosition());
  monster->getParent()->addChild(item, monster->getLocalZOrder());
  item->openIt(nullptr);
  // A drop that paid nothing and holds nothing has no more to show.
  if (!item->getFlyIcon() && !item->hasPendingGoods()) {
    item->removeFromParent();
  }
  return true;
}

// The fields are copied out of the tile, so the answer stays valid if the tile changes afterwards.
// A cell without a tile gives a default record.
FightScene::KilledTile GameLayer::killedTile(const Vec2& cell) const
{
  KilledTile killed;
  if (const TileData* tile = MapManager::getInstance()->getTileData(cell)) {
    killed.needBack = tile->needBack;
    killed.placedMonster = tile->isEventMonster;
    killed.npcObject = tile->transmitNPCObject;
    killed.eventObject = tile->transmitEventObject;
  }
  return killed;
}

bool GameLayer::armKilledMonsterRemoval() { return PlayFloorPlacer::armKilledMonsterDelay(); }

// The delay is armed before the object is placed, and a failed placing is logged without undoing
// it. leaveEventObject keeps the same order.
void GameLayer::leaveNpcObject(const Vec2& cell, int objectId)
{
  PlayFloorPlacer::armKilledMonsterDelay();
  if (!PlayFloorPlacer::placer().makeEventMonsterTransmitNPCObject(cell, objectId)) {
    log("dungeon: the killed monster's object %d was not placed", objectId);
  }
}

void GameLayer::leaveEventObject(const Vec2& cell, int eventId)
{
  PlayFloorPlacer::armKilledMonsterDelay();
  if (!PlayFloorPlacer::placer().makeEventMonsterTransmitEventObject(cell, eventId)) {
    log("dungeon: the killed monster's event %d was not placed", eventId);
  }
}

void GameLayer::placeRelic(const Vec2& cell, const std::string& record)
{
  // The cover is asked for before the placing is tried, so it comes even when the relic cannot be
  // placed.
  VornEventManager::getInstance()->showCommonCoverLoopOne(cell);
  if (!PlayFloorPlacer::placer().makeRelict(cell, record)) log("dungeon: the relic %s was not placed", record.c_str());
}

Vec2 GameLayer::cellStandPosition(const Vec2& cell) const
{
  return MapManager::getInstance()->cellToPosition(cell);
}

void GameLayer::heroTookCell(const Vec2& cell)
{
  GameLogic::getInstance()->updateHeroCell(cell);
  // Every cell the hero stands on is saved at once: a run ended unexpectedly resumes there.
  if (!MapManager::getInstance()->saveHeroCoordData(cell)) {
    log("dungeon: the hero's cell was not saved");
  }
}

// Unlike heroTookCell this saves nothing: the saved cell stays the earlier one until the hero
// takes or steps back to a cell.
void GameLayer::heroEnteredCell(const Vec2& cell) { GameLogic::getInstance()->updateHeroCell(cell); }

bool GameLayer::hasTile(const Vec2& cell) const
{
  return MapManager::getInstance()->getTileData(cell) != nullptr;
}

// Hands out the records, not their nodes; nodes without a record are left out. triggerNode finds
// the node again from the cell and the record.
std::vector<TriggerEffect*> GameLayer::triggerObjectsAt(const Vec2& cell) const
{
  std::vector<TriggerEffect*> objects;
  for (TriggerObjectNode* node : GameLogic::getInstance()->getTriggerObjectsAtCell(cell)) {
    if (node && node->getData()) {
      objects.push_back(node->getData());
    }
  }
  return objects;
}

// The record is matched by its address, so one from triggerObjectsAt works while an equal copy
// fires nothing. The loop does not stop at the first match.
void GameLayer::triggerNode(const Vec2& cell, TriggerEffect* object)
{
  // Records are shared between cells: only the node of this cell fires. A copy, as firing may
  // take the node off the cell's list.
  const std::vector<TriggerObjectNode*> nodes = GameLogic::getInstance()->getTriggerObjectsAtCell(cell);
  for (TriggerObjectNode* node : nodes) {
    if (node->getData() == object) {
      (void)node->trigger();
    }
  }
}

void GameLayer::showViewReduce()
{
  if (_hazeLayer) {
    _hazeLayer->showViewReduce();
  }
}

void GameLayer::removeViewReduce()
{
  if (_hazeLayer) {
    _hazeLayer->removeViewReduce();
  }
}

void GameLayer::startReversedControls()
{
  if (_uiLayer) {
    _uiLayer->applyConfuseStatus();
  }
}

// A step back is saved just like a cell taken. A failed save is only logged, so the touch controls
// come back in either case.
void GameLayer::heroSteppedBack(const Vec2& cell)
{
  GameLogic::getInstance()->updateHeroCell(cell);
  if (!MapManager::getInstance()->saveHeroCoordData(cell)) {
    log("dungeon: the hero's cell was not saved");
  }
  if (_uiLayer) {
    _uiLayer->showTouchControls();
  }
}
