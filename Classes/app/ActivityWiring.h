#pragma once

#include "town/TownsShopLayer.h"

// The activities' place in the game: every activity list the web services receive reaches the
// activity manager, and the new-game and reset steps make and drop the activity task table.
namespace ActivityWiring {

void install();
// The street's fireworks figure opens the fireworks activity's screen.
void addStreetScreens(TownsShopLayer::Screens& street);

}  // namespace ActivityWiring
