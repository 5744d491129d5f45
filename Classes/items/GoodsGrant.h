#pragma once

#include <vector>

// The goods a run gained; rewards themselves are granted by MultifunctionControlManager.
namespace goodsgrant {

// Goods ids of rarity above 2 gained since the run began, for the run's reward popup.
std::vector<int> gainedGoodsIds();

}  // namespace goodsgrant
