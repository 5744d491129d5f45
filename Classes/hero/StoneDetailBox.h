#pragma once

#include "cocos2d.h"

struct AttributeStoneData;

// The panel describing one attribute stone: name, icon, rarity, level, effect lines, material
// line and description. Fixed on the training screens, or a pop-up closed by a touch outside it.
class StoneDetailBox : public cocos2d::Node {
 public:
  static StoneDetailBox* create(AttributeStoneData* stone);
  // Text id of a rarity's name (0 outside 1-6).
  static int rarityTextId(int rare);

  // A null stone shows the one shown last; with none the banner stays empty.
  void updateView(AttributeStoneData* stone);
  void addTouchListener();

  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 private:
  StoneDetailBox();
  bool init(AttributeStoneData* stone);

  AttributeStoneData* stone = nullptr;
  cocos2d::Sprite* banner = nullptr;
  cocos2d::Vec2 touchStart;
  bool outsideTouch = false;
  cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
};
