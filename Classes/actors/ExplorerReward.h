#pragma once

// What a hired explorer brings back when the hero returns to town.
class ExplorerReward {
 public:
  // Kind 3 brings diamonds; any other kind a treasure.
  static constexpr int kDiamondKind = 3;
  // Kind 1 draws from the one pool of its twenty-floor band.
  static constexpr int kBandKind = 1;

  // The rewards are reckoned on the plain floor 1-100 the return started from (a boss or rest
  // floor counts as the floor it follows).
  // The treasure pool of a kind on a plain floor and difficulty (1-4); roll is 1 or 2, the draw
  // between the two pools of a ten-floor band that kinds other than 1 make.
  static int poolId(int kind, int floor, int difficulty, int roll);
  // The diamonds of kind 3 on a plain floor and difficulty (1-4); 0 for any other difficulty.
  static int diamonds(int floor, int difficulty);
  // A hired explorer whose find needs a bag place, and a full bag: a return now loses the find.
  static bool findLostToFullBag();
};
