/*
 * Puts the analysis screen on top of CampDragLayer, which runs the dragging and calls back through
 * the overrides declared here. Those overrides settle which view outside the bag lies under a
 * touch, whether a view may be lifted, whether a drop counts and what it does. The slot and the
 * bag are refreshed by separate methods, so a change that touches both needs both. The getters
 * give read access to the widgets, the view lists and the last result.
 */
#pragma once

#include "town/CampDragLayer.h"
#include "town/EquipAnalysis.h"

// The analysis bench: one piece of equipment dragged into the slot is analysed for ermn and erms
// into a new piece drawn from its award pool.
class CampEquipAnalyzeLayer : public CampDragLayer {
 public:
  static constexpr int kGuideStep = 1000040;
  static constexpr int kAnalyseSound = 148;
  static constexpr int kAnalysableType = 3;
  static constexpr int kHintText = 513079;
  static constexpr int kCostText = 513042;
  static constexpr int kNotEnoughText = 700048;
  static constexpr int kBagFullText = 907310;

  static CampEquipAnalyzeLayer* create();
  // The pool draw; the treasure rules' draw unless a test sets another.
  static void setPoolDraw(EquipAnalysis::PoolDraw draw);

  void clickMultiselectMenu();
  void refreshBag();
  void refreshAnalyzeSlot();
  // Both view getters return the live vectors by reference, so their contents change as the layer
  // moves goods; copy them to keep a snapshot.
  const cocos2d::Vector<GoodsView*>& getSelectedViews() const { return _selectedViews; }
  const cocos2d::Vector<GoodsView*>& getSlotViews() const { return _slotViews; }
  cocos2d::MenuItemSprite* getAnalyseButton() const { return _analyseButton; }
  cocos2d::Node* getCostLine() const { return _costLine; }
  cocos2d::Label* getHintLabel() const { return _hintLabel; }
  cocos2d::Label* getInfoLabel() const { return _infoLabel; }
  cocos2d::Label* getErmnCostLabel() const { return _ermnCostLabel; }
  cocos2d::Label* getErmsCostLabel() const { return _ermsCostLabel; }
  const EquipAnalysis::Result& getLastResult() const { return _lastResult; }

  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

 protected:
  CampEquipAnalyzeLayer();
  ~CampEquipAnalyzeLayer() override;
  bool init() override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void nodeDidShow() override;
  GoodsView* findOtherViewAt(const cocos2d::Vec2& world) override { return findSlotViewAt(world); }
  GoodsView* findSlotViewAt(const cocos2d::Vec2& world);
  bool canLift(GoodsView* view) const override;
  bool dropCounts(const cocos2d::Vec2& end) const override;
  void dropTouchedView(const cocos2d::Vec2& end) override;
  cocos2d::Node* otherHome() const override { return _analyzeSlot; }
  // Lets the base class have the bag marked again without knowing which goods the bench accepts.
  void markBagGoods() override { markAnalysableGoods(); }
  void markAnalysableGoods();

 private:
  cocos2d::Node* createAnalysisPanel();
  void moveGoods(GoodsView* view, bool fromBag);
  void fitInfoLabel();

  cocos2d::Sprite* _banner = nullptr;
  cocos2d::MenuItemSprite* _analyseButton = nullptr;
  cocos2d::Sprite* _analyzeSlot = nullptr;
  cocos2d::Sprite* _textBox = nullptr;
  cocos2d::Label* _infoLabel = nullptr;
  cocos2d::Label* _ermnCostLabel = nullptr;
  cocos2d::Label* _ermsCostLabel = nullptr;
  cocos2d::Node* _costLine = nullptr;
  cocos2d::Label* _hintLabel = nullptr;
  // cocos2d::Vector retains what it holds, so a view stays alive here even after it leaves its
  // parent node.
  cocos2d::Vector<GoodsView*> _selectedViews;
  cocos2d::Vector<GoodsView*> _slotViews;
  EquipAnalysis::Result _lastResult;
};
