#pragma once

#include "dungeon/dialogs/NpcScreens.h"

// The ghost island: the manor behind its NPCs, the levels the dungeon builds and fights in mode
// 4, the settlement of a run on arrival, the monster box of the dungeon screen and the save tables.
namespace GhostWiring {

void install();
// The saved levels and counters (a town load and a run's preparation).
void load();
// The tables, created when missing (the loading screen's table step).
void createTables();
// A boss died: in a ghost run its level counts as won.
void bossKilled(int monsterId);
// A ghost run ended on the way back: its rewards are due.
void runEnded(int mode);
// The hero is back on the island after a run: the run is settled once the island is shown.
void arrivedOnIsland();
// The workbench screens of the island's forging NPC (forging, suit set, suit recast); null for
// the NPC's other screens.
SlideInUILayer* createWorkbenchScreen(NpcScreens::Screen screen);

}  // namespace GhostWiring
