#pragma once

#include "cocos2d.h"

// Gallery page of the goods detail box (a shop box pricing a sword) and goods icons with badges.
class GoodsGalleryPage {
 public:
  static constexpr int kSword = 10001;
  static constexpr int kHelmet = 20001;
  static cocos2d::Node* create();
};
