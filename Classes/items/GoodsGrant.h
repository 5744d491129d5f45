#pragma once

#include <string>
#include <vector>

// Turning an award into goods in the bag: award pools, treasure and reward popups go through here.
namespace goodsgrant {

struct Result {
  int goodsId = 0;
  bool granted = false;
  bool bagFull = false;  // the goods exist but the bag had no room; nothing changed
};

// An award id of the award pools is a goods id written in decimal; the empty text is no award.
Result grantAward(int mode, const std::string& awardId, int count = 1);
// Goods ids of rarity above 2 gained since the run began, for the run's reward popup.
std::vector<int> gainedGoodsIds();

}  // namespace goodsgrant
