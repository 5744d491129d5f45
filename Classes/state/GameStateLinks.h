#pragma once

#include <string>

// What the game state tells the features above it and asks of them. app/GameWiring installs both
// at start; until then nothing is told, no archive point is taken, no free packs are open and no
// player mark id is made.
namespace GameStateLinks {

// Progress of the activities, the achievements and the adventure licence that a change of a
// currency makes.
class ProgressReports {
 public:
  virtual ~ProgressReports() = default;
  virtual void addActivityProgress(int kind, int activityId, int amount) = 0;
  virtual void runTaskAction(int kind, int activityId, int amount) = 0;
  virtual void addGoldProgress(int amount) = 0;
  virtual void addLicenceTaskProgress(int kind, int amount) = 0;
};

// Services of the dungeon, the shop and the web that the game state's own services use.
class Services {
 public:
  virtual ~Services() = default;
  // The game mode of the floors in play.
  virtual int floorGameMode() = 0;
  // The run's values of the mode written to the save, as the dungeon's save does.
  [[nodiscard]] virtual bool saveRunData(int mode) = 0;
  virtual bool isFreePacks() = 0;
  // The 32 lower-case hex digits of the MD5 digest of a text.
  virtual std::string digestOf(const std::string& text) = 0;
  // Shows the notice of damaged game data (a data table loaded empty).
  virtual void showViolationTips() {}
  // Writes into the save file at path, about to replace the live save, what belongs to this
  // device rather than to the save (a minor's spending of the month); false when it cannot.
  [[nodiscard]] virtual bool carryDeviceValues(const std::string& /*path*/) { return true; }
};

// Both are owned by the installer; null uninstalls.
void install(ProgressReports* reports, Services* services);
ProgressReports* reports();
Services* services();

}  // namespace GameStateLinks
