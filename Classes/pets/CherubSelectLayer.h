#pragma once

#include "cocos2d.h"

#include <functional>

class CherubBoxLayer;
class CherubData;

// The dialog in which the player picks the cherub to grow: a box of every cherub that can still
// grow, the attributes of the one tapped last and the choose button. A tap outside closes it.
class CherubSelectLayer : public cocos2d::Layer {
 public:
  using Callback = std::function<void(CherubData*)>;

  static CherubSelectLayer* create(CherubData* current, Callback onChosen);
  bool init(CherubData* current, Callback onChosen);

  void craeteAttributeNode();
  void createCherubBoxNode();
  // A tap on the box cell of that have id.
  void pick(int haveId);
  CherubData* getPicked() const { return _picked; }
  CherubBoxLayer* getBox() const { return _box; }
  cocos2d::Sprite* getBackground() const { return _background; }

 private:
  void createView();

  cocos2d::Sprite* _background = nullptr;
  cocos2d::Node* _attributeNode = nullptr;
  cocos2d::Node* _boxNode = nullptr;
  CherubBoxLayer* _box = nullptr;
  CherubData* _picked = nullptr;
  Callback _onChosen;
};
