// The gacha's picks as seeded tables (weights, the security pool of the tenth capsule), which draws
// it sells and the grant of cherubs and goods.
#include "ChanceTestSupport.h"

#include "chance/GachaDraw.h"
#include "data/RandomSource.h"
#include "pets/CherubDataManager.h"

using namespace chancetest;

namespace {

// The lists are parallel by position: the nth id goes with the nth count, weight, rare mark and
// flag. A list may run longer than the ids, so a one-id entry still takes its count 1 from
// "1;2;3". The security lists stay fixed here; a test that needs another value overwrites the key
// in the returned map.
cocos2d::ValueMap entry(const std::string& ids, const std::string& weights, const std::string& flags = "0;0;0")
{
  return {{"singleDrawNum", cocos2d::Value(1)},
          {"multipleDrawNum", cocos2d::Value(10)},
          {"containGoods", cocos2d::Value(ids)},
          {"goodNum", cocos2d::Value("1;2;3")},
          {"odds", cocos2d::Value(weights)},
          {"singleRareMark", cocos2d::Value("0;1;0")},
          {"isSingelAngel", cocos2d::Value(flags)},
          {"securityGoods", cocos2d::Value("5;90003")},
          {"securitygoodNum", cocos2d::Value("1;4")},
          {"securityodds", cocos2d::Value("1;1")},
          {"multipleRareMark", cocos2d::Value("2;2")},
          {"ismultipleAngel", cocos2d::Value("true;false")}};
}

TEST(GachaPicks, WeightsDecideEveryPick)
{
  struct Case {
    const char* ids;
    const char* weights;
    int id;
  };
  // A weight of 0 can never win: with "0;3;0" the running sums are 0, 3, 3, so every roll from 1
  // to 3 stops at the second entry. That makes the result the same for all seeds.
  for (const Case& c : {Case{"90001", "5", 90001}, Case{"90001;90002;90003", "0;3;0", 90002}, Case{"90001;90002;90003", "0;0;7", 90003}}) {
    SCOPED_TRACE(c.weights);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      RandomSource::getInstance()->seed(seed);
      const GachaPrizes drawn = GachaDraw::draw(entry(c.ids, c.weights), 1);
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0]->goodId, c.id);
    }
  }
}

TEST(GachaPicks, ASeededPickWalksTheRunningSums)
{
  // Weights 1, 2, 3: rolls 1 -> first, 2-3 -> second, 4-6 -> third.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    // A separate generator with the same seed foretells the roll. This holds only while a single
    // draw takes its pick as the first number after seeding, over the range 1 to the sum of the
    // weights.
    RandomSource expected(seed);
    const int roll = expected.getRandomNum(1, 6);
    const int want = roll <= 1 ? 90001 : roll <= 3 ? 90002 : 90003;
    RandomSource::getInstance()->seed(seed);
    const GachaPrizes drawn = GachaDraw::draw(entry("90001;90002;90003", "1;2;3"), 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->goodId, want) << "seed " << seed;
    // Ids 90001 to 90003 carry the counts 1 to 3, so a roll of 3 must give 90002 with count 2.
    EXPECT_EQ(drawn[0]->goodNum, want - 90000) << "the count of the same entry";
  }
}

TEST(GachaPicks, TheTenthCapsuleComesFromTheSecurityPool)
{
  // The seed only makes a failure repeatable; the checks below hold for whichever entries are
  // picked.
  RandomSource::getInstance()->seed(8);
  const GachaPrizes drawn = GachaDraw::draw(entry("90001;90002;90003", "1;1;1"), 10);
  ASSERT_EQ(drawn.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(drawn[static_cast<size_t>(i)]->index, i);
  for (int i = 0; i < 9; ++i) {
    const GachaData& prize = *drawn[static_cast<size_t>(i)];
    EXPECT_TRUE(prize.goodId >= 90001 && prize.goodId <= 90003);
    EXPECT_EQ(prize.rareMark, prize.goodId == 90002 ? 1 : 0);
    EXPECT_FALSE(prize.isAngel);
  }
  const GachaData& last = *drawn.back();
  // 90003 is in both pools, so the id alone doesn't prove where the prize came from. The rare mark
  // 2 does, as the single list holds only 0 and 1.
  EXPECT_TRUE(last.goodId == 5 || last.goodId == 90003);
  EXPECT_EQ(last.rareMark, 2);
  EXPECT_EQ(last.isAngel, last.goodId == 5);
}

TEST(GachaPicks, CherubFlagsReadZeroAndFalseAsGoods)
{
  // One id with weight 1 wins on any roll, so no seed is needed.
  for (const char* flag : {"0", "false"}) {
    const GachaPrizes drawn = GachaDraw::draw(entry("1", "1", flag), 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(drawn[0]->isAngel) << flag;
  }
  for (const char* flag : {"1", "true"}) EXPECT_TRUE(GachaDraw::draw(entry("1", "1", flag), 1)[0]->isAngel) << flag;
}

TEST(GachaPicks, OnlyDrawsThatComeOutWholeAreSold)
{
  EXPECT_TRUE(GachaDraw::canDraw(entry("90001", "5"), 1));
  EXPECT_TRUE(GachaDraw::canDraw(entry("90001", "5"), 10));
  EXPECT_FALSE(GachaDraw::canDraw(entry("90001", "5"), 5)) << "neither the single nor the multiple count";
  EXPECT_FALSE(GachaDraw::canDraw(entry("90001;90002", "0;0"), 1)) << "weights summing to 0";
  // The ordinary weights stay valid, so the refusal can come only from the pool of the tenth
  // capsule.
  cocos2d::ValueMap noSecurity = entry("90001", "5");
  noSecurity["securityodds"] = cocos2d::Value("0;0");
  EXPECT_FALSE(GachaDraw::canDraw(noSecurity, 10));
  EXPECT_FALSE(GachaDraw::canDraw({}, 1)) << "a missing entry";
  // A refused count gives an empty list, not a shorter draw.
  EXPECT_TRUE(GachaDraw::draw(entry("90001", "5"), 5).empty());
}

TEST(GachaPicks, ShorterListsReadAsAbsentEntries)
{
  // The weights force the second entry, the position that the shortened lists lack. Its count then
  // falls back to 1, not to the first entry's 3, and its rare mark to 0.
  cocos2d::ValueMap ragged = entry("90001;90002", "0;4");
  ragged["goodNum"] = cocos2d::Value("3");
  ragged["singleRareMark"] = cocos2d::Value("");
  const GachaPrizes drawn = GachaDraw::draw(ragged, 1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->goodId, 90002);
  EXPECT_EQ(drawn[0]->goodNum, 1);
  EXPECT_EQ(drawn[0]->rareMark, 0);
}

TEST(GachaPicks, GoodsPrizesKeepTheirDrawOrderUnmerged)
{
  auto goods = [](int id, int count, bool angel) {
    auto prize = std::make_shared<GachaData>();
    prize->initData(id, count, 0, angel, 0);
    return prize;
  };
  // The cherub is left out, and the two 10001 prizes stay apart instead of becoming "10001,3".
  EXPECT_EQ(GachaDraw::goodsRewardText({goods(10001, 1, false), goods(3, 5, true), goods(10001, 2, false)}), "10001,1;10001,2");
}

using GachaGrant = ChanceTest;

TEST_F(GachaGrant, CherubsAndGoodsAreSavedOnceEach)
{
  CherubDataManager::resetInstance();
  // Dropped before loading, so that the cherub counts below start from none.
  CherubDataManager* cherubs = CherubDataManager::getInstance();
  (void)cherubs->dropTables();
  ASSERT_TRUE(cherubs->loadFromDb());
  auto prize = [](int id, int count, bool angel) {
    auto made = std::make_shared<GachaData>();
    made->initData(id, count, 0, angel, 0);
    return made;
  };
  const GachaPrizes drawn = {prize(3, 5, true), prize(shoptest::kPotion, 2, false), prize(shoptest::kPotion, 1, false), prize(3, 1, true)};
  // Marking has to come before the grant, since it compares with the cherubs owned at that moment.
  GachaDraw::markNewCherubs(drawn);
  EXPECT_TRUE(drawn[0]->isNew) << "never owned";
  EXPECT_TRUE(drawn[3]->isNew) << "a second copy in the same draw was never owned either";
  ASSERT_TRUE(GachaDraw::grant(drawn));
  EXPECT_EQ(cherubs->getCherubs().size(), 2u) << "a cherub prize of count 5 is one cherub";
  EXPECT_EQ(queryInt("select count(*) from " + CherubData::tableName()), 2);
  // The two potion prizes, 2 and 1, add up in the bag.
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 3);
  EXPECT_EQ(queryInt("select count(*) from table_reward_due"), 0);
  // Marking again overwrites the flags on the same prize objects.
  GachaDraw::markNewCherubs(drawn);
  EXPECT_FALSE(drawn[0]->isNew) << "owned once now";
}

}  // namespace
