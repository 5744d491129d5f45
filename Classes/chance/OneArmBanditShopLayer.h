#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

namespace cocos2d::extension {
class ScrollView;
}
class OneArmBanditShopCell;

// The treasure shop of the bandit: the huge gold coin balance, a title and a two-column list of
// cards, one per row of "treasureShop.plist" in key order. A card opens its purchase popup.
class OneArmBanditShopLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kRowPitch = 292.0f;
  static constexpr float kColumnPitch = 253.0f;
  static constexpr float kDesignHeight = 1136.0f;
  static constexpr int kTitleText = 513101;

  static OneArmBanditShopLayer* create();
  bool init() override;
  void createGoodsList();

  // (window height - insets) / 1136, the bottom inset capped at 32.
  static float heightScale(float windowHeight, float safeOriginY, float safeHeight);
  // The list's content height for that many cards (at least the view's).
  static float contentHeight(int cards, float viewHeight);

  const std::vector<OneArmBanditShopCell*>& getCards() const { return _cards; }
  cocos2d::Label* getBalanceLabel() const { return _balanceLabel; }
  cocos2d::extension::ScrollView* getList() const { return _list; }

 protected:
  OneArmBanditShopLayer();
  ~OneArmBanditShopLayer() override;

 private:
  cocos2d::Node* _frame = nullptr;
  cocos2d::Size _screenSize;
  cocos2d::extension::ScrollView* _list = nullptr;
  float _heightScale = 1.0f;
  cocos2d::Label* _balanceLabel = nullptr;
  cocos2d::Label* _titleLabel = nullptr;
  cocos2d::Node* _listHolder = nullptr;
  cocos2d::EventListenerCustom* _balanceListener = nullptr;
  std::vector<OneArmBanditShopCell*> _cards;
};
