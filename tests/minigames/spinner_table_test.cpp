// The camp spinner's rules and table: the day's layout per UTC day of the server time, the
// weighted result, prices, the simplified-Chinese cap, tiers and stone prizes.
#include "MiniGameTestSupport.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "minigames/SpinnerLayer.h"

#include <algorithm>
#include <map>
#include <set>

using namespace minigametest;

namespace {

// One UTC day in seconds. The tests add whole or part days to kMonday, so kMonday + kDay - 1 is
// 23:59:59 of the same day and kMonday + kDay is the next midnight.
constexpr long long kDay = 86400;
// A whole multiple of 86400 (19676 days since the epoch). The same-day and next-day checks depend
// on that: from any other start, kDay - 1 seconds later would already be past midnight.
constexpr long long kMonday = 1700006400;  // 2023-11-15 00:00:00 UTC

TEST(SpinnerRules, RollsMapToKindsWithTheTableChances)
{
  // Comparing the whole map also fails on a kind outside 1 to 10 or on a kind that no roll
  // reaches. The expected chances add up to 100, one for each roll.
  std::map<int, int> perKind;
  for (int roll = 1; roll <= 100; ++roll) ++perKind[SpinnerLayer::kindOfRoll(roll)];
  const std::map<int, int> chances = {{1, 2}, {2, 8}, {3, 3}, {4, 8}, {5, 8}, {6, 7}, {7, 10}, {8, 18}, {9, 18}, {10, 18}};
  EXPECT_EQ(perKind, chances);
  // The counts alone would not show a shifted order, so the edges are checked too: kind 1 owns
  // rolls 1 and 2, kind 2 starts at 3, and kind 10 has the last 18 rolls, 83 to 100.
  EXPECT_EQ(SpinnerLayer::kindOfRoll(2), 1);
  EXPECT_EQ(SpinnerLayer::kindOfRoll(3), 2);
  EXPECT_EQ(SpinnerLayer::kindOfRoll(83), 10);
}

TEST(SpinnerRules, PricesRiseFromGoldToDiamondsOrTickets)
{
  // n bought today -> gold or diamonds, with no tickets.
  const int expected[] = {2000, 2500, 3000, 3500, 4000, 50, 100, 150, 200, 250, 250};
  // Gold rises by 500 from 2000 for the first five buys. Diamonds follow at 50 × (n - 4) up to 250
  // at n = 9, and n = 10 shows that the price then stays there.
  for (int n = 0; n <= 10; ++n) {
    const SpinnerLayer::Price price = SpinnerLayer::priceOf(n, 0);
    EXPECT_EQ(price.gold, n < 5) << n;
    EXPECT_EQ(price.amount, expected[n]) << n;
    EXPECT_EQ(price.tickets, 0) << n;
  }
  // A ticket stands for 50 diamonds and tickets pay the whole price or nothing. At n = 12 the
  // price is 250, so four tickets leave the count at 0 and five are taken.
  EXPECT_EQ(SpinnerLayer::priceOf(7, 3).tickets, 3) << "three tickets pay 150 diamonds";
  EXPECT_EQ(SpinnerLayer::priceOf(12, 4).tickets, 0) << "four tickets do not pay 250 diamonds";
  EXPECT_EQ(SpinnerLayer::priceOf(12, 5).tickets, 5);
  EXPECT_EQ(SpinnerLayer::priceOf(3, 9).tickets, 0) << "gold spins take no tickets";
}

TEST(SpinnerRules, SimplifiedChineseBuysTenADay)
{
  // The first argument is the number already bought, so 9 still allows the tenth buy and 10
  // refuses the eleventh. Without the flag there is no such limit at 40.
  EXPECT_TRUE(SpinnerLayer::canBuy(9, true));
  EXPECT_FALSE(SpinnerLayer::canBuy(10, true));
  EXPECT_TRUE(SpinnerLayer::canBuy(40, false));
}

TEST(SpinnerRules, TiersAndStonesFollowDepthAndDifficulty)
{
  // Tiers change after floors 10 and 20, and floor 0 shares the lowest tier with floors 1 to 10.
  for (const auto& [floor, tier] : {std::pair{0, 0}, {1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}}) EXPECT_EQ(SpinnerLayer::tierOf(floor), tier) << floor;
  EXPECT_EQ(SpinnerLayer::tierFile(3), "turntableAttribute_3.plist");
  // A tier without a file of its own, here 7, falls back to file 1 instead of giving a name built
  // from the number.
  EXPECT_EQ(SpinnerLayer::tierFile(7), "turntableAttribute_1.plist");
  // Each difficulty adds 10 stones, and the three prizes stay 10 apart: difficulty 1 gives 30, 40
  // and 20, difficulty 4 gives 60, 70 and 50.
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(SpinnerLayer::stoneAmount(SpinnerLayer::kStones, d), 20 + 10 * d);
    EXPECT_EQ(SpinnerLayer::stoneAmount(SpinnerLayer::kStonesMore, d), 30 + 10 * d);
    EXPECT_EQ(SpinnerLayer::stoneAmount(SpinnerLayer::kStonesFew, d), 10 + 10 * d);
  }
  EXPECT_EQ(SpinnerLayer::stoneAmount(SpinnerLayer::kStones, 0), 30) << "any other difficulty counts as 1";
}

// Starts each test with no spinner table and an empty spinner shop list, so a layout or goods left
// by an earlier test cannot be restored or counted.
class SpinnerTable : public MiniGameTest {
 protected:
  void SetUp() override
  {
    MiniGameTest::SetUp();
    SpinnerLayer::dropTable();
    ASSERT_TRUE(bag()->clearShopGoods(SpinnerLayer::kShopList));
  }
  // Gives a layer that the test does not own, as is usual for create() in cocos2d. A test that
  // steps frames has to add it to the scene first, or the autorelease pool may free it.
  SpinnerLayer* layer()
  {
    SpinnerLayer* spinner = SpinnerLayer::create();
    EXPECT_NE(spinner, nullptr);
    return spinner;
  }
  // Reads the layout back from the save. Areas count from 1, so area n lands at index n - 1, the
  // same order as getAreaTypes().
  static std::vector<int> storedKinds()
  {
    std::vector<int> kinds;
    for (int area = 1; area <= SpinnerLayer::kAreas; ++area) kinds.push_back(SpinnerLayer::getAreaType(area));
    return kinds;
  }
};

TEST_F(SpinnerTable, ANewTableHasItsTwoRowsAndGeneratesAtTheFirstOpening)
{
  EXPECT_TRUE(SpinnerLayer::createTable());
  EXPECT_FALSE(SpinnerLayer::createTable()) << "it exists now";
  EXPECT_EQ(queryInt("select count(*) from table_spinner"), 2);
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  // A refresh time of 0 lies on an earlier UTC day than the test's clock, so the first refresh
  // below has to generate a layout and return true.
  EXPECT_EQ(SpinnerLayer::getRefreshTime(), 0);
  DataController::setNetWorkTime(kMonday + 3600);
  SpinnerLayer* spinner = layer();
  ASSERT_TRUE(spinner->refreshTurntableData());
  // A copy, because the sort below would otherwise spoil the order. The comparison with the stored
  // kinds has to come before that sort, since it checks the position of each kind as well.
  std::vector<int> kinds = spinner->getAreaTypes();
  EXPECT_EQ(kinds, storedKinds());
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "each kind once";
  EXPECT_EQ(SpinnerLayer::getRefreshTime(), kMonday + 3600);
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  ASSERT_NE(spinner->getRewardGoods(SpinnerLayer::kCommon), nullptr);
  ASSERT_NE(spinner->getRewardGoods(SpinnerLayer::kCommonSecond), nullptr);
  EXPECT_NE(spinner->getRewardGoods(SpinnerLayer::kCommon)->getGoodsId(), spinner->getRewardGoods(SpinnerLayer::kCommonSecond)->getGoodsId());
  EXPECT_TRUE(spinner->getRewardGoods(SpinnerLayer::kCommon)->wasGoldPoint());
  EXPECT_EQ(bag()->getShopGoodsList(SpinnerLayer::kShopList).size(), 2u) << "the rolled goods of kinds 1 and 2";
}

TEST_F(SpinnerTable, TheSameUtcDayRestoresTheLayoutAndTheNextDayRenewsIt)
{
  DataController::setNetWorkTime(kMonday + 100);
  SpinnerLayer* first = layer();
  ASSERT_TRUE(first->refreshTurntableData());
  const std::vector<int> kinds = first->getAreaTypes();
  const int rareHaveId = first->getRewardGoods(SpinnerLayer::kRare)->getHaveId();
  // Values that differ from a fresh day's 0 and true, so the checks below can tell a kept state
  // from a reset one.
  SpinnerLayer::setSpinnerTimes(3);
  SpinnerLayer::setCanRotate(false);

  DataController::setNetWorkTime(kMonday + kDay - 1);
  // A second layer has no layout in memory, so what it shows after the refresh must come from the
  // save.
  SpinnerLayer* again = layer();
  EXPECT_FALSE(again->refreshTurntableData()) << "23:59:59 is the same UTC day";
  EXPECT_EQ(again->getAreaTypes(), kinds);
  ASSERT_NE(again->getRewardGoods(SpinnerLayer::kRare), nullptr);
  EXPECT_EQ(again->getRewardGoods(SpinnerLayer::kRare)->getHaveId(), rareHaveId) << "the same rolled goods";
  EXPECT_EQ(again->getRewardGoods(SpinnerLayer::kCommon)->getGoodsId(), first->getRewardGoods(SpinnerLayer::kCommon)->getGoodsId());
  // Kinds 4, 9 and 10 are built anew from their stored goods ids, each with the gold-point mark;
  // the item of kind 4 is rolled without it.
  EXPECT_FALSE(first->getRewardGoods(SpinnerLayer::kItem)->wasGoldPoint());
  for (const int kind : {SpinnerLayer::kItem, SpinnerLayer::kCommon, SpinnerLayer::kCommonSecond}) {
    ASSERT_NE(again->getRewardGoods(kind), nullptr) << kind;
    EXPECT_EQ(again->getRewardGoods(kind)->getGoodsId(), first->getRewardGoods(kind)->getGoodsId()) << kind;
    EXPECT_TRUE(again->getRewardGoods(kind)->wasGoldPoint()) << kind;
  }
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 3);
  EXPECT_FALSE(SpinnerLayer::getCanRotate());

  // One second later than the previous check, yet the day number changes. This is what resets the
  // count and the rotate flag, not the time passed since the last refresh.
  DataController::setNetWorkTime(kMonday + kDay);
  SpinnerLayer* next = layer();
  EXPECT_TRUE(next->refreshTurntableData()) << "midnight UTC starts a new day";
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  EXPECT_EQ(SpinnerLayer::getRefreshTime(), kMonday + kDay);
}

TEST_F(SpinnerTable, AResultIsTheAreaOfTheRolledKind)
{
  DataController::setNetWorkTime(kMonday);
  SpinnerLayer* spinner = layer();
  // The layer fills its areas while entering the scene and running two frames; this test does not
  // call refreshTurntableData itself.
  scene->addChild(spinner);
  driver.step(2);
  ASSERT_EQ(spinner->getAreaTypes().size(), 10u);
  for (uint64_t seed : {1u, 2u, 3u, 50u, 77u}) {
    // A separate generator with the same seed foretells the first draw: its remainder by 100 plus
    // 1 gives a roll from 1 to 100.
    RandomSource expected(seed);
    const int kind = SpinnerLayer::kindOfRoll(static_cast<int>(expected.nextUInt32() % 100) + 1);
    // Seeded right before the call, after the frames have run, so that the draw inside
    // randomResultArea is the one foretold. Another draw taken before it would shift the result
    // and fail the test.
    RandomSource::getInstance()->seed(seed);
    const int area = spinner->randomResultArea();
    // The area counts from 1 and is used as an index below, so a 0 or a negative result must stop
    // the test here.
    ASSERT_GE(area, 1);
    EXPECT_EQ(spinner->getAreaTypes()[area - 1], kind) << seed;
  }
}

TEST_F(SpinnerTable, TheResetDropsTheTable)
{
  // The table has to exist first, or the check after the drop would pass without showing anything.
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::dropTable();
  EXPECT_FALSE(DataController::tableIsExist(SpinnerLayer::kTable));
}

}  // namespace
