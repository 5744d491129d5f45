/*
 * Works out smithy prices, success chances and unlock choices from plain numbers, keeping no state
 * between calls. A price carries its currency, which reformStones checks before offering stones
 * instead of diamonds. The base rate feeds the blessing limit, and both feed the final rate.
 */
#include "town/SmithRules.h"

#include <algorithm>

namespace SmithRules {

Price reformPrice(int mode, int reformCount, int level)
{
  // Dream mode, 2 reforms, level 10: 30 x 3 + 20 x 10 = 290 gold. Elsewhere the diamond price
  // reaches its cap of 140 at the sixth reform.
  if (mode == kDreamMode) {
    return {static_cast<int>(30.0 * (reformCount + 1) + 20.0 * level), Pay::Gold};
  }
  return {std::min(50 + 15 * reformCount, 140), Pay::Diamonds};
}

int reformStones(const Price& price, int ownedStones)
{
  if (price.pay != Pay::Diamonds) return 0;
  // Rounded down, so 140 diamonds become 2 stones. Stones pay the whole price or none of it.
  const int stones = price.amount / kDiamondsPerReformStone;
  return stones >= 1 && ownedStones >= stones ? stones : 0;
}

Price strengthenPrice(bool inDungeon, int mode, const StrengthenTarget& target, int stoneCost, std::optional<int> petPrice)
{
  const int next = target.strengthenLevel + 1;
  // Tested first, so outside a dungeon pets pay in stones too.
  if (!inDungeon) return {stoneCost, Pay::Stones};
  if (target.pet) return {petPrice.value_or(kMissingPetPrice), next < 6 ? Pay::Gold : Pay::Diamonds};
  if (mode == kNormalMode) {
    if (next <= 5) return {static_cast<int>(225.0 * next + 150.0 * target.level), Pay::Gold};
    return {20 * next - 30, Pay::Diamonds};
  }
  return {static_cast<int>(150.0 * next + 100.0 * target.level), Pay::Gold};
}

int baseSuccessRate(int targetStrengthenLevel, int targetLevel, int materialLevel, int materialQuality)
{
  int rate = 100 - 5 * targetStrengthenLevel;
  const int d = materialLevel - targetLevel;
  // A material below the target's level costs 20 points a level, one above it earns 10. Strengthen
  // level 3 with a material 2 levels lower of quality 4: 85 - 40 + 20 = 65.
  rate += d <= 0 ? 20 * d : 10 * d;
  if (materialQuality >= 4) rate += 20;
  return std::clamp(rate, 5, 100);
}

int successRate(int baseRate, int blessings) { return baseRate + kRatePerBlessing * blessings; }

// Rounding down keeps successRate, which has no clamp of its own, at 100 or less: a rate of 82
// allows 3 blessings and ends at 97.
int blessingMaximum(int rate, int owned) { return std::min((100 - rate) / kRatePerBlessing, owned); }

int unlockCost(bool hasTarget, int reformLines, int level)
{
  if (!hasTarget) return kNoTargetUnlockCost;
  const int base = 2 * level + 20;
  if (reformLines <= 1) return base;
  return base * (3 ^ (reformLines - 2));
}

LineChoice chooseLine(int reformLines, int unlockedLines, bool lineFlagged, int hammers, int cost)
{
  if (reformLines < unlockedLines + 1 || lineFlagged) return LineChoice::Select;
  return hammers < cost ? LineChoice::NotEnoughHammers : LineChoice::AskUnlock;
}

}  // namespace SmithRules
