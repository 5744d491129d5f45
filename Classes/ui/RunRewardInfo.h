#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace cocos2d {
class Node;
}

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
  // One goods of the grid and the maker of its goods view (its picture with the count, "+n" and
  // lock badges); without a maker the grid shows the kind's plain icon.
  struct Goods {
    int goodsId = 0;
    std::function<cocos2d::Node*()> makeView;
    int haveId = 0;  // 0: a kind shown without a goods of the bag
  };
  std::vector<Goods> goods;  // goods of rarity above 2 gained in the run
  bool explorer = false;
  int explorerLevel = 0;  // 1 to 3
  int explorerGoodsId = 0;
  int explorerCount = 0;  // the explorer's diamond reward
  // The have id the explorer reward kept when its goods were last made (0: none); its goods carry
  // the effect in the grid.
  int explorerRewardHaveId = 0;
  // Creates the explorer's goods when the grid takes it in (marked gold point, its have id kept
  // as the explorer reward's); none when it cannot be made. Without a maker the kind is shown.
  std::function<std::optional<Goods>()> makeExplorerGoods;

  // The explorer's reward is still to come.
  bool explorerPending() const { return explorer && explorerLevel != 3; }
};
