#pragma once

#include "ui/RunRewardInfo.h"

#include <optional>
#include <vector>

class GoodsData;

// The goods a run gained; rewards themselves are granted by MultifunctionControlManager.
namespace goodsgrant {

// Goods of rarity above 2 gained since the run began, for the run's reward popup, each with the
// maker of its goods view.
std::vector<RunRewardInfo::Goods> gainedGoods();
// A goods for the reward grid: its view keeps the goods until the view is made and after.
RunRewardInfo::Goods rewardGoods(GoodsData* goods);

}  // namespace goodsgrant
