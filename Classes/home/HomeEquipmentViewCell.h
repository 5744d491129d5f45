#pragma once

#include "home/HomeRackViewCell.h"

// The card of an equipment display: the hero figure dressed with the rack's pieces.
class HomeEquipmentViewCell : public HomeRackViewCell {
 public:
  static constexpr int kHangGuide = 1000061;
  static HomeEquipmentViewCell* create(HomeManager::RackPtr rack, Callback callback);
  // The armour skin shown: "3306" becomes "3019" in simplified Chinese.
  static std::string armourSkin(const std::string& skin, bool chinese);

 protected:
  GoodsData* displayedGoods(int goodsId) const override;
  int drawContent(const std::vector<GoodsData*>& pieces, bool preview) override;
};
