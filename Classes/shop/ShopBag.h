#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Vector.h"

#include <vector>

class GoodsData;

// The bag side of a shop's trade: goods taken in or given up together with the shop's own writes
// (a price, a stock row, a claim) in one transaction. When the transaction fails the bag is read
// back from the save, so memory never shows what the save does not hold.
class ShopBag {
 public:
  struct Removal {
    GoodsData* goods;
    int count;  // 0: the whole count
  };

  // Adds the templates' goods to the bag of mode; false (nothing changed) when they do not fit or
  // the transaction failed.
  [[nodiscard]] static bool addWith(int mode, const cocos2d::Vector<GoodsData*>& templates, const SqlBatch& extra);
  // Takes the counts out of the bag (a worn piece off its wearer too); false (nothing changed) for a
  // count not owned or a failed transaction.
  [[nodiscard]] static bool removeWith(const std::vector<Removal>& removals, const SqlBatch& extra);
  // Reads the bag back from the save: after a commit that failed, memory shows what the save holds.
  static void reloadFromSave();
};
