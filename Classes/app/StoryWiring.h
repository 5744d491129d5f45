#pragma once

// The story papers, comics and novice guides: their screens installed into the lower areas'
// ports, their tables in the new game, the reset and the run.
namespace StoryWiring {

void install();
// A first game's story and comics start without an earlier save's rows.
void dropFirstGameTables();
// The loading screen's table step: make or extend the story and comic tables.
void setUpTables();
// The town reads the story and the comics from their main tables.
void loadForTown();
// Leaving a run: a finished one saves and commits the story's copy over "drama".
void leaveRun(bool finished);

}  // namespace StoryWiring
