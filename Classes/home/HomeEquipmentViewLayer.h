#pragma once

#include "home/HomeRackViewLayer.h"

// The equipment display racks (kind 2): cards with the dressed hero figure; the panel lists every
// piece with its part's silhouette.
class HomeEquipmentViewLayer : public HomeRackViewLayer {
 public:
  static HomeEquipmentViewLayer* create();
  static const Kind& kind();

 protected:
  HomeRackViewCell* makeCard(HomeManager::RackPtr rack, HomeRackViewCell::Callback callback) override;
  GoodsData* displayedGoods(int goodsId) const override;
  void addPanelRows(cocos2d::Sprite* background, HomeEquipmentDisplayRackData& rack, std::string& title) override;
  float panelLineY(float) const override { return 165; }
  float panelTextY(float) const override { return 138; }
  float panelBonusY(float) const override { return 112; }
};
