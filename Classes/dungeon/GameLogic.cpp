#include "dungeon/GameLogic.h"

#include "dungeon/MapManager.h"
#include "hero/HeroRecords.h"
#include "state/GameController.h"

#include "base/Log.h"

GameLogic* GameLogic::getInstance()
{
  static GameLogic instance;
  return &instance;
}

bool GameLogic::commitAllDataToDb(int /*kind*/)
{
  ++_commits;
  GameController* game = GameController::getInstance();
  // While the game state writes through, its values are in the save already and its caches may be
  // stale; only cached values are written here.
  bool saved = game->getWhriteToDb() || game->saveCachedValues(game->getChooseVornMode());
  HeroRecords::saveRun(game->getChooseVornMode());
  MapManager* floor = MapManager::getInstance();
  if (floor->mapData) {
    saved = floor->saveMapData(false) && saved;
  }
  if (!saved) {
    cocos2d::log("GameLogic: the run was not saved whole");
  }
  return saved;
}
