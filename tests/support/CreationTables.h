#pragma once

#include "app/GameWiring.h"
#include "hero/NewGameTables.h"

// The tables character creation makes, by the game's own creation steps as the wiring installs
// them: a fixture whose save stands for a made character writes only to tables a player has.
inline void makeCreationTables()
{
  GameWiring::install();
  NewGameTables::runAll();
}
