#pragma once

#include <vector>

// The achievements and the level rewards: their tables, hooks and screens.
namespace AchievementWiring {

void install();
// The loading screen's table step: the achievement table made when it is missing.
void setUpTables();
// Back in the town: the run's copy is taken back (a finished run) and the main tables used.
void leaveRun(bool finished);
void loadForTown();

// The game's events that the achievements count.
void bossKilled(int monsterId);
void monsterKilled(int monsterId);
void difficultyCleared(int difficulty);
void dreamLandCleared(int difficulty);
// A treasure of a kind was opened: its group is named by the group's first id (208001, 208006, ...).
void treasureOpened(int groupFirstId);
// A new equipment of a quality joined the bag; an item of a type was used.
void equipmentAdded(int quality);
void itemUsed(int itemType);
void expeditionStarted(const std::vector<int>& petIds);

}  // namespace AchievementWiring
