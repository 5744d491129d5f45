#pragma once

// Puts the hero home behind the ports that lower areas read it through: the buffs of complete
// racks, and what the town shows of the house.
namespace HomeWiring {

void install();

}  // namespace HomeWiring
