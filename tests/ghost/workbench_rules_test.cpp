// The workbench's rules as tables: which goods each screen takes, a recipe's materials, the suit
// stones' points and the recast's weighted pick.
#include "ghost/GhostWorkbenchRules.h"

#include <gtest/gtest.h>

using namespace GhostWorkbenchRules;
using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// Feeds small hand-built ValueMaps to the workbench rules and compares the results with tables of
// expected values. recipe() returns a fresh map each time, so a test can spoil one entry without
// touching the others.
ValueMap recipe()
{
  ValueMap map;
  map["cost"] = Value("75");
  map["itemForEquip"] = Value("90031;90034");
  map["itemCostForEquip"] = Value("2;1");
  map["equipForgingSpecialItemsID"] = Value("1;2;3;4;5;6;7;8");
  map["equipForgingSpecialItemsNum"] = Value(3);
  map["itemForPetEquip"] = Value("90031;;90033");
  map["itemCostForPetEquip"] = Value("4;5");
  return map;
}

TEST(WorkbenchRules, HeroPartsTakeTheirOwnExtraMaterialAndPetPartsThePetList)
{
  struct Case {
    int part;
    std::vector<Material> materials;
  };
  // Part 5 pairs 90031 with 2 and 90034 with 1 from the hero lists, then adds the fifth special id
  // with the shared count 3. Parts 11 and 14 read the pet lists and get no special material.
  const Case cases[] = {{1, {{90031, 2}, {90034, 1}, {1, 3}}},
                        {5, {{90031, 2}, {90034, 1}, {5, 3}}},
                        {8, {{90031, 2}, {90034, 1}, {8, 3}}},
                        // Empty pieces are dropped: two ids, two counts.
                        {11, {{90031, 4}, {90033, 5}}},
                        {14, {{90031, 4}, {90033, 5}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const auto materials = forgingMaterials(recipe(), c.part);
    ASSERT_TRUE(materials);
    EXPECT_EQ(*materials, c.materials);
  }
  EXPECT_EQ(forgingCost(recipe()), 75);
}

TEST(WorkbenchRules, ARecipeWithListsOfUnequalLengthOrNoEntryForgesNothing)
{
  ValueMap uneven = recipe();
  uneven["itemCostForEquip"] = Value("2");
  EXPECT_FALSE(forgingMaterials(uneven, 2));
  EXPECT_TRUE(forgingMaterials(uneven, 12)) << "the pet list is whole";
  ValueMap shortExtras = recipe();
  // The shortened list still holds an id for part 3, yet the recipe is refused, so finding the
  // wanted entry is not enough.
  shortExtras["equipForgingSpecialItemsID"] = Value("1;2;3");
  EXPECT_FALSE(forgingMaterials(shortExtras, 3));
  ValueMap word = recipe();
  word["cost"] = Value("lots");
  EXPECT_FALSE(forgingCost(word));
  EXPECT_FALSE(forgingMaterials(ValueMap(), 1));
  EXPECT_FALSE(forgingCost(ValueMap()));
}

TEST(WorkbenchRules, StonePointsAndTheirSumsFollowTheQualityBands)
{
  // Qualities up to 3 give 1 point, 4 gives 2, and 5 to 7 give 3. Five stones therefore score
  // between 5 and 15, the two ends checked below.
  const std::pair<int, int> points[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {5, 3}, {7, 3}};
  for (const auto& [quality, expected] : points) EXPECT_EQ(stonePoints(quality), expected) << quality;
  auto score = [](std::initializer_list<int> qualities) {
    int sum = 0;
    for (int q : qualities) sum += stonePoints(q);
    return sum;
  };
  EXPECT_EQ(score({1, 2, 3, 3, 1}), 5);
  EXPECT_EQ(score({5, 6, 5, 7, 5}), 15);
  EXPECT_EQ(score({4, 4, 2, 2, 2}), 7);
}

TEST(WorkbenchRules, TheWeightedPickTakesTheFirstRunningSumThatReachesTheRoll)
{
  const std::vector<int> weights = {1, 1, 2};
  // The running sums are 1, 2 and 4. A roll of 3 passes the first two and stops at index 2, while
  // a roll of 5 is beyond the total and gives -1.
  const std::pair<int, int> rolls[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, -1}};
  for (const auto& [r, expected] : rolls) EXPECT_EQ(pickWeighted(weights, r), expected) << r;
  EXPECT_EQ(pickWeighted({0, 0}, 1), -1) << "weights of less than 1 pick nothing";
  EXPECT_EQ(pickWeighted({0, 3}, 1), 1);
}

TEST(WorkbenchRules, TheRecastEntryOfAScoreKeepsItsRewardsAndWeightsInPlace)
{
  ValueMap row;
  // The empty piece between the semicolons is dropped. If it were kept, the weight 30 would fall
  // on it instead of on the second reward.
  row["SynthesisGoodsID"] = Value("90041,1;;93028,18");
  row["SynthesisGoodsWeight"] = Value("10;30");
  ValueMap table;
  table["9"] = Value(row);
  const auto entry = recastEntry(table, 9);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->rewards, (std::vector<std::string>{"90041,1", "93028,18"}));
  EXPECT_EQ(entry->weights, (std::vector<int>{10, 30}));
  EXPECT_EQ(entry->total(), 40);
  EXPECT_FALSE(recastEntry(table, 10));
}

}  // namespace
