/*
 * Declares the furnace screen as a CampDragLayer that also listens to its own scroll view. The
 * base class drives a drag and asks this class, through the overrides, what may be lifted, where
 * the row's views are and what a drop does. The public refresh methods rebuild the bag and the row
 * from the current selection, and the getters expose both view lists and the main widgets.
 */
#pragma once

#include "town/CampDragLayer.h"
#include "town/SmeltingYield.h"

#include "cocos2d/extension/ScrollView.h"

class ShopScrollView;

// The smelting furnace: equipment of quality 3 or more dragged from the bag into the scrolling
// furnace row is smelted at once by the decompose button into ermn, erms and strengthening stones.
class CampEquipSmeltingLayer : public CampDragLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kGuideStep = 1000039;
  static constexpr int kSmeltSound = 148;
  static constexpr int kTitleText = 700157;
  static constexpr float kRowHeight = 321;
  // Centres are 80 apart from 37 on, so the fourth view stands at 37 + 240 = 277.
  static constexpr float kRowPitch = 80;
  static constexpr float kRowFirstX = 37;

  static CampEquipSmeltingLayer* create();

  void clickDecompose();
  void refreshBag();
  void refreshSmeltRow();
  const cocos2d::Vector<GoodsView*>& getSelectedViews() const { return _selectedViews; }
  const cocos2d::Vector<GoodsView*>& getRowViews() const { return _rowViews; }
  cocos2d::MenuItemSprite* getDecomposeButton() const { return _decomposeButton; }
  ShopScrollView* getRowScrollView() const { return _scrollView; }

  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

 protected:
  CampEquipSmeltingLayer();
  ~CampEquipSmeltingLayer() override;
  bool init() override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void nodeDidShow() override;
  GoodsView* findOtherViewAt(const cocos2d::Vec2& world) override { return findRowViewAt(world); }
  GoodsView* findRowViewAt(const cocos2d::Vec2& world);
  bool canLift(GoodsView* view) const override;
  void onLifted() override;
  void dropTouchedView(const cocos2d::Vec2& end) override;
  // A view lifted from the row belongs to the scrolled container, not to the layer itself.
  cocos2d::Node* otherHome() const override { return _rowContainer; }
  void onTouchFinished() override;
  void markBagGoods() override { markSmeltableGoods(); }
  void markSmeltableGoods();

 private:
  cocos2d::Node* createFurnacePanel();
  void moveGoods(GoodsView* view, bool fromBag);

  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Layer* _rowContainer = nullptr;
  ShopScrollView* _scrollView = nullptr;
  cocos2d::Sprite* _rightArrow = nullptr;
  cocos2d::Sprite* _leftArrow = nullptr;
  // The chosen views, taken from the bag; their goods are what gets smelted.
  cocos2d::Vector<GoodsView*> _selectedViews;
  // Separate views shown in the furnace, rebuilt from _selectedViews on each refresh and used for
  // hit tests.
  cocos2d::Vector<GoodsView*> _rowViews;
  cocos2d::Menu* _decomposeMenu = nullptr;
  cocos2d::MenuItemSprite* _decomposeButton = nullptr;
  SmeltingYield::Totals _lastTotals;
};
