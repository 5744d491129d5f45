#pragma once

#include "cocos2d.h"

class GoodsData;

// The icon of a goods item: its quality frame with the goods picture on it, and a claw on pet gear.
class GoodsIcon {
 public:
  static cocos2d::Sprite* createGoodsIconSprite(const GoodsData& goods);
};
