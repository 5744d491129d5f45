#pragma once

#include "dungeon/FloorServices.h"

// The floor model's view of the real game state; dungeon play installs it with MapManager::setGameState.
class GameControllerFloorState : public FloorGameState {
 public:
  int getChooseVornMode() const override;
  int getChooseDifficulty(int mode) const override;
  int getCurrentFloor() const override;
  int getDailyDungeonStyleIndex() const override;
  int getLanguage() const override;
  int getHeroLevel() const override;
};
