#pragma once

#include "cocos2d.h"

// The dream settlement's arithmetic: the score of a run, its survival bonus, which rewards it earns
// and from which band of the reward tables, and where its boxes stand.
namespace DreamRules {

constexpr int kNormal = 1;
constexpr int kNightmare = 2;
constexpr int kNormalClearBonus = 200;
constexpr int kNightmareClearBonus = 400;
constexpr int kClearedItemBand = 5;
constexpr int kFloorsPerBand = 20;
constexpr int kSecondZoneDraw = 90;

// The run's score: floor / divisor × (floor / 10)² + 100, quotients in single precision, power and
// sum in double, the sum back in single before the fraction is dropped; 0 for an unknown difficulty.
int score(int floor, int difficulty, bool cleared);
// A tenth of the score, the fraction dropped.
int survivalBonus(int score);

struct RewardPlan {
  bool item = false;
  bool equipment = false;
  int count() const { return (item ? 1 : 0) + (equipment ? 1 : 0); }
};
RewardPlan rewardPlan(int floor, bool cleared);
int itemBand(int floor, bool cleared);
// The band of the equipment reward from the normal descent's progress: its highest unlocked
// difficulty and the deepest floor of that difficulty.
int equipmentBand(int unlockedDifficulty, int deepestFloor);
// The equipment table's zone of a draw of 0 .. 99.
const char* zoneOf(int draw);
// A box's place as fractions of the layer's size, for boxes 1 .. 3 in a row.
cocos2d::Vec2 boxFraction(int boxes, int index);

}  // namespace DreamRules
