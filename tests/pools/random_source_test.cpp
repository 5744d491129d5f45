/*
 * Checks the seeded generator behind the game's random draws: equal seeds give equal streams,
 * ranges include both ends, draws without repetition leave out the upper bound, and the AUtils
 * helpers use the shared source. Some cases compare streams of raw draws, which also shows whether
 * a call used up any of them.
 */
#include "data/RandomSource.h"
#include "ui/AUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace {

// Takes n raw draws and so moves the source on; comparing two sources this way spends the same
// number from each.
std::vector<uint32_t> firstDraws(RandomSource& source, int n = 8)
{
  std::vector<uint32_t> draws;
  for (int i = 0; i < n; ++i) {
    draws.push_back(source.nextUInt32());
  }
  return draws;
}

TEST(RandomSourceTest, OneSeedOneStreamForTheSharedSourceAndInstances)
{
  RandomSource::getInstance()->seed(77);
  RandomSource own(77);
  EXPECT_EQ(firstDraws(*RandomSource::getInstance()), firstDraws(own));

  RandomSource low(5);
  RandomSource wide((uint64_t{1} << 32) + 5);  // a 64-bit seed keeps its high half
  EXPECT_NE(firstDraws(low), firstDraws(wide));
}

TEST(RandomSourceTest, DegenerateRangesReturnFromWithoutDrawing)
{
  RandomSource source(9);
  // A twin with the same seed that makes none of the calls below; equal streams at the end show
  // that those calls drew nothing.
  RandomSource untouched(9);
  EXPECT_EQ(source.getRandomNum(4, 4), 4);
  EXPECT_EQ(source.getRandomNum(7, 3), 7);
  EXPECT_EQ(source.getRandomInt(-2, -5), -2);
  EXPECT_EQ(source.getRandomLong(10, 10), 10);
  EXPECT_TRUE(source.getRandomNums(5, 5, 3).empty());
  EXPECT_TRUE(source.getRandomNums(6, 3, 2).empty());
  EXPECT_TRUE(source.getRandomNums(0, 9, 0).empty());
  EXPECT_EQ(source.pickRandom(std::vector<int>{8}, 3), std::vector<int>{8});  // one entry left: no choice to draw
  EXPECT_EQ(firstDraws(source), firstDraws(untouched));
}

TEST(RandomSourceTest, RangesAreInclusiveAndHitEveryValue)
{
  RandomSource source(3);
  // The last two ranges touch the limits of int, where a step past the end would overflow.
  const struct {
    long long from;
    long long to;
  } cases[] = {{0, 1}, {-3, 3}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 2}};
  for (const auto& c : cases) {
    std::set<long long> ints;
    std::set<long long> longs;
    // With at most seven values in a range, 400 draws practically cannot miss one.
    for (int i = 0; i < 400; ++i) {
      ints.insert(source.getRandomNum(static_cast<int>(c.from), static_cast<int>(c.to)));
      longs.insert(source.getRandomLong(c.from, c.to));
    }
    EXPECT_EQ(ints.size(), static_cast<size_t>(c.to - c.from + 1)) << c.from << ".." << c.to;
    EXPECT_EQ(*ints.begin(), c.from);
    EXPECT_EQ(*ints.rbegin(), c.to);
    EXPECT_EQ(longs, ints);
  }
  // Whole ranges draw without overflow.
  std::set<bool> signs;
  std::set<bool> longSigns;
  for (int i = 0; i < 200; ++i) {
    signs.insert(source.getRandomNum(INT_MIN, INT_MAX) < 0);
    longSigns.insert(source.getRandomLong(LLONG_MIN, LLONG_MAX) < 0);
  }
  EXPECT_EQ(signs.size(), 2u);
  EXPECT_EQ(longSigns.size(), 2u);
}

TEST(RandomSourceTest, DrawsWithoutRepetitionLeaveOutTheUpperBound)
{
  RandomSource source(11);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 200; ++i) {
    // Ten are asked for but [3, 6) holds three, so the request is cut to what exists.
    const auto drawn = source.getRandomNums(3, 6, 10);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{3, 4, 5}));
    orders.insert(drawn);
  }
  EXPECT_EQ(orders.size(), 6u) << "every order of three values is drawn";

  const auto picked = source.pickRandom(std::vector<char>{'a', 'b', 'c', 'd', 'e'}, 2);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_NE(picked[0], picked[1]);
}

TEST(RandomSourceTest, UtilityDrawsFollowTheSharedSeed)
{
  // Reseeds the shared source and mixes three kinds of helper draws, so a helper with a generator
  // of its own would break the equality below.
  const auto draw = [](uint64_t seed) {
    RandomSource::getInstance()->seed(seed);
    std::vector<int> values;
    for (int i = 0; i < 20; ++i) {
      values.push_back(AUtils::getRandomInt(0, 1000));
    }
    const auto nums = AUtils::getRandomNums(1, 9, 4);
    values.insert(values.end(), nums.begin(), nums.end());
    const auto picked = AUtils::getRandomNums(std::vector<int>{10, 20, 30, 40}, 2);
    values.insert(values.end(), picked.begin(), picked.end());
    return values;
  };
  const auto first = draw(2024);
  EXPECT_EQ(draw(2024), first);
  EXPECT_NE(draw(2025), first);

  RandomSource::getInstance()->seed(2024);
  RandomSource mirror(2024);
  EXPECT_EQ(AUtils::getRandomInt(0, 1000), mirror.getRandomInt(0, 1000)) << "the helpers draw from the shared source";
}

} // namespace
