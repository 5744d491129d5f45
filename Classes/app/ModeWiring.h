#pragma once

// The game-mode screens the town's entrances open: the difficulty select, the endless entry and
// the endless settlement.
namespace ModeWiring {

void install();
void openEndlessEntry();
// The settlement of the run that brought the player back to town.
void openGameOver();

}  // namespace ModeWiring
