#pragma once

#include "dungeon/model/FloorTables.h"

#include <string>
#include <utility>
#include <vector>

class TileData;

// What the floor model reads of the game state and the other subsystems. Every query has a safe
// default, so the model runs without any of them; dungeon play installs an adapter over the real ones.
class FloorGameState {
 public:
  virtual ~FloorGameState() = default;

  virtual int getChooseVornMode() const { return 1; }
  virtual int getChooseDifficulty(int /*mode*/) const { return 1; }
  virtual int getCurrentFloor() const { return 0; }
  virtual int getDailyDungeonStyleIndex() const { return 1; }
  virtual int getLanguage() const { return 0; }
  virtual int getHeroLevel() const { return 1; }
  virtual bool inTavernScene() const { return false; }
  virtual bool inSpecialFloorScene() const { return false; }
  // Ghost-island dungeon rows: (floor, level id); and the map number of a ghost level, 0 when unknown.
  virtual std::vector<std::pair<int, std::string>> getGhostDungeonRows() const { return {}; }
  virtual int getGhostLevelMapId(const std::string& /*levelId*/) const { return 0; }
  // The story catalogue: whether it knows a sub-chapter and whether it has been collected.
  virtual bool hasSubDrama(int /*dramaId*/) const { return false; }
  virtual bool isSubDramaCollected(int /*dramaId*/) const { return false; }
  // An integer of the developer test configuration, 0 when unset.
  virtual int getTestConfigInt(const std::string& /*key*/) const { return 0; }
  // The dungeon-event manager's saved lists ("chain_map_key", "chain_map_value", "event_condition").
  virtual std::vector<int> getEventIntList(const std::string& /*key*/) const { return {}; }
};

// Game state held in plain fields: the tool, the tests and a headless run set them directly.
class FloorStateValues : public FloorGameState {
 public:
  int getChooseVornMode() const override { return mode; }
  int getChooseDifficulty(int /*mode*/) const override { return difficulty; }
  int getCurrentFloor() const override { return currentFloor; }
  int getDailyDungeonStyleIndex() const override { return dailyStyleIndex; }
  int getHeroLevel() const override { return heroLevel; }
  bool inTavernScene() const override { return tavernScene; }
  bool inSpecialFloorScene() const override { return specialFloorScene; }
  // The story table's papers; none is collected before the story screens exist.
  bool hasSubDrama(int dramaId) const override { return FloorTables::isStoryId(dramaId); }

  int mode = 1;
  int difficulty = 1;
  int currentFloor = 0;
  int dailyStyleIndex = 1;
  int heroLevel = 1;
  bool tavernScene = false;
  bool specialFloorScene = false;
};

// The floor's views that the model updates directly (the minimaps); absent outside the dungeon screen.
class FloorViewHost {
 public:
  virtual ~FloorViewHost() = default;
  virtual void updateMiniMapTile(TileData* tile) = 0;
};
