#pragma once

// Connects the battle rules, the goods model and the hero records: each side reads the others
// through small source interfaces, and this unit installs their implementations once. The
// loading screen calls install() before any manager loads; tests call it the same way.
namespace GameWiring {

// Idempotent: the second and later calls do nothing.
void install();
bool isInstalled();

}  // namespace GameWiring
