#pragma once

#include "hero/HeroRecords.h"
#include "state/GameController.h"

// Stand-in until the dungeon rules exist: the save hook writes the records that exist so far
// (the hero's run state and the monsters met); the hero hook does nothing.
class GameLogic {
 public:
  static GameLogic* getInstance()
  {
    static GameLogic instance;
    return &instance;
  }
  void commitAllDataToDb(int /*kind*/) { HeroRecords::saveRun(GameController::getInstance()->getChooseVornMode()); }
  void destroyHero() {}
};
