#pragma once

#include <vector>

// What a dungeon run has brought, as the hero and equipment managers report it.
struct RunRewardInfo {
  bool inDungeon = false;  // gains count only while a floor is played
  int experienceGained = 0;
  int levelsGained = 0;
  int goldGained = 0;
  // Attribute differences since the start of the run.
  int attack = 0;
  int defence = 0;
  int life = 0;
  int mana = 0;
  int intelligence = 0;
  std::vector<int> goodsIds;  // goods of rarity above 2 gained in the run
  bool explorer = false;
  int explorerLevel = 0;  // 1 to 3
  int explorerGoodsId = 0;
  int explorerCount = 0;  // the explorer's diamond reward

  // The explorer's reward is still to come.
  bool explorerPending() const { return explorer && explorerLevel != 3; }
};
