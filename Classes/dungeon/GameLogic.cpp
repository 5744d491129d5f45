#include "dungeon/GameLogic.h"

#include "dungeon/MapManager.h"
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
  bool saved = game->saveCachedValues(game->getChooseVornMode());
  MapManager* floor = MapManager::getInstance();
  if (floor->mapData) {
    saved = floor->saveMapData(false) && saved;
  }
  if (!saved) {
    cocos2d::log("GameLogic: the run was not saved whole");
  }
  return saved;
}
