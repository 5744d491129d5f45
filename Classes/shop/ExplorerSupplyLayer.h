#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>

// The adventurer supply's panel: the offer (deadline, price, buy button) while it is not paid, and
// the milestone rows whose chests pay out once it is. A tap outside the panel closes it.
class ExplorerSupplyLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static ExplorerSupplyLayer* create(std::function<void()> closeCallback);
  // The panel over the running scene.
  static ExplorerSupplyLayer* open(std::function<void()> closeCallback);
  ~ExplorerSupplyLayer() override;

  bool init() override;
  void onExit() override;

  // The offer's price: price level 4 in the language's currency, "--" when the table holds none.
  static std::string priceText();
  void refreshView(bool animate);
  void switchBuy();
  void buyCallback();
  // The claim of an opened chest: grants and records it, or explains why not.
  void claim(int id);

  bool canBuy() const { return _canBuy; }
  cocos2d::Menu* getBuyMenu() const { return _buyMenu; }
  cocos2d::Label* getTimeLabel() const { return _timeLabel; }
  cocos2d::Label* getPriceLabel() const { return _priceLabel; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Sprite* getPanel() const { return _bgSprite; }

 private:
  explicit ExplorerSupplyLayer(std::function<void()> closeCallback);

  std::function<void()> _closeCallback;
  cocos2d::Sprite* _bgSprite = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Vec2 _savedOffset{0, 1};
  bool _canBuy = false;
  cocos2d::Label* _timeLabel = nullptr;
  cocos2d::Menu* _buyMenu = nullptr;
  cocos2d::Node* _listNode = nullptr;
  cocos2d::Label* _priceLabel = nullptr;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
};
