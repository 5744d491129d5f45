#pragma once

#include "town/TownsShopLayer.h"

// The activities' place in the game: every activity list the web services receive reaches the
// activity manager, goods used count for the spending tasks, and the new-game and reset steps
// make and drop the activity task table.
namespace ActivityWiring {

void install();
// Goods used up (a stored count lowered) count for the spending tasks of their goods id.
void reportGoodsUsage();
// The street's fireworks figure opens the fireworks activity's screen.
void addStreetScreens(TownsShopLayer::Screens& street);

}  // namespace ActivityWiring
