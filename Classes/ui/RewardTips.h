#pragma once

#include <array>
#include <string>
#include <vector>

class TipsLayer;

// The reward dialog of a grant that has been saved: its goods (one id an icon) and the currency
// amounts by slot (0 gold, 1 diamonds, ...), with a confirm only; null when it cannot be made.
TipsLayer* showRewardTips(const std::string& name, const std::vector<int>& goods, const std::array<int, 13>& amounts);
