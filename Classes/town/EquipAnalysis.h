#pragma once

#include "cocos2d/base/Value.h"

#include <functional>

class GoodsData;

// Analysing one piece of equipment: its [level][quality] entry of the repair table names the ermn
// and erms it costs and the award pool the new piece is drawn from. The old piece leaves, the new
// one joins the bag and the price is paid in one transaction: a kill never takes the piece and
// the materials without the result.
namespace EquipAnalysis {

struct Cost {
  int ermn = 0;
  int erms = 0;
  int prize = 0;
};
Cost costOf(const cocos2d::ValueMap& repair, int level, int quality);

enum class Outcome {
  NotCounted,   // not in the smithy's bag list, not equipment or quality 0: nothing happens
  NotEnough,    // a balance is below its cost: nothing paid or changed
  NoAward,      // the pool gave nothing that can be made: nothing paid or changed
  BagFull,      // the bag has no room for the new piece: nothing paid or changed
  SaveFailed,   // the transaction failed: nothing changed
  Analysed,
};
struct Result {
  Outcome outcome = Outcome::NotCounted;
  Cost cost;
  GoodsData* made = nullptr;  // the new piece in the bag after an analysis
};

// Draws a goods id from an award pool with the piece's preset sub-pool; 0 when none.
using PoolDraw = std::function<int(int poolId, int subPool)>;

[[nodiscard]] Result analyse(GoodsData* piece, const cocos2d::ValueMap& repair, int mode, const PoolDraw& draw);

}  // namespace EquipAnalysis
