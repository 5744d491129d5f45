/*
 * Plays out the event of one floor cell and then takes it off the floor. initView gives some kinds
 * a skeleton on the map, and trigerEventObject picks the action by kind. Most kinds end in
 * finishEvent, which cuts the links between the event and its related cells and saves the map.
 * Ambushes and trap releases are unlinked from the related cells' side, the other kinds from the
 * event's own cell. The object can leave the floor's lists on the way, so it has to be held by a
 * reference while this runs.
 */
#include "dungeon/events/EventObject.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/model/TileData.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "state/GameController.h"
#include "ui/RecordManager.h"
#include "ui/SceneRoute.h"

#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDoorZ = 100000;
constexpr int kBossZ = 1001;
constexpr float kBossCameraShift = 40;
constexpr float kBossCameraTime = 1.8f;
constexpr float kBossCameraDelay = 2.0f;
constexpr float kDefaultStepTime = 0.25f;

spine::SkeletonAnimation* makeLook(const std::string& name)
{
  auto* files = cocos2d::FileUtils::getInstance();
  // Both files are looked for before loading, so a missing one costs a log line and the event goes
  // on without a look.
  if (!files->isFileExist(name + ".json") || !files->isFileExist(name + ".atlas")) {
    cocos2d::log("event object: no skeleton %s", name.c_str());
    return nullptr;
  }
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
}

// The hero stops walking for the event.
void stopHero(Hero* hero)
{
  if (hero) hero->stopMoving();
}

// Wakes an ambushing monster: shown, its trigger animation, then its idle again.
void wakeMonster(MonsterBase* monster) { monster->runTrigger(); }

// Removes the first match only. The result tells a link that was really cut from one that was
// never there, which unlinkRelationCells needs before it treats an empty list as finished.
bool eraseCell(std::vector<cocos2d::Vec2>& cells, const cocos2d::Vec2& cell)
{
  const auto it = std::find(cells.begin(), cells.end(), cell);
  if (it == cells.end()) {
    return false;
  }
  cells.erase(it);
  return true;
}

}  // namespace

EventObject::EventObject(int kind, const cocos2d::Vec2& cell, const std::vector<cocos2d::Vec2>& related, int listIndex)
    : index(listIndex), relatedCells(related), vec(cell), type(kind)
{
}

EventObject::~EventObject()
{
  // Pairs with the retain in initView. Taking the look off the map does not end this reference, so
  // the pointer stays valid until here.
  if (skeleton) {
    skeleton->release();
  }
}

bool EventObject::isBossFloorCondition()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  if (game->getCurrentFloor() != kBossFloor) {
    return false;
  }
  if (mode == 1) {
    const int difficulty = game->getChooseDifficulty(1);
    return difficulty == 1 || difficulty == 2;
  }
  if (mode == 2) {
    return game->getChooseDifficulty(2) == 1;
  }
  // Difficulty plays no part in modes 3 and 5, and any mode not named here has no such floor.
  return mode == 3 || mode == 5;
}

void EventObject::initView()
{
  GameLayer* layer = GameLayer::getInstance();
  MapLayer* map = layer ? layer->getMapLayer() : nullptr;
  if (!map) {
    return;
  }
  const cocos2d::Vec2 centre = MapManager::getInstance()->cellToPosition(vec);
  const char* name = nullptr;
  cocos2d::Vec2 position;
  int z = 0;
  if (type == kPubDoor) {
    name = "fx_pub_door";
    position = centre + cocos2d::Vec2(43, -15);
    z = kDoorZ;
  } else if (type == kFlyingBoss && isBossFloorCondition()) {
    // Off the boss floors this kind gets no skeleton, and triggering it pans the camera to a
    // monster instead.
    name = "monster_boss_nobody_fly";
    position = MapManager::getInstance()->cellToPosition(vec + cocos2d::Vec2(1, 0)) - cocos2d::Vec2(0, 20);
    z = kBossZ;
  } else if (type == kTransferDoor) {
    name = "fx_transfer_door";
    position = centre - cocos2d::Vec2(0, 20);
    z = kBossZ;
  }
  // A second call keeps the existing look, and a kind without a skeleton name ends here too.
  if (!name || skeleton) {
    return;
  }
  skeleton = makeLook(name);
  if (!skeleton) {
    return;
  }
  // The map's own reference ends when the look is removed, while this object still uses the
  // pointer.
  skeleton->retain();
  skeleton->setName("FloorEventLook");
  skeleton->setPosition(position);
  map->addChild(skeleton, z);
  skeleton->setAnimation(0, "idle1", true);
}

void EventObject::removeFromParentAndCleanup(bool cleanup)
{
  if (skeleton) {
    skeleton->removeFromParentAndCleanup(cleanup);
  }
}

void EventObject::trigerEventObject()
{
  // Held for the call: finishing the event takes it off the floor's lists.
  retain();
  Hero* hero = GameLogic::getInstance()->getHero();
  switch (type) {
    case kPubDoor:
    case kPubDoorHidden:
      SceneRoute::goToLoading(kPubLoadingMode);
      break;
    case kFlyingBoss:
      if (isBossFloorCondition() && skeleton) {
        skeleton->setAnimation(0, "happy", false);
        skeleton->addAnimation(1, "fly", false, 0);
        // The listener holds the skeleton and not this object, because finishEvent below may let
        // the object go before the animation has ended.
        spine::SkeletonAnimation* look = skeleton;
        // Two tracks report here, and only the end of "fly" on track 1 counts; the end of "happy"
        // must not remove the look. Removal runs as an action, so it does not happen inside the
        // node's own listener.
        skeleton->setCompleteListener([look](int track, int) {
          if (track == 1) look->runAction(cocos2d::RemoveSelf::create());
        });
      } else {
        stopHero(hero);
        panToMonster();
      }
      finishEvent();
      break;
    case kStoryDelayed:
      stopHero(hero);
      fireStoryDecorations(true);
      finishEvent();
      break;
    case kStoryNow:
      // This kind does not call finishEvent, so the event stays linked. The isTriggered test in
      // fireStoryDecorations skips the cells that are already done.
      fireStoryDecorations(false);
      break;
    case kAmbush:
      wakeAmbush();
      finishEvent();
      break;
    case kBossMusic: {
      GameController* game = GameController::getInstance();
      const int mode = game->getChooseVornMode();
      // Modes 3 and 5 also get the music on floor 1010. Where the condition fails, the event is
      // still finished, only without music.
      if (isBossFloorCondition() || ((mode == 3 || mode == 5) && game->getCurrentFloor() == kLastBossFloor)) {
        DataController::setIsPlayingBossBGM(true);
        RecordManager::getInstance()->playSceneMusic(RecordManager::kBoss, false);
      }
      finishEvent();
      break;
    }
    case kTrapRelease:
      releaseTraps();
      finishEvent();
      break;
    default:
      break;
  }
  release();
}

void EventObject::panToMonster()
{
  const std::vector<MonsterBase*> monsters = GameLogic::getInstance()->getMonsterVec();
  GameLayer* layer = GameLayer::getInstance();
  // The boss introduction unfolds it again.
  if (layer && layer->getNotesPanel()) layer->getNotesPanel()->foldPanel();
  // The emptiness test has to come before the random pick, whose upper bound would be -1 for an
  // empty list.
  if (monsters.empty() || !layer || !layer->getCameraLayer()) {
    return;
  }
  MonsterBase* monster = monsters[RandomSource::getInstance()->getRandomNum(0, static_cast<int>(monsters.size()) - 1)];
  cocos2d::Vec2 cell;
  if (!GameLogic::getInstance()->getCellOf(monster, cell)) {
    // When the logic knows no cell for the monster, the monster's own cell is used.
    cell = monster->getVec();
  }
  const cocos2d::Vec2 target = MapManager::getInstance()->getCenteringOffset(cell) + cocos2d::Vec2(kBossCameraShift, 0);
  layer->getCameraLayer()->moveCameraToBoss(target, kBossCameraTime, kBossCameraDelay);
}

void EventObject::fireStoryDecorations(bool delayed)
{
  const float moveTime = Hero::getMoveTime();
  // The delay matches one step of the hero: a move time of 0.4 gives 0.4, while a time of
  // practically 0 falls back to 0.25.
  const float delay = std::fabs(moveTime) > 1e-6f ? moveTime : kDefaultStepTime;
  MapManager* model = MapManager::getInstance();
  for (const cocos2d::Vec2& cell : relatedCells) {
    cocos2d::Node* decoration = GameLogic::getInstance()->getDecorationAtCell(cell);
    const TileData* tile = model->getTileData(cell);
    if (decoration && tile && !tile->isTriggered) {
      (void)StoryDecorations::get().fireDecoration(decoration, delayed ? delay : 0.0f);
    }
  }
}

void EventObject::wakeAmbush()
{
  MapManager* model = MapManager::getInstance();
  for (const cocos2d::Vec2& cell : relatedCells) {
    if (MonsterBase* monster = GameLogic::getInstance()->getMonsterAtCell(cell)) {
      wakeMonster(monster);
      // The mini map has to be redrawn for this cell, as its monster was hidden until now.
      model->refreshMiniMapTile(cell);
    }
  }
}

void EventObject::releaseTraps()
{
  for (const cocos2d::Vec2& cell : relatedCells) {
    // A copy: a firing may take a node off the cell's list.
    const std::vector<TriggerObjectNode*> nodes = GameLogic::getInstance()->getTriggerObjectsAtCell(cell);
    for (TriggerObjectNode* node : nodes) {
      // Nodes in any other state are passed over, so a trap that has already fired is not fired
      // again here.
      if (node->getStatus() == TriggerObjectNode::kArmed) {
        (void)node->trigger();
      }
    }
  }
}

void EventObject::finishEvent()
{
  // These two kinds may share their related cells with other events, so links are cut one by one
  // and an event goes only when its last link is gone.
  if (type == kAmbush || type == kTrapRelease) {
    unlinkRelationCells();
  } else {
    unlinkPlainCells();
  }
  // Saved at once: a resume never runs the event again.
  if (!MapManager::getInstance()->saveMapData(false)) {
    cocos2d::log("floor: the finished event was not saved");
  }
}

void EventObject::unlinkRelationCells()
{
  MapManager* model = MapManager::getInstance();
  GameLogic* logic = GameLogic::getInstance();
  // Copied because the event found below can be this object, whose relatedCells then shrinks
  // during the loop.
  const std::vector<cocos2d::Vec2> cells = relatedCells;
  for (const cocos2d::Vec2& c : cells) {
    TileData* tile = model->getTileData(c);
    if (!tile) {
      continue;
    }
    const std::vector<cocos2d::Vec2> linked = tile->relatedCoordinates;
    // For an event on A with related cells B and C, the pass for B leaves C in A's lists. The pass
    // for C empties them, and only then is A's tile cleared and its event removed.
    for (const cocos2d::Vec2& q : linked) {
      if (TileData* other = model->getTileData(q)) {
        // The tile is cleared only if this pass cut its last link; one with links left, or one
        // that is no event, keeps its occupy type.
        if (eraseCell(other->relatedCoordinates, c) && other->relatedCoordinates.empty() && other->isEvent()) {
          model->clearOccupyType(q);
        }
      }
      if (EventObject* event = logic->getEventObjectAtCell(q)) {
        if (eraseCell(event->relatedCells, c) && event->relatedCells.empty()) {
          (void)logic->removeEventObject(event);
        }
      }
    }
    // Cleared last, after the cells it names have dropped their links back to it.
    tile->relatedCoordinates.clear();
    model->removeGuardZone(c);
    model->removeTriggerRange(c);
  }
}

void EventObject::unlinkPlainCells()
{
  MapManager* model = MapManager::getInstance();
  GameLogic* logic = GameLogic::getInstance();
  TileData* own = model->getTileData(vec);
  for (const cocos2d::Vec2& c : relatedCells) {
    if (own) {
      eraseCell(own->relatedCoordinates, c);
    }
    // An event on a related cell counts as part of this one and goes with it, so that stepping
    // there does not start it again.
    if (EventObject* event = logic->getEventObjectAtCell(c)) {
      (void)logic->removeEventObject(event);
      if (TileData* tile = model->getTileData(c)) {
        eraseCell(tile->relatedCoordinates, vec);
      }
      model->clearOccupyType(c);
    }
  }
  (void)logic->removeEventObject(this);
  // Reads vec after the object has left the floor's lists, so the caller must hold a reference, as
  // trigerEventObject does.
  model->clearOccupyType(vec);
}
