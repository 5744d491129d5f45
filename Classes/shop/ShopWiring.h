#pragma once

#include <functional>

// Where the game reaches the shops: the town's supply button, the dungeon's shopkeepers.
namespace ShopWiring {

// Installs the dungeon's shopkeepers' stock.
void install();
// The explorer's fund screen behind the town's supply button; onClosed runs as it leaves.
void openExplorerFund(std::function<void()> onClosed);
// Loads the supply's stored row once for each manager built and starts its offer's clock when it has none.
void loadSupply();
// The town offers the supply while it is paid or before its deadline, until every reward is claimed.
bool supplyOffered();
bool supplyHasClaimable();

}  // namespace ShopWiring
