#pragma once

#include "town/TownsShopLayer.h"

// Puts the hero home behind the ports that lower areas read it through: the buffs of complete
// racks, and what the town shows of the house.
namespace HomeWiring {

void install();
// The shop street's door opens the home scene; its house, sign, lamp and fence the outside frame.
void addStreetScreens(TownsShopLayer::Screens& street);

}  // namespace HomeWiring
