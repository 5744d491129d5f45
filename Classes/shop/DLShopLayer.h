#pragma once

#include "shop/ShopFrameLayer.h"

class ShopRefreshPanel;

// The dream mode's shop in town: the point stock of the stages reached, paid in dream crystals,
// refreshed free every 4 hours or earlier for diamonds. Goods and gold are booked to the normal mode.
class DLShopLayer : public ShopFrameLayer {
 public:
  static DLShopLayer* create();

  ShopRefreshPanel* getRefreshPanel() const { return _refreshPanel; }
  TitleLook titleLook(int language) const override;
  EmptyNoteLook emptyNoteLook(int language) const override;

 protected:
  cocos2d::Node* createTopPanel() override;
  bool liftsOnlyInStock() const override { return true; }
  bool putsBackOnlyLifted() const override { return true; }
  bool lockedBuyRedrawsRow() const override { return true; }
  void nodeDidShow() override { showFirstVisitGuides(); }
  ShopStock* stock() override;
  ShopOffer offerFor(GoodsData* goods) override;
  StockSide stockSide() override;
  SHOP_REFRESH_TYPE rowType() const override { return SHOP_REFRESH_POINT; }
  int detailPriceKind(GoodsData* goods) const override;
  void onClose() override;
  void handleTopTouchBegan(cocos2d::Touch* touch) override;
  bool handleTopTouchEnded(cocos2d::Touch* touch) override;

 private:
  DLShopLayer() = default;

  ShopRefreshPanel* _refreshPanel = nullptr;
};
