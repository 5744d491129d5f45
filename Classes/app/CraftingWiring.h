#pragma once

// The enchanter's table and the relic offers that the floor NPCs open, with what they count.
namespace CraftingWiring {

void install();

}  // namespace CraftingWiring
