// The enchanting table's rules on a small zone table: the result list the imbues open, the cost,
// the zone row an imbue reads and the draw.
#include "bag/EnchantmentRules.h"
#include "data/RandomSource.h"

#include <gtest/gtest.h>

namespace {

using Material = EnchantMaterial;

// Checks the enchanting rules as plain functions, with no screen or save involved. The helpers
// make a nine-row zone table whose bounds are texts, and build passes it on with a name lookup.
// The tests then follow an attempt in order: the zone row for an imbue, the merged result list,
// the entry a draw picks and the value drawn for it.
cocos2d::ValueMap range(int min, int max)
{
  return {{"min", cocos2d::Value(std::to_string(min))}, {"max", cocos2d::Value(std::to_string(max))}};
}

// Rows 1 to 9: "atk" min = row, max = row + 2; "hp" min = 3, max = 5 (row 6: 4 to 8); no "luck".
cocos2d::ValueMap zone()
{
  cocos2d::ValueMap table;
  for (int row = 1; row <= 9; ++row) {
    cocos2d::ValueMap entries{{"atk", cocos2d::Value(range(row, row + 2))},
                              {"hp", cocos2d::Value(row == 6 ? range(4, 8) : range(3, 5))}};
    table[std::to_string(row)] = cocos2d::Value(entries);
  }
  return table;
}

EnchantmentResults build(int level, const std::vector<Material>& materials)
{
  // Only "atk" gets a name different from its key, which shows that the text uses the name while
  // the key stays as it is.
  return EnchantmentRules::build(level, materials, zone(), [](const std::string& key) { return key == "atk" ? "Attack" : key; });
}

TEST(EnchantmentRules, ZoneRowClampsTheLevelIntoTheImbuesBandOfThree)
{
  struct Case {
    int equipment, imbue, row;
  };
  // Imbue level n owns rows 3n-2 to 3n. For imbue 2 that is 4 to 6, so level 8 drops to 6 and
  // level 5 stays; for imbue 3, level 2 rises to 7.
  for (const Case& c : {Case{8, 2, 6}, Case{2, 3, 7}, Case{5, 2, 5}, Case{1, 1, 1}, Case{3, 1, 3}, Case{4, 1, 3}, Case{9, 3, 9}}) {
    EXPECT_EQ(EnchantmentRules::zoneRow(c.equipment, c.imbue), c.row) << c.equipment << " with " << c.imbue;
  }
}

TEST(EnchantmentRules, ResultListMergesSameAttributesSortsByRateAndSumsTheCost)
{
  // Level 6 reads row 3 for imbue level 1 ("hp" 3-5) and row 6 for level 2 ("hp" 4-8, "atk" 6-8).
  const EnchantmentResults results =
      build(6, {Material{{{"hp", 1, 20}, {"atk", 2, 15}}, 10}, Material{{{"hp", 2, 15}}, 7}, Material{{{"luck", 1, 50}}, 3}});
  ASSERT_EQ(results.entries.size(), 2u) << "luck has no zone entry and is skipped";
  // The luck material gives no entry, but its 3 mana is still charged.
  EXPECT_EQ(results.totalCost, 10 + 7 + 3);
  const EnchantmentResultEntryData& hp = results.entries[0];
  EXPECT_EQ(hp.key, "hp");
  // 20 from the first material and 15 from the second; the merged range is row 6's 4 to 8, not row
  // 3's 3 to 5.
  EXPECT_EQ(hp.rate, 35);
  EXPECT_EQ(hp.min, 4);
  EXPECT_EQ(hp.max, 8);
  EXPECT_EQ(hp.text, "hp 4-8");
  const EnchantmentResultEntryData& atk = results.entries[1];
  EXPECT_EQ(atk.rate, 15);
  EXPECT_EQ(atk.text, "Attack 6-8");
}

TEST(EnchantmentRules, NothingToBuildWithoutMaterials)
{
  const EnchantmentResults results = build(3, {});
  EXPECT_TRUE(results.entries.empty());
  EXPECT_EQ(results.totalCost, 0);
  // Materials without imbues still cost their mana.
  EXPECT_EQ(build(3, {Material{{}, 12}}).totalCost, 12);
}

TEST(EnchantmentRules, DrawWalksTheSortedListWithARunningSum)
{
  struct Case {
    std::vector<int> rates;
    int draw;
    int picked;
  };
  // The pick is the first entry whose running sum is above the draw. With 60 and 50, draw 59 takes
  // the first and 60 the second; with 20 and 10 the sum ends at 30, so draw 30 gives -1, a failed
  // attempt.
  const std::vector<Case> cases = {
      {{30}, 0, 0},       {{30}, 29, 0},     {{30}, 30, -1},     {{30}, 99, -1},
      {{60, 50}, 59, 0},  {{60, 50}, 60, 1}, {{60, 50}, 99, 1},  {{}, 0, -1},
      {{20, 10}, 29, 1},  {{20, 10}, 30, -1},
  };
  for (const Case& c : cases) {
    std::vector<EnchantmentResultEntryData> entries;
    for (int rate : c.rates) entries.push_back({"k", "k", "k", rate, 1, 1});
    EXPECT_EQ(EnchantmentRules::pick(entries, c.draw), c.picked) << "draw " << c.draw;
  }
  // Rates 60 and 50 never fail: every draw of 0..99 lands on an entry.
  std::vector<EnchantmentResultEntryData> overfull = {{"a", "a", "", 60, 0, 0}, {"b", "b", "", 50, 0, 0}};
  int second = 0;
  for (int draw = 0; draw < EnchantmentRules::kDrawRange; ++draw) {
    ASSERT_NE(EnchantmentRules::pick(overfull, draw), -1);
    second += EnchantmentRules::pick(overfull, draw) == 1 ? 1 : 0;
  }
  // The first entry takes draws 0 to 59, leaving the second only 60 to 99: 40 draws despite its
  // rate of 50.
  EXPECT_EQ(second, 40);
}

TEST(EnchantmentRules, ValueIsDrawnInTheRangeOrIsTheMinimum)
{
  RandomSource random(5);
  EXPECT_EQ(EnchantmentRules::valueOf({"k", "k", "", 10, 7, 7}, random), 7);
  // A minimum above the maximum is not drawn from; the minimum is returned.
  EXPECT_EQ(EnchantmentRules::valueOf({"k", "k", "", 10, 9, 4}, random), 9);
  RandomSource replay(11);
  // Two generators with one seed stay in step only if valueOf makes exactly one draw over the same
  // bounds per call. An extra draw would shift every later value.
  RandomSource same(11);
  for (int i = 0; i < 20; ++i) {
    const int value = EnchantmentRules::valueOf({"k", "k", "", 10, 3, 6}, replay);
    EXPECT_EQ(value, same.getRandomNum(3, 6));
    EXPECT_GE(value, 3);
    EXPECT_LE(value, 6);
  }
}

}  // namespace
