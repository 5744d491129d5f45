#pragma once

#include "home/HomeRackViewLayer.h"

// The weapon racks (kind 1): cards with the first weapon's icon; the panel shows the first weapon.
class HomeWeaponRackViewLayer : public HomeRackViewLayer {
 public:
  static HomeWeaponRackViewLayer* create();
  static const Kind& kind();

 protected:
  HomeRackViewCell* makeCard(HomeManager::RackPtr rack, HomeRackViewCell::Callback callback) override;
  GoodsData* displayedGoods(int goodsId) const override;
  void addPanelRows(cocos2d::Sprite* background, HomeEquipmentDisplayRackData& rack, std::string& title) override;
  float panelLineY(float height) const override { return height - 210; }
  float panelTextY(float height) const override { return height - 241; }
  float panelBonusY(float height) const override { return height - 267; }
};
