#pragma once

// What a hired explorer brings back when the hero returns to town.
class ExplorerReward {
 public:
  // Kind 3 brings diamonds; any other kind a treasure.
  static constexpr int kDiamondKind = 3;

  // The floor 1-100 the rewards are reckoned on: the special floors after every twentieth
  // floor (1001-1005) count as that floor, everything else is kept within 1 to 100.
  static int normalizedFloor(int floor);
  // The treasure pool of a kind on a floor and difficulty (1-4); roll is 1 or 2, the draw between
  // the two pools of a ten-floor band that kinds other than 1 make.
  static int poolId(int kind, int floor, int difficulty, int roll);
  // The diamonds of kind 3 on a floor and difficulty (1-4); 0 for any other difficulty.
  static int diamonds(int floor, int difficulty);
};
