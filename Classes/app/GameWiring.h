#pragma once

// Connects the battle rules, the goods model and the hero records: each side reads the others
// through small source interfaces, and this unit installs their implementations once. The
// loading screen calls install() before any manager loads; tests call it the same way.
namespace GameWiring {

// Idempotent: the second and later calls do nothing. Installs the basics too.
void install();
// What the lowest areas read of the ones above them (the game state's switches and amounts, the
// goods catalogue, the game state's reports and services, the monster maker). Creates no manager;
// repeatable. The application installs them when it is made.
void installBasics();
bool isInstalled();

}  // namespace GameWiring
