#pragma once

#include "home/HomeRackViewCell.h"

// The card of a weapon rack: the icon and name of the rack's first weapon.
class HomeWeaponRackViewCell : public HomeRackViewCell {
 public:
  static constexpr int kHangGuide = 1000065;
  static HomeWeaponRackViewCell* create(HomeManager::RackPtr rack, Callback callback);

 protected:
  GoodsData* displayedGoods(int goodsId) const override;
  int drawContent(const std::vector<GoodsData*>& pieces, bool preview) override;
};
