#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

class GoodsData;
class UnknownItemPanelLayer;

// The treasure shop's purchase popup: the goods detail panel with a buy button priced in huge gold
// coins. The coins are taken in the transaction that grants the goods, never before.
class OneArmBanditShopProductDetailsLayer : public BaseLayer {
 public:
  static constexpr int kConfirmText = 700152;
  static constexpr int kShortText = 700153;

  static OneArmBanditShopProductDetailsLayer* create(GoodsData* goods, int price);
  virtual bool init(GoodsData* goods, int price);
  void refreshView();
  // The buy button: the balance check, then the confirmation.
  void buy();
  // The confirmed purchase.
  void purchase();

  UnknownItemPanelLayer* getPanel() const { return _panel; }
  cocos2d::Rect panelRect() const;

 protected:
  OneArmBanditShopProductDetailsLayer();
  ~OneArmBanditShopProductDetailsLayer() override = default;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  UnknownItemPanelLayer* _panel = nullptr;
  bool _closeArmed = false;
  cocos2d::Vec2 _touchStart;
  int _price = 0;
  GoodsData* _goods = nullptr;
  bool _buying = false;
};
