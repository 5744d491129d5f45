#pragma once

#include <optional>

// The two kinds of the camp smithy screen.
enum SmithType { SMITH_REFORM = 0, SMITH_STRENGTHEN = 1 };

// The smithy's numbers: prices and their currency, strengthen chances and blessings, and the
// hammer price of further reform lines. Pure arithmetic; the screen feeds it the goods it holds.
namespace SmithRules {

constexpr int kMaxStrengthenLevel = 15;
constexpr int kReformStoneId = 90323;
constexpr int kDiamondsPerReformStone = 50;
constexpr int kBlessingItemId = 90320;
constexpr int kBlessingItemType = 20;
constexpr int kRatePerBlessing = 5;
constexpr int kLowestQuality = 3;
constexpr int kNoTargetUnlockCost = 9999;
constexpr int kMissingPetPrice = 1410065408;
constexpr int kDreamMode = 2;
constexpr int kNormalMode = 1;

enum class Pay { Diamonds, Gold, Stones };

struct Price {
  int amount = 0;
  Pay pay = Pay::Diamonds;
};

// A reform of a piece with this reform count and level in a game mode.
Price reformPrice(int mode, int reformCount, int level);
// Reform stones that replace a diamond price, given the stones owned; 0 when they do not cover it.
int reformStones(const Price& price, int ownedStones);

struct StrengthenTarget {
  int level = 1;
  int strengthenLevel = 0;
  bool pet = false;
};
// The price of the next strengthen step. stoneCost is what the step costs in strengthening stones;
// petPrice the pet price table's entry for the next level (none when missing).
Price strengthenPrice(bool inDungeon, int mode, const StrengthenTarget& target, int stoneCost,
                      std::optional<int> petPrice);

// The base chance in percent that a strengthen with this material succeeds, 5 to 100.
int baseSuccessRate(int targetStrengthenLevel, int targetLevel, int materialLevel, int materialQuality);
int successRate(int baseRate, int blessings);
// The most blessings the slider offers at a rate for the blessings owned.
int blessingMaximum(int rate, int owned);

// Hammers to unlock one more reform line when `reformLines` lines carry their reform flag.
int unlockCost(bool hasTarget, int reformLines, int level);

// What a tap on a reform line does.
enum class LineChoice { Select, NotEnoughHammers, AskUnlock };
LineChoice chooseLine(int reformLines, int unlockedLines, bool lineFlagged, int hammers, int cost);

}  // namespace SmithRules
