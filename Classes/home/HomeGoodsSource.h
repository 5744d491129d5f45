#pragma once

#include <vector>

// What the racks read of the goods: the have id of a displayed piece (0 when not displayed) on the
// weapon racks (kind 1) or the equipment racks (kind 2), and the goods ids of the unworn goods owned.
class HomeGoodsSource {
 public:
  virtual ~HomeGoodsSource() = default;
  virtual int displayedHaveId(int displayKind, int goodsId) const = 0;
  virtual std::vector<int> unwornGoodsIds() const = 0;
};

// The goods manager's display places and bag.
class EquipmentGoodsSource : public HomeGoodsSource {
 public:
  int displayedHaveId(int displayKind, int goodsId) const override;
  std::vector<int> unwornGoodsIds() const override;
};
