#pragma once

#include "cocos2d.h"

// The modal host of the card screens: currency bar, help and close buttons and three tabs (cards,
// mosaic, casting), of which one screen is shown at a time.
class MonsterCardRootLayer : public cocos2d::Layer {
 public:
  static constexpr int kCardTab = 1;
  static constexpr int kMosaicTab = 3;
  static constexpr int kCastingTab = 4;

  static MonsterCardRootLayer* create();
  ~MonsterCardRootLayer() override;
  bool initView();

  void showTab(int tab);
  void clickCloseMenu();
  int getCurrentTab() const { return _currentTab; }
  cocos2d::Node* getShownScreen() const { return _screen; }
  cocos2d::MenuItemSprite* getTabItem(int tab) const;
  cocos2d::Label* getGoldLabel() const { return _goldLabel; }

 private:
  MonsterCardRootLayer();
  void createView();
  void refreshView();

  cocos2d::Sprite* _frame = nullptr;
  int _currentTab = kCardTab;
  float _frameScale = 1.0f;
  cocos2d::MenuItemSprite* _cardItem = nullptr;
  cocos2d::MenuItemSprite* _mosaicItem = nullptr;
  cocos2d::MenuItemSprite* _castingItem = nullptr;
  cocos2d::Node* _screen = nullptr;
  cocos2d::Label* _diamondLabel = nullptr;
  cocos2d::Label* _goldLabel = nullptr;
  cocos2d::EventListenerCustom* _diamondListener = nullptr;
  cocos2d::EventListenerCustom* _goldListener = nullptr;
};
