#pragma once

#include "dungeon/model/FloorServices.h"

#include <functional>
#include <optional>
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
  // The story catalogue's paper: none for an id it does not hold, else whether it is collected. The
  // story installs it at start; without one the papers of "drama.plist" count, none collected.
  using SubDramaReader = std::function<std::optional<bool>(int dramaId)>;
  static void setSubDramaReader(SubDramaReader reader);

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
  bool hasSubDrama(int dramaId) const override;
  bool isSubDramaCollected(int dramaId) const override;
  std::vector<std::pair<int, std::string>> getGhostDungeonRows() const override;
  // The monster manager's ghost level table.
  int getGhostLevelMapId(const std::string& levelId) const override;
  // The event manager's chain and condition lists.
  std::vector<int> getEventIntList(const std::string& key) const override;
};
