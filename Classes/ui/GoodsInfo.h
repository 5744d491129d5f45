#pragma once

#include <string>

// What the widgets show of one goods: a kind looked up by goods id, or an owned goods as it stands.
struct GoodsInfo {
  int goodsId = 0;
  std::string name;
  std::string iconFrame;    // sprite frame name of the goods' picture
  std::string description;  // first description line
  int goodsType = 0;        // 0 equipment, 1 and 2 items
  int equipmentPart = 0;    // 1 to 14 for equipment; 11 to 14 are pet equipment
  int itemTableType = 0;
  int rarity = 1;
  int score = 0;
  int atkMin = 0;
  int atkMax = 0;
  int defence = 0;
  int hp = 0;
  float speed = 0.f;
};
