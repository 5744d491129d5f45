#pragma once

#include "cocos2d.h"

class GoodsData;
class GoodsView;

// Told after the warehouse grid switched its page.
class WareHouseBoxListener {
 public:
  virtual ~WareHouseBoxListener() = default;
  virtual void onWareHousePageChanged() {}
};

// The warehouse's paged grid: 30 slots a page, page buttons under it, lock overlays over the
// blocks of ten not bought yet, and the buy block that sells the next one for diamonds.
class WareHouseBox : public cocos2d::Node {
 public:
  static constexpr float kSlotPitch = 98;
  static constexpr int kClickSound = 140;
  static constexpr int kBuyText = 700166;
  static constexpr int kAskText = 700021;
  static constexpr int kNoDiamondsText = 700028;

  static WareHouseBox* create(WareHouseBoxListener* listener);
  const cocos2d::Size& getContentSize() const override;

  void setGoodsList(const cocos2d::Vector<GoodsData*>& goods);
  const cocos2d::Vector<GoodsView*>& getAdapter() const { return _adapter; }
  void setCurrentPage(int page);
  int getCurrentPage() const { return _currentPage; }
  void clickPage(cocos2d::Ref* sender);
  void clickBuyBagPage();
  // The confirmation of the buy dialog at the price it showed.
  void confirmPurchase(int price);

  const cocos2d::Vector<cocos2d::Menu*>& getPageButtons() const { return _pageButtons; }
  cocos2d::Node* getLockLayer() const { return _lockLayer; }
  cocos2d::MenuItemSprite* getBuyItem() const { return _buyItem; }
  cocos2d::Label* getPriceLabel() const { return _priceLabel; }
  cocos2d::Vec2 slotCentre(int slot) const;

 private:
  WareHouseBox() = default;
  bool init(WareHouseBoxListener* listener);
  void initBackground();
  void initPageButtons();
  void showPage(int page);
  cocos2d::Vec2 blockTopLeft(int block) const;

  cocos2d::Vector<GoodsView*> _adapter;
  cocos2d::Vector<GoodsData*> _goods;
  cocos2d::Vector<GoodsData*> _setAside;
  WareHouseBoxListener* _listener = nullptr;
  int _currentPage = 1;
  cocos2d::Vector<cocos2d::Menu*> _pageButtons;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Node* _lockLayer = nullptr;
  cocos2d::MenuItemSprite* _buyItem = nullptr;
  cocos2d::Label* _priceLabel = nullptr;
  cocos2d::Size _slotSize;
};
