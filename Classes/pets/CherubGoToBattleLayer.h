#pragma once

#include "cocos2d.h"

#include <vector>

class CherubBoxLayer;
class CherubData;
class CherubHeadCell;

// The first tab of the cherub panel: the battle pet, the three battle slots, the chosen cherub's
// attributes with its send or recall button, the box of cherubs to choose from and, while the
// attribute button is held, the summed attributes of the cherubs at war.
class CherubGoToBattleLayer : public cocos2d::Node {
 public:
  static constexpr float kWidth = 608;
  static constexpr float kHeight = 960;
  static constexpr int kGuideStep = 1000074;

  static CherubGoToBattleLayer* create();
  bool init() override;

  void showPetFigure();
  void createSlots();
  void refreshCherubGotoBattleCell();
  void createCherubAttributeNode();
  void craetecherubBoxLayer();
  void showBattleAttributeView();
  void removeBattleAttributeViewNode();

  // Chooses the cherub of that have id as a tap on its slot or box cell does; false without one.
  bool chooseByHaveId(int haveId);
  CherubData* getChosen() const { return _chosen; }
  CherubBoxLayer* getBox() const { return _box; }
  const std::vector<CherubHeadCell*>& getSlotCells() const { return _slotCells; }
  cocos2d::Node* getSlotSprite(int slot) const;
  cocos2d::Node* getAttributeNode() const { return _attributeNode; }
  cocos2d::Node* getBattleAttributeView() const { return _battleView; }
  cocos2d::Node* getAttributeButton() const { return _attributeButton; }
  cocos2d::Node* getPetHolder() const { return _petHolder; }

 private:
  void createView();
  void choose(CherubHeadCell* cell, bool fromBox);
  void sendOrRecall();

  cocos2d::Node* _root = nullptr;
  cocos2d::Node* _petHolder = nullptr;
  cocos2d::Node* _slotsNode = nullptr;
  cocos2d::Node* _slots[3] = {};
  cocos2d::Sprite* _attributeButton = nullptr;
  cocos2d::Node* _attributeNode = nullptr;
  cocos2d::Node* _battleView = nullptr;
  bool _battleViewShown = false;
  CherubBoxLayer* _box = nullptr;
  CherubData* _chosen = nullptr;
  std::vector<CherubHeadCell*> _slotCells;
  cocos2d::Vec2 _touchStart;
};
