#pragma once

#include "state/OrderedSteps.h"

#include <functional>
#include <string>
#include <vector>

// The tables a new character starts from: each feature manager that exists adds its reset or
// create step under the step number of the creation order; character creation runs them all.
namespace NewGameTables {

using Step = OrderedSteps::Step;

// Adds a step; a second step of the same name replaces the first (installers may run twice).
void add(int order, const std::string& name, std::function<void()> run);
// The steps in creation order (by order, then as added).
std::vector<Step> steps();
// Runs every step in creation order; each runs whatever the others' outcome.
void runAll();

}  // namespace NewGameTables
