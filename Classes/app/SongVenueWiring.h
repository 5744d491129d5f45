#pragma once

// The song venue: its screen behind the tavern's record player, the home stage behind the stage
// table, the venue's level from the home stage, the tavern stage's songs, and the venue's table
// set-up, load, reset and new-game steps.
namespace SongVenueWiring {

void install();
// Creates the manager's table (the loading screen's table step).
void setUpTable();
// Loads the songs, takes the home stage's level and runs the daily refresh (after the home loaded).
void load();

}  // namespace SongVenueWiring
