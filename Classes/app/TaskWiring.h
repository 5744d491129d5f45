#pragma once

// The tasks' place in the game: the events the actors and the dungeon raise, the dungeon screen's
// notes panel, the town's mission board, the new-game and reset steps and the town's loading.
namespace TaskWiring {

void install();
// The loading screen's steps: the table before anything reads it, the state and its offer once
// the town's data is loaded.
void setUpTable();
void loadForTown();

}  // namespace TaskWiring
