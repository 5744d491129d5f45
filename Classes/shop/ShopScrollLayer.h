#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class GoodsData;
class GoodsView;

// Which price a stock row shows and whether its goods slide in.
enum SHOP_REFRESH_TYPE {
  SHOP_REFRESH_GOLD_FIRST = 1,
  SHOP_REFRESH_DIAMOND_FIRST = 2,
  SHOP_REFRESH_GOLD_FIRST_SLIDE = 3,
  SHOP_REFRESH_POINT = 4,
  SHOP_REFRESH_POINT_SLIDE = 5,
  SHOP_REFRESH_SOUL_FIRE = 6,
};

// A shop's stock as one horizontal row of goods icons, each with its price underneath; a refresh
// can slide the old goods out to the left and the new ones in from the right.
class ShopScrollLayer : public cocos2d::Layer {
 public:
  static constexpr int kCellWidth = 80;
  static constexpr int kRowHeight = 321;
  static constexpr int kLeftMargin = 37;

  // The price a goods shows: its diamond and point prices come from the stock.
  using PriceLookup = std::function<int(GoodsData* goods, bool diamond)>;

  static ShopScrollLayer* create();
  bool init() override;

  void setPriceLookup(PriceLookup lookup) { _priceLookup = std::move(lookup); }
  void refreshShow(cocos2d::Vector<GoodsData*> goods, SHOP_REFRESH_TYPE type);
  void addPriceNode(GoodsView* view, SHOP_REFRESH_TYPE type);
  // The icon frame and amount a goods shows under a refresh type.
  std::pair<std::string, int> priceShown(GoodsData* goods, SHOP_REFRESH_TYPE type) const;

  const cocos2d::Vector<GoodsView*>& getGoodsViews() const { return _goodsViews; }
  cocos2d::Size getListSize() const { return _listSize; }

 private:
  ShopScrollLayer();

  cocos2d::Vector<GoodsView*> _goodsViews;
  cocos2d::Size _listSize;
  PriceLookup _priceLookup;
};

// The scroll view of a stock row; a cancelled touch settles the row as a lifted finger does. It
// leaves its touches to the shop screen too, which picks goods up from the row.
class ShopScrollView : public cocos2d::extension::ScrollView {
 public:
  static ShopScrollView* create(cocos2d::Size viewSize, cocos2d::Node* container);
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return _sharedListener != nullptr; }

 private:
  cocos2d::EventListenerTouchOneByOne* _sharedListener = nullptr;
};
