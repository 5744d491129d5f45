#pragma once

// The game-mode screens the town's entrances open: the difficulty select, the dream stage select,
// the endless entry, the dream and endless settlements; and the notice board's leaderboard page.
namespace ModeWiring {

void install();
void openEndlessEntry();
// The settlement of the run that brought the player back to town.
void openGameOver();

}  // namespace ModeWiring
