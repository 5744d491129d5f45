#pragma once

#include "cocos2d.h"

// Gallery pages of the fight view, the buff bars with their tips, and the damage numbers, each
// with sample data; the battle page installs a sample hero and pet while it is shown.
class BattleGalleryPage {
 public:
  static cocos2d::Node* createBattle();
  static cocos2d::Node* createBuffs();
  static cocos2d::Node* createDamage();
};
