#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/base/Vector.h"

class GoodsData;
class GoodsView;
class ShopDialogListener;

// The shops' modal question: how many units to buy or sell, on a slider from 1 to the units
// available with the total price, or whether to sell all rubbish equipment. It only asks; the
// listener pays and moves the goods.
class ShopDialogLayer : public BaseLayer {
 public:
  static constexpr int kAmountDialog = 0;
  static constexpr int kSellAllDialog = 1;

  // unitPrice and priceIcon are the price the shop asks per unit (the seller's price when selling).
  static ShopDialogLayer* create(GoodsView* view, bool isBuy, int dialogType, ShopDialogListener* listener,
                                 int unitPrice = 0, const std::string& priceIcon = "symbol_gaming_money.png");
  bool init() override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // The amount a slider point gives: offset from the line's left end over a line of width w.
  struct SliderValue {
    int count;
    float value;
  };
  static SliderValue sliderValueAt(float offset, float width, int minCount, int maxCount);

  int getCount() const { return _count; }
  int getTotalPrice() const;
  void clickConfirm();
  void clickSellAllConfirm();
  void clickCancel();

 private:
  ShopDialogLayer(GoodsView* view, bool isBuy, int dialogType, ShopDialogListener* listener, int unitPrice,
                  std::string priceIcon);
  void initAmountDialog();
  void initSellAllDialog();
  void handleSlider(cocos2d::Touch* touch, bool began);
  void refreshSlider();
  void placePrice(float y);
  void addButtons();
  void close();

  GoodsView* _view;
  bool _isBuy;
  int _dialogType;
  ShopDialogListener* _listener;
  int _unitPrice;
  std::string _priceIcon;
  cocos2d::Node* _panel = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Sprite* _sliderLine = nullptr;
  cocos2d::Sprite* _sliderBlock = nullptr;
  cocos2d::Sprite* _amountBox = nullptr;
  cocos2d::Label* _amountLabel = nullptr;
  cocos2d::Sprite* _priceIconSprite = nullptr;
  cocos2d::Label* _priceLabel = nullptr;
  int _minCount = 1;
  int _maxCount = 1;
  int _count = 1;
  float _countValue = 1.0f;
  bool _isDragging = false;
  int _sellAllSum = 0;
};
