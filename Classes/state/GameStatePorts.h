#pragma once

// The game state as the settings and the widgets read it: the sound and music switches of the save
// (GameSettings) and the amounts of the wealth bars. Each read reaches the game state when it is
// made, so installing creates nothing. Idempotent.
namespace GameStatePorts {

void install();

}  // namespace GameStatePorts
