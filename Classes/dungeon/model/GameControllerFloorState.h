#pragma once

#include "dungeon/model/FloorServices.h"

#include <functional>
#include <string>

// The floor model's view of the real game state; the dungeon screen installs the shared one with
// MapManager::setGameState.
class GameControllerFloorState : public FloorGameState {
 public:
  static GameControllerFloorState* shared();
  // The developer test configuration's integers; the application frame installs the reader at
  // start. Without one every key reads 0. None takes it away again.
  using TestConfigReader = std::function<int(const std::string& key)>;
  static void setTestConfigReader(TestConfigReader reader);
  // The ghost island's levels as (level id, boss id) rows; the island installs it at start.
  using GhostRowsReader = std::function<std::vector<std::pair<int, std::string>>()>;
  static void setGhostRowsReader(GhostRowsReader reader);

  int getChooseVornMode() const override;
  int getChooseDifficulty(int mode) const override;
  int getCurrentFloor() const override;
  int getDailyDungeonStyleIndex() const override;
  int getLanguage() const override;
  int getHeroLevel() const override;
  bool inTavernScene() const override;
  bool inSpecialFloorScene() const override;
  // The developer test configuration of the dungeon (none in a release build), 0 when unset.
  int getTestConfigInt(const std::string& key) const override;
  // The story table's papers; none is collected before the story screens exist.
  bool hasSubDrama(int dramaId) const override;
  std::vector<std::pair<int, std::string>> getGhostDungeonRows() const override;
  // The event manager's chain and condition lists.
  std::vector<int> getEventIntList(const std::string& key) const override;
};
