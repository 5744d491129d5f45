/*
 * Turns the floor, difficulty and clear mark of a run into its score, its prizes and the table
 * bands they come from, without keeping any state.
 */
#include "modes/DreamRules.h"

#include <cmath>

namespace DreamRules {

int score(int floor, int difficulty, bool cleared)
{
  float divisor = 0;
  int clearBonus = 0;
  if (difficulty == kNormal) {
    divisor = 5.0f;
    clearBonus = kNormalClearBonus;
  } else if (difficulty == kNightmare) {
    divisor = 2.5f;
    clearBonus = kNightmareClearBonus;
  } else {
    return 0;
  }
  // Floor 50 on normal gives 10 × 5² + 100 = 350; a cleared floor 100 on nightmare gives 40 × 10²
  // + 100 + 400 = 4500.
  const float quotient = static_cast<float>(floor) / divisor;
  const float tenth = static_cast<float>(floor) / 10.0f;
  const double sum = static_cast<double>(quotient) * std::pow(static_cast<double>(tenth), 2.0) + 100.0;
  const int value = static_cast<int>(static_cast<float>(sum));
  return cleared ? value + clearBonus : value;
}

int survivalBonus(int score) { return static_cast<int>(score * 0.1); }

RewardPlan rewardPlan(int floor, bool cleared)
{
  RewardPlan plan;
  if (cleared || (floor >= 61 && floor <= 100)) {
    plan.item = true;
    plan.equipment = true;
  } else if (floor >= 21 && floor <= 60) {
    plan.item = true;
  }
  return plan;
}

int itemBand(int floor, bool cleared)
{
  // A clear outranks the floor. Floors below 21 fall through to band 1, though rewardPlan grants
  // them no item.
  if (cleared) return kClearedItemBand;
  if (floor >= 21 && floor <= 40) return 1;
  if (floor >= 41 && floor <= 60) return 2;
  if (floor >= 61 && floor <= 80) return 3;
  if (floor >= 81 && floor <= 100) return 4;
  return 1;
}

int equipmentBand(int unlockedDifficulty, int deepestFloor)
{
  // Floors 1 to 20 are step 0, 21 to 40 step 1. Floor 45 on difficulty 3 gives step 2 and so band
  // 8.
  const int step = (deepestFloor - 1) / kFloorsPerBand;
  switch (unlockedDifficulty) {
    case 2: return step + 1;
    case 3: return step + 6;
    case 4: return step + 11;
    default: return 1;
  }
}

// Draws 0 to 89 give zone1, 90 to 99 zone2.
const char* zoneOf(int draw) { return draw >= kSecondZoneDraw ? "zone2" : "zone1"; }

cocos2d::Vec2 boxFraction(int boxes, int index)
{
  static const cocos2d::Vec2 kPlaces[3][3] = {
      {{0.5f, 0.4f}, {0, 0}, {0, 0}},
      {{0.3f, 0.4f}, {0.7f, 0.4f}, {0, 0}},
      {{0.5f, 0.5f}, {0.25f, 0.35f}, {0.75f, 0.35f}},
  };
  if (boxes < 1 || boxes > 3 || index < 0 || index >= boxes) return {0.5f, 0.4f};
  return kPlaces[boxes - 1][index];
}

}  // namespace DreamRules
