#pragma once

#include "state/OrderedSteps.h"

#include <functional>
#include <string>
#include <vector>

// The tables a new character starts from: each feature manager that exists adds its reset or
// create step under the step number of the creation order; character creation runs them all.
namespace NewGameTables {

using Step = OrderedSteps::Step;

// The creation order: the first twenty-one steps run in exactly this order; the tables of the
// features that came later follow them.
enum Order : int {
  kNotesTasksDropped = 1,
  kGameState,
  kMonsters,
  kAchievements,
  kGoods,
  kHero,
  kSkills,
  kRaceSkills,
  kStory,
  kComics,
  kLevelRewards,
  kNotesTasks,
  kDailyLamp,
  kTreasure,
  kPets,
  kPetExpeditions,
  kRaces,
  kExplorerSupply,
  kCostumes,
  kSeasonPass,
  kTasks,
  kPurchaseMonth,
  kHomeAndRecords,
  kActivityTasks,
  kRuneBlocks,
  kVenuesAndIslands,
  kCampSpinner,
};

// Adds a step; a second step of the same name replaces the first (installers may run twice).
void add(int order, const std::string& name, std::function<void()> run);
// The steps in creation order (by order, then as added).
std::vector<Step> steps();
// Runs every step in creation order; each runs whatever the others' outcome.
void runAll();

}  // namespace NewGameTables
