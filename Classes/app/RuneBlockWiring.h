#pragma once

// The rune-block puzzle: its screen behind the bag's button, its items, its stores' load, reset
// and new-game steps, and the drawings' buffs.
namespace RuneBlockWiring {

void install();
// The blocks, then the drawings (whose boards name blocks), then the drawings' buffs.
void load();

}  // namespace RuneBlockWiring
