#pragma once

#include <memory>
#include <vector>

// One prize of the capsule gacha: goods (goodId x goodNum) or, with isAngel, one cherub of that id.
// A rare mark above 1 makes the prize special; isNew marks a cherub the player never owned before.
struct GachaData {
  int goodId = 0;
  int goodNum = 0;
  int rareMark = 0;
  bool isAngel = false;
  int index = 0;
  bool isNew = false;

  void initData(int id, int count, int rare, bool angel, int position)
  {
    goodId = id;
    goodNum = count;
    rareMark = rare;
    isAngel = angel;
    index = position;
  }
  bool isSpecial() const { return rareMark > 1 || (isAngel && isNew); }
};

// The prizes of one draw, shared by the gacha, its result screen and item use while any shows them.
using GachaPrizes = std::vector<std::shared_ptr<GachaData>>;
