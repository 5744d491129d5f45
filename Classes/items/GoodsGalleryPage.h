#pragma once

#include "cocos2d.h"

// Gallery page of the goods detail box (a shop box pricing a forged sword, a forged helmet with a
// codex suit, a codex item) and goods icons with badges.
class GoodsGalleryPage {
 public:
  static constexpr int kSword = 10001;
  static constexpr int kHelmet = 20001;
  static constexpr int kCodexItem = 90011;
  static constexpr int kCodexEntry = 1;
  static cocos2d::Node* create();
};
