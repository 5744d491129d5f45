#pragma once

// The tasks' place in the game: the events the actors and the dungeon raise, the dungeon screen's
// notes panel, the town's mission board, the new-game and reset steps and the town's loading.
namespace TaskWiring {

void install();
// The loading screen's steps: the notes tasks of a first game, the tables before anything reads
// them, the state and its offer once the town's data is loaded, the main tables after a run.
void tableStep(int step, bool firstGame);
void setUpTable();
void loadForTown();
void leaveRun();

}  // namespace TaskWiring
