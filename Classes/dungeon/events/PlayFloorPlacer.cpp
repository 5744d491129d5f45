/*
 * Supplies the two callbacks through which a RuntimeObjectPlacer makes new floor objects visible.
 * One shows the tile at once; the other, while the event manager's flag is raised, waits the delay
 * stored there and shows the tile under the cover. That callback spends both flag and delay, so
 * armKilledMonsterDelay has to set the delay before it runs.
 */
#include "dungeon/events/PlayFloorPlacer.h"

#include "dungeon/events/VornEventManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/runtime/GameLogic.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

RuntimeObjectPlacer PlayFloorPlacer::placer() { return RuntimeObjectPlacer(*MapManager::getInstance(), showPlaced, showTransmitted); }

bool PlayFloorPlacer::armKilledMonsterDelay()
{
  VornEventManager* events = VornEventManager::getInstance();
  if (!events->getDelayNextTransmit()) return false;
  events->setTransmitDelay(kKilledMonsterDelay);
  return true;
}

void PlayFloorPlacer::showPlaced(TileData* tile)
{
  if (!tile) return;
  GameLogic::getInstance()->createTileObjects({tile}, true, 0.3f);
  MapManager::getInstance()->refreshMiniMapTile(tile->getCell());
}

void PlayFloorPlacer::showTransmitted(TileData* tile)
{
  VornEventManager* events = VornEventManager::getInstance();
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!tile || !events->getDelayNextTransmit() || !scene) {
    showPlaced(tile);
    return;
  }
  events->setDelayNextTransmit(false);
  const float delay = events->getTransmitDelay();
  const cocos2d::Vec2 cell = tile->getCell();
  // The action may outlive the tile, so the captured pointer is only compared with what the map
  // holds now and is never dereferenced on its own.
  auto* show = cocos2d::CallFunc::create([tile, cell] {
    // Nothing to show once the cell holds another tile (the floor was left).
    TileData* current = MapManager::getInstance()->getTileData(cell);
    if (current != tile) return;
    showPlaced(current);
    VornEventManager::getInstance()->showCommonCoverLoopOne(cell);
  });
  scene->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay), show, nullptr));
  events->setTransmitDelay(0.0f);
}
