#pragma once

// The tasks' place in the game: the events the actors and the dungeon raise, the dungeon screen's
// notes panel, the town's mission board, the new-game and reset steps and the town's loading.
namespace TaskWiring {

void install();
// The loading screen's steps: the notes tasks' main tables first, the tables before anything reads
// them, the state and its offer once the town's data is loaded, the main tables after a run.
void tableStep(int step);
// A first game's notes tasks: the old ones dropped, then made afresh.
void dropFirstGameTables();
void makeFirstGameTables();
void setUpTable();
void loadForTown();
void leaveRun();

}  // namespace TaskWiring
