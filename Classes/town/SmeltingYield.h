#pragma once

#include "cocos2d/base/Value.h"

#include <optional>
#include <vector>

class GoodsData;

// What smelting equipment yields: ermn (growing with the strengthen level), erms and the
// strengthening stones back, looked up in the decompose table by quality and level.
namespace SmeltingYield {

constexpr const char* kTableFile = "decompose.plist";

// The running ermn total after one more piece: two fused multiply-adds in double, each rounded
// once (f = s x 0.6 + 1, then base x f + total), truncated toward zero.
int addErmn(int total, int base, int strengthenLevel);
// The table's quality key: qualities above 4 share the entry of 5.
int qualityKey(int quality);
struct Entry {
  int ermn = 0;
  int erms = 0;
};
std::optional<Entry> lookup(const cocos2d::ValueMap& table, int quality, int level);

struct Totals {
  int ermn = 0;
  int erms = 0;
  int stones = 0;
  int smelted = 0;
  bool failed = false;  // the transaction did not commit
};

// Smelts every piece that is still in the smithy's bag list and is equipment: the pieces leave the
// goods and the three currencies of the mode grow, in one transaction. Nothing changes when it
// fails (smelted is 0 and failed is set then).
Totals smelt(const std::vector<GoodsData*>& pieces, const cocos2d::ValueMap& table, int mode);

}  // namespace SmeltingYield
