#pragma once

#include "dungeon/model/FloorServices.h"

// The floor model's view of the real game state; the dungeon screen installs the shared one with
// MapManager::setGameState.
class GameControllerFloorState : public FloorGameState {
 public:
  static GameControllerFloorState* shared();

  int getChooseVornMode() const override;
  int getChooseDifficulty(int mode) const override;
  int getCurrentFloor() const override;
  int getDailyDungeonStyleIndex() const override;
  int getLanguage() const override;
  int getHeroLevel() const override;
  bool inTavernScene() const override;
  bool inSpecialFloorScene() const override;
  // The developer test configuration of the dungeon (none in a release build).
  int getTestConfigInt(const std::string& key) const override;
  // The story table's papers; none is collected before the story screens exist.
  bool hasSubDrama(int dramaId) const override;
  // The event manager's chain and condition lists.
  std::vector<int> getEventIntList(const std::string& key) const override;
};
