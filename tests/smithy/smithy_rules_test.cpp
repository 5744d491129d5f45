// The smithy's numbers: prices, chances, hammer costs, the smelting yields and the warehouse's
// blocks, each worked out from the rules in the test.
#include "town/CampSmithLayer.h"
#include "town/SmeltingYield.h"
#include "town/SmithRules.h"
#include "town/WarehouseSlots.h"

#include <gtest/gtest.h>

namespace {

using SmithRules::Pay;

// Feeds the smithy's rule functions tables of worked cases and compares the results exactly,
// without opening a screen. A price is checked as an amount together with its currency, since
// mode, place and strengthen level decide what is charged. The smelting cases pass a running total
// from one piece to the next, and the warehouse cases derive page counts and block states from the
// number of blocks bought. The tests share no state, so each can run alone and in any order.
TEST(SmithPrices, ReformCostsDiamondsOrGoldInTheDreamMode)
{
  // The cap of 140 belongs to the diamond formula: the gold row with 2 reforms gives 30 x 3 + 20 x
  // 10 = 290 and is expected uncut. The gold price grows with the piece's level, while the diamond
  // price follows the reform count alone.
  struct Case {
    int mode, reforms, level, amount;
    Pay pay;
  } const cases[] = {
      {1, 0, 10, 50, Pay::Diamonds},                 // 50 + 15 x 0
      {3, 2, 10, 80, Pay::Diamonds},                 // 50 + 15 x 2
      {1, 6, 1, 140, Pay::Diamonds},                 // 50 + 90 = 140, the cap
      {1, 9, 1, 140, Pay::Diamonds},                 // capped
      {2, 2, 10, 30 * 3 + 20 * 10, Pay::Gold},       // 290
      {2, 0, 1, 30 * 1 + 20 * 1, Pay::Gold},
  };
  for (const Case& c : cases) {
    // The cases share the same two checks, so without the trace a failure would not tell which row
    // it came from.
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reforms " << c.reforms);
    const SmithRules::Price price = SmithRules::reformPrice(c.mode, c.reforms, c.level);
    EXPECT_EQ(price.amount, c.amount);
    EXPECT_EQ(price.pay, c.pay);
  }
}

TEST(SmithPrices, ReformStonesReplaceDiamondsOnlyWhenEnoughAreOwned)
{
  // price / 50 stones: 50 and 80 need one, 140 needs two.
  EXPECT_EQ(SmithRules::reformStones({50, Pay::Diamonds}, 1), 1);
  EXPECT_EQ(SmithRules::reformStones({80, Pay::Diamonds}, 1), 1);
  EXPECT_EQ(SmithRules::reformStones({140, Pay::Diamonds}, 2), 2);
  // One stone of the two needed is not taken in part: the answer is 0 and the whole price stays in
  // diamonds.
  EXPECT_EQ(SmithRules::reformStones({140, Pay::Diamonds}, 1), 0);
  EXPECT_EQ(SmithRules::reformStones({50, Pay::Diamonds}, 0), 0);
  // 290 / 50 would be 5 stones and 9 are owned, yet a gold price is not replaced by stones.
  EXPECT_EQ(SmithRules::reformStones({290, Pay::Gold}, 9), 0);
}

TEST(SmithPrices, StrengthenPriceByPlaceModeAndPiece)
{
  // Each target holds the level, the strengthen level it has now and the pet flag. The formulas
  // use the level being reached, so plain at 4 pays 225 x 5 + 150 x 12 = 2925 gold, and sixth at 5
  // pays 20 x 6 - 30 = 90 diamonds.
  const SmithRules::StrengthenTarget plain{12, 4, false};
  const SmithRules::StrengthenTarget sixth{12, 5, false};
  const SmithRules::StrengthenTarget pet{12, 7, true};
  struct Case {
    const char* name;
    bool inDungeon;
    int mode;
    SmithRules::StrengthenTarget target;
    // An empty value stands for a pet piece the table does not list; the last row then expects the
    // fixed fallback amount.
    std::optional<int> petPrice;
    int amount;
    Pay pay;
  } const cases[] = {
      {"town: stones whatever the piece", false, 1, pet, 77, 33, Pay::Stones},
      {"mode 1, level 4 to 5", true, 1, plain, std::nullopt, 225 * 5 + 150 * 12, Pay::Gold},
      {"mode 1, level 5 to 6", true, 1, sixth, std::nullopt, 20 * 6 - 30, Pay::Diamonds},
      {"mode 1, level 14 to 15", true, 1, {12, 14, false}, std::nullopt, 270, Pay::Diamonds},
      {"other modes", true, 3, plain, std::nullopt, 150 * 5 + 100 * 12, Pay::Gold},
      {"pet piece from the table, diamonds from level 6", true, 1, pet, 77, 77, Pay::Diamonds},
      {"pet piece below level 6 pays gold", true, 1, {12, 3, true}, 55, 55, Pay::Gold},
      {"pet piece without a table entry", true, 1, pet, std::nullopt, SmithRules::kMissingPetPrice, Pay::Diamonds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 33 is handed in as the stone price for each case. The town row must give it back even for a
    // pet piece priced at 77, and the dungeon rows must ignore it.
    const SmithRules::Price price = SmithRules::strengthenPrice(c.inDungeon, c.mode, c.target, 33, c.petPrice);
    EXPECT_EQ(price.amount, c.amount);
    EXPECT_EQ(price.pay, c.pay);
  }
}

TEST(SmithChances, BaseRateFromLevelsAndQualityClampedToFiveAndHundred)
{
  // Each strengthen level takes 5. A material below the target's level takes 20 a level, one above
  // it adds 10 a level, and quality 4 adds 20. The clamp comes after the whole sum: 100 - 70 - 200
  // = -170 becomes 5.
  struct Case {
    int strengthen, targetLevel, materialLevel, materialQuality, rate;
  } const cases[] = {
      {0, 10, 12, 4, 100},   // 100 + 10 x 2 + 20 = 140, clamped
      {14, 10, 0, 3, 5},     // 100 - 70 - 200, clamped
      {2, 10, 10, 3, 90},    // 100 - 10
      {2, 10, 9, 3, 70},     // 100 - 10 - 20
      {2, 10, 11, 3, 100},   // 100 - 10 + 10
      {4, 10, 11, 3, 90},    // 100 - 20 + 10
      {4, 10, 10, 4, 100},   // 100 - 20 + 20
      {6, 10, 9, 4, 70},     // 100 - 30 - 20 + 20
      {10, 5, 1, 3, 5},      // 100 - 50 - 80 = -30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strengthen << " " << c.targetLevel << " " << c.materialLevel << " " << c.materialQuality);
    EXPECT_EQ(SmithRules::baseSuccessRate(c.strengthen, c.targetLevel, c.materialLevel, c.materialQuality), c.rate);
  }
  // Blessings add 5 each on top, without a cap at this step.
  EXPECT_EQ(SmithRules::successRate(5, 3), 20);
  // 100 + 2 x 5 stays 110 here, so a caller that shows or compares the rate must expect values
  // above 100.
  EXPECT_EQ(SmithRules::successRate(100, 2), 110);
}

TEST(SmithChances, SliderOffersWhatTheRateLeavesOrWhatIsOwned)
{
  EXPECT_EQ(SmithRules::blessingMaximum(60, 10), 8);  // (100 - 60) / 5
  EXPECT_EQ(SmithRules::blessingMaximum(60, 3), 3);
  EXPECT_EQ(SmithRules::blessingMaximum(62, 10), 7);  // integer division
  // One point is left, and 1 / 5 is 0 in integers, so no blessing is offered although 10 are
  // owned.
  EXPECT_EQ(SmithRules::blessingMaximum(99, 10), 0);
}

TEST(SmithLines, UnlockCostFollowsTheFlaggedLines)
{
  // At level 7 the base is 34. The multiple falls from 3 to 0 as the second argument goes from 2
  // to 5; 0 and 1 both pay the plain base, and 9999 is the answer while the first argument is
  // false.
  const int base = 2 * 7 + 20;
  EXPECT_EQ(SmithRules::unlockCost(false, 0, 7), 9999);
  EXPECT_EQ(SmithRules::unlockCost(true, 0, 7), base);
  EXPECT_EQ(SmithRules::unlockCost(true, 1, 7), base);
  EXPECT_EQ(SmithRules::unlockCost(true, 2, 7), 3 * base);  // 3 xor 0
  EXPECT_EQ(SmithRules::unlockCost(true, 3, 7), 2 * base);  // 3 xor 1
  EXPECT_EQ(SmithRules::unlockCost(true, 4, 7), base);      // 3 xor 2
  EXPECT_EQ(SmithRules::unlockCost(true, 5, 7), 0);         // 3 xor 3
}

TEST(SmithLines, ALockedLineNeedsHammersOnceTheFreeLinesAreUsed)
{
  using SmithRules::LineChoice;
  // One line flagged, none unlocked: the first reform was free to place, a second line is locked.
  EXPECT_EQ(SmithRules::chooseLine(0, 0, false, 0, 34), LineChoice::Select);
  // A line that already carries the flag can be chosen again with no hammers at all.
  EXPECT_EQ(SmithRules::chooseLine(1, 0, true, 0, 34), LineChoice::Select);
  EXPECT_EQ(SmithRules::chooseLine(1, 0, false, 33, 34), LineChoice::NotEnoughHammers);
  // Exactly the cost is enough: 34 hammers for 34 leads to the question, 33 does not.
  EXPECT_EQ(SmithRules::chooseLine(1, 0, false, 34, 34), LineChoice::AskUnlock);
  // One unlocked line: two lines may carry the flag before the next costs hammers.
  EXPECT_EQ(SmithRules::chooseLine(1, 1, false, 0, 34), LineChoice::Select);
  EXPECT_EQ(SmithRules::chooseLine(2, 1, false, 0, 102), LineChoice::NotEnoughHammers);
}

TEST(SmeltingYields, ErmnGrowsWithTheStrengthenLevelInTwoFusedSteps)
{
  // The factor is 1 + 0.6 x level, so 10 at level 3 gives 28. The expected 31 and 43 come from
  // floating-point results just under 32 and 44, so a rewrite in whole numbers would change the
  // yield.
  struct Case {
    std::vector<std::pair<int, int>> pieces;  // base, strengthen level
    int ermn;
  } const cases[] = {
      {{{10, 3}}, 28},            // 10 x 2.8
      {{{3, 1}, {3, 1}}, 8},      // 4.8 truncated to 4, then 8.8 to 8
      {{{5, 9}}, 31},             // 5 x 6.3999... stays below 32
      {{{5, 13}}, 43},            // 5 x 8.7999... stays below 44
      {{{7, 0}}, 7},
      {{{0, 5}, {4, 0}}, 4},
  };
  for (const Case& c : cases) {
    int total = 0;
    // The truncated total goes back in for the next piece, so fractions are lost piece by piece:
    // 4.8 becomes 4, then 4 + 4.8 = 8.8 becomes 8, where one sum of 9.6 would give 9.
    for (const auto& [base, level] : c.pieces) total = SmeltingYield::addErmn(total, base, level);
    EXPECT_EQ(total, c.ermn) << c.pieces.front().first << " at " << c.pieces.front().second;
  }
}

TEST(SmeltingYields, TableLookupByQualityKeyAndLevel)
{
  // The table goes from quality to level to a list with ermn first and erms second. Quality 6 has
  // no entry of its own and reads the one for 5.
  cocos2d::ValueMap table;
  const auto row = [](int ermn, int erms) { return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(ermn), cocos2d::Value(erms)}); };
  table["4"] = cocos2d::Value(cocos2d::ValueMap{{"10", row(12, 2)}});
  table["5"] = cocos2d::Value(cocos2d::ValueMap{{"10", row(20, 3)}, {"11", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(1)})}});
  EXPECT_EQ(SmeltingYield::qualityKey(6), 5);
  EXPECT_EQ(SmeltingYield::qualityKey(4), 4);
  const auto six = SmeltingYield::lookup(table, 6, 10);
  // Stops the test on an empty result, because the next lines read through the optional.
  ASSERT_TRUE(six.has_value());
  EXPECT_EQ(six->ermn, 20);
  EXPECT_EQ(six->erms, 3);
  const auto four = SmeltingYield::lookup(table, 4, 10);
  ASSERT_TRUE(four.has_value());
  EXPECT_EQ(four->ermn, 12);
  EXPECT_FALSE(SmeltingYield::lookup(table, 3, 10).has_value());   // no quality 3 entry
  EXPECT_FALSE(SmeltingYield::lookup(table, 4, 11).has_value());   // no level 11
  EXPECT_FALSE(SmeltingYield::lookup(table, 5, 11).has_value());   // a list shorter than two
}

TEST(WarehouseBlocks, PagesPricesAndBlockStates)
{
  using WarehouseSlots::Block;
  // Each page holds three blocks, and the page with the next block for sale is shown too: 3 blocks
  // give 3 / 3 + 1 = 2 pages. At 24 that would be 9, so the count stops at 8.
  struct Case {
    int blocks, pages;
  } const pages[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {21, 8}, {23, 8}, {24, 8}};
  for (const Case& c : pages) EXPECT_EQ(WarehouseSlots::shownPages(c.blocks), c.pages) << c.blocks;
  EXPECT_EQ(WarehouseSlots::nextBlockPrice(1), 1000);
  EXPECT_EQ(WarehouseSlots::nextBlockPrice(2), 3000);
  EXPECT_EQ(WarehouseSlots::nextBlockPrice(23), 3000);

  // A new save: block 0 bought, block 1 for sale, block 2 locked.
  EXPECT_EQ(WarehouseSlots::blockState(1, 0, 1), Block::Bought);
  // Pages count from 1 and blocks from 0, so a block's place is (page - 1) x 3 + block. Below the
  // bought count it is bought, equal to it for sale, above it locked; page 8, block 2 is place 23.
  EXPECT_EQ(WarehouseSlots::blockState(1, 1, 1), Block::ForSale);
  EXPECT_EQ(WarehouseSlots::blockState(1, 2, 1), Block::Locked);
  // n = 3: page 1 whole, page 2 sells its first block.
  for (int block = 0; block < 3; ++block) EXPECT_EQ(WarehouseSlots::blockState(1, block, 3), Block::Bought);
  EXPECT_EQ(WarehouseSlots::blockState(2, 0, 3), Block::ForSale);
  EXPECT_EQ(WarehouseSlots::blockState(2, 1, 3), Block::Locked);
  // n = 23: page 8 has two bought blocks and sells its third; n = 24: nothing for sale.
  EXPECT_EQ(WarehouseSlots::blockState(8, 1, 23), Block::Bought);
  EXPECT_EQ(WarehouseSlots::blockState(8, 2, 23), Block::ForSale);
  for (int page = 1; page <= 8; ++page) {
    for (int block = 0; block < 3; ++block) EXPECT_EQ(WarehouseSlots::blockState(page, block, 24), Block::Bought);
  }
}

TEST(SmithEffect, TheAnimationFollowsTheLanguageTheBlessingAndTheOutcome)
{
  // The language matters for a failure alone, and a blessing adds the "_add" ending to either
  // outcome.
  struct Case {
    bool chinese, blessed, success;
    const char* animation;
  };
  for (const Case& c : {Case{true, true, true, "success_add"}, Case{true, true, false, "fail_harmonious_add"},
                        Case{true, false, true, "success"}, Case{true, false, false, "fail_harmonious"},
                        Case{false, true, true, "success_add"}, Case{false, true, false, "fail_add"},
                        Case{false, false, true, "success"}, Case{false, false, false, "fail"}}) {
    EXPECT_EQ(CampSmithLayer::resultAnimation(c.chinese, c.blessed, c.success), c.animation) << c.chinese << c.blessed << c.success;
  }
}

}  // namespace
