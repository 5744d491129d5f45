#pragma once

#include "shop/ShopFrameLayer.h"

// The shop of a dungeon shopkeeper: the floor's stock for diamonds (or its gold price), with
// selling rubbish and the hero's and the keeper's drop hints.
class VornShopLayer : public ShopFrameLayer {
 public:
  // The stock the floor's shopkeeper loaded (its node loads it as it is placed).
  static VornShopLayer* create();

 protected:
  cocos2d::Node* createTopPanel() override;
  ShopStock* stock() override;
  ShopOffer offerFor(GoodsData* goods) override;
  StockSide stockSide() override;
  int tradeMode() const override;
  SHOP_REFRESH_TYPE rowType() const override { return SHOP_REFRESH_DIAMOND_FIRST; }
  int detailPriceKind(GoodsData* goods) const override;
  bool hasSellRubbish() const override { return true; }
  void onClose() override;
  void updateDropHints() override;
  void onPurchased(GoodsData* goods, int count, const ShopOffer& offer) override;
  TitleLook titleLook(int language) const override;
  // Over the whole dungeon, not only this screen.
  cocos2d::Node* amountDialogParent() override;
  void nodeDidShow() override { showFirstVisitGuides(); }

 public:
  // The analytics code of a potion bought with diamonds, 0 for other goods.
  static int potionPurchaseCode(int goodsId);

 private:
  VornShopLayer() = default;
};
