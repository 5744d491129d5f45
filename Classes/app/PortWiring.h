#pragma once

// Installs what the battle, goods and hero areas read of the areas above them: the dungeon hero
// and battle pet of the battle screen, the dungeon screen, the floor's trigger objects, the
// display heroes and the screens the hero's screens lead to. GameWiring calls it.
namespace PortWiring {

void install();

}  // namespace PortWiring
