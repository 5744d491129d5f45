#pragma once

#include "ui/GoodsInfoSource.h"

// The widgets' view of the goods model: a goods id as the goods tables describe it (or as the bag
// holds it), the bag's counts, and taking items from the bag.
class GoodsData;

class ItemsGoodsSource : public GoodsInfoSource {
 public:
  static ItemsGoodsSource* getInstance();
  // An owned goods as it stands: its own score, rolled attributes, kind and texts.
  static GoodsInfo describe(const GoodsData& goods);

  std::optional<GoodsInfo> findGoods(int goodsId) const override;
  int countOf(int goodsId) const override;
  bool useGoods(int goodsId, int count) override;
};
