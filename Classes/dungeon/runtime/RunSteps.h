#pragma once

#include <functional>
#include <initializer_list>

// The calls of the run's switch points (entering, saving and leaving a run, the town's reload,
// the launch's tables)
// that belong to the areas above the dungeon: each area adds its calls at start, and a switch point
// runs them in its own order among its direct calls. Until an area adds a step the step does
// nothing and has nothing to save, as an uninstalled port.
namespace RunSteps {

enum class Id {
  DramaLoadCopy,
  DramaLoadMain,
  DramaCopyToTemp,
  DramaSave,
  DramaLeaveRun,
  CartoonLoadCopy,
  CartoonLoadMain,
  CartoonCopyToTemp,
  CartoonSave,
  AchievementReloadCopy,
  AchievementReloadMain,
  AchievementTempOn,
  AchievementTempOff,
  AchievementReadOn,
  AchievementReadOff,
  AchievementCopyToTemp,
  AchievementSave,
  NotesTaskTempOn,
  NotesTaskReadOff,
  NotesTaskCopyToTemp,
  NewTaskLoad,
  ExploreSupplyReadOn,
  ExploreSupplyReadOff,
  ExploreSupplyLoadRow,
  LicenceLoad,
  LicenceSave,
  LicenceExtraLoad,
  BanditLoad,
  HomeLoad,
  GhostLoad,
  RelicGameOverOff,
  // The launch's table steps of the areas above the dungeon.
  ShopUpgradeTables,
  LevelRewardLoadConfig,
  AchievementInsertRows,
  PayUpgradeTables,
  ExploreSupplyCreateTables,
  LicenceInitData,
  NewTaskEnsureTable,
  BanditCreateTables,
  HomeUpgradeTables,
  LicenceExtraUpgradeTable,
  GhostCreateTables,
  SongVenueEnsureTable,
};

// True when the step did its work (a save written, a table read).
using Step = std::function<bool(int mode)>;

// A second step for one id replaces the first (installers may run twice).
void add(Id id, Step step);
// Each step with the mode, in order. True when every added step did its work.
bool run(std::initializer_list<Id> ids, int mode);

}  // namespace RunSteps
