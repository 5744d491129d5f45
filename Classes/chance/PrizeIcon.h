#pragma once

#include "cocos2d.h"

// The icon of one prize of a reward text: a currency's symbol with its amount, or the goods view of
// goods (count set, gold point, tappable for its details); null for an id that names neither.
class PrizeIcon {
 public:
  static cocos2d::Node* create(int id, int count);
};
