#pragma once

// Fishing at the town's pond and the dungeon's fishing ponds: the screen behind the pond walk and
// the pond NPCs, the town's lake, and what a catch counts (the festival, the achievement).
namespace FishingWiring {

void install();

}  // namespace FishingWiring
